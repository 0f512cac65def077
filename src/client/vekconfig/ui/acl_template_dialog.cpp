// The interim session properties of vekConfig; see acl_template_dialog.h.
#include "client/vekconfig/ui/acl_template_dialog.h"

#include "client/session/settings/settings.h"
#include "client/session_manager/session_properties_opener.h"
#include "common/identity/key_paths.h"
#include "common/qt/qt_text.h"
#include "common/ui/widget_parts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vek::vekconfig::ui {

// The dialog takes ownership of the settings object and keeps it for Save; the page is filled from
// it once, at construction.
TAclTemplateDialog::TAclTemplateDialog(std::unique_ptr<session::TIni> ini,
                                       common::MessageService& messages, QWidget* owner)
    : common::ui::TVekCtxForm(owner), ini_(std::move(ini)), messages_(messages)
{
    setObjectName(QStringLiteral("frmConfigure"));
    setWindowTitle(common::ToQString(ini_->SessionName()) + QStringLiteral(" Properties"));
    Page = new TAclTemplatePage(messages_, this);
    cmdOk = common::ui::Button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = common::ui::Button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdOk->setDefault(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Page, 1);
    column->addLayout(common::ui::ButtonRow({cmdOk, cmdCancel}));
    resize(460, 380);
    Page->Load(*ini_);
    connect(cmdOk, &QPushButton::clicked, this, &TAclTemplateDialog::cmdOkClick);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TAclTemplateDialog::cmdOkClick()
{
    // Save returning false keeps the dialog open with the owner box focused.
    try {
        if (Page->Save(*ini_))
            accept();
    } catch (const std::exception& error) {
        common::ShowMessage(messages_, common::MessageIcon::Error, error.what());
    }
}

std::unique_ptr<session::TIni> OpenSessionSettings(const platform::RegistryStore& store,
                                                   const common::AppRecord& record,
                                                   const std::string& session)
{
    const auto sessions = common::SessionsKeyPath(record);
    // A reserved session name or a record without a sessions key gives nothing, so the opener
    // reports that the dialog was not shown.
    if (!sessions || session.empty() || session::IsReservedSessionName(session))
        return nullptr;
    auto ini = std::make_unique<session::TIni>(store, session::IniFlavour::SessionConfig);
    // Opened with true, so the session's key is made when it is missing; a key that cannot be
    // opened gives nothing.
    if (!ini->OpenKey(*sessions, true))
        return nullptr;
    ini->SetSessionName(session);
    try {
        // New-session values are written for a session that lacks them; an error there also gives
        // nothing rather than a half-filled dialog.
        session::EnsureSessionDefaults(*ini, session);
    } catch (const std::exception&) {
        return nullptr;
    }
    return ini;
}

void RegisterAclTemplateOpener(platform::RegistryStore store, common::MessageService& messages)
{
    // An opener registered first is kept.
    if (session_manager::HasSessionPropertiesOpener())
        return;
    // The store is copied into the opener; messages is held by reference and must outlive the
    // registration. The opener returns true only when the user pressed OK.
    session_manager::RegisterSessionPropertiesOpener(
        [store, &messages](QWidget* owner, const common::AppRecord& record,
                           const std::string& session) {
            auto ini = OpenSessionSettings(store, record, session);
            if (!ini)
                return false;
            TAclTemplateDialog dialog(std::move(ini), messages, owner);
            return dialog.exec() == QDialog::Accepted;
        });
}

} // namespace vek::vekconfig::ui
