// The list of time zones for the session properties; see zone_list.h.
#include "client/session_properties/zone_list.h"

#include "common/bridge/pc_time_zone.h"

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vek::session_properties {

std::vector<ZoneChoice> TimeZoneChoices()
{
    const int year = QDate::currentDate().year();
    QSet<QByteArray> windowsIds;
    // The PC's own zone is always a choice, also where the zone database lists it under another
    // name (Etc/UTC) than the one the Windows names are mapped from.
    QList<QByteArray> ianaIds = QTimeZone::availableTimeZoneIds();
    ianaIds.append(QTimeZone::systemTimeZoneId());
    ianaIds.append(QByteArrayLiteral("Etc/UTC"));
    for (const QByteArray& iana : ianaIds) {
        const QByteArray windows = QTimeZone::ianaIdToWindowsId(iana);
        if (!windows.isEmpty())
            windowsIds.insert(windows);
    }
    struct Entry {
        int bias;
        ZoneChoice choice;
    };
    std::vector<Entry> entries;
    for (const QByteArray& windows : windowsIds) {
        const QTimeZone zone(QTimeZone::windowsIdToDefaultIanaId(windows));
        if (!zone.isValid())
            continue;
        const common::TTimeZoneInformation record =
            common::TimeZoneInformationFromQTimeZone(zone, year);
        const int offset = -record.Bias;
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "(UTC%c%02d:%02d) ", offset < 0 ? '-' : '+',
                      std::abs(offset) / 60, std::abs(offset) % 60);
        entries.push_back({record.Bias, {prefix + zone.id().toStdString(), record}});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.bias != b.bias ? a.bias > b.bias : a.choice.displayName < b.choice.displayName;
    });
    std::vector<ZoneChoice> zones;
    zones.reserve(entries.size());
    for (Entry& e : entries)
        zones.push_back(std::move(e.choice));
    return zones;
}

} // namespace vek::session_properties
