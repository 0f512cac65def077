// Date-time values as the windows show them, through the classic picture patterns
// ("dd-mmm-yyyy hh:nn", "mmmm d, yyyy  hh:nn:ss.zzz", "c"). One formatter for every window that
// shows a host time, with English month and day names and fixed US-style short forms.
#pragma once

#include <string>
#include <string_view>

namespace vek::common {

// Formats `dateTime` (days from 30 December 1899, the fraction the time of day) with `pattern`.
// Pattern letters, in either case:
//   d dd ddd dddd    day, two-digit day, short and long day name; ddddd and dddddd the short
//                    ("m/d/yyyy") and long ("dddd, mmmm d, yyyy") date
//   m mm mmm mmmm    month, two-digit month, short and long month name; m and mm right after an
//                    hour stand for minutes
//   yy yyyy          two- and four-digit year
//   h hh n nn s ss   hour, minute and second, without and with a leading zero
//   z zzz            milliseconds, without and with leading zeros
//   t tt             short ("h:nn ampm") and long ("h:nn:ss ampm") time
//   c                the short date, then a blank and the long time unless the time is midnight
//   am/pm a/p ampm   12-hour clock with the marker in the case given ("ampm": AM or PM)
//   '...' "..."      literal text
// Anything else, '/' and ':' included, stands as it is. A value outside the years 1 to 9999
// gives an empty text.
std::string FormatDateTime(std::string_view pattern, double dateTime);

} // namespace vek::common
