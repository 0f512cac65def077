// What the session properties dialog needs of this desktop, as every program that opens it has
// it: the time zones and the PC's own, the mail programs with the default one, and the settings.
#pragma once

#include "client/session_properties/configure_logic.h"

#include <string>

namespace vek::session_properties {

// The services over `store`, with the program-wide settings object and the remembered
// passwords (either may be missing) and the folder the program's sound files lie in.
ConfigureServices DesktopConfigureServices(common::MessageService& messages,
                                           platform::RegistryStore store, session::TIni* programIni,
                                           platform::SecretStore* secrets,
                                           std::string programFolder);

} // namespace vek::session_properties
