// The zone list of the session properties: the PC's own zone is among its choices, so a session
// without a zone of its own shows the PC's.
#include "client/session_properties/zone_list.h"
#include "common/bridge/pc_time_zone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using namespace vek::session_properties;

TEST(ZoneListTest, ThePcsZoneIsAChoice)
{
    const std::vector<ZoneChoice> zones = TimeZoneChoices();
    ASSERT_GT(zones.size(), 50U);
    const vek::common::TTimeZoneInformation pc = vek::common::PcTimeZoneInformation();
    const int index = MatchZone(zones, pc);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(zones[std::size_t(index)].record == pc)
        << QTimeZone::systemTimeZoneId().toStdString() << " shows as "
        << zones[std::size_t(index)].displayName;
    // East of Greenwich comes after west of it.
    EXPECT_LT(zones.front().record.Bias, 0 + 1000);
    EXPECT_GE(zones.front().record.Bias, zones.back().record.Bias);
}

} // namespace
