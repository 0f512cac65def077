// The system, volume and file windows' values end to end: the tree's nodes ask the simulator's
// host over the real library, and what comes back is read into the windows' texts; the file
// window's OK sequence changes the host's file, and a code that names no access is refused.
#include "client/nsk/file_attributes.h"
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/properties/file_properties.h"
#include "client/properties/system_properties.h"
#include "client/properties/volume_properties.h"
#include "nsk_properties_fixture.h"
#include "road_fixture.h"

#include <QLocale>

namespace {

using namespace vek;
using namespace vek::properties;
using vek::test::kPropertiesFixture;

// SetUp fixes an English (US) locale, so sizes format with comma grouping as in "2,147 MB". It
// also registers the system and volume windows with callbacks that only copy the raw reply bytes
// into shown. TearDown registers empty functions and restores the C locale, so later tests do not
// inherit either.
class NskPropertyReplies : public vek::test::RoadFixture {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Start(kPropertiesFixture);
        Connect();
        Logon();
        engine =
            std::make_unique<nsk::SessionNskEngine>(*session, [this] { return home.dataHome(); });
        for (const auto window : {nsk::kSystemPropertyWindow, nsk::kVolumePropertyWindow})
            nsk::RegisterNskPropertyWindow(
                window, [this](nsk::TVekNsk&, std::span<const std::uint8_t> reply) {
                    shown.emplace_back(reply.begin(), reply.end());
                });
    }
    void TearDown() override
    {
        for (const auto window : {nsk::kSystemPropertyWindow, nsk::kVolumePropertyWindow})
            nsk::RegisterNskPropertyWindow(window, {});
        QLocale::setDefault(QLocale::c());
        vek::test::RoadFixture::TearDown();
    }
    // Builds a node that was never loaded through a tree, with its full name and caption set by
    // hand, so a test can aim a request at any system or volume.
    template <class Node>
    std::unique_ptr<Node> Make(const std::string& fullName, const std::string& caption)
    {
        auto node = std::make_unique<Node>(engine.get());
        node->FullName = fullName;
        node->Caption = caption;
        return node;
    }
    // FetchAttributes reads the file's attributes from the host. A failure is recorded with EXPECT
    // rather than ASSERT, so the node is still returned to the caller.
    std::unique_ptr<nsk::TVekNskFile> File(const std::string& name)
    {
        auto file = Make<nsk::TVekNskFile>("\\HOME.$DATA.SUB." + name, name);
        EXPECT_TRUE(file->FetchAttributes());
        return file;
    }
    // Expects exactly one reply per volume. When none arrived, an empty reply is added so that
    // ReadVolumeProperties still gets a buffer and the test can go on to report its other
    // differences.
    VolumeProperties Volume(const std::string& volume)
    {
        shown.clear();
        Make<nsk::TVekNskVolume>("\\HOME." + volume, volume)->ShowProperties();
        EXPECT_EQ(shown.size(), 1u) << volume;
        return ReadVolumeProperties("\\HOME." + volume,
                                    shown.empty() ? shown.emplace_back() : shown[0]);
    }

    std::unique_ptr<nsk::SessionNskEngine> engine;
    std::vector<std::vector<std::uint8_t>> shown;
};

TEST_F(NskPropertyReplies, ASystemsPropertiesComeFromTheSystemItNames)
{
    Make<nsk::TVekNskSystem>("\\HOME", "\\HOME")->ShowProperties();
    Make<nsk::TVekNskSystem>("\\SYS2", "\\SYS2")->ShowProperties();
    ASSERT_EQ(shown.size(), 2u);
    const SystemProperties own = ReadSystemProperties("\\HOME", shown[0]);
    EXPECT_EQ(own.caption, "\\HOME Properties");
    EXPECT_EQ(own.expandNumber, "012345678"); // the host's ten digits, cut to the field
    EXPECT_EQ(own.softwareRelease, "J06.19");
    EXPECT_EQ(own.systemNumber, "078345");
    EXPECT_EQ(own.currentSysNn, "$SYSTEM.SYS01");
    // \SYS2 has no properties in the fixture, and its reply still reads "212" for the expand
    // number.
    EXPECT_EQ(ReadSystemProperties("\\SYS2", shown[1]).expandNumber, "212");
    // The request names the node's own system, not the session's home.
    EXPECT_EQ(Requests().back(), "6031 \\SYS2");

    // A system the host does not reach: the request function's box, and no window.
    shown.clear();
    // \NONE is not one of the fixture's systems.
    Make<nsk::TVekNskSystem>("\\NONE", "\\NONE")->ShowProperties();
    EXPECT_TRUE(shown.empty());
    ASSERT_FALSE(messages.boxes.empty());
    EXPECT_EQ(messages.shown().back(), "Error: Node \\NONE is not reachable");
}

TEST_F(NskPropertyReplies, VolumesOfEverySize)
{
    // The sizes here work out from 2048-byte pages and decimal megabytes. Capacity 4883 × 2048 =
    // 10,000,384 gives "10 MB", free 1221 × 2048 = 2,500,608 gives "2.50 MB", and biggest 4882 ×
    // 2048 = 9,998,336 shows as "9.99", cut rather than rounded.
    const VolumeProperties data = Volume("$DATA");
    EXPECT_EQ(data.caption, "\\HOME.$DATA Properties");
    EXPECT_EQ(data.mirrored, "Yes"); // the flag in the other byte order
    EXPECT_EQ(data.mirrorType, "4604");
    EXPECT_EQ(data.totalCapacity, "10 MB");
    EXPECT_EQ(data.freeSpace, "2.50 MB");
    EXPECT_EQ(data.biggestExtent, "9.99");
    EXPECT_EQ(data.totalExtents, "17");
    EXPECT_EQ(data.diskType, "DISKTYPE10");
    EXPECT_EQ(data.chart.series[0].value, 8);
    EXPECT_EQ(data.chart.series[1].value, 2);
    EXPECT_EQ(data.deviceType, "Device type is 3, subtype 36");

    const VolumeProperties tiny = Volume("$TINY");
    // $TINY's capacity is not shown, so the capacity and mirror type read "N/A", and "mirrored":
    // false gives "No".
    EXPECT_FALSE(tiny.capacityShown);
    EXPECT_EQ(tiny.totalCapacity, "N/A");
    EXPECT_EQ(tiny.mirrored, "No");
    EXPECT_EQ(tiny.mirrorType, "N/A");

    const VolumeProperties huge = Volume("$HUGE");
    // 1048576 pages × 2048 = 2,147,483,648 bytes, shown as "2,147 MB". Free 1048575 × 2048 =
    // 2,147,481,600 bytes gives "2,147.48 MB".
    EXPECT_EQ(huge.totalCapacity, "2,147 MB");
    EXPECT_EQ(huge.freeSpace, "2,147.48 MB");
    EXPECT_EQ(huge.volumeSizeBytes, "2,147,483,648 bytes on volume");
    EXPECT_EQ(huge.deviceType, "Device type is 3, subtype 52");
    // Volume properties are asked of the volume's system with code 6006.
    EXPECT_EQ(Requests().back(), "6006 \\HOME");
}

TEST_F(NskPropertyReplies, TheFileWindowsOkChangesTheHostsFile)
{
    auto file = File("LOGFILE");
    FilePropertiesLogic logic;
    logic.Fill(*file);
    logic.SetOwnerText("DEV.JOE");
    // Finds the list position whose entry starts with the given letter, or -1 when none does.
    const auto index = [&](SecurityPosition position, char letter) {
        const SecurityList& list = logic.View().security[static_cast<std::size_t>(position)];
        for (std::size_t i = 0; i < list.items.size(); ++i)
            if (list.items[i].front() == letter)
                return static_cast<int>(i);
        return -1;
    };
    logic.Select(SecurityPosition::Read, index(SecurityPosition::Read, 'A'));
    logic.Select(SecurityPosition::Purge, index(SecurityPosition::Purge, '-'));
    logic.SetProgId(true);
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    EXPECT_TRUE(messages.boxes.empty());

    // A fresh fetch from the host shows what the OK sequence stored there. From "NUNU", read set
    // to 'A' and purge to '-' give "AUN-". DEV.JOE, group 3 user 17, is stored as 3 × 256 + 17 =
    // 785.
    const auto again = File("LOGFILE");
    const nsk::FileAttributesView record(again->Attributes);
    EXPECT_EQ(record.Vector(), "AUN-");
    EXPECT_EQ(record.Owner(), 3 * 256 + 17);
    EXPECT_NE(record.Security() & nsk::kProgIdFlag, 0);
}

TEST_F(NskPropertyReplies, ProtectedFilesSendNothingAndTheHostRefusesNoCode)
{
    // GUARDED ("*N*N") and OSSFILE ("####") both close on OK without adding any request.
    for (const char* name : {"GUARDED", "OSSFILE"}) {
        auto file = File(name);
        FilePropertiesLogic logic;
        logic.Fill(*file);
        logic.Select(SecurityPosition::Write, 0);
        logic.SetProgId(true);
        const std::size_t before = Requests().size();
        EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close) << name;
        EXPECT_EQ(Requests().size(), before) << name;
    }
    // What such a change would have sent, 255 for the protected positions: the host refuses it
    // and the file keeps its vector.
    auto guarded = File("GUARDED");
    // Calling SetSecurity directly sends the change the window held back. The host refuses it with
    // one box, and a fresh fetch still reads "*N*N".
    EXPECT_FALSE(guarded->SetSecurity(255, 0, 255, 4, " A N"));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Invalid security code");
    EXPECT_EQ(nsk::FileAttributesView(File("GUARDED")->Attributes).Vector(), "*N*N");
}

} // namespace
