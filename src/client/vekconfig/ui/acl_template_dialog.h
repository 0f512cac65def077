// A session's properties as vekConfig shows them while no fuller properties dialog is
// registered: the "ACL Template" page of the session, with OK and Cancel.
#pragma once

#include "client/vekconfig/ui/acl_template_page.h"
#include "common/identity/app_record.h"
#include "common/ui/ctx_form.h"
#include "platform/registry_store.h"

#include <memory>
#include <string>

class QPushButton;

namespace vek::vekconfig::ui {

class TAclTemplateDialog : public common::ui::TVekCtxForm {
    Q_OBJECT

public:
    // Over the settings object on the session's version, the session made when it is missing.
    TAclTemplateDialog(std::unique_ptr<session::TIni> ini, common::MessageService& messages,
                       QWidget* owner = nullptr);

    TAclTemplatePage* Page = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void cmdOkClick();

    std::unique_ptr<session::TIni> ini_;
    common::MessageService& messages_;
};

// The settings object of a record's session (vekConfig's flavour, the session made with the
// new-session values when it is missing); nothing for a record without a program, version or
// session, or a key that cannot be made.
std::unique_ptr<session::TIni> OpenSessionSettings(const platform::RegistryStore& store,
                                                   const common::AppRecord& record,
                                                   const std::string& session);

// Registers the dialog as the session properties opener, unless another is registered.
void RegisterAclTemplateOpener(platform::RegistryStore store, common::MessageService& messages);

} // namespace vek::vekconfig::ui
