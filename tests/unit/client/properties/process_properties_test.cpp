// The process property window's values from reply byte tables of message 6040: the numbers in
// their formats (CPU 0, octal wait states, state codes), the check lists, the OSS page, the
// owner looked up with its system, and the name a process without a system part is asked by.
#include "client/properties/process_properties.h"
#include "fake_nsk_engine.h"
#include "reply_bytes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vek::properties;
using vek::nsk::test::FakeNskEngine;
using vek::nsk::test::Reply;
using vek::nsk::test::ScriptedReply;
using vek::nsk::test::SentRequest;
using vek::properties::test::Put;
using vek::properties::test::PutBe64;
namespace platform = vek::platform;

constexpr std::int64_t kCreated = 212639479629042000; // 5 Mar 2026 14:07:09.042 GMT

// Fixed values fill every field except the state, wait and OSS flag, which each test chooses. The
// swap name fills 50 bytes so tests can see it cut.
std::vector<std::uint8_t> ProcessReply(std::uint16_t state, std::uint16_t wait, bool oss)
{
    auto bytes = Reply(kMsgProcessInfo, kProcessReplySize);
    platform::PutBe16(bytes, kProcessCpuAt, 0);
    platform::PutBe16(bytes, kProcessPinAt, 37);
    platform::PutBe16(bytes, kProcessAccessIdAt, 0xFF01);
    platform::PutBe16(bytes, kProcessPriorityAt, 150);
    platform::PutBe16(bytes, kProcessOssFlagAt, oss ? 1 : 0);
    platform::PutBe16(bytes, kProcessStateAt, state);
    platform::PutBe16(bytes, kProcessWaitAt, wait);
    platform::PutBe32(bytes, kProcessOssPidAt, 123456);
    PutBe64(bytes, kProcessCreatedAt, kCreated);
    PutBe64(bytes, kProcessTimeAt, 754'321'987); // 0:12:34.321
    Put(bytes, kProcessProgramAt, "\\HOME.$SYSTEM.SYSTEM.DURAV");
    Put(bytes, kProcessMytermAt, "$ZHOME");
    Put(bytes, kProcessSwapAt, std::string(50, 'S'));
    Put(bytes, kProcessOssPathAt, "/usr/bin/durav");
    return bytes;
}

TEST(ProcessInfo, NumbersAreConvertedAndTextsEndInsideTheirFields)
{
    auto bytes = ProcessReply(0x8002, 0xAB08, true);
    // The OSS path is filled to its full field size, leaving no byte for a terminator.
    Put(bytes, kProcessOssPathAt, std::string(kProcessOssPathSize, 'o'));
    const TProcessInfo info = ProcessInfoFromReply(bytes);
    EXPECT_EQ(info.Cpu, 0);
    EXPECT_EQ(info.Pin, 37);
    EXPECT_EQ(info.AccessId, 0xFF01);
    EXPECT_EQ(info.Priority, 150);
    EXPECT_EQ(info.State, 0x8002);
    EXPECT_EQ(info.WaitState, 0x08) << "only the low 8 bits";
    EXPECT_EQ(info.OssPid, 123456);
    EXPECT_EQ(info.CreationTime, kCreated);
    // Texts that fill their fields come back one character short: the 50 swap letters give 49, and
    // the filled OSS path gives 1025.
    EXPECT_EQ(info.SwapFile, std::string(49, 'S'));
    EXPECT_EQ(info.OssProgram, std::string(1025, 'o'));
}

TEST(ProcessProperties, Formats)
{
    // The wait value is written in octal with a leading 0, except 0 itself: 5 gives 05, 8 gives
    // 010 and 255 gives 0377.
    EXPECT_EQ(WaitStateCaption(0), " Wait State [%WT 0] ");
    EXPECT_EQ(WaitStateCaption(5), " Wait State [%WT 05] ");
    EXPECT_EQ(WaitStateCaption(8), " Wait State [%WT 010] ");
    EXPECT_EQ(WaitStateCaption(255), " Wait State [%WT 0377] ");
    // The name comes from the low bits: 0x8000|13 still reads TERMINATING. The values 4, 14 and 31
    // have no name, which leaves the bare caption.
    EXPECT_EQ(ProcessStateCaption(2), " Process State: RUNNABLE ");
    EXPECT_EQ(ProcessStateCaption(4), " Process State ");
    EXPECT_EQ(ProcessStateCaption(0x8000 | 13), " Process State: TERMINATING ");
    EXPECT_EQ(ProcessStateCaption(14), " Process State ");
    EXPECT_EQ(ProcessStateCaption(31), " Process State ");
    EXPECT_EQ(ProcessStateCaption(8), " Process State: INSPECT MEMORY-ACCESS BREAKPOINT ");
    // Times are microseconds and the hours do not wrap at 24. 754321987 µs is 12 min 34.321987 s,
    // shown as 0:12:34.321 with the last three digits dropped. 27 hours plus 5000 µs gives
    // 27:00:00.005.
    EXPECT_EQ(ProcessTimeText(0), "0:00:00.000");
    EXPECT_EQ(ProcessTimeText(754'321'987), "0:12:34.321");
    EXPECT_EQ(ProcessTimeText(3'600'000'000LL * 27 + 5'000), "27:00:00.005");
    // The high byte and the low byte each become three digits, so 0xFF01 gives 255,001.
    EXPECT_EQ(ProcessOwnerText(0xFF01), "255,001");
    EXPECT_EQ(ProcessOwnerText(0x0000), "000,000");
}

TEST(ProcessProperties, ANameWithoutASystemPartIsCompletedWithTheGivenSystem)
{
    EXPECT_EQ(ProcessFullName("\\HOME", "$KV01"), "\\HOME.$KV01");
    // The name is trimmed before its system part is looked for.
    EXPECT_EQ(ProcessFullName("\\HOME", "  $KV01 "), "\\HOME.$KV01");
    EXPECT_EQ(ProcessFullName("\\HOME", "\\SYS2.$KV01"), "\\SYS2.$KV01");
    EXPECT_EQ(ProcessFullName("", "$KV01"), "$KV01") << "no point before a name without system";
}

TEST(ProcessProperties, ViewOfARunningOssProcess)
{
    // The low bits 2 name the state RUNNABLE; the bits above them show up only in the check lists
    // below.
    const TProcessInfo info = ProcessInfoFromReply(ProcessReply(0xA000 | 0x0040 | 2, 8, true));
    const TProcessPropertyView view = ProcessPropertyView("\\HOME.$KV01", info, "SUPER.OPER");
    EXPECT_EQ(view.Caption, "\\HOME.$KV01 Properties");
    // CPU and PIN follow the name after two spaces, and CPU 0 is printed rather than left out.
    EXPECT_EQ(view.Identity, "\\HOME.$KV01  (0,37)") << "CPU 0 is shown";
    EXPECT_EQ(view.Priority, "150");
    EXPECT_EQ(view.UserId, "255,001  (SUPER.OPER)");
    EXPECT_EQ(view.Myterm, "$ZHOME");
    EXPECT_EQ(view.ProgramFile, "\\HOME.$SYSTEM.SYSTEM.DURAV");
    EXPECT_EQ(view.Time, "0:12:34.321");
    EXPECT_EQ(view.CreationTime, "March 5, 2026  14:07:09.042");
    EXPECT_EQ(view.WaitState.caption, " Wait State [%WT 010] ");
    // Wait state 8 checks the fifth of the eight wait entries.
    EXPECT_EQ(view.WaitState.checked,
              (std::vector<bool>{false, false, false, false, true, false, false, false}));
    EXPECT_EQ(view.ProcessState.caption, " Process State: RUNNABLE ");
    EXPECT_EQ(view.ProcessState.checked, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(view.Pfr.caption, " PFR ");
    EXPECT_EQ(view.Pfr.checked, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(view.OssVisible);
    EXPECT_EQ(view.OssPid, "123456");
    EXPECT_EQ(view.OssProgram, "/usr/bin/durav");
}

TEST(ProcessProperties, NonOssProcessWithoutOwnerNameOrCreationTime)
{
    auto bytes = ProcessReply(4, 0, false);
    PutBe64(bytes, kProcessCreatedAt, 0);
    // An empty owner name leaves the user ID as the bare number, with no brackets.
    const TProcessPropertyView view =
        ProcessPropertyView("\\HOME.$X", ProcessInfoFromReply(bytes), "");
    EXPECT_EQ(view.UserId, "255,001");
    EXPECT_EQ(view.CreationTime, "") << "no time is no date of 1899";
    EXPECT_EQ(view.WaitState.caption, " Wait State [%WT 0] ");
    EXPECT_EQ(std::count(view.WaitState.checked.begin(), view.WaitState.checked.end(), true), 0);
    // State 4 has no name, so the caption stays bare.
    EXPECT_EQ(view.ProcessState.caption, " Process State ");
    EXPECT_FALSE(view.OssVisible);
    EXPECT_EQ(view.OssPid, "");
}

// The host of the owner's lookup: 6032 knows \HOME, 34 knows 255,001.
ScriptedReply Answer(const SentRequest& r, bool running)
{
    // A process that is not running is refused, and so is any code the script does not know.
    switch (r.code) {
    case kMsgProcessInfo:
        if (!running)
            return {{}, false};
        return {ProcessReply(2, 0, false)};
    case 6032: {
        // The system lookup gets an 84-byte reply with a 16-bit 1 at 74.
        auto bytes = Reply(6032, 84);
        platform::PutBe16(bytes, 74, 1);
        return {bytes};
    }
    case 34: {
        auto bytes = Reply(34, 616);
        // The asked ID is the seven characters from offset 22 of the request.
        const std::string asked(r.bytes.begin() + 22, r.bytes.begin() + 29);
        if (asked == "255,001") {
            // The known ID gets its name at 22, group 255 and user 1 in bytes 66 and 67, and a
            // 16-bit 1 at 68. Other IDs get these zero.
            Put(bytes, 22, "SUPER.OPER");
            bytes[66] = 255;
            bytes[67] = 1;
            platform::PutBe16(bytes, 68, 1);
        }
        return {bytes};
    }
    default:
        return {{}, false};
    }
}

TEST(ProcessProperties, TheOwnerIsLookedUpWithTheProcessSystem)
{
    FakeNskEngine engine;
    engine.answer = [](const SentRequest& r) { return Answer(r, true); };
    // The process name has no system part, so \SYS2 is put in front and used for every request.
    const auto view = LoadProcessPropertyView(engine, "\\SYS2", "$KV01");
    ASSERT_TRUE(view);
    ASSERT_GE(engine.sent.size(), 1u);
    EXPECT_EQ(engine.sent[0].code, kMsgProcessInfo);
    EXPECT_EQ(engine.sent[0].node, "\\SYS2") << "the system of the completed name";
    EXPECT_EQ(engine.sent[0].bytes.size(), kProcessRequestSize);
    // The 12 bytes compared are the 11 characters of \SYS2.$KV01 plus the NUL that ends them.
    EXPECT_EQ(std::string(engine.sent[0].bytes.begin() + 22, engine.sent[0].bytes.begin() + 34),
              std::string("\\SYS2.$KV01", 12));
    EXPECT_EQ(view->UserId, "255,001  (SUPER.OPER)");
    bool lookedUp = false;
    for (const SentRequest& r : engine.sent)
        if (r.code == 34) {
            lookedUp = true;
            // The owner lookup goes to the process's system, not to any other node.
            EXPECT_EQ(r.node, "\\SYS2");
        }
    EXPECT_TRUE(lookedUp);
    EXPECT_TRUE(engine.messages.boxes.empty());
}

TEST(ProcessProperties, AProcessThatIsNotRunningGivesNoViewAndNoBox)
{
    FakeNskEngine engine;
    engine.answer = [](const SentRequest& r) { return Answer(r, false); };
    EXPECT_FALSE(LoadProcessPropertyView(engine, "\\HOME", "$GONE"));
    // A refused process-info request is not followed by a lookup.
    EXPECT_EQ(engine.Codes(), (std::vector<std::uint16_t>{kMsgProcessInfo}));
    EXPECT_TRUE(engine.messages.boxes.empty());
}

// A refusal and a cut both give no view; only the cut has shown its box, and says so.
TEST(ProcessProperties, ACutReplyIsToldFromARefusal)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "cut");
        FakeNskEngine engine;
        engine.answer = [refused](const SentRequest& r) {
            ScriptedReply reply = Answer(r, !refused);
            if (r.code == kMsgProcessInfo && !refused)
                reply.bytes.resize(300); // past the header, short of the body
            return reply;
        };
        // cut starts as the opposite of the expected result, so the check passes only if the call
        // sets it in both cases.
        bool cut = refused;
        EXPECT_FALSE(LoadProcessPropertyView(engine, "\\HOME", "$KV01", &cut));
        EXPECT_EQ(cut, !refused);
        // Neither the refusal nor the cut reply leads to an owner lookup.
        EXPECT_EQ(engine.Codes(), (std::vector<std::uint16_t>{kMsgProcessInfo}));
        EXPECT_EQ(engine.messages.boxes.size(), refused ? 0u : 1u);
    }
}

TEST(ProcessProperties, Reports)
{
    const TProcessInfo info = ProcessInfoFromReply(ProcessReply(0x8000 | 2, 8, true));
    TProcessPropertyView view = ProcessPropertyView("\\HOME.$KV01", info, "");
    // An ampersand in the OSS program shows that only the HTML report escapes it.
    view.OssProgram = "/a&b";
    // Empty check lists still leave their blank lines: under Process State nothing is checked, so
    // two empty lines follow its caption. An owner without a name shows as the bare number.
    EXPECT_EQ(ProcessReportAsText(view),
              "\\HOME.$KV01 Properties\r\n"
              "\r\n"
              "\tProcess\r\n"
              "\r\n"
              "\t\tIdentify: \\HOME.$KV01  (0,37)\r\n"
              "\t\tPriority: 150\r\n"
              "\t\tUser ID: 255,001\r\n"
              "\t\tMyterm: $ZHOME\r\n"
              "\t\tProgram File: \\HOME.$SYSTEM.SYSTEM.DURAV\r\n"
              "\t\tSwap File: SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS\r\n"
              "\t\tTime: 0:12:34.321\r\n"
              "\t\tCreation Time: March 5, 2026  14:07:09.042\r\n"
              "\r\n"
              "\tAdvanced\r\n"
              "\r\n"
              "\t\tWait State [%WT 010]\r\n"
              "\r\n"
              "\t\t - LCAN (Message system, cancel)\r\n"
              "\r\n"
              "\t\tProcess State: RUNNABLE\r\n"
              "\r\n"
              "\r\n"
              "\t\tPFR\r\n"
              "\r\n"
              "\t\t - P (Privileged process)\r\n"
              "\r\n"
              "\r\n"
              "\tOSS\r\n"
              "\r\n"
              "\t\tPID: 123456\r\n"
              "\t\tProgram: /a&b\r\n");
    const std::string html = ProcessReportAsHtml(view);
    // Rows of the general section put a right-aligned label of width 130 beside the value.
    EXPECT_NE(html.find("<td align=\"right\" width=\"130\">Identify: </td>\r\n"
                        "\t\t\t\t\t<td>\\HOME.$KV01  (0,37)</td>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td width=\"100%\">Wait State [%WT 010]\r\n"
                        "\t\t\t\t\t\t<ul>\r\n"
                        "\t\t\t\t\t\t\t<li>LCAN (Message system, cancel)</li>\r\n"
                        "\t\t\t\t\t\t</ul>"),
              std::string::npos)
        << html;
    // The OSS rows split the width in halves, and the value is escaped.
    EXPECT_NE(html.find("<td align=\"right\" width=\"50%\">Program: </td>\r\n"
                        "\t\t\t\t\t<td width=\"50%\">/a&amp;b</td>"),
              std::string::npos)
        << html;
    EXPECT_TRUE(html.ends_with("</table>\r\n"));

    // Hiding the OSS page drops its section from both reports, so the text report then ends with
    // the PFR list.
    view.OssVisible = false;
    const std::string text = ProcessReportAsText(view);
    EXPECT_EQ(text.find("OSS"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\t\t - P (Privileged process)\r\n\r\n"));
    EXPECT_EQ(ProcessReportAsHtml(view).find("OSS"), std::string::npos);
}

} // namespace
