// The PC's own time zone in the form of the stored time-zone record, for sessions that have
// none of their own and for the session properties' zone choice.
#pragma once

#include "common/time/time_zone_record.h"

class QTimeZone;

namespace vek::common {

// The zone's rules of `year` as a record: its standard offset as Bias, and, when it changes to
// daylight time that year, both changes as yearly rules ("the n-th or last weekday of the
// month"). The names are the zone's Windows name (such as "W. Europe Standard Time") with
// "Daylight" in place of "Standard" for the daylight name, so they stay the same from run to
// run; a zone without a Windows name uses its IANA id, cut to 31 characters. An invalid zone
// gives the all-zero record, which converts with no offset.
TTimeZoneInformation TimeZoneInformationFromQTimeZone(const QTimeZone& zone, int year);

// The record of the PC's zone (QTimeZone::systemTimeZone) for the current year.
TTimeZoneInformation PcTimeZoneInformation();

} // namespace vek::common
