// The PC's zone as a stored record agrees with QTimeZone on the local time of every instant.
#include "common/bridge/pc_time_zone.h"
#include "common/time/time_zone_rules.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vek::common;

constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kFrom1970 = 25'569 * kMillisecondsPerDay;

std::string Name(const std::array<char16_t, 32>& field)
{
    std::string out;
    for (const char16_t c : field) {
        if (c == 0) {
            break;
        }
        out += static_cast<char>(c);
    }
    return out;
}

// Compares the record's local time with the zone's at instants through `year`: every 5 hours
// and a little, and a millisecond either side of each of the zone's changes.
void ExpectSameLocalTimes(const QTimeZone& zone, const TTimeZoneInformation& tzi, int year)
{
    const QDateTime start(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime end(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC);
    std::vector<std::int64_t> instants;
    for (std::int64_t t = start.toMSecsSinceEpoch(); t < end.toMSecsSinceEpoch();
         t += 5 * kHour + 60'001) {
        instants.push_back(t);
    }
    for (const auto& change : zone.transitions(start, end)) {
        instants.push_back(change.atUtc.toMSecsSinceEpoch() - 1);
        instants.push_back(change.atUtc.toMSecsSinceEpoch());
    }
    int mismatches = 0;
    for (const std::int64_t t : instants) {
        const auto local = UtcToLocalMs(tzi, t + kFrom1970);
        ASSERT_TRUE(local);
        const int expected = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(t, Qt::UTC));
        if (*local - (t + kFrom1970) != expected * 1000LL && ++mismatches <= 5) {
            ADD_FAILURE() << zone.id().toStdString() << " at "
                          << QDateTime::fromMSecsSinceEpoch(t, Qt::UTC)
                                 .toString(Qt::ISODateWithMs)
                                 .toStdString()
                          << ": record " << (*local - (t + kFrom1970)) / 1000 << " s, zone "
                          << expected;
        }
    }
}

struct ZoneCase {
    const char* iana;
    bool daylight;
    const char* standardName;
    const char* daylightName;
};

void PrintTo(const ZoneCase& c, std::ostream* os)
{
    *os << c.iana;
}

class PcZone : public testing::TestWithParam<ZoneCase> {};

TEST_P(PcZone, RecordAgreesWithTheZoneThisYearAndNext)
{
    const QTimeZone zone(GetParam().iana);
    ASSERT_TRUE(zone.isValid());
    const auto tzi = TimeZoneInformationFromQTimeZone(zone, 2024);
    EXPECT_EQ(HasDaylightRules(tzi), GetParam().daylight);
    EXPECT_EQ(Name(tzi.StandardName), GetParam().standardName);
    EXPECT_EQ(Name(tzi.DaylightName), GetParam().daylightName);
    ExpectSameLocalTimes(zone, tzi, 2024);
    ExpectSameLocalTimes(zone, tzi, 2025); // the yearly rules carry over
}

TEST_P(PcZone, SystemZoneRecordFollowsTz)
{
    setenv("TZ", GetParam().iana, 1);
    tzset();
    const QTimeZone system = QTimeZone::systemTimeZone();
    ASSERT_EQ(system.id().toStdString(), GetParam().iana);
    const int year = QDate::currentDate().year();
    const auto tzi = PcTimeZoneInformation();
    EXPECT_EQ(tzi, TimeZoneInformationFromQTimeZone(QTimeZone(GetParam().iana), year));
    ExpectSameLocalTimes(system, tzi, year);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, PcZone,
    testing::Values(
        ZoneCase{"Europe/Berlin", true, "W. Europe Standard Time", "W. Europe Daylight Time"},
        ZoneCase{"Australia/Sydney", true, "AUS Eastern Standard Time",
                 "AUS Eastern Daylight Time"},
        ZoneCase{"America/New_York", true, "Eastern Standard Time", "Eastern Daylight Time"},
        ZoneCase{"America/Sao_Paulo", false, "E. South America Standard Time",
                 "E. South America Daylight Time"},
        ZoneCase{"Asia/Tokyo", false, "Tokyo Standard Time", "Tokyo Daylight Time"},
        ZoneCase{"UTC", false, "UTC", "UTC"}),
    [](const testing::TestParamInfo<ZoneCase>& param) {
        std::string name = param.param.iana;
        for (auto& c : name) {
            c = (c == '/') ? '_' : c;
        }
        return name;
    });

TEST(PcZoneRecord, InvalidZoneIsAllZero)
{
    EXPECT_EQ(TimeZoneInformationFromQTimeZone(QTimeZone(), 2024), TTimeZoneInformation{});
}

TEST(PcZoneRecord, LongIanaIdIsCutToTheNameField)
{
    // A zone without a Windows name keeps its id, at most 31 characters and a NUL.
    const QTimeZone zone("America/Argentina/ComodRivadavia");
    if (!zone.isValid() || !QTimeZone::ianaIdToWindowsId(zone.id()).isEmpty()) {
        GTEST_SKIP() << "zone database has no such zone without a Windows name";
    }
    const auto tzi = TimeZoneInformationFromQTimeZone(zone, 2024);
    EXPECT_EQ(Name(tzi.StandardName),
              std::string("America/Argentina/ComodRivadavia").substr(0, 31));
    EXPECT_EQ(tzi.StandardName[31], 0);
}

} // namespace
