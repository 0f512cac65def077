// vekConfig's session properties: the suite's one session properties dialog with vekConfig's
// profile, as the session manager's Properties and the properties-alone start open it. Its
// "ACL Template" list runs the template entry editor `TFormACL`.
#pragma once

#include "client/session/settings/ini.h"
#include "client/session_properties/session_profile.h"
#include "common/window/message_service.h"
#include "platform/registry/registry_store.h"
#include "platform/secrets/secret_store.h"

#include <string>

namespace vek::vekconfig::ui {

// vekConfig's profile with its hooks: New, Modify and a double click on the ACL list run the
// entry editor over `messages` and merge each entry it gives (one entry per user ID); the owner
// look-up is not available, as vekConfig never logs on.
session_properties::TSessionProfile VekConfigSessionProfile(common::MessageService& messages);

// Registers the dialog with that profile as the process's session properties opener, over
// `store`, with the program-wide settings object and the remembered passwords (either may be
// missing) and the program's folder.
void RegisterPropertiesOpener(platform::RegistryStore store, common::MessageService& messages,
                              session::TIni* programIni, platform::SecretStore* secrets,
                              std::string programFolder);

} // namespace vek::vekconfig::ui
