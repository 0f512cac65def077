// vekConfig's session manager window; see session_manager_at.h.
#include "client/vekconfig/ui/session_manager_at.h"

#include "client/session_manager/session_nodes.h"
#include "client/session_manager/session_place.h"
#include "client/session_manager/ui/session_manager_window.h"
#include "client/vekconfig/product_nodes.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/window_placement.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>

namespace vek::vekconfig::ui {
namespace {

// Properties-alone shares the version class. ProductLevel, and any value the switch does not name,
// falls through to the product class.
const explorer::TVekNodeClass& RootClassAt(StartView level)
{
    switch (level) {
    case StartView::ApplicationLevel:
        return TVekNodeAppClass::Instance();
    case StartView::VersionLevel:
    case StartView::PropertiesAlone:
        return session_manager::TVekNodeVerClass::Instance();
    case StartView::ProductLevel:
        break;
    }
    return TVekNodeProductClass::Instance();
}

} // namespace

// At the version level the caption joins the title and the application key with " - ". The root
// text is the version node caption made from the record's ProductVersion. The product level, and
// any unnamed value, shows the title and the product root text.
RootTexts RootTextsAt(const common::AppRecord& record, StartView level)
{
    const QString title = QString::fromLatin1(kSessionManagerTitle);
    const QString app = common::ToQString(common::ApplicationKey(record));
    switch (level) {
    case StartView::ApplicationLevel:
        return {title, app};
    case StartView::VersionLevel:
    case StartView::PropertiesAlone:
        return {title + QStringLiteral(" - ") + app,
                common::ToQString(session_manager::VersionNodeCaption(
                    common::VersionKey(common::FieldText(record.ProductVersion))))};
    case StartView::ProductLevel:
        break;
    }
    return {title, QString::fromLatin1(kProductRootText)};
}

std::unique_ptr<explorer::TfrmVekExplorer>
ShowSessionManagerAt(const common::AppRecord& record, StartView level,
                     const platform::RegistryStore& store, common::MessageService& messages,
                     platform::SecretStore* secrets)
{
    auto window = std::make_unique<explorer::TfrmVekExplorer>();
    // The unique_ptr owns the window. Without this, closing would let Qt delete it and the
    // unique_ptr would delete it a second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Setup must come before OpenRoot, which depends on the store, record and message service
    // being set on the window.
    session_manager::ui::SetupSessionManagerWindow(
        *window, {&messages, store, record, session::IniFlavour::SessionConfig, secrets});
    window->mnuFile->setTitle(QStringLiteral("&Session"));
    // vekConfig's Refresh shows the columns as the nodes build them, from FORM.ctx.
    window->SetRefreshKeepsColumnWidths(false);
    window->SetCtxLabel(QString::fromLatin1(kSessionManagerTitle));
    // Centred on the screen until its FORM.ctx says where it stood when it last closed.
    window->resize(760, 520);
    common::ui::CentreOnScreen(*window);
    const RootTexts texts = RootTextsAt(record, level);
    // Only the version level hides the root's expand decoration; properties-alone uses the same
    // root class but is not matched here.
    if (level == StartView::VersionLevel)
        window->tvMain->setRootIsDecorated(false);
    window->OpenRoot(nullptr, texts.caption, texts.rootText, RootClassAt(level));
    window->show();
    return window;
}

} // namespace vek::vekconfig::ui
