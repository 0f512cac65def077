// Session export: REGEDIT4 text and the clipboard blob as golden bytes from a store snapshot, the
// values that never travel, the lines that cannot be written safely, and the blob reader against
// truncated, oversized and inconsistent blobs.
#include "client/session/export/session_export.h"
#include "client/session/export/windows_1252.h"
#include "platform/text/byte_order.h"
#include "platform/text/utf8.h"
#include "support/temp_home.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

using vek::platform::RegistryAccess;
using vek::platform::RegistryStore;
using vek::platform::RegValue;
using vek::session::BuildSessionExport;
using vek::session::ExportMode;
using vek::session::ParseSessionBlob;
using vek::session::SessionBlobError;

// The store path of the session every test exports; the text writer puts HKEY_CURRENT_USER in
// front of it.
constexpr const char* kSession = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Prod";

// Each test gets its own temporary home, with a read-write store on that home's registry file, so
// no test sees another's keys.
class SessionExportTest : public testing::Test {
protected:
    SessionExportTest() : store(RegistryStore::Open(home.registryFile(), RegistryAccess::ReadWrite))
    {}

    // A session with logon values, a sound file path, a port, a binary zone record and ACLs.
    void FillSession(bool withAcls = true)
    {
        // Later tests index stored values by position, so this order matters: Host_IP_Addr 0, User
        // 1, TcpIp_Port 2, Password 3, SoundFile 4, TZI 5, the default value 6.
        const auto key = store.CreateKey(kSession);
        key.WriteText("Host_IP_Addr", "10.1.2.3");
        key.WriteText("User", "SUPER.OPER");
        key.WriteDword("TcpIp_Port", 1024);
        key.WriteText("Password", "0123456789ABCDEF01234567");
        // Backslashes and quotes, which the text must escape.
        key.WriteText("SoundFile", "C:\\Media\\say \"hi\".wav");
        key.WriteBinary("TZI", std::vector<std::uint8_t>{1, 2, 3});
        // The empty name is the key's default value, which the text writes as @.
        key.WriteText("", "default");
        if (withAcls) {
            const auto acls = key.CreateSubKey("DefaultACLs");
            acls.WriteText("Group", "*.*");
            // This name differs from User only in spaces and case; the expected texts show it
            // travels only with the logon flag.
            acls.WriteText(" user ", "x");
        }
    }

    std::string Text(bool includeLogon)
    {
        return BuildSessionExport(store, includeLogon, kSession, ExportMode::Text).bytes;
    }
    // Same export as a blob, copied from the byte string into unsigned bytes so it compares with
    // the byte tables.
    std::vector<std::uint8_t> Blob(bool includeLogon)
    {
        const auto b = BuildSessionExport(store, includeLogon, kSession, ExportMode::Blob).bytes;
        return {b.begin(), b.end()};
    }

    vek::test::TempHome home;
    RegistryStore store;
};

TEST_F(SessionExportTest, TextHoldsTextsAndDwordsEscapedAndTheAclKey)
{
    FillSession();
    // Everything before the point where User goes when logon information is included.
    const std::string head = "REGEDIT4\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Orvalent Inc.\\Korvane\\2.3.0\\"
                             "Sessions\\Prod]\r\n"
                             "\"Host_IP_Addr\"=\"10.1.2.3\"\r\n";
    // The DWORD's name is written lower-cased and its 1024 as eight hex digits 00000400; Password
    // and the binary TZI are absent, and the ACL key follows after a blank line.
    const std::string rest = "\"tcpip_port\"=dword:00000400\r\n"
                             "\"SoundFile\"=\"C:\\\\Media\\\\say \\\"hi\\\".wav\"\r\n"
                             "@=\"default\"\r\n"
                             "\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Orvalent Inc.\\Korvane\\2.3.0\\"
                             "Sessions\\Prod\\DefaultACLs]\r\n"
                             "\"Group\"=\"*.*\"\r\n";
    EXPECT_EQ(Text(false), head + rest);
    EXPECT_EQ(Text(true), head + "\"User\"=\"SUPER.OPER\"\r\n" + rest + "\" user \"=\"x\"\r\n")
        << "the logon flag brings User in; Password never travels";
}

TEST_F(SessionExportTest, BlobCarriesEveryTypeAndCountsWhatItWrote)
{
    // Three values; the lower-case "user" is still held back by the logon filter, so Blob(false)
    // counts two.
    const auto key = store.CreateKey(kSession);
    key.WriteText("Server", "$KV");
    key.WriteText("user", "ME");
    key.WriteBinary("TZI", std::vector<std::uint8_t>{0xAA, 0xBB});
    // Each record is a little-endian 4-byte name length, the name and a zero, a 4-byte type, a
    // 4-byte data length, the data and one more zero; text data counts its own NUL in the length,
    // binary data does not.
    const std::vector<std::uint8_t> expected = {
        2, 0, 0, 0, 0,    0,    0,   0,                            // ValueCount 2, AclValueCount 0
        6, 0, 0, 0, 'S',  'e',  'r', 'v', 'e', 'r', 0, 1, 0, 0, 0, // "Server", REG_SZ
        4, 0, 0, 0, '$',  'K',  'V', 0,   0,                       // DataLen 4 with the NUL
        3, 0, 0, 0, 'T',  'Z',  'I', 0,   3,   0,   0, 0,          // "TZI", REG_BINARY
        2, 0, 0, 0, 0xAA, 0xBB, 0,                                 // data and its zero byte
    };
    EXPECT_EQ(Blob(false), expected);

    // The reader takes the counted NUL off text data again, so "user" comes back as just M and E.
    const auto pasted = ParseSessionBlob(Blob(true));
    ASSERT_EQ(pasted.values.size(), 3u);
    EXPECT_EQ(pasted.values[1], (RegValue{"user", 1, {'M', 'E'}}));
    EXPECT_EQ(pasted.values[2], (RegValue{"TZI", 3, {0xAA, 0xBB}}));
    EXPECT_TRUE(pasted.aclValues.empty());
}

TEST_F(SessionExportTest, BlobRoundTripsTheSessionWithItsAcls)
{
    FillSession();
    const auto pasted = ParseSessionBlob(Blob(false));
    const auto stored = store.OpenKey(kSession)->Values();
    // Seven stored values minus User and Password leave five; the two drops before it move TZI
    // from stored index 5 to pasted index 3.
    ASSERT_EQ(pasted.values.size(), 5u) << "User and Password left out";
    EXPECT_EQ(pasted.values[0], stored[0]);
    EXPECT_EQ(pasted.values[3], stored[5]) << "the binary TZI travels in the blob";
    // Without logon only Group of the ACL key travels; the spaced " user " stays back.
    ASSERT_EQ(pasted.aclValues.size(), 1u);
    EXPECT_EQ(pasted.aclValues[0].name, "Group");
    // Bytes 4 to 7 hold the ACL value count; with logon both ACL values go, so it reads 2.
    EXPECT_EQ(vek::platform::GetLe32(Blob(true), 4), 2u);
}

TEST_F(SessionExportTest, MissingSessionIsNotCreated)
{
    // A missing session still gives the header and its key line, with no values under it.
    EXPECT_EQ(Text(true), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Orvalent Inc.\\Korvane\\"
                          "2.3.0\\Sessions\\Prod]\r\n");
    // The blob of a missing session is only its two counts, both zero: eight bytes.
    EXPECT_EQ(Blob(true), std::vector<std::uint8_t>(8, 0));

    const auto file = home.root() / "prod.reg";
    // Writing the file must leave the store as it was, with no key made as a side effect, yet the
    // file itself is written.
    vek::session::ExportSessionToRegFile(store, true, "Korvane", "2.3.0", file, "Prod");
    EXPECT_FALSE(store.KeyExists(kSession));
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SessionExportTest, RegFileHasNoAclPartAndNoControlCharacters)
{
    FillSession();
    const auto key = *store.OpenKey(kSession);
    // A line break in the data would otherwise start a key section of its own in the file.
    key.WriteText("Comment_Remarks", "line one\r\n[HKEY_CURRENT_USER\\Evil]");
    // The newline in this name shows in the left-out list as \x0A.
    key.WriteText("Odd\nName", "x");
    const auto file = home.root() / "prod.reg";
    const auto leftOut =
        vek::session::ExportSessionToRegFile(store, false, "Korvane", "2.3.0", file, "Prod");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The text export without logon carries DefaultACLs, but the file leaves the ACL key out
    // entirely.
    EXPECT_EQ(text.str().find("DefaultACLs"), std::string::npos);
    EXPECT_EQ(text.str().find("Evil"), std::string::npos);
    using vek::session::LeftOutReason;
    EXPECT_EQ(leftOut, (std::vector<vek::session::LeftOutItem>{
                           {"Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Prod: "
                            "Comment_Remarks",
                            LeftOutReason::ControlCharacter},
                           {"Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\Prod: Odd\\x0AName",
                            LeftOutReason::ControlCharacter}}));
    // The notice is one sentence for the reason, then each left-out item on its own line.
    EXPECT_EQ(vek::session::LeftOutNotice(leftOut),
              "These values hold line breaks or other control characters and were left out of "
              "the exported text:\n" +
                  leftOut[0].what + "\n" + leftOut[1].what);
    EXPECT_EQ(vek::session::LeftOutNotice({}), "");
    // A folder that does not exist makes the write throw rather than fail quietly.
    EXPECT_THROW(vek::session::ExportSessionToRegFile(store, false, "Korvane", "2.3.0",
                                                      home.root() / "no" / "such.reg", "Prod"),
                 std::runtime_error);
}

// The file names a server and perhaps a user: it is its owner's alone whatever the umask or a
// file there before, and a symbolic link planted at the name is replaced, never written through.
TEST_F(SessionExportTest, RegFileIsPrivateAndReplacesWhatWasThereWithoutFollowingIt)
{
    FillSession();
    // symlink_status reads the link itself, so a link left at the name cannot pass for its
    // target's mode.
    const auto mode = [](const std::filesystem::path& p) {
        return std::filesystem::symlink_status(p).permissions() & std::filesystem::perms::all;
    };
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // With umask 0 any mode the writer left to the umask would come out wider than owner read and
    // write; the old mask is put back after the loop.
    const mode_t oldMask = ::umask(0);
    const auto target = home.root() / "shared-target";
    std::ofstream(target) << "not yours";
    const auto link = home.root() / "link.reg";
    std::filesystem::create_symlink(target, link);
    // A file already there, readable by group and others, whose mode the export must narrow.
    const auto existing = home.root() / "existing.reg";
    std::ofstream(existing) << "old";
    std::filesystem::permissions(
        existing, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    // A new name, an existing file and a link, each written the same way.
    for (const auto& file : {home.root() / "new.reg", existing, link}) {
        vek::session::ExportSessionToRegFile(store, true, "Korvane", "2.3.0", file, "Prod");
        // The name now holds a regular file, so the link was replaced and not written through.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)))
            << file;
        EXPECT_EQ(mode(file),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
        EXPECT_EQ(read(file).rfind("REGEDIT4\r\n", 0), 0u) << file;
    }
    ::umask(oldMask);
    // The link's target keeps its old contents.
    EXPECT_EQ(read(target), "not yours");
    // Nothing of the temporary files is left beside them.
    for (const auto& entry : std::filesystem::directory_iterator(home.root()))
        EXPECT_EQ(entry.path().filename().string().find(".reg."), std::string::npos)
            << entry.path();
}

// Every export names what it leaves out in one notice: the values, a session name the code page
// cannot hold (which the .reg file refuses before any file is made), and, with logon
// information, that the password stays home all the same.
TEST_F(SessionExportTest, NoticeNamesWhatTheTextLeavesOutAndASessionNameItCannotHold)
{
    using vek::session::ExportNotice;
    // A session name with a character code page 1252 cannot hold.
    const std::string omega =
        "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\\xce\xa9mega Site";
    const auto key = store.CreateKey(omega);
    key.WriteText("Host_IP_Addr", "10.1.2.3");
    // Prod gets a value the code page cannot hold; it is left out of Prod's text and named in its
    // notice.
    store.CreateKey(kSession).WriteText("Office", "\xe6\x97\xa5\xe6\x9c\xac office");

    const auto prod = BuildSessionExport(store, false, kSession, ExportMode::Text);
    const std::string valueNotice =
        "These values hold characters that the Windows code page 1252 cannot hold and were left "
        "out of the exported text:\n" +
        std::string(kSession) + ": Office";
    const std::string password =
        "The user name goes with the exported session; the password is never exported.";
    const auto omegaText = BuildSessionExport(store, false, omega, ExportMode::Text);
    // A default export has nothing left out, so its notice is only the password sentence, or empty
    // without logon.
    const vek::session::SessionExport nothing;
    const std::string refusal = "The session \"\xce\xa9mega Site\" cannot be exported as text: its "
                                "name holds characters that the Windows code page 1252 cannot "
                                "hold.";
    // Each expected notice joins, in order, the left-out values or the refusal, then the password
    // sentence, with a blank line between them.
    const struct {
        const vek::session::SessionExport& text;
        std::string session;
        bool includeLogon;
        std::string notice;
    } cases[] = {
        {prod, "Prod", false, valueNotice},
        {prod, "Prod", true, valueNotice + "\n\n" + password},
        {omegaText, "\xce\xa9mega Site", false, refusal},
        {omegaText, "\xce\xa9mega Site", true, refusal + "\n\n" + password},
        {nothing, "Prod", true, password},
        {nothing, "Prod", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportNotice(c.text, c.session, c.includeLogon), c.notice);

    const auto file = home.root() / "omega.reg";
    try {
        // The file export refuses the name by throwing SessionNameError with the same refusal
        // text, before any file exists.
        vek::session::ExportSessionToRegFile(store, false, "Korvane", "2.3.0", file,
                                             "\xce\xa9mega Site");
        ADD_FAILURE() << "no SessionNameError";
    } catch (const vek::session::SessionNameError& e) {
        EXPECT_EQ(e.what(), refusal);
    }
    EXPECT_FALSE(std::filesystem::exists(file));

    // The Unicode text holds what the code page cannot.
    EXPECT_NE(BuildSessionExport(store, false, kSession, ExportMode::UnicodeText)
                  .bytes.find("\"Office\"=\"\xe6\x97\xa5\xe6\x9c\xac office\""),
              std::string::npos);
    // The Unicode text keeps the key name the code page cannot hold and writes the session's one
    // value.
    EXPECT_EQ(BuildSessionExport(store, false, omega, ExportMode::UnicodeText).bytes,
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + omega +
                  "]\r\n\"Host_IP_Addr\"=\"10.1.2.3\"\r\n");
}

// Blobs that must paste nothing, each with the reason it is refused.
TEST(SessionBlobTest, InconsistentBlobsAreRefused)
{
    using Bytes = std::vector<std::uint8_t>;
    // The smallest good blob, by offset: 0-3 value count 1, 4-7 ACL count 0, 8-11 name length 1,
    // 12 'A', 13 its zero, 14-17 type 1, 18-21 data length 2 for x and its NUL, 22 'x', 23 that
    // NUL, 24 the record's trailing zero.
    const Bytes good = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0,   0, 0, 'A',
                        0, 1, 0, 0, 0, 2, 0, 0, 0, 'x', 0, 0};
    ASSERT_EQ(ParseSessionBlob(good).values.at(0), (RegValue{"A", 1, {'x'}}));
    // Trailing zero bytes after the last record are accepted; only nonzero garbage is refused.
    EXPECT_NO_THROW(ParseSessionBlob([&] {
        Bytes padded = good;
        padded.resize(64, 0);
        return padded;
    }()))
        << "zero padding after the records is allowed";

    // A copy of the good blob with one byte changed, the base of most cases below.
    const auto with = [&](std::size_t at, std::uint8_t byte) {
        Bytes b = good;
        b.at(at) = byte;
        return b;
    };
    const struct {
        const char* why;
        Bytes blob;
    } cases[] = {
        {"empty", {}},
        {"counts cut short", {1, 0, 0, 0, 0}},
        {"each cut after the counts", Bytes(good.begin(), good.begin() + 20)},
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"value count beyond the data", with(0, 2)},
        {"huge value count", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"huge acl count", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"name length beyond the data", with(8, 0x40)},
        {"name length of 2^32-1",
         [&] {
             Bytes b = good;
             // The largest possible name length, so any sum of offset and length has to be checked
             // without overflow.
             b[8] = b[9] = b[10] = b[11] = 0xFF;
             return b;
         }()},
        {"name without its zero byte", with(13, 'B')},
        {"name holding a NUL",
         [&] {
             // A name length of 2 with an inserted zero makes the name 'A' and NUL, followed by
             // its terminator; a NUL inside a name is refused.
             Bytes b = good;
             b[8] = 2;
             b.insert(b.begin() + 13, 0);
             return b;
         }()},
        {"data length beyond the data", with(18, 9)},
        {"text without its terminating zero", with(23, 'y')},
        {"text of no bytes",
         [&] {
             // The good blob up to its type, then data length 0 and a trailing zero: text data too
             // short to hold the NUL text always counts.
             Bytes b(good.begin(), good.begin() + 18);
             b.insert(b.end(), {0, 0, 0, 0, 0});
             return b;
         }()},
        {"data not followed by a zero byte", with(24, 1)},
        {"garbage after the last record",
         [&] {
             // One nonzero byte after the last record, unlike the zero padding accepted above.
             Bytes b = good;
             b.push_back(7);
             return b;
         }()},
    };
    // Each case must throw SessionBlobError itself; any other exception fails the test.
    for (const auto& c : cases)
        EXPECT_THROW(ParseSessionBlob(c.blob), SessionBlobError) << c.why;
}

} // namespace

namespace {

// What the writer puts out the reader takes back, awkward texts included.
TEST(RegeditTextTest, WrittenValuesReadBackUnchanged)
{
    using vek::session::OtherValues;
    // Escaped quotes and backslashes, a trailing backslash that must not read as a continuation,
    // an empty name and data, a true DWORD, 172 bytes that wrap across lines, and types written as
    // hex with their number.
    const std::vector<RegValue> values = {
        {"Quote \"and\" slash \\", 1, {'a', '\\', '"', 'b'}},
        {"Trailing", 1, {'=', 'h', 'e', 'x', '\\'}}, // ends in a backslash, not continued
        {"", 1, {}},
        {"mode", 4, {0x00, 0x04, 0x00, 0x00}},
        {"Zone", 3, std::vector<std::uint8_t>(172, 0xA5)}, // over several lines
        {"Multi", 7, {'x', 0, 0}},
        {"Short dword", 4, {1, 2}},              // not 4 bytes: kept as hex(4)
        {"Qword", 11, {1, 2, 3, 4, 5, 6, 7, 8}}, // type numbers are hexadecimal: hex(b)
        {"Odd type", 0xA7, {0x78, 0x00}},
    };
    // Key starts a section and returns false when it refuses a path; Value writes a value or
    // records it in LeftOut.
    vek::session::RegeditWriter writer;
    ASSERT_TRUE(writer.Key("Software\\K"));
    for (const auto& v : values)
        writer.Value(v, OtherValues::AsHex);
    // A newline in text data keeps the value out; it is recorded with its reason instead.
    writer.Value({"Bad", 1, {'a', '\n', 'b'}}, OtherValues::AsHex);
    EXPECT_EQ(writer.LeftOut(),
              (std::vector<vek::session::LeftOutItem>{
                  {"Software\\K: Bad", vek::session::LeftOutReason::ControlCharacter}}));
    EXPECT_NE(writer.Text().find("\"Zone\"=hex:a5,a5,"), std::string::npos);
    // A long hex line ends in a comma and backslash and goes on with two spaces of indent.
    EXPECT_NE(writer.Text().find(",\\\r\n  a5,"), std::string::npos) << "long hex is continued";
    EXPECT_NE(writer.Text().find("\"Qword\"=hex(b):01,"), std::string::npos);

    // Reading the writer's own text gives back every written value byte for byte, and the refused
    // "Bad" is absent.
    const auto keys = vek::session::ParseRegeditText(writer.Text());
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].path, "Software\\K");
    EXPECT_EQ(keys[0].values, values);

    vek::session::RegeditWriter refused;
    // A ']' or a line break in a key path is refused, and a refused key adds nothing after the
    // header.
    EXPECT_FALSE(refused.Key("Software\\Bad]Name"));
    EXPECT_FALSE(refused.Key("Software\\Line\nBreak"));
    EXPECT_EQ(refused.Text(), "REGEDIT4\r\n");
}

} // namespace

namespace {

using vek::session::LeftOutItem;
using vek::session::LeftOutReason;

// The code page both ways: the characters registry editors write as one byte each, the five
// bytes the code page leaves undefined, and what it cannot hold.
TEST(Windows1252Test, CharactersMapToTheirBytesAndBack)
{
    // Each pair is checked in both directions.
    const struct {
        const char* utf8;
        const char* cp1252;
    } held[] = {
        {"Caf\xC3\xA9", "Caf\xE9"},                 // é
        {"Z\xC3\xBCrich", "Z\xFCrich"},             // ü
        {"\xE2\x82\xAC", "\x80"},                   // €
        {"\xE2\x80\x93 \xE2\x80\x9C", "\x96 \x93"}, // – “
        {"\xC5\xB8\xC3\xBF", "\x9F\xFF"},           // Ÿ ÿ
        {"\xC2\x81\xC2\x9D", "\x81\x9D"},           // undefined bytes, as Windows reads them
        {"\xC2\xA0", "\xA0"},                       // no-break space
        {"plain ASCII \\ \"", "plain ASCII \\ \""},
    };
    for (const auto& c : held) {
        EXPECT_EQ(vek::session::Utf8ToWindows1252(c.utf8), std::string(c.cp1252)) << c.utf8;
        EXPECT_EQ(vek::session::Windows1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
    // Every byte reads as one character and writes back as itself.
    std::string all;
    // Bytes 1 to 255, the five undefined ones among them, read as 255 characters of valid UTF-8
    // and write back as the same bytes; byte 0 is left out.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string decoded = vek::session::Windows1252ToUtf8(all);
    EXPECT_TRUE(vek::session::IsUtf8(decoded));
    EXPECT_EQ(vek::platform::Utf8CharacterCount(decoded), 255u);
    EXPECT_EQ(vek::session::Utf8ToWindows1252(decoded), all);

    // None of these converts; the result tests false.
    const char* cannot[] = {
        "\xCE\xA9",         // Ω
        "\xE6\x97\xA5",     // 日
        "\xC2\x80",         // U+0080: 0x80 is the euro sign
        "\xF0\x9F\x94\x91", // beyond the basic plane
        "Caf\xE9",          // Windows-1252 bytes already: no UTF-8
        "\xC0\xAF",         // overlong
        "\xED\xA0\x80",     // surrogate
        "\xE2\x82",         // cut short
    };
    for (const char* text : cannot)
        EXPECT_FALSE(vek::session::Utf8ToWindows1252(text)) << text;

    // R, é, g, i, o, n, space and the euro sign: eight characters from eleven bytes.
    EXPECT_EQ(vek::platform::Utf8CharacterCount("R\xC3\xA9gion \xE2\x82\xAC"), 8u);
    EXPECT_EQ(vek::platform::Utf8CharacterCount("Caf\xE9"), 4u) << "a stray byte is one";
}

// The writer puts the code page out and names what it cannot hold; the reader takes the code
// page in, or UTF-8 behind a byte-order mark.
TEST(RegeditTextTest, TextIsWindows1252BothWays)
{
    vek::session::RegeditWriter writer;
    // The accented key path is written as single code page bytes, as the expected text shows.
    ASSERT_TRUE(writer.Key("Software\\Caf\xC3\xA9 Z\xC3\xBCrich.Test"));
    // The euro sign in the data becomes the single byte 0x80.
    writer.Value({"R\xC3\xA9gion", 1, {'5', ' ', 0xE2, 0x82, 0xAC}},
                 vek::session::OtherValues::AsHex);
    // Only the DWORD's name is lower-cased, so the capital G becomes g while ö and ß keep their
    // bytes.
    writer.Value({"Gr\xC3\xB6\xC3\x9F"
                  "e",
                  4,
                  {1, 0, 0, 0}},
                 vek::session::OtherValues::AsHex);
    // Text data the code page cannot hold is left out as NotInCodePage.
    writer.Value({"Ohm", 1, {0xCE, 0xA9}}, vek::session::OtherValues::AsHex);
    // A value with this name is left out for the name alone, whatever its type.
    writer.Value({"\xCE\xA9", 3, {1}}, vek::session::OtherValues::AsHex);
    // Left out by LeaveOut, the same value is dropped without a left-out item; the list below
    // holds only one for it.
    writer.Value({"\xCE\xA9", 3, {1}}, vek::session::OtherValues::LeaveOut); // out by its type
    // Data already in code page bytes is no UTF-8, so it counts as NotInCodePage too.
    writer.Value({"Legacy", 1, {'C', 'a', 'f', 0xE9}}, vek::session::OtherValues::AsHex);
    // A refused key shows in the list by its path alone, without a value name.
    EXPECT_FALSE(writer.Key("Software\\\xCE\xA9"));
    EXPECT_EQ(writer.Text(),
              "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Caf\xE9 Z\xFCrich.Test]\r\n"
              "\"R\xE9gion\"=\"5 \x80\"\r\n"
              "\"gr\xF6\xDF"
              "e\"=dword:00000001\r\n");
    EXPECT_EQ(
        writer.LeftOut(),
        (std::vector<LeftOutItem>{
            {"Software\\Caf\xC3\xA9 Z\xC3\xBCrich.Test: Ohm", LeftOutReason::NotInCodePage},
            {"Software\\Caf\xC3\xA9 Z\xC3\xBCrich.Test: \xCE\xA9", LeftOutReason::NotInCodePage},
            {"Software\\Caf\xC3\xA9 Z\xC3\xBCrich.Test: Legacy", LeftOutReason::NotInCodePage},
            {"Software\\\xCE\xA9", LeftOutReason::NotInCodePage}}));
    // Reasons are grouped, control characters first, with a blank line between groups.
    EXPECT_EQ(vek::session::LeftOutNotice({{"K: Bad", LeftOutReason::ControlCharacter},
                                           {"K: Ohm", LeftOutReason::NotInCodePage}}),
              "These values hold line breaks or other control characters and were left out of "
              "the exported text:\nK: Bad\n\n"
              "These values hold characters that the Windows code page 1252 cannot hold and were "
              "left out of the exported text:\nK: Ohm");
    // Control characters and bytes that are no UTF-8 are shown as \x and two hex digits; valid
    // UTF-8 is kept.
    EXPECT_EQ(vek::session::NoticeName("a\nb Caf\xE9 \xC3\xA9"), "a\\x0Ab Caf\\xE9 \xC3\xA9");

    // Reading back turns code page bytes into UTF-8 again; the DWORD comes back under its
    // lower-cased name.
    const auto keys = vek::session::ParseRegeditText(writer.Text());
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].path, "Software\\Caf\xC3\xA9 Z\xC3\xBCrich.Test");
    ASSERT_EQ(keys[0].values.size(), 2u);
    EXPECT_EQ(keys[0].values[0], (RegValue{"R\xC3\xA9gion", 1, {'5', ' ', 0xE2, 0x82, 0xAC}}));
    EXPECT_EQ(keys[0].values[1].name, "gr\xC3\xB6\xC3\x9F"
                                      "e");

    // Behind a UTF-8 byte-order mark the text is read as UTF-8, so the euro sign stays three
    // bytes.
    const std::string marked =
        "\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"\xE2\x82\xAC\"\r\n";
    EXPECT_EQ(vek::session::ParseRegeditText(marked).at(0).values.at(0).data,
              (std::vector<std::uint8_t>{0xE2, 0x82, 0xAC}));
    try {
        vek::session::ParseRegeditText(
            "\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"\x80\"\r\n");
        ADD_FAILURE() << "bytes that are no UTF-8 behind the mark were taken";
    } catch (const vek::session::RegeditParseError& e) {
        EXPECT_EQ(e.Line(), 4u);
    }
}

// The session's .reg file of the session a Windows registry editor exported: read into the
// store and written again, it is that file without the template key and the binary zone.
TEST_F(SessionExportTest, RegFileOfAnImportedSessionIsWhatTheEditorWrote)
{
    // The fixture file named by VEK_REGEDIT_1252_FIXTURE is imported into the store, then its
    // session is exported back.
    std::ifstream in(VEK_REGEDIT_1252_FIXTURE, std::ios::binary);
    std::ostringstream fixture;
    fixture << in.rdbuf();
    const auto keys = vek::session::ParseRegeditText(fixture.str());
    vek::session::ImportRegeditKeys(store, keys);
    const auto file = home.root() / "back.reg";
    const auto leftOut = vek::session::ExportSessionToRegFile(
        store, false, "Korvane", "2.3.0", file, "Caf\xC3\xA9 Z\xC3\xBCrich.Test");
    EXPECT_TRUE(leftOut.empty());
    std::ifstream back(file, std::ios::binary);
    std::ostringstream written;
    written << back.rdbuf();

    // The expected file is the fixture up to the ACL key, without the TZI line and its
    // continuation lines, and with DWORD lines lower-cased; getline keeps each '\r', and appending
    // '\n' restores CRLF.
    std::string expected;
    std::istringstream lines(fixture.str());
    bool inZone = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("DefaultACLs]") != std::string::npos)
            break;
        const bool zone = line.rfind("\"TZI\"=hex:", 0) == 0;
        if (zone || inZone) {
            // A zone line goes on while its next-to-last character is a backslash, the last being
            // the '\r' getline left in place.
            inZone = line.size() >= 2 && line[line.size() - 2] == '\\';
            continue;
        }
        if (line.find("=dword:") != std::string::npos)
            for (char& c : line)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        expected += line + "\n";
    }
    // Two bytes, the '\r' and the added '\n' of that empty line.
    expected.resize(expected.size() - 2); // the empty line before the template key
    EXPECT_EQ(written.str(), expected);
}

} // namespace
