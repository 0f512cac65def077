// Where each program keeps its sessions in the settings store, which session is current, what a
// new session holds, and the program's own settings object, set up at start-up.
//
//   Software\Orvalent Inc.                      maker key (ExportLogonInfo)
//     <application key>\<version key>           CurrentSession; Window
//       Sessions\<session>                      the session values; DefaultACLs
#pragma once

#include "client/session/settings/current_session.h"
#include "client/session/settings/ini.h"
#include "common/identity/app_record.h"
#include "common/identity/key_paths.h"
#include "common/window/message_service.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::session {

// Writes the new-session values into the section `name` (trimmed, one trailing backslash
// removed) of the settings object's open key, in one transaction, unless a section of that name
// exists (letter case ignored). Returns whether it wrote. Nothing is written for an empty name,
// for `DefaultACLs`, for a name with a backslash, or when no key is open.
bool EnsureSessionDefaults(TIni& ini, std::string_view name);

// The sessions of the settings object, after making sure its current session exists.
std::vector<std::string> ListSessions(TIni& ini);

// Start-up of the program's settings object, run from the program's start-up code once its
// application object exists (the upgrade may ask a question): reads nothing itself but
// `record`, upgrades from the previous version when this one has no key yet, opens (creating)
// the `Sessions` key and takes the stored current session. A record without InternalName or
// ProductVersion leaves the object with no key open. Store errors are swallowed: the program
// starts anyway. The session manager's flavour also writes `Window\State` = "0".
void InitSettings(TIni& ini, const common::AppRecord& record, common::MessageService* messages);

// The program-wide settings object, made by StartSettings; StartSettings replaces any earlier one.
TIni& Ini();
void StartSettings(platform::RegistryStore store, const common::AppRecord& record,
                   common::MessageService* messages, IniFlavour flavour = IniFlavour::Korvane);
void StopSettings();

} // namespace vek::session
