// The time zones a session can be given: one per zone of the Windows zone list the stored record
// is named after, each with its record for the current year.
#pragma once

#include "client/session_properties/session_values_io.h"

#include <vector>

namespace vek::session_properties {

// Sorted by standard offset, then by name; shown as "(UTC+01:00) Europe/Berlin".
std::vector<ZoneChoice> TimeZoneChoices();

} // namespace vek::session_properties
