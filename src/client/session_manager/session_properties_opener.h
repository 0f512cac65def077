// The session properties dialog as the session manager opens it: the program that has the
// dialog registers its opener, and until one is registered Properties stays disabled.
#pragma once

#include "common/identity/app_record.h"

#include <functional>
#include <string>

class QWidget;

namespace vek::session_manager {

// Opens the properties of `session` modally over `owner`; the record's InternalName ("VEK" and
// the application key) and ProductVersion (the version key and ".0") say whose session it is,
// and its SessionName holds the name too. Returns whether the user saved the session.
using SessionPropertiesOpener = std::function<bool(QWidget* owner, const common::AppRecord& record,
                                                   const std::string& session)>;

// Registers the opener for the process (an empty function removes it).
void RegisterSessionPropertiesOpener(SessionPropertiesOpener opener);
bool HasSessionPropertiesOpener();

// Opens the properties through the registered opener; false when none is registered.
bool OpenSessionProperties(QWidget* owner, const common::AppRecord& record,
                           const std::string& session);

} // namespace vek::session_manager
