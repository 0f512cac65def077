// The trace writer: the three line types, where a file lands, and how it is opened.
#include "DavUvavX.h"
#include "comm/trace/trace_writer.h"
#include "fake_gateway.h"
#include "support/temp_home.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::comm::test {
namespace {

// Binary mode, so the "\r\n" line ends are compared exactly as written.
std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stamp's fourth field gives the weekday name, and its last field prints without padding as a
// fraction: 43 shows as ".4". Type 0 prefixes the text itself, types 1 and 2 put a header line
// above it, and any other type, including 7 and -1, writes the bare text.
TEST(TraceFormat, ThreeLineTypes)
{
    const LocalStamp t{2024, 3, 14, 4, 9, 5, 7, 43};
    struct Case {
        int type;
        const char* want;
    } cases[] = {
        {0, "Win=-1,hello\r\n"},
        {1, "WinH=-1,3/14/2024 09:05:07.4\r\nhello\r\n"},
        {2, "WinH=-1 Date: Thursday, 3/14/2024 Time: 09:05:07.4\r\nhello\r\n"},
        {7, "hello\r\n"},
        {-1, "hello\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTraceLines(t, "hello", c.type), c.want) << c.type;
    // A last field of 999 prints as ".99", and month 12 and day 1 are not zero-padded.
    EXPECT_EQ(FormatTraceLines({2024, 12, 1, 0, 23, 0, 0, 999}, "x", 1),
              "WinH=-1,12/1/2024 23:00:00.99\r\nx\r\n");
}

TEST(TraceFormat, ControlCharactersCannotForgeLines)
{
    const LocalStamp t{2024, 3, 14, 4, 9, 5, 7, 43};
    // The explicit length of 25 keeps the embedded NUL and the 'c' after it, which a plain
    // C-string constructor would drop.
    const std::string forged("a\r\nWin=-1,forged\x1b[2J\tb\x7f\0c", 25);
    for (const int type : {0, 1, 2, 7}) {
        const std::string lines = FormatTraceLines(t, forged, type);
        // CR, LF, ESC, TAB, DEL and NUL each become '?', so the text keeps its single line
        // whatever it holds.
        EXPECT_NE(lines.find("a??Win=-1,forged?[2J?b??c\r\n"), std::string::npos) << type;
        EXPECT_EQ(lines.find('\x1b'), std::string::npos) << type;
        // Types 0 and 7 write one line and types 1 and 2 write two, header included, so no extra
        // newline got through.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), type == 0 || type == 7 ? 1 : 2)
            << type;
    }
}

using CommTraceTest = CommTest;

TEST_F(CommTraceTest, GatewayErrorTextStaysOnItsLine)
{
    config.values["TraceLevel"] = "1";
    config.values["TraceFile"] = "comm.trc";
    connector.traceLevel = 1;
    const VC_HANDLE h = Ready();
    std::string text = "Denied";
    // Forty CR LF pairs, each followed by a header that would look real in the trace file.
    for (int i = 0; i < 40; ++i)
        text += "\r\nWinH=-1,3/14/2024 09:05:07.4";
    // Returning true swallows the data packet, and the pushed error packet takes the place of the
    // reply.
    Gw().intercept = [this, &text](const Packet& p) {
        if (p.h.service != kSvcData)
            return false;
        Gw().Push(MakePacket(Coded(kSvcError, 911, 1), TextBody(text)));
        return true;
    };
    // Only the part of the trace written after this point is checked, so lines from connecting
    // don't count.
    const std::size_t before = ReadTrace().size();
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 911);
    const std::string added = ReadTrace().substr(before);
    EXPECT_NE(added.find("E=911,ED=1,Denied??WinH=-1"), std::string::npos);
    EXPECT_EQ(added.find("\r\nWinH=-1,3/14/2024 09:05:07.4\r\nWinH"), std::string::npos);
}

class TraceFileTest : public ::testing::Test {
protected:
    // The manual clock is installed for the fixture's lifetime and removed in the destructor, so
    // later tests get the real clock back.
    TraceFileTest() { platform::SetClockForTesting(&clock); }
    ~TraceFileTest() override { platform::SetClockForTesting(nullptr); }
    vek::test::TempHome home;
    ManualClock clock;
};

TEST_F(TraceFileTest, RelativeNameGoesToThePrivateDataFolder)
{
    // The folder must not exist beforehand, so the first dump has to create it.
    const auto folder = home.dataHome() / "orvalent";
    ASSERT_FALSE(std::filesystem::exists(folder));
    ASSERT_TRUE(UT_Dump("ZZZZDUMP.TRC", "first", 0));
    // Type 3 has no header, so the second dump appends the bare text after the first one's line.
    ASSERT_TRUE(UT_Dump("ZZZZDUMP.TRC", "second", 3));
    EXPECT_EQ(Slurp(folder / "ZZZZDUMP.TRC"), "Win=-1,first\r\nsecond\r\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "ZZZZDUMP.TRC"));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The folder is created for its owner only (0700), and the file is opened with 0600.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((folder / "ZZZZDUMP.TRC").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TraceFileTest, WithoutXdgDataHomeUsesLocalShare)
{
    ::unsetenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME, the data home falls back to ".local/share" under the home root.
    EXPECT_EQ(ResolveTracePath("a.trc"), home.root() / ".local/share/orvalent/a.trc");
    // An absolute path inside the data home is accepted even outside the library's own subfolder;
    // "/tmp" is refused with an empty path.
    EXPECT_EQ(ResolveTracePath((home.root() / ".local/share/x.trc").string()),
              home.root() / ".local/share/x.trc");
    EXPECT_TRUE(ResolveTracePath("/tmp/x.trc").empty());
}

TEST_F(TraceFileTest, AbsoluteNameIsUsedAsGivenInsideTheDataFolder)
{
    const auto file = home.dataHome() / "abs.trc";
    std::filesystem::create_directories(home.dataHome());
    // Type 1 writes a header stamped from the manual clock above the message.
    ASSERT_TRUE(UT_Dump(file.c_str(), "m", 1));
    EXPECT_EQ(Slurp(file), "WinH=-1,3/14/2024 09:05:07.4\r\nm\r\n");
}

// A trace setting never reaches a file outside the user's data folder: not a start-up file by
// its path, nor by "..", nor through a folder link.
TEST_F(TraceFileTest, RefusesEveryPlaceOutsideTheDataFolder)
{
    const auto profile = home.root() / ".profile";
    // The file's content must survive every refused attempt below.
    std::ofstream(profile) << "keep";
    std::filesystem::create_directories(home.dataHome() / "orvalent");
    // A link inside the library's folder pointing back to the home root, used by the
    // "out/.profile" case.
    std::filesystem::create_symlink(home.root(), home.dataHome() / "orvalent" / "out");
    for (const std::string& name :
         {profile.string(), std::string("../../.profile"), std::string("out/.profile"),
          (home.dataHome() / "orvalent" / ".." / ".." / ".profile").string()}) {
        SCOPED_TRACE(name);
        // Each form is refused both when the path is resolved and when a dump is tried.
        EXPECT_TRUE(ResolveTracePath(name).empty());
        EXPECT_FALSE(UT_Dump(name.c_str(), "m", 0));
    }
    EXPECT_EQ(Slurp(profile), "keep");
}

TEST_F(TraceFileTest, RefusesALinkInPlaceOfTheFile)
{
    const auto target = home.root() / "target";
    {
        std::ofstream(target) << "keep";
    }
    const auto link = home.root() / "link.trc";
    std::filesystem::create_symlink(target, link);
    // The dump must fail without writing through the link, so the target keeps its content.
    EXPECT_FALSE(UT_Dump(link.c_str(), "m", 0));
    EXPECT_EQ(Slurp(target), "keep");
}

TEST_F(TraceFileTest, EmptyNameOrUnwritablePlaceFails)
{
    EXPECT_FALSE(UT_Dump("", "m", 0));
    EXPECT_FALSE(UT_Dump(nullptr, "m", 0));
    // The parent folders don't exist, and the dump fails without creating them.
    EXPECT_FALSE(UT_Dump((home.root() / "no/such/folder/x.trc").c_str(), "m", 0));
}

} // namespace
} // namespace vek::comm::test
