// Turning a QTimeZone into the stored time-zone record.
#include "common/bridge/pc_time_zone.h"

#include "common/time/time_zone_rules.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace vek::common {

namespace {

constexpr int kNameChars = 31; // the record's name fields end with a NUL

void SetName(std::array<char16_t, 32>& field, const QString& name)
{
    field.fill(0);
    const qsizetype n = std::min<qsizetype>(name.size(), kNameChars);
    for (qsizetype i = 0; i < n; ++i) {
        field[static_cast<std::size_t>(i)] = static_cast<char16_t>(name.at(i).unicode());
    }
}

// A change at `utc` as a yearly rule written in the local time `offsetSeconds` ahead of UTC.
std::optional<TSystemTime> YearlyRule(const QDateTime& utc, int offsetSeconds)
{
    const std::int64_t epochMs = utc.toMSecsSinceEpoch();
    const std::int64_t dayZeroMs = epochMs + 25'569 * kMillisecondsPerDay;
    const auto local = CivilFromMs(dayZeroMs + std::int64_t{offsetSeconds} * 1000);
    if (!local) {
        return std::nullopt;
    }
    const int lastDay = QDate(local->year, local->month, 1).daysInMonth();
    TSystemTime rule;
    rule.wMonth = static_cast<std::uint16_t>(local->month);
    rule.wDayOfWeek =
        static_cast<std::uint16_t>(DayOfWeekFromMs(dayZeroMs + std::int64_t{offsetSeconds} * 1000));
    // A change in the month's last week is taken as "the last", which is how zones that change
    // on the last weekday of a month keep that rule in years with five such weekdays.
    rule.wDay = static_cast<std::uint16_t>(local->day + 7 > lastDay ? 5 : (local->day - 1) / 7 + 1);
    rule.wHour = static_cast<std::uint16_t>(local->hour);
    rule.wMinute = static_cast<std::uint16_t>(local->minute);
    rule.wSecond = static_cast<std::uint16_t>(local->second);
    return rule;
}

} // namespace

TTimeZoneInformation TimeZoneInformationFromQTimeZone(const QTimeZone& zone, int year)
{
    TTimeZoneInformation tzi;
    if (!zone.isValid()) {
        return tzi;
    }
    const QDateTime yearStart(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime yearEnd(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime midYear(QDate(year, 7, 1), QTime(0, 0), Qt::UTC);

    const QString windowsId = QString::fromUtf8(QTimeZone::ianaIdToWindowsId(zone.id()));
    QString standardName = windowsId.isEmpty() ? QString::fromUtf8(zone.id()) : windowsId;
    QString daylightName = standardName;
    if (daylightName.endsWith(QLatin1String("Standard Time"))) {
        daylightName.replace(daylightName.size() - 13, 8, QLatin1String("Daylight"));
    }
    SetName(tzi.StandardName, standardName);
    SetName(tzi.DaylightName, daylightName);

    // The standard offset of the year: at its start, unless daylight time is in effect then
    // (a southern summer), in which case the middle of the year is in standard time.
    const QDateTime standardAt = zone.isDaylightTime(yearStart) ? midYear : yearStart;
    const int standardOffset = zone.standardTimeOffset(standardAt);
    tzi.Bias = -standardOffset / 60;

    std::optional<QTimeZone::OffsetData> toDaylight;
    std::optional<QTimeZone::OffsetData> toStandard;
    if (zone.hasTransitions()) {
        for (const auto& t : zone.transitions(yearStart, yearEnd.addMSecs(-1))) {
            if (t.daylightTimeOffset != 0 && !toDaylight) {
                toDaylight = t;
            } else if (t.daylightTimeOffset == 0 && !toStandard) {
                toStandard = t;
            }
        }
    }
    if (!toDaylight || !toStandard) {
        // No daylight time this year: the offset the zone keeps is all that applies.
        tzi.Bias = -zone.offsetFromUtc(standardAt) / 60;
        return tzi;
    }
    const int daylightOffset = toDaylight->offsetFromUtc;
    // Daylight time begins at a local standard time, standard time at a local daylight time.
    const auto daylightRule = YearlyRule(toDaylight->atUtc, standardOffset);
    const auto standardRule = YearlyRule(toStandard->atUtc, daylightOffset);
    if (!daylightRule || !standardRule) {
        return tzi;
    }
    tzi.DaylightDate = *daylightRule;
    tzi.StandardDate = *standardRule;
    tzi.StandardBias = 0;
    tzi.DaylightBias = -(daylightOffset - standardOffset) / 60;
    return tzi;
}

TTimeZoneInformation PcTimeZoneInformation()
{
    return TimeZoneInformationFromQTimeZone(QTimeZone::systemTimeZone(),
                                            QDate::currentDate().year());
}

} // namespace vek::common
