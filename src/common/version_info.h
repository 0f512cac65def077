// A program's version information: its application record from the version record built into
// the executable, the version for display, and the one-time take-over of the previous
// version's sessions when a new version starts for the first time.
#pragma once

#include "app_record.h"
#include "message_service.h"
#include "platform/registry_store.h"
#include "platform/version_record.h"

#include <filesystem>

namespace vek::common {

// Fills the three version fields from a version record (cut to 127, 31 and 15 characters); a
// text the record lacks leaves its field as it was.
void FillVersionStrings(const platform::VersionRecord& version, AppRecord& record);

// The same from the version record of any executable, read without running it; a file without
// one leaves the record unchanged.
void GetVersionStrings(const std::filesystem::path& executable, AppRecord& record);

// The running program's record (zero-filled, then filled from its own version record).
const AppRecord& OwnAppRecord();

// The display version and build of the running program; both empty without a version record.
DisplayVersion GetExeVersion();
DisplayVersion DisplayVersionOf(const platform::VersionRecord& version);

enum class UpgradeResult {
    NothingToDo, // no record, no application key, this version's key exists, no earlier one
    Declined,    // asked, answered No (or no one could be asked)
    Copied,      // the previous version's key was copied to this version's
};

// When the program's application key exists but has no key for this version, offers to copy the
// key of the newest earlier version (three-part keys compared as numbers, never a newer one)
// with all its sessions. The question goes through `messages`; the session manager itself is
// not asked. Without a message service nothing is copied. Store errors end the upgrade quietly.
UpgradeResult UpgradePreviousVersion(const platform::RegistryStore& store, const AppRecord& record,
                                     MessageService* messages);

} // namespace vek::common
