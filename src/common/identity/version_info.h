// A program's version information: its application record from the version record built into
// the executable and the version for display.
#pragma once

#include "common/identity/app_record.h"
#include "platform/files/version_record.h"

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

} // namespace vek::common
