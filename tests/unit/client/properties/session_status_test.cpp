// The session status window's values from message 10's record, the process its server button
// shows (also for a process text without a system part), and its two renderings as golden text.
#include "client/properties/session_status.h"
#include "fake_nsk_engine.h"
#include "reply_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::properties;
using vek::nsk::test::FakeNskEngine;
using vek::nsk::test::Reply;
using vek::nsk::test::ScriptedReply;
using vek::properties::test::Put;

// This is the same node record as in the window tests, so the same fields are expected back.
std::vector<std::uint8_t> NodeInfoReply(std::string_view process)
{
    auto bytes = Reply(10, vek::nsk::kNodeInfoReplySize);
    Put(bytes, 22 + 0, "T9999H01");
    Put(bytes, 22 + 12, process);
    Put(bytes, 22 + 48, "\\HOME.$SYSTEM.SYSTEM.DURAV");
    Put(bytes, 22 + 84, "\\HOME");
    Put(bytes, 22 + 94, "SUPER.OPER");
    return bytes;
}

TEST(SessionStatus, FieldsComeFromTheNodeInformationRecord)
{
    FakeNskEngine engine;
    engine.answer = [](const vek::nsk::test::SentRequest&) {
        return ScriptedReply{NodeInfoReply("\\HOME.$KV01")};
    };
    // A single code 10 request goes to the node that is passed in.
    const TSessionStatusView view = ReadSessionStatus(engine, "\\HOME");
    ASSERT_EQ(engine.Codes(), (std::vector<std::uint16_t>{10}));
    EXPECT_EQ(engine.sent[0].node, "\\HOME");
    EXPECT_EQ(view.SystemName, "\\HOME");
    EXPECT_EQ(view.LogonName, "SUPER.OPER");
    EXPECT_EQ(view.ServerProcess, "\\HOME.$KV01");
    EXPECT_EQ(view.ServerProgram, "\\HOME.$SYSTEM.SYSTEM.DURAV");
    EXPECT_EQ(view.ServerVersion, "T9999H01");
}

TEST(SessionStatus, AFailedRequestLeavesEveryFieldEmpty)
{
    FakeNskEngine engine;
    // No answer is scripted, so every field must come back empty.
    const TSessionStatusView view = ReadSessionStatus(engine, "\\HOME");
    EXPECT_EQ(view.SystemName, "");
    EXPECT_EQ(view.ServerProcess, "");
    EXPECT_EQ(view.ServerVersion, "");
}

TEST(SessionStatus, TheServerButtonShowsTheProcessOnItsOwnSystemOrTheSessionsSystem)
{
    // When the process text starts with a system part, that system is the one asked.
    TSessionStatusView view{"\\HOME", "SUPER.OPER", "\\SYS2.$KV01", "", ""};
    EXPECT_EQ(ServerProcessTarget(view).system, "\\SYS2");
    EXPECT_EQ(ServerProcessTarget(view).process, "\\SYS2.$KV01");
    // When the process text has no system part of its own, the session's system name is used, and
    // the process text is kept as it is.
    view.ServerProcess = "$KV01";
    EXPECT_EQ(ServerProcessTarget(view).system, "\\HOME") << "no system part of its own";
    EXPECT_EQ(ServerProcessTarget(view).process, "$KV01");
}

TEST(SessionStatus, Renderings)
{
    const TSessionStatusView view{"\\HOME", "SUPER.OPER", "\\HOME.$KV01", "<prog> & co", "T1"};
    // The text rendering escapes nothing, and its Server row ends in a colon.
    EXPECT_EQ(SessionStatusAsText(view), "Session Status\r\n"
                                         "\r\n"
                                         "\tSystem Name: \\HOME\r\n"
                                         "\r\n"
                                         "\tLogon Name: SUPER.OPER\r\n"
                                         "\r\n"
                                         "\tServer: \r\n"
                                         "\r\n"
                                         "\t\tProcess: \\HOME.$KV01\r\n"
                                         "\t\tProgram: <prog> & co\r\n"
                                         "\t\tVersion: T1\r\n");
    // The HTML rendering escapes less-than, greater-than and ampersand, and it nests the server
    // rows in a second blockquote.
    EXPECT_EQ(SessionStatusAsHtml(view), "<h3>Session Status</h3>\r\n"
                                         "<blockquote>\r\n"
                                         "  <p>System Name: \\HOME<br>\r\n"
                                         "  Logon Name: SUPER.OPER<br></p>\r\n"
                                         "  <p>Server<br>\r\n"
                                         "  <blockquote>\r\n"
                                         "    Process: \\HOME.$KV01<br>\r\n"
                                         "    Program: &lt;prog&gt; &amp; co<br>\r\n"
                                         "    Version: T1<br></p>\r\n"
                                         "  </blockquote>\r\n"
                                         "</blockquote>\r\n");
}

} // namespace
