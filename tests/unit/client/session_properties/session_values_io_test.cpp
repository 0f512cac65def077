// The session values as the properties dialog reads and writes them: every value from a stored
// session and back, the edge values of each mapping, what a save leaves alone, and the
// remembered password kept out of the store.
#include "client/session_properties/session_values_io.h"
#include "support/fake_secret_store.h"
#include "unit/client/session/settings/settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::session_properties;
using vek::common::TTimeZoneInformation;
using vek::test::kSessions;
namespace platform = vek::platform;
namespace session = vek::session;

// Every page the dialog has; Read and Write use it by default, so a test reads and writes each
// value unless it names fewer pages.
const PageSet kAllPages{Page::General,   Page::TcpIp,   Page::Email,      Page::QylMemory,
                        Page::Spooler,   Page::Schemes, Page::TarnockOpt, Page::TarnockBroadcast,
                        Page::TarnockAcl};

// Zones here differ only in their bias and the first letter of the standard name, which is enough
// for MatchZone to find or miss one; equal arguments give equal zones, as the two Berlin entries
// need.
TTimeZoneInformation Zone(std::int32_t bias, char16_t tag)
{
    TTimeZoneInformation z;
    z.Bias = bias;
    z.StandardName[0] = tag;
    return z;
}

// Runs readSession and writeSession on the session Prod against the base fixture's registry store,
// with a fake secret store and a fixed list of four zones.
class SessionValuesIoTest : public vek::test::SettingsTest {
protected:
    std::string SessionPath() const { return std::string(kSessions) + "\\Prod"; }
    // CreateKey makes the key when it is absent, so tests can put values in before anything has
    // read or saved the session.
    platform::RegKey Key() const { return store.CreateKey(SessionPath()); }
    // Stored gives "<missing>" for a value that is not there, and several tests compare against
    // that.
    std::string Text(std::string_view name) const { return Stored(SessionPath(), name); }
    std::optional<std::uint32_t> Dword(std::string_view name) const
    {
        return Key().ReadDword(name);
    }

    // A fresh SessionFormState every time, so no value carries over from an earlier read; without
    // a profile argument, korvane's is used.
    SessionFormState Read(PageSet pages = kAllPages, const TSessionProfile* p = nullptr)
    {
        SessionIo io = Io(pages, p);
        SessionFormState state;
        readSession(io, "Prod", state);
        return state;
    }
    WriteResult Write(const SessionFormState& state, PageSet pages = kAllPages,
                      const TSessionProfile* p = nullptr)
    {
        SessionIo io = Io(pages, p);
        return writeSession(io, "Prod", state);
    }
    // The TIni is reopened only when the profile asks for another flavour, so reads and writes
    // under one profile share it and a zone source set on it stays in place. The four-part
    // identity (maker, program, version, session) is the key the secret tests store the password
    // under, and "/opt/vek" is the folder that default sound files are proposed in.
    SessionIo Io(PageSet pages, const TSessionProfile* p)
    {
        const TSessionProfile& use = p ? *p : profile;
        if (!ini || ini->Flavour() != use.differences.flavour)
            ini.emplace(OpenIni(use.differences.flavour));
        return SessionIo{*ini,       use,          pages,
                         zones,      &secrets,     {"Orvalent Inc.", "Korvane", "2.3.0", "Prod"},
                         "/opt/vek", mailAvailable};
    }

    TSessionProfile profile = KorvaneProfile();
    std::optional<session::TIni> ini;
    // Entries 1 and 2 are the same zone under two names, for the rule that the last match wins;
    // New York, at 3, is the zone most tests store.
    std::vector<ZoneChoice> zones{{"(UTC) First", Zone(0, u'a')},
                                  {"(UTC+01:00) Berlin", Zone(-60, u'b')},
                                  {"(UTC+01:00) Berlin again", Zone(-60, u'b')},
                                  {"(UTC-05:00) New York", Zone(300, u'n')}};
    vek::test::FakeSecretStore secrets;
    // Turned off by the test for a desktop without a mail hand-off.
    bool mailAvailable = true;
};

// Text values with surrounding spaces are read as they are and written back trimmed. TcpIp_Port
// and Timeout are DWORDs while SmtpPort and SmtpTimeout are text, and each is written back in its
// own type.
TEST_F(SessionValuesIoTest, EveryValueReadFromAStoredSessionAndWrittenBack)
{
    const platform::RegKey k = Key();
    k.WriteText("Comment_Remarks", "  Production host  ");
    k.WriteText("User", "SUPER.OPER  ");
    k.WriteText("PasswordMask", "CVCVNN");
    k.WriteText("PasswordStored", "0");
    k.WriteBinary("TZI", vek::common::SerializeTimeZoneInformation(Zone(300, u'n')));
    k.WriteText("PrivateData", "0");
    k.WriteText("Server", "$KV  ");
    k.WriteText("Host_IP_Addr", "10.1.2.3");
    k.WriteDword("TcpIp_Port", 10240);
    k.WriteDword("Timeout", 180000);
    k.WriteText("EmailEnabled", "1");
    k.WriteText("Transport", "SMTP");
    k.WriteText("EmailName", "Ops");
    k.WriteText("EmailAddrOrig", "ops@example.com");
    k.WriteText("EmailAddrReply", "noreply@example.com");
    k.WriteText("SmtpAddr", "mail.example.com");
    k.WriteText("SmtpPort", "587");
    k.WriteText("SmtpTimeout", "300000");
    k.WriteText("QylMemoryPool", "5000");
    k.WriteText("ShowGroup", "1");
    k.WriteText("JobAttachment", ".HTM");
    k.WriteText("Collector", "$ZZS");
    k.WriteText("Snd CW", "1");
    k.WriteText("Snd CW Play", "/snd/bong.wav");
    k.WriteText("MenuOptions", "PMHG");
    k.WriteText("CONFIRM_DELETE", "0");
    k.WriteText("CONFIRM_CONTINUE", "0");
    k.WriteText("DisableUserDeletes", "TRUE");
    k.WriteText("PolicyOpenMode", "1");
    k.WriteText("AlwaysOpenThisPolicy", "$DATA.POL.P1");
    k.WriteText("Multi_Command", "ALTER");
    k.WriteText("Multi_ACL", "REPL");
    k.WriteText("CONFIRM_MULTI", "0");
    k.WriteText("Broadcast_Select", "1");
    k.WriteText("AutoLogoff", "45");
    k.WriteText("SubVolOwner", "255,001");
    k.CreateSubKey("DefaultACLs").WriteText("SUPER.OPER", "ALLOW-RWEP");

    SessionFormState s = Read();
    EXPECT_EQ(s.comment, "  Production host  ");
    EXPECT_EQ(s.user, "SUPER.OPER  ");
    EXPECT_EQ(s.passwordMask, "CVCVNN");
    EXPECT_FALSE(s.savePassword);
    // The stored New York zone matches list entry 3, and the zone's name comes with it.
    EXPECT_EQ(s.zoneIndex, 3);
    EXPECT_EQ(s.zoneName, "(UTC-05:00) New York");
    EXPECT_FALSE(s.privateData);
    EXPECT_EQ(s.server, "$KV  ");
    EXPECT_EQ(s.hostAddress, "10.1.2.3");
    EXPECT_EQ(s.port, 10240);
    // 180000 ms at 10000 ms a step gives position 18; the SmtpTimeout text "300000" likewise gives
    // 30.
    EXPECT_EQ(s.gateTimeout.position, 18);
    EXPECT_TRUE(s.emailEnabled);
    EXPECT_FALSE(s.transportMapi);
    EXPECT_EQ(s.emailName, "Ops");
    EXPECT_EQ(s.emailAddress, "ops@example.com");
    EXPECT_EQ(s.replyAddress, "noreply@example.com");
    EXPECT_EQ(s.smtpAddress, "mail.example.com");
    EXPECT_EQ(s.smtpPort, 587);
    EXPECT_EQ(s.smtpTimeout.position, 30);
    EXPECT_EQ(s.memoryEntries, 5000);
    EXPECT_TRUE(s.showGroup);
    // ShowGroup "1" selects grouping, so the other choice, show all, is off.
    EXPECT_FALSE(s.showAll);
    EXPECT_EQ(s.jobAttachment, JobAttachmentChoice::WebPage);
    EXPECT_EQ(s.collector, "$ZZS");
    // "Snd CW" fills sound row 1. Row 0 has nothing stored, so it is off and proposes its default
    // file under the program folder that Io passes.
    EXPECT_TRUE(s.sounds[1].enabled);
    EXPECT_EQ(s.sounds[1].file, "/snd/bong.wav");
    EXPECT_FALSE(s.sounds[0].enabled);
    EXPECT_EQ(s.sounds[0].file, "/opt/vek/Sounds/1-01-Horn.wav");
    EXPECT_FALSE(s.allFeatures);
    // "PMHG" holds two of the five codes SM, PM, CJ, QR and HG, which follow the box order, so
    // boxes 1 and 4 are checked and All is not.
    EXPECT_EQ(s.features, (std::array<bool, 5>{false, true, false, false, true}));
    // Only CONFIRM_DELETE (box 2) and CONFIRM_CONTINUE (box 8, List) are stored as "0"; a
    // confirmation with no stored value reads as on.
    EXPECT_EQ(s.confirmations,
              (std::array<bool, 10>{true, true, false, true, true, true, true, true, false, true}));
    EXPECT_TRUE(s.disableUserDeletes);
    EXPECT_EQ(s.policyOpenMode, 1);
    EXPECT_EQ(s.loadPolicy, "$DATA.POL.P1");
    // "ALTER" and "REPL" both read as 1.
    EXPECT_EQ(s.multiCommand, 1);
    EXPECT_EQ(s.multiAcl, 1);
    EXPECT_FALSE(s.confirmMulti);
    EXPECT_TRUE(s.broadcastSelect);
    EXPECT_TRUE(s.autoLogoffEnabled);
    EXPECT_EQ(s.autoLogoff, 45);
    // Each value under the DefaultACLs subkey is one entry: the value name is the user, and
    // "ALLOW-RWEP" splits into type and rights.
    EXPECT_EQ(s.owner, "255,001");
    ASSERT_EQ(s.acls.size(), 1U);
    EXPECT_EQ(s.acls[0], (TAclEntry{"SUPER.OPER", "ALLOW", "RWEP"}));

    // A moved slider is written as its position times 10000, so 40 becomes "400000"; the gate
    // slider was not moved and keeps its 180000.
    s.smtpTimeout.position = 40;
    s.smtpTimeout.moved = true;
    Write(s);
    EXPECT_EQ(Text("Comment_Remarks"), "Production host");
    EXPECT_EQ(Text("User"), "SUPER.OPER");
    EXPECT_EQ(Text("Server"), "$KV");
    EXPECT_EQ(Text("PasswordStored"), "0");
    // A selected zone is written as its serialized TZI together with TimeBase "LCT".
    EXPECT_EQ(Text("TimeBase"), "LCT");
    const auto newYork = vek::common::SerializeTimeZoneInformation(Zone(300, u'n'));
    EXPECT_EQ(Key().ReadBinary("TZI"), std::vector<std::uint8_t>(newYork.begin(), newYork.end()));
    EXPECT_EQ(Dword("TcpIp_Port"), 10240U);
    EXPECT_EQ(Dword("Timeout"), 180000U);
    EXPECT_EQ(Text("Transport"), "SMTP");
    EXPECT_EQ(Text("SmtpTimeout"), "400000");
    EXPECT_EQ(Text("JobAttachment"), ".HTM");
    EXPECT_EQ(Text("MenuOptions"), "PMHG");
    EXPECT_EQ(Text("CONFIRM_CONTINUE"), "0");
    EXPECT_EQ(Text("DisableUserDeletes"), "TRUE");
    EXPECT_EQ(Text("Multi_Command"), "ALTER");
    EXPECT_EQ(Text("Multi_ACL"), "REPL");
    EXPECT_EQ(Text("AutoLogoff"), "45");
    EXPECT_EQ(Text("AlwaysOpenThisPolicy"), "$DATA.POL.P1");

    // What was read comes back the same.
    const SessionFormState again = Read();
    // A second read gives back the moved time-out, the ACLs, the feature boxes and the zone.
    EXPECT_EQ(again.emailName, s.emailName);
    EXPECT_EQ(again.smtpTimeout.position, 40);
    EXPECT_EQ(again.acls, s.acls);
    EXPECT_EQ(again.features, s.features);
    EXPECT_EQ(again.zoneIndex, 3);
}

// Each round stores "0" for one box only, and the read must show that box alone off. Then every
// value is reset to "1" and the state is saved, and only that box's value may turn "0". A value
// shared by two boxes, or a box that reads another box's value, fails here.
TEST_F(SessionValuesIoTest, EachConfirmationBoxReadsAndWritesItsOwnValue)
{
    // The boxes in their order on the Options page, and the value each one stands for.
    const std::array<const char*, kConfirmations> values{
        "CONFIRM_ADD",      "CONFIRM_ALTER",  "CONFIRM_DELETE", "CONFIRM_NEXTFILE",
        "CONFIRM_RELEASE",  "CONFIRM_FREEZE", "CONFIRM_THAW",   "CONFIRM_RESTORE",
        "CONFIRM_CONTINUE", // "List"
        "CONFIRM_SUBMIT"};
    // The confirmations live on the Tarnock Options page, so that page must be in the set for them
    // to be read and written.
    const PageSet options{Page::General, Page::TcpIp, Page::TarnockOpt};
    for (std::size_t box = 0; box < kConfirmations; ++box) {
        // All ten values are written every round, so nothing is left over from the previous box.
        for (std::size_t i = 0; i < kConfirmations; ++i)
            Key().WriteText(values[i], i == box ? "0" : "1");
        SessionFormState s = Read(options);
        std::array<bool, kConfirmations> expected{};
        expected.fill(true);
        expected[box] = false;
        EXPECT_EQ(s.confirmations, expected) << values[box];

        // Saved over a session where every value is on, that box's value alone goes off.
        for (const char* value : values)
            Key().WriteText(value, "1");
        // With only these three pages in the set, the confirmation values are the ones this save
        // writes.
        Write(s, options);
        for (std::size_t i = 0; i < kConfirmations; ++i)
            EXPECT_EQ(Text(values[i]), i == box ? "0" : "1")
                << values[box] << " box, " << values[i];
    }
}

// Each case gives a stored time-out in milliseconds, the slider position it reads as and the label
// shown for it.
TEST_F(SessionValuesIoTest, TimeoutPositionsAndWhatASaveWrites)
{
    struct Case {
        std::uint32_t stored;
        int position;
        const char* label;
    };
    // Positions are ten seconds a step and are held to the gate range, 6 to 99 in these cases:
    // 1800000 reads as 99 and 5000 as 6. Both 175000 and 185000 land on 18.
    for (const Case& c :
         {Case{1800000, 99, "990 sec."}, Case{180000, 18, "180 sec."}, Case{5000, 6, "60 sec."},
          Case{185000, 18, "180 sec."}, Case{175000, 18, "180 sec."}, Case{990000, 99, "990 sec."},
          Case{60000, 6, "60 sec."}}) {
        const TimeoutSlider slider = ReadTimeoutSlider(c.stored, kGateTimeoutLow, kGateTimeoutHigh);
        EXPECT_EQ(slider.position, c.position) << c.stored;
        EXPECT_EQ(TimeoutLabel(slider.position), c.label) << c.stored;
        // A slider the user did not move writes the stored time-out back unchanged.
        EXPECT_EQ(TimeoutToWrite(slider), c.stored);
        // Once the slider is moved, the write is the position times 10000, so a stored 185000
        // becomes 180000 and 1800000 becomes 990000.
        TimeoutSlider moved = slider;
        moved.moved = true;
        EXPECT_EQ(TimeoutToWrite(moved), std::uint32_t(c.position) * 10000U);
    }
    // The SMTP range starts lower, so the 5000 that gives position 6 on the gate slider gives 1
    // here.
    EXPECT_EQ(TimeoutPosition(5000, kSmtpTimeoutLow, kSmtpTimeoutHigh), 1);

    // A new session's default survives a save.
    Write(Read());
    // A new session's gate time-out of 1800000 lies past the slider's top and shows at 99, yet it
    // is written back whole because the slider was not moved; SmtpTimeout is written as text.
    EXPECT_EQ(Dword("Timeout"), 1800000U);
    EXPECT_EQ(Text("SmtpTimeout"), "180000");
}

TEST_F(SessionValuesIoTest, ChoiceMappings)
{
    struct Attachment {
        const char* stored;
        bool richText;
        JobAttachmentChoice choice;
        const char* written;
    };
    // ".RTF" reads as rich text only when the second argument is true. Otherwise it, an empty
    // value and a lower-case ".txt" all read as TextPages, which is written as ".DOC"; the
    // lower-case extension is not recognised.
    for (const Attachment& c :
         {Attachment{".TXT", false, JobAttachmentChoice::TextOnly, ".TXT"},
          Attachment{".HTM", false, JobAttachmentChoice::WebPage, ".HTM"},
          Attachment{".RTF", false, JobAttachmentChoice::TextPages, ".DOC"},
          Attachment{".RTF", true, JobAttachmentChoice::RichText, ".RTF"},
          Attachment{"", false, JobAttachmentChoice::TextPages, ".DOC"},
          Attachment{".txt", false, JobAttachmentChoice::TextPages, ".DOC"}}) {
        const JobAttachmentChoice choice = JobAttachmentFromText(c.stored, c.richText);
        EXPECT_EQ(choice, c.choice) << c.stored;
        EXPECT_EQ(JobAttachmentText(choice), c.written) << c.stored;
    }

    struct Menu {
        const char* stored;
        bool all;
        std::array<bool, 5> boxes;
        const char* written;
    };
    // All five codes in any order check All and are written in the fixed order SM, PM, CJ, QR, HG.
    // A subset is put in the same order, and an empty value gives no boxes checked and writes an
    // empty value.
    for (const Menu& c : {Menu{"SMPMCJQRHG", true, {true, true, true, true, true}, "SMPMCJQRHG"},
                          Menu{"HGQRCJPMSM", true, {true, true, true, true, true}, "SMPMCJQRHG"},
                          Menu{"SMHG", false, {true, false, false, false, true}, "SMHG"},
                          Menu{"HGSM", false, {true, false, false, false, true}, "SMHG"},
                          Menu{"", false, {false, false, false, false, false}, ""}}) {
        SessionFormState s;
        ReadMenuOptions(c.stored, s);
        EXPECT_EQ(s.allFeatures, c.all) << c.stored;
        EXPECT_EQ(s.features, c.boxes) << c.stored;
        EXPECT_EQ(MenuOptionsText(s), c.written) << c.stored;
    }

    // Modes 1 to 3 are kept as they are; 0, 7 and -1 fall back to 3.
    for (const auto& [stored, mode] :
         std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {0, 3}, {7, 3}, {-1, 3}})
        EXPECT_EQ(PolicyOpenModeOf(stored), mode) << stored;

    // A positive logoff is enabled and held to the range 5 to 9999, so 3 shows as 5 and 20000 as
    // 9999. Zero or less is disabled and shows 0.
    for (const auto& [stored, enabled, shown] : std::vector<std::tuple<int, bool, int>>{
             {3, true, 5}, {30, true, 30}, {0, false, 0}, {-4, false, 0}, {20000, true, 9999}}) {
        SessionFormState s;
        ReadAutoLogoff(stored, s);
        EXPECT_EQ(s.autoLogoffEnabled, enabled) << stored;
        EXPECT_EQ(s.autoLogoff, shown) << stored;
    }

    // A line is user=value, and the value splits at its first hyphen into type and rights. With no
    // hyphen the type is empty and the whole value is the rights, and "DENY-R-W" keeps "R-W" as
    // its rights. AclLine joins the three back together.
    EXPECT_EQ(ParseAclLine("SUPER.OPER=ALLOW-RWEP"), (TAclEntry{"SUPER.OPER", "ALLOW", "RWEP"}));
    EXPECT_EQ(ParseAclLine("255,1=RWEP"), (TAclEntry{"255,1", "", "RWEP"}));
    EXPECT_EQ(ParseAclLine("X=DENY-R-W"), (TAclEntry{"X", "DENY", "R-W"}));
    EXPECT_EQ(AclLine({"SUPER.OPER", "ALLOW", "RWEP"}), "SUPER.OPER=ALLOW-RWEP");
}

TEST_F(SessionValuesIoTest, AutoLogoffOfThreeIsSavedAsFive)
{
    // The read raises 3 to 5, and the save writes what the form holds.
    Key().WriteText("AutoLogoff", "3");
    Write(Read());
    EXPECT_EQ(Text("AutoLogoff"), "5");
}

TEST_F(SessionValuesIoTest, TimeZoneWithAndWithoutAMatchingZone)
{
    // The last of two equal zones is the one selected.
    Key().WriteBinary("TZI", vek::common::SerializeTimeZoneInformation(Zone(-60, u'b')));
    // Berlin appears as entries 1 and 2, and the read picks 2.
    EXPECT_EQ(Read().zoneIndex, 2);

    // A zone the list does not hold shows the first zone.
    Key().WriteBinary("TZI", vek::common::SerializeTimeZoneInformation(Zone(-90, u'x')));
    SessionFormState s = Read();
    EXPECT_EQ(s.zoneIndex, 0);

    // No zone selected: 172 zero bytes and GMT.
    s.zoneIndex = -1;
    Write(s);
    EXPECT_EQ(Key().ReadBinary("TZI"), std::vector<std::uint8_t>(172, 0));
    EXPECT_EQ(Text("TimeBase"), "GMT");

    // An empty list matches nothing.
    EXPECT_EQ(MatchZone({}, Zone(0, u'a')), -1);
}

TEST_F(SessionValuesIoTest, SessionWithoutAZoneShowsThePcsZone)
{
    // Io is called only to open the TIni so its PC-zone source can be set; Read reuses that TIni
    // because the profile is unchanged. With no TZI stored, the PC's New York zone matches entry
    // 3.
    Io(kAllPages, nullptr);
    ini->SetPcZoneSource([] { return std::optional<TTimeZoneInformation>(Zone(300, u'n')); });
    EXPECT_EQ(Read().zoneIndex, 3);
}

TEST_F(SessionValuesIoTest, DiagnosticValuesAreAddedWhenMissingAndKeptOtherwise)
{
    // TraceLevel and Max_Msg are kept as stored. Max_Packet and HeartBeat, absent before, are
    // added as 16384 and 0.
    Key().WriteDword("TraceLevel", 3);
    Key().WriteDword("Max_Msg", 8192);
    Write(Read());
    EXPECT_EQ(Dword("TraceLevel"), 3U);
    EXPECT_EQ(Dword("Max_Msg"), 8192U);
    EXPECT_EQ(Dword("Max_Packet"), 16384U);
    EXPECT_EQ(Dword("HeartBeat"), 0U);
}

TEST_F(SessionValuesIoTest, PagesNotShownKeepTheirValues)
{
    Key().WriteText("Multi_Command", "ADD");
    Key().WriteText("SubVolOwner", "1,2");
    Key().WriteText("EmailName", "Kept");
    const PageSet korvane{Page::General, Page::TcpIp};
    // With only General and TCP/IP in the set, Broadcast and Default Subvolume are not read, so
    // multiCommand is 2 rather than anything taken from the stored ADD, and owner stays empty.
    SessionFormState s = Read(korvane);
    // Broadcast and Default Subvolume values are read only when their page is shown.
    EXPECT_EQ(s.multiCommand, 2);
    EXPECT_EQ(s.owner, "");
    s.emailName = "Changed";
    s.multiCommand = 1;
    s.owner = "9,9";
    // Values of pages outside the set are neither overwritten nor created: EmailName,
    // Multi_Command and SubVolOwner stay as they were, and QylMemoryPool is never added.
    Write(s, korvane);
    EXPECT_EQ(Text("EmailName"), "Kept");
    EXPECT_EQ(Text("Multi_Command"), "ADD");
    EXPECT_EQ(Text("SubVolOwner"), "1,2");
    EXPECT_EQ(Text("QylMemoryPool"), "<missing>");
}

// The password goes to the secret store only; the key records just a "1" or "0" flag and never
// holds a Password value.
TEST_F(SessionValuesIoTest, RememberedPasswordLivesInTheSecretStoreOnly)
{
    SessionFormState s = Read();
    s.savePassword = true;
    s.password.Assign("Secret12");
    // An empty passwordNotice means the secret store took the password.
    EXPECT_TRUE(Write(s).passwordNotice.empty());
    EXPECT_EQ(Text("PasswordStored"), "1");
    EXPECT_EQ(Text("Password"), "<missing>");
    EXPECT_EQ(secrets.size(), 1U);
    EXPECT_EQ(Read().password.View(), "Secret12");

    // Unchecking forgets it.
    s.savePassword = false;
    // Saving with the box off removes the secret and sets the flag to "0".
    Write(s);
    EXPECT_EQ(Text("PasswordStored"), "0");
    EXPECT_EQ(secrets.size(), 0U);
    EXPECT_TRUE(Read().password.empty());

    // Without a secret service the user is told, and nothing is stored.
    secrets.unavailableReason = "No secret service is running.";
    s.savePassword = true;
    // The notice carries the store's reason word for word; the flag stays "0" and the password
    // does not fall back into the key.
    EXPECT_EQ(Write(s).passwordNotice, "No secret service is running.");
    EXPECT_EQ(Text("PasswordStored"), "0");
    EXPECT_EQ(Text("Password"), "<missing>");
}

// A service that is down says nothing of the password behind the flag: the session reads as
// remembered and keeps its PasswordStored as it was read.
TEST_F(SessionValuesIoTest, ASecretServiceThatIsDownLeavesTheStoredFlagAsItWasRead)
{
    // Stored under the same four-part identity that Io passes, so Read finds it.
    ASSERT_TRUE(secrets.Store({"Orvalent Inc.", "Korvane", "2.3.0", "Prod"}, "Secret12").Ok());
    Key().WriteText("PasswordStored", "1");
    secrets.unavailableReason = "No secret service is running.";
    const SessionFormState s = Read();
    EXPECT_TRUE(s.savePassword);
    EXPECT_TRUE(s.password.empty());
    EXPECT_EQ(Text("PasswordStored"), "1");
    secrets.unavailableReason.clear();
    // Once the service is back, the same session gives up its password.
    EXPECT_EQ(Read().password.View(), "Secret12");
}

TEST_F(SessionValuesIoTest, AStoredFlagWithoutItsPasswordShowsAsNotRemembered)
{
    // The flag came with a paste, or the password went with a session of the same name.
    const std::pair<const char*, TSessionProfile> programs[] = {{"korvane", KorvaneProfile()},
                                                                {"vekConfig", VekConfigProfile()}};
    // Each round writes the flag "1" again, because the previous round's save set it to "0".
    for (const auto& [program, p] : programs) {
        Key().WriteText("PasswordStored", "1");
        SessionFormState s = Read(kAllPages, &p);
        // With no secret behind the flag, the box reads unchecked under both programs, and the
        // save that follows clears the flag.
        EXPECT_FALSE(s.savePassword) << program;
        EXPECT_TRUE(s.password.empty()) << program;
        Write(s, kAllPages, &p);
        EXPECT_EQ(Text("PasswordStored"), "0") << program;
    }
    // With its password there, it is remembered.
    ASSERT_TRUE(secrets.Store({"Orvalent Inc.", "Korvane", "2.3.0", "Prod"}, "Secret12").Ok());
    Key().WriteText("PasswordStored", "1");
    EXPECT_TRUE(Read().savePassword);
}

// With no mail hand-off, a stored MAPI transport reads as SMTP and is saved as "SMTP".
TEST_F(SessionValuesIoTest, WithoutAMailHandOffTheTransportIsSmtp)
{
    Key().WriteText("Transport", "MAPI");
    mailAvailable = false;
    SessionFormState s = Read();
    EXPECT_FALSE(s.transportMapi);
    Write(s);
    EXPECT_EQ(Text("Transport"), "SMTP");
}

TEST_F(SessionValuesIoTest, AStoredEncryptionStaysAsItIsUnlessTheBoxChanged)
{
    // A "2" may also arrive as a number value (pasted, or set with vekreg); a save that leaves
    // the box alone keeps it, type and all. A session without the value gets the box's word.
    const TSessionProfile vek = VekConfigProfile();
    // Stored as a DWORD, and the box reads it as checked.
    Key().WriteDword("Encryption", 2);
    SessionFormState s = Read(kAllPages, &vek);
    EXPECT_TRUE(s.encryption);
    Write(s, kAllPages, &vek);
    // Left unchanged, it is written back as the DWORD 2.
    EXPECT_EQ(Dword("Encryption"), 2U);
    s.encryption = false;
    Write(s, kAllPages, &vek);
    // Once the box is unchecked, the value is written as the text "0", in the digit form it was
    // read in.
    EXPECT_EQ(Text("Encryption"), "0");

    Key().DeleteValue("Encryption");
    s = Read(kAllPages, &vek);
    EXPECT_FALSE(s.encryption);
    Write(s, kAllPages, &vek);
    // When the value is absent and the box is left alone, the word form "FALSE" is written.
    EXPECT_EQ(Text("Encryption"), "FALSE");
}

TEST_F(SessionValuesIoTest, VekConfigProfileValues)
{
    const TSessionProfile vek = VekConfigProfile();
    SessionFormState s = Read(kAllPages, &vek);
    // vekConfig's profile gives a new session its own defaults: user "**NONE**", encryption off
    // and owner "newgroup,newmember".
    EXPECT_EQ(s.user, "**NONE**");
    EXPECT_FALSE(s.encryption);
    EXPECT_EQ(s.owner, "newgroup,newmember");
    s.encryption = true;
    s.holmgraveLoc = "/opt/holmgrave";
    s.jobAttachment = JobAttachmentChoice::RichText;
    s.privateData = false;
    Write(s, kAllPages, &vek);
    // With no Encryption stored, the checked box is written in word form.
    EXPECT_EQ(Text("Encryption"), "TRUE");
    EXPECT_EQ(Text("HolmgraveLoc"), "/opt/holmgrave");
    EXPECT_EQ(Text("JobAttachment"), ".RTF");
    // vekConfig keeps neither the data-folder choice nor the collector.
    EXPECT_EQ(Text("PrivateData"), "<missing>");
    EXPECT_EQ(Text("Collector"), "<missing>");
    // PolicyOpenMode is not written under this profile either.
    EXPECT_EQ(Text("PolicyOpenMode"), "<missing>");
}

} // namespace
