// vekConfig's session properties; see properties_opener.h.
#include "client/vekconfig/ui/properties_opener.h"

#include "client/session_manager/session_properties_opener.h"
#include "client/session_properties/desktop_services.h"
#include "client/session_properties/ui/frm_configure.h"
#include "client/vekconfig/acl_template.h"
#include "client/vekconfig/ui/acl_editor_dialog.h"

namespace vek::vekconfig::ui {

session_properties::TSessionProfile VekConfigSessionProfile(common::MessageService& messages)
{
    session_properties::TSessionProfile profile = session_properties::VekConfigProfile();
    // The entries are moved into the template logic and moved back after the editor has run. The
    // caller's vector is empty only while Run is going. The returned selection is whatever the
    // logic leaves in `selected`.
    profile.hooks.editAclList = [&messages](QWidget* owner,
                                            session_properties::AclListCommand command,
                                            std::vector<TAclEntry>& entries, int selected) {
        TAclTemplateLogic list;
        list.entries = std::move(entries);
        list.selected = selected;
        list.Run(command, AclEditorOver(owner, messages), messages);
        entries = std::move(list.entries);
        return list.selected;
    };
    // Both arguments are ignored. The owner button's handler reports through `messages`, and an
    // empty optional means no owner is ever filled in.
    profile.hooks.lookUpOwner = [&messages](QWidget*, const std::string&) {
        TAclTemplateLogic::cboOwnerButtonClick(messages);
        return std::optional<std::string>();
    };
    return profile;
}

void RegisterPropertiesOpener(platform::RegistryStore store, common::MessageService& messages,
                              session::TIni* programIni, platform::SecretStore* secrets,
                              std::string programFolder)
{
    // The lambda keeps its own `store` and folder. It holds `messages` by reference and the
    // settings and secret pointers as they are, so all three must outlive the registration. Each
    // call builds a fresh profile and services.
    session_manager::RegisterSessionPropertiesOpener(
        [store = std::move(store), &messages, programIni, secrets,
         folder = std::move(programFolder)](QWidget* owner, const common::AppRecord& record,
                                            const std::string&) {
            return session_properties::ui::ShowSessionProperties(
                owner, VekConfigSessionProfile(messages),
                session_properties::DesktopConfigureServices(messages, store, programIni, secrets,
                                                             folder),
                {}, record);
        });
}

} // namespace vek::vekconfig::ui
