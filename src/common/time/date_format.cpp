// The picture-pattern formatter of date-time values.
#include "common/time/date_format.h"

#include "common/time/time_zone_rules.h"

#include <array>
#include <cmath>
#include <optional>

namespace vek::common {

namespace {

constexpr std::array<std::string_view, 12> kShortMonths = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kLongMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

constexpr std::string_view kShortDate = "m/d/yyyy";
constexpr std::string_view kLongDate = "dddd, mmmm d, yyyy";
constexpr std::string_view kShortTime = "h:nn ampm";
constexpr std::string_view kLongTime = "h:nn:ss ampm";

// ASCII letters only; every other byte, UTF-8 sequence bytes included, stays as it is.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text side is lowered, so `word` must be written in lower case; the length test keeps
// the compare inside the text.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[at + i]) != word[i])
            return false;
    }
    return true;
}

// Left-pads with zeros but never cuts: Digits(7, 2) is "07", and Digits(2024, 2) stays "2024".
std::string Digits(int value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// Whether the pattern asks for the 12-hour clock: it holds an am/pm marker outside quotes.
bool UsesTwelveHours(std::string_view pattern)
{
    // Quoted text is skipped the same way Append skips it, so a literal "'am/pm'" does not switch
    // the clock.
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p") ||
                   StartsWithNoCase(pattern, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// The broken-down value and its weekday, 0 Sunday to 6 Saturday, as the day-name arrays are
// indexed.
struct Fields {
    TCivilTime civil;
    int dayOfWeek = 0;
};

// Builds the text in out_ from a pattern, calling itself for the composite letters; it holds a
// reference to the Fields, which must outlive it, and Take moves the text out, leaving out_ empty.
class Formatter {
public:
    explicit Formatter(const Fields& fields) : f_(fields) {}

    void Append(std::string_view pattern, int depth)
    {
        // Decided once per pattern, so the nested time patterns, which hold "ampm", are 12-hour
        // whatever the outer pattern says.
        const bool twelve = UsesTwelveHours(pattern);
        // Set only by an h run; separators and quoted text leave it set, so "hh:mm" and "hh'h'mm"
        // give minutes, while any other handled letter clears it.
        bool afterHour = false;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            const char lc = Lower(c);
            if (c == '\'' || c == '"') {
                const std::size_t end = pattern.find(c, i + 1);
                // An unclosed quote takes the rest of the pattern as literal text.
                const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
                out_.append(pattern.substr(i + 1, stop - i - 1));
                i = stop == pattern.size() ? stop : stop + 1;
                continue;
            }
            // The run counts the same letter in either case, so "Dd" is a run of two; non-letters
            // are taken one at a time.
            const std::size_t count = Run(pattern, i, lc);
            switch (lc) {
            case 'd':
                AppendDay(count, depth);
                afterHour = false;
                break;
            case 'm':
                // Only m and mm become minutes: "hh:mmm" still gives the short month name.
                if (afterHour && count <= 2) {
                    out_ += Digits(f_.civil.minute, static_cast<int>(count));
                } else {
                    AppendMonth(count);
                }
                afterHour = false;
                break;
            case 'y':
                // Any run past two gives four digits ("yyy" acts as "yyyy"); the two-digit year of
                // 2005 is "05".
                out_ += count <= 2 ? Digits(f_.civil.year % 100, 2) : Digits(f_.civil.year, 4);
                afterHour = false;
                break;
            case 'h': {
                int hour = f_.civil.hour;
                if (twelve) {
                    // 0 becomes 12, 13 becomes 1 and 12 stays 12.
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                out_ += Digits(hour, count >= 2 ? 2 : 1);
                afterHour = true;
                break;
            }
            case 'n':
                out_ += Digits(f_.civil.minute, count >= 2 ? 2 : 1);
                afterHour = false;
                break;
            case 's':
                out_ += Digits(f_.civil.second, count >= 2 ? 2 : 1);
                afterHour = false;
                break;
            case 'z':
                // "zz" gives the unpadded form like "z": 5 ms is "5", and "005" only for three or
                // more z.
                out_ += Digits(f_.civil.millisecond, count >= 3 ? 3 : 1);
                afterHour = false;
                break;
            case 't':
                // Depth 2 is the limit, where t, c, ddddd and dddddd add nothing; the built-in
                // patterns hold none of these letters, so one level of nesting always completes.
                if (depth < 2)
                    Append(count >= 2 ? kLongTime : kShortTime, depth + 1);
                afterHour = false;
                break;
            case 'c':
                if (depth < 2) {
                    Append(kShortDate, depth + 1);
                    // The time is left out only at exact midnight, milliseconds included:
                    // 00:00:00.001 still shows it.
                    if (f_.civil.hour != 0 || f_.civil.minute != 0 || f_.civil.second != 0 ||
                        f_.civil.millisecond != 0) {
                        out_ += ' ';
                        Append(kLongTime, depth + 1);
                    }
                }
                afterHour = false;
                break;
            case 'a':
                // The a case ignores the run length and moves one character at a time, so a lone
                // 'a' is copied as written; a marker moves i itself, hence the continue past i +=
                // count.
                if (AppendMarker(pattern, i))
                    continue;
                out_ += c;
                ++i;
                continue;
            // An unhandled letter is copied as its whole run, any other character singly.
            default:
                // Separators and other characters stand as they are and keep a following m a
                // minute ("hh:mm").
                out_.append(pattern.substr(i, count));
                break;
            }
            i += count;
        }
    }

    std::string Take() { return std::move(out_); }

private:
    static std::size_t Run(std::string_view pattern, std::size_t at, char lc)
    {
        if (lc < 'a' || lc > 'z')
            return 1;
        std::size_t n = 1;
        while (at + n < pattern.size() && Lower(pattern[at + n]) == lc)
            ++n;
        return n;
    }

    // The day-name cases index by dayOfWeek, which DayOfWeekFromMs gives as 0 to 6.
    void AppendDay(std::size_t count, int depth)
    {
        switch (count) {
        case 1:
        case 2:
            out_ += Digits(f_.civil.day, static_cast<int>(count));
            break;
        case 3:
            out_ += kShortDays[static_cast<std::size_t>(f_.dayOfWeek)];
            break;
        case 4:
            out_ += kLongDays[static_cast<std::size_t>(f_.dayOfWeek)];
            break;
        case 5:
            if (depth < 2)
                Append(kShortDate, depth + 1);
            break;
        default:
            if (depth < 2)
                Append(kLongDate, depth + 1);
            break;
        }
    }

    void AppendMonth(std::size_t count)
    {
        // The month comes from CivilFromMs as 1 to 12, so the index is 0 to 11.
        const auto index = static_cast<std::size_t>(f_.civil.month - 1);
        if (count <= 2) {
            out_ += Digits(f_.civil.month, static_cast<int>(count));
        } else if (count == 3) {
            out_ += kShortMonths[index];
        } else {
            out_ += kLongMonths[index];
        }
    }

    // The am/pm markers at `i`; false when none starts there.
    bool AppendMarker(std::string_view pattern, std::size_t& i)
    {
        const bool pm = f_.civil.hour >= 12;
        if (StartsWithNoCase(pattern, i, "am/pm")) {
            // The marker keeps the letters as written: "AM/PM" gives "AM" or "PM", "am/pm" gives
            // "am" or "pm"; the pm half starts three characters in.
            const std::string_view given = pattern.substr(pm ? i + 3 : i, 2);
            out_.append(given);
            i += 5;
            return true;
        }
        if (StartsWithNoCase(pattern, i, "a/p")) {
            // The first or third character as written, so "A/P" gives "A" or "P".
            out_ += pattern[pm ? i + 2 : i];
            i += 3;
            return true;
        }
        if (StartsWithNoCase(pattern, i, "ampm")) {
            out_ += pm ? "PM" : "AM";
            i += 4;
            return true;
        }
        return false;
    }

    const Fields& f_;
    std::string out_;
};

} // namespace

std::string FormatDateTime(std::string_view pattern, double dateTime)
{
    // Rounded to whole milliseconds before the range test: 0.5 is 43,200,000 ms, noon of 30
    // December 1899, a Saturday (weekday 6).
    const double ms = std::round(dateTime * static_cast<double>(kMillisecondsPerDay));
    if (!std::isfinite(ms) || ms < static_cast<double>(kFirstConvertibleMs) ||
        ms >= static_cast<double>(kEndConvertibleMs)) {
        return {};
    }
    const auto instant = static_cast<std::int64_t>(ms);
    const std::optional<TCivilTime> civil = CivilFromMs(instant);
    if (!civil)
        return {};
    const Fields fields{*civil, DayOfWeekFromMs(instant)};
    Formatter formatter(fields);
    formatter.Append(pattern, 0);
    return formatter.Take();
}

} // namespace vek::common
