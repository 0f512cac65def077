// The session manager's store operations, each checked in the store: the list of a version
// without sessions, new-session numbering, paste of the other program's blob and of hostile
// ones, delete, every rename refusal, a case-only rename, the default following a rename, the
// logon-export switch, the remembered password following its session, and the summary texts.
#include "client/session/export/session_export.h"
#include "client/session_manager/session_keys.h"
#include "client/session_manager/session_name.h"
#include "platform/registry/registry_values.h"
#include "support/fake_secret_store.h"
#include "support/korvane_session.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::session_manager;
using vek::platform::RegistryStore;
using vek::platform::RegKey;

using vek::test::kKorvaneSessionsKey;
using vek::test::kKorvaneVersionKey;

// Copies each character of the text into a byte vector for writing and comparing binary values.
std::vector<std::uint8_t> Bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

// Each test opens a read-write store in a temporary home and a TSessionKeys for one program name
// and version; the helpers reach the Sessions key directly, so results are checked in the store
// rather than through TSessionKeys.
class SessionKeysTest : public testing::Test {
protected:
    // Creates the session key, or opens it if present, under its exact name.
    RegKey Session(const std::string& name)
    {
        return store.CreateKey(kKorvaneSessionsKey + "\\" + name);
    }
    bool Exists(const std::string& name)
    {
        return store.KeyExists(kKorvaneSessionsKey + "\\" + name);
    }
    // Empty both when the session key is missing and when the value is.
    std::optional<std::string> Text(const std::string& session, const std::string& value)
    {
        const auto key = store.OpenKey(kKorvaneSessionsKey + "\\" + session);
        return key ? key->ReadText(value) : std::nullopt;
    }
    // The exact names of the subkeys of Sessions, in the store's order.
    std::vector<std::string> Names() { return store.CreateKey(kKorvaneSessionsKey).SubKeyNames(); }

    // Members initialise in declaration order: the temporary home must exist before the store
    // opens its file there, and the store before keys takes it.
    vek::test::TempHome home;
    RegistryStore store =
        RegistryStore::Open(home.registryFile(), vek::platform::RegistryAccess::ReadWrite);
    TSessionKeys keys{store, {"Korvane", "2.3.0"}};
};

TEST_F(SessionKeysTest, AVersionWithoutSessionsGetsADefaultSessionThatIsCurrent)
{
    EXPECT_EQ(keys.Enumerate(), std::vector<std::string>{"Default"});
    EXPECT_EQ(store.OpenKey(kKorvaneVersionKey)->ReadText("CurrentSession"), "Default");
    EXPECT_EQ(Text("Default", "Host_IP_Addr"), "0.0.0.0");
    EXPECT_EQ(store.OpenKey(kKorvaneSessionsKey + "\\Default")->ReadDword("TcpIp_Port"), 1024u);
    // The default is matched ignoring case and surrounding spaces, so " default " names it.
    EXPECT_TRUE(keys.IsDefault(" default "));

    // With sessions there, none is added and the default stays what it is.
    keys.SetDefault("Prod");
    // The default may be set to a name before its key exists; Enumerate then adds nothing, since
    // "Default" is already there.
    Session("Prod");
    EXPECT_EQ(keys.Enumerate(), (std::vector<std::string>{"Default", "Prod"}));
    EXPECT_EQ(keys.CurrentSession(), "Prod");
}

TEST_F(SessionKeysTest, NewSessionTakesTheSmallestFreeNumberWithTheNewSessionValues)
{
    // Numbers are matched ignoring case, so "new session #3" takes 3: the first call gets 2, the
    // second skips 3 and gets 4.
    Session("New Session #1");
    Session("new session #3");
    EXPECT_EQ(keys.FreeNewSessionName(), "New Session #2");
    EXPECT_EQ(keys.NewSession(), "New Session #2");
    // A new session is seeded with the new-session values, such as its protocol and password mask.
    EXPECT_EQ(Text("New Session #2", "Protocol"), "TCPIP");
    EXPECT_EQ(Text("New Session #2", "PasswordMask"), "CVCVCN");
    EXPECT_EQ(keys.NewSession(), "New Session #4");
}

TEST_F(SessionKeysTest, RenameRefusesWhatNoSessionNameMayBeAndKeepsTheOldKey)
{
    // The value on Alpha shows afterwards that no refused rename touched the key.
    Session("Alpha").WriteText("Server", "$KV");
    Session("Beta");
    struct Case {
        std::string newName;
        RenameOutcome outcome;
    };
    // Names are trimmed before checking: 31 characters is too long even with spaces around them,
    // while the next test accepts 30; names equal to another session up to case and spaces, blank
    // names and the template subkey's name count as not unique; separators, brackets, control
    // characters and non-ASCII bytes are refused; Alpha's own name in any case is Unchanged.
    const Case cases[] = {
        {std::string(31, 'x'), RenameOutcome::TooLong},
        {"  " + std::string(31, 'y') + " ", RenameOutcome::TooLong},
        {"beta", RenameOutcome::NotUnique},
        {"BETA ", RenameOutcome::NotUnique},
        {"", RenameOutcome::NotUnique},
        {"   ", RenameOutcome::NotUnique},
        {"DefaultACLs", RenameOutcome::NotUnique},
        {"Prod\\Nested", RenameOutcome::BadCharacter},
        {"Prod/Test", RenameOutcome::BadCharacter},
        {"Prod]", RenameOutcome::BadCharacter},
        {"Line\r\nBreak", RenameOutcome::BadCharacter},
        {"Tab\tbed", RenameOutcome::BadCharacter},
        {"Caf\xC3\xA9", RenameOutcome::BadCharacter},
        {"ALPHA", RenameOutcome::Unchanged},
        {" alpha ", RenameOutcome::Unchanged},
    };
    for (const Case& c : cases) {
        // Every refusal reports the old name, which stays the session's name.
        const RenameResult r = keys.Rename("Alpha", c.newName);
        EXPECT_EQ(r.outcome, c.outcome) << c.newName;
        EXPECT_EQ(r.name, "Alpha") << c.newName;
    }
    // Nothing moved: the old key with its own letter case and its value, no nested key.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(Text("Alpha", "Server"), "$KV");
    // The backslash case created no Prod key and no key nested below one.
    EXPECT_FALSE(store.KeyExists(kKorvaneSessionsKey + "\\Prod"));
}

TEST_F(SessionKeysTest, RenameMovesTheWholeSessionAndTheDefaultAlong)
{
    // The session holds a text, a dword, a binary value and a subkey, so the test sees every kind
    // move.
    const RegKey alpha = Session("Alpha");
    alpha.WriteText("Server", "$KV");
    alpha.WriteDword("TcpIp_Port", 4000);
    alpha.WriteBinary("TZI", Bytes("zone"));
    alpha.CreateSubKey("DefaultACLs").WriteText("$DATA", "NNNN");
    // The default is set in lower case and still follows Alpha, since defaults match ignoring
    // case.
    keys.SetDefault("alpha");

    const std::string thirty(30, 'z');
    // The name is trimmed to 30 characters, the longest accepted, and the result reports the
    // trimmed name.
    const RenameResult r = keys.Rename("Alpha", " " + thirty + " ");
    EXPECT_EQ(r.outcome, RenameOutcome::Renamed);
    EXPECT_EQ(r.name, thirty);
    EXPECT_FALSE(Exists("Alpha"));
    const auto moved = store.OpenKey(kKorvaneSessionsKey + "\\" + thirty);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->ReadText("Server"), "$KV");
    EXPECT_EQ(moved->ReadDword("TcpIp_Port"), 4000u);
    EXPECT_EQ(moved->ReadBinary("TZI"), Bytes("zone"));
    EXPECT_EQ(moved->OpenSubKey("DefaultACLs")->ReadText("$DATA"), "NNNN");
    EXPECT_EQ(keys.CurrentSession(), thirty);

    // A session that is not the default leaves the default alone.
    Session("Other");
    EXPECT_EQ(keys.Rename("Other", "Renamed").outcome, RenameOutcome::Renamed);
    EXPECT_EQ(keys.CurrentSession(), thirty);
}

TEST_F(SessionKeysTest, DeleteTakesTheSessionWithEverythingBelowIt)
{
    Session("Gone").CreateSubKey("DefaultACLs").WriteText("a", "b");
    Session("Stays");
    // Delete matches ignoring case and reports false for a session that is not there.
    EXPECT_TRUE(keys.Delete("gone"));
    EXPECT_EQ(Names(), std::vector<std::string>{"Stays"});
    EXPECT_FALSE(keys.Delete("Gone"));
}

// A session whose password is remembered: `PasswordStored` and the secret under its name.
class RememberedPasswordTest : public SessionKeysTest {
protected:
    // The secret's key is the maker, the upper-case program name, the version and the session
    // name, so a rename has to move it.
    vek::platform::SecretKey SecretKey(const std::string& session) const
    {
        return {"Orvalent Inc.", "KORVANE", "2.3.0", session};
    }
    // A remembered password takes two things: the PasswordStored flag on the session and the
    // secret under its name.
    void Remember(const std::string& session, const std::string& password)
    {
        Session(session).WriteText("PasswordStored", "1");
        ASSERT_TRUE(secrets.Store(SecretKey(session), password).Ok());
    }
    // The password remembered under a session's name; "<none>" when there is none.
    std::string Secret(const std::string& session)
    {
        vek::platform::SecretString password;
        return secrets.Lookup(SecretKey(session), password).Ok() ? std::string(password.View())
                                                                 : "<none>";
    }

    vek::test::FakeSecretStore secrets;
    // This keys hides the base fixture's and is given the fake secret store, so renames and
    // deletes reach the secrets.
    TSessionKeys keys{store, {"Korvane", "2.3.0"}, vek::session::IniFlavour::Korvane, &secrets};
};

TEST_F(RememberedPasswordTest, RenameMovesItAndDeleteTakesItAway)
{
    Remember("Alpha", "pw-alpha");
    // The rename moves the secret to the new name and carries the flag along.
    ASSERT_EQ(keys.Rename("Alpha", "Beta").outcome, RenameOutcome::Renamed);
    EXPECT_EQ(Secret("Beta"), "pw-alpha");
    EXPECT_EQ(Secret("Alpha"), "<none>");
    EXPECT_EQ(Text("Beta", "PasswordStored"), "1");

    // A case-only rename changes nothing, so it keeps the password too.
    EXPECT_EQ(keys.Rename("Beta", "BETA").outcome, RenameOutcome::Unchanged);
    EXPECT_EQ(Secret("Beta"), "pw-alpha");

    // Deleted, it does not come back for a later session of that name.
    EXPECT_TRUE(keys.Delete("beta"));
    EXPECT_EQ(secrets.size(), 0U);
    Session("Beta").WriteText("PasswordStored", "1");
    EXPECT_EQ(Secret("Beta"), "<none>");
}

TEST_F(RememberedPasswordTest, ARenamedSessionNeverTakesAnotherOne)
{
    // Left under "Gamma" by a session deleted before passwords followed their sessions.
    ASSERT_TRUE(secrets.Store(SecretKey("Gamma"), "stale").Ok());
    // Alpha has the flag but no secret; after the rename onto Gamma no secret is found under
    // Gamma, so the stale one is not adopted.
    Session("Alpha").WriteText("PasswordStored", "1");
    ASSERT_EQ(keys.Rename("Alpha", "Gamma").outcome, RenameOutcome::Renamed);
    EXPECT_EQ(Secret("Gamma"), "<none>");

    // A password the secret store cannot take under the new name is no longer remembered.
    Remember("Delta", "pw-delta");
    // The next Store fails, so the password cannot move: no secret remains under either name and
    // the flag is written as "0".
    secrets.failNextStore = true;
    ASSERT_EQ(keys.Rename("Delta", "Epsilon").outcome, RenameOutcome::Renamed);
    EXPECT_EQ(secrets.size(), 0U);
    EXPECT_EQ(Text("Epsilon", "PasswordStored"), "0");

    // Without a secret service the sessions are renamed and deleted all the same.
    Remember("Zeta", "pw-zeta");
    // With the service unavailable, rename and delete still succeed on the session keys.
    secrets.unavailableReason = "No secret service is running.";
    EXPECT_EQ(keys.Rename("Zeta", "Eta").outcome, RenameOutcome::Renamed);
    EXPECT_TRUE(keys.Delete("Eta"));
}

// Builds blobs from real sessions of another version, then pastes them into this fixture's
// version.
class SessionPasteTest : public SessionKeysTest {
protected:
    // The blob of a session of another program version, as the clipboard carries it.
    std::string BlobOf(const std::string& path)
    {
        // The blob is built with logon information, so the user name travels in it.
        return vek::session::BuildSessionExport(store, true, path, vek::session::ExportMode::Blob)
            .bytes;
    }
    static std::span<const std::uint8_t> Span(const std::string& s)
    {
        // The span views the text's bytes and is valid only while that text lives.
        return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
    }
    // Each call rewrites the same 2.2.0 session, recreating its template subkey.
    RegKey Source()
    {
        const RegKey source =
            store.CreateKey("Software\\Orvalent Inc.\\Korvane\\2.2.0\\Sessions\\Prod");
        source.WriteText("Host_IP_Addr", "10.0.0.7");
        source.WriteDword("TcpIp_Port", 2000);
        source.WriteBinary("TZI", Bytes("zone"));
        source.WriteText("User", "SUPER.OPER");
        source.CreateSubKey("DefaultACLs").WriteText("$DATA", "NUNU");
        return source;
    }
};

TEST_F(SessionPasteTest, KorvanesBlobPastesItsValuesAndTemplatesUnchanged)
{
    const std::string blob = BlobOf(Source().Path());
    // With the second argument true, the template subkey is pasted along with the values.
    const PasteResult r = keys.Paste(Span(blob), true);
    EXPECT_EQ(r.name, "New Session #1");
    EXPECT_TRUE(r.leftOut.empty());
    const auto pasted = store.OpenKey(kKorvaneSessionsKey + "\\New Session #1");
    ASSERT_TRUE(pasted);
    // Every value, the user name included, arrives unchanged.
    EXPECT_EQ(pasted->Values(), Source().Values());
    EXPECT_EQ(pasted->OpenSubKey("DefaultACLs")->ReadText("$DATA"), "NUNU");
}

TEST_F(SessionPasteTest, DeeperVersionNodesPasteNoTemplatesAndReadTheOtherProgramsBlob)
{
    // vekConfig's blob: the same layout with no template records.
    const RegKey source = Source();
    // Without the template subkey the blob carries no template records.
    store.DeleteKey(source.Path() + "\\DefaultACLs");
    const std::string vekConfigBlob = BlobOf(source.Path());
    EXPECT_EQ(keys.Paste(Span(vekConfigBlob), true).name, "New Session #1");
    EXPECT_EQ(Text("New Session #1", "Host_IP_Addr"), "10.0.0.7");

    // Calling Source again restores the template subkey, so this blob has templates, and pasting
    // with false leaves them out.
    Source();
    const std::string korvaneBlob = BlobOf(source.Path());
    EXPECT_EQ(keys.Paste(Span(korvaneBlob), false).name, "New Session #2");
    EXPECT_EQ(Text("New Session #2", "User"), "SUPER.OPER");
    EXPECT_FALSE(store.KeyExists(kKorvaneSessionsKey + "\\New Session #2\\DefaultACLs"));
}

// A blob as another program could put it on the clipboard, value by value.
class HostileBlob {
public:
    // A record is a 4-byte name length, the name with a NUL, a 4-byte type, a 4-byte data length
    // and the data with a NUL, each number little-endian; the count is kept for the header.
    HostileBlob& Value(std::string_view name, std::uint32_t type, std::string_view data)
    {
        ++count_;
        U32(static_cast<std::uint32_t>(name.size()));
        records_.append(name).push_back('\0');
        U32(type);
        U32(static_cast<std::uint32_t>(data.size()));
        records_.append(data).push_back('\0');
        return *this;
    }
    HostileBlob& Text(std::string_view name, std::string_view text)
    {
        // The text's own NUL is counted in the data length; Value then adds the record's NUL after
        // it.
        return Value(name, vek::platform::kRegText, std::string(text) + '\0');
    }
    std::string Bytes() const
    {
        // The header is the value count and then a zero, four little-endian bytes each: two values
        // give 02 00 00 00 00 00 00 00, ahead of the records.
        std::string out;
        for (const std::uint32_t n : {count_, 0u})
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
        return out + records_;
    }

private:
    // Little-endian, low byte first: 0x0102 is written as 02 01 00 00.
    void U32(std::uint32_t n)
    {
        for (int i = 0; i < 4; ++i)
            records_.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    }
    std::uint32_t count_ = 0;
    std::string records_;
};

TEST_F(SessionPasteTest, APastedSessionKeepsNothingThatCouldRedirectTheTraceOrCarryAPassword)
{
    // TraceLevel is kept but reset to 0 though 3 was given; the trace path, both password-like
    // names, type 7, a three-byte dword and a 16384-character name are all refused.
    const std::string blob =
        HostileBlob()
            .Text("Host_IP_Addr", "10.6.6.6")
            .Text("TraceFile", "/home/user/.bashrc")
            .Value("TraceLevel", vek::platform::kRegDword, std::string("\x03\0\0\0", 4))
            .Text(" password ", "0123456789ABCDEF01234567")
            .Text("PasswordStored", "1")
            .Value("Odd", 7, std::string("multi\0string", 12))
            .Value("ShortDword", vek::platform::kRegDword, "abc")
            .Text(std::string(16384, 'n'), "a name longer than the store takes")
            .Bytes();

    const PasteResult r = keys.Paste(Span(blob), true);
    const auto pasted = store.OpenKey(kKorvaneSessionsKey + "\\" + r.name);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->ValueNames(), (std::vector<std::string>{"Host_IP_Addr", "TraceLevel"}));
    EXPECT_EQ(pasted->ReadDword("TraceLevel"), 0u);
    // The refused names are reported in the order the blob holds them.
    EXPECT_EQ(r.leftOut, (std::vector<std::string>{"TraceFile", " password ", "PasswordStored",
                                                   "Odd", "ShortDword", std::string(16384, 'n')}));
}

// Values of any size the store holds come along: long texts, a long name, a large binary.
TEST_F(SessionPasteTest, APastedSessionKeepsEveryValueTheStoreHolds)
{
    const std::string medium(5000, 'm');
    const std::string large(40000, 'l');
    const std::string longName(300, 'N');
    const std::string huge((3u << 19), 'h'); // 1.5 MiB
    const std::string blob = HostileBlob()
                                 .Text("Comment_Remarks", medium)
                                 .Text("Mail_Body", large)
                                 .Text(longName, "x")
                                 .Value("Picture", vek::platform::kRegBinary, huge)
                                 .Bytes();
    // None of these is refused, so nothing is left out and each reads back whole.
    const PasteResult r = keys.Paste(Span(blob), true);
    EXPECT_TRUE(r.leftOut.empty());
    EXPECT_EQ(Text(r.name, "Comment_Remarks"), medium);
    EXPECT_EQ(Text(r.name, "Mail_Body"), large);
    EXPECT_EQ(Text(r.name, longName), "x");
    EXPECT_EQ(store.OpenKey(kKorvaneSessionsKey + "\\" + r.name)->ReadBinary("Picture")->size(),
              huge.size());
}

TEST_F(SessionPasteTest, ABlobThatDoesNotReadMakesNoSession)
{
    const std::string good = BlobOf(Source().Path());
    std::string lying = good;
    // The first byte is the low byte of the value count, so the blob now claims 127 records.
    lying[0] = '\x7f'; // more value records than the data holds
    // The cases are a blob cut three bytes short, the lying count, a single byte and one byte over
    // kMaxSessionBlobBytes; each throws SessionBlobError and no session key remains.
    const std::string cases[] = {good.substr(0, good.size() - 3), lying, std::string("\x01", 1),
                                 std::string(kMaxSessionBlobBytes + 1, '\0')};
    for (const std::string& blob : cases)
        EXPECT_THROW(keys.Paste(Span(blob), true), vek::session::SessionBlobError) << blob.size();
    EXPECT_TRUE(Names().empty());

    // Nothing on the clipboard: an empty session of the new kind.
    EXPECT_EQ(keys.Paste(std::nullopt, true).name, "New Session #1");
    EXPECT_TRUE(store.OpenKey(kKorvaneSessionsKey + "\\New Session #1")->Values().empty());
}

TEST_F(SessionKeysTest, TheLogonExportSwitchLivesInTheMakerKey)
{
    // Unset, the switch reads false; the maker key is present afterwards.
    EXPECT_FALSE(GetExportLogonInfo(store));
    EXPECT_TRUE(store.KeyExists("Software\\Orvalent Inc."));
    // The switch is written as a dword of 1; a text value of the same name reads as false.
    SetExportLogonInfo(store, true);
    EXPECT_EQ(store.OpenKey("Software\\Orvalent Inc.")->ReadDword("ExportLogonInfo"), 1u);
    EXPECT_TRUE(GetExportLogonInfo(store));
    store.OpenKey("Software\\Orvalent Inc.")->WriteText("ExportLogonInfo", "yes please");
    EXPECT_FALSE(GetExportLogonInfo(store));
}

TEST_F(SessionKeysTest, TheSummaryShowsTheTrimmedValuesOrTheirDefaults)
{
    const RegKey s = Session("Prod");
    EXPECT_EQ(keys.Summary("Prod")->HostAddress, "0.0.0.0");
    EXPECT_EQ(keys.Summary("Prod")->Port, "1024");
    s.WriteText("Host_IP_Addr", " 10.1.2.3 ");
    s.WriteDword("TcpIp_Port", 1025);
    s.WriteText("Server", "  $KV ");
    s.WriteText("Comment_Remarks", "  " + std::string(126, 'c') + "cut here");
    // Summary matches the name ignoring case; the values come back trimmed, and of the comment the
    // test expects only the 126 c's.
    const auto summary = keys.Summary("prod");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->HostAddress, "10.1.2.3");
    EXPECT_EQ(summary->Port, "1025");
    EXPECT_EQ(summary->Server, "$KV");
    EXPECT_EQ(summary->Comment, std::string(126, 'c'));
    EXPECT_FALSE(keys.Summary("Missing"));
}

TEST(SessionPlace, BothLevelsNameOneProgramVersionAndOneClipboardFormat)
{
    // Level 0 takes the place from the record, with the version's fourth part dropped; level 2
    // gets the same place from the node captions.
    vek::common::AppRecord record = vek::common::EmptyAppRecord();
    vek::common::SetField(record.InternalName, "vekKorvane");
    vek::common::SetField(record.ProductVersion, "2.3.0.9");
    EXPECT_EQ(PlaceOfLevel(0, record, "ignored", "ignored"), (SessionPlace{"Korvane", "2.3.0"}));
    EXPECT_EQ(PlaceOfLevel(2, record, "Korvane", VersionNodeCaption("2.3.0")),
              (SessionPlace{"Korvane", "2.3.0"}));
    // The two levels' format names differ only in letter case.
    EXPECT_EQ(SessionFormatName(0, record, "Korvane"), "vekKorvane");
    EXPECT_EQ(SessionFormatName(2, record, "Korvane"), "VEKKorvane");
    EXPECT_EQ(SessionsKeyPathOf({"Korvane", "2.3.0"}), kKorvaneSessionsKey);
    // A caption holding a separator names no key at all.
    EXPECT_FALSE(SessionsKeyPathOf({"Korvane\\..", "2.3.0"}));
    // A version node captioned "Version" gives a place with no key path.
    EXPECT_FALSE(SessionsKeyPathOf(PlaceOfVersionNode("Korvane", "Version")));
}

TEST(SessionName, FileNamesOfSessionsAreOneFolderEntry)
{
    // Separators and line breaks become underscores, "." and ".." and empty names become
    // "session", and a colon is kept.
    const std::pair<std::string, std::string> cases[] = {{"Prod", "Prod"},  {"a/b", "a_b"},
                                                         {"..", "session"}, {"", "session"},
                                                         {"x\ny", "x_y"},   {"c:\\x", "c:_x"}};
    for (const auto& [name, file] : cases)
        EXPECT_EQ(SessionFileName(name), file) << name;
}

} // namespace
