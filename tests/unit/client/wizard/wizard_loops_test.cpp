// The verify and progress loops: how each reply becomes a row, the mismatch question and its one
// retry, and that the question can be answered while the loop is busy. A scripted host answers
// per system and attempt; the last test runs the loops through the connection object.
#include "client/session/road/host_header.h"
#include "client/wizard/wizard_loops.h"
#include "common/window/busy_control.h"
#include "platform/text/byte_order.h"
#include "scripted_sender.h"
#include "support/recording_messages.h"
#include "unit/client/session/road/serv_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::wizard;
using vek::common::MessageAnswer;
using vek::common::MessageButtons;
using vek::common::MessageIcon;
using vek::test::Failed;
using vek::test::Ok;
using vek::test::RecordingMessages;
using vek::test::ScriptedSender;

// Renders a row as system, image index, status text and description; the tests show image 0 for a
// blank or Pending row, 1 for Success and 2 for Failure.
std::string Row(const ResultRow& row)
{
    return row.system + " | " + std::to_string(row.Image()) + " " + row.StatusText() + " | " +
           row.description;
}

// Each case gives a reply, the alias flag, and the expected success and text.
TEST(VerifyClassification, EachReplyGetsItsText)
{
    const struct {
        TPwdChangeReply reply;
        bool alias;
        bool success;
        const char* text;
    } rows[] = {
        {Ok(), false, true, "Password would be successfully changed."},
        {Ok(true, true), false, true,
         "Password would be successfully changed, if not in password history."},
        {Ok(false), false, true, "Password would be successfully changed."},
        {Ok(false, true), true, false,
         "Unable to change password for an Alias when Safeguard is not running."},
        {Ok(true), true, true, "Password would be successfully changed."},
        {Failed("Password too short"), false, false, "Password too short"},
        {Failed("", "stale message"), false, false,
         "Password change would incur an unexpected error."},
        {Failed("Caf\xE9"), false, false, "Caf\xC3\xA9"}, // host texts are Latin-1
    };
    for (const auto& row : rows) {
        const RowResult got = ClassifyValidation(row.reply, row.alias);
        EXPECT_EQ(got.success, row.success) << row.text;
        EXPECT_EQ(got.text, row.text);
    }
}

TEST(ChangeClassification, SuccessShowsTheMessageTextAFailureItsErrorText)
{
    const struct {
        TPwdChangeReply reply;
        bool success;
        const char* text;
    } rows[] = {
        {Ok(true, false, "Password changed"), true, "Password changed"},
        {Failed("", "Change refused by policy"), false, "Change refused by policy"},
        {Failed("Security violation", "ignored"), false, "Security violation"},
    };
    for (const auto& row : rows) {
        const RowResult got = ClassifyChange(row.reply);
        EXPECT_EQ(got.success, row.success);
        EXPECT_EQ(got.text, row.text);
    }
    // The mismatch phrase is matched regardless of case; "different ID" without the rest of the
    // phrase does not count.
    EXPECT_TRUE(IsIdMismatch(Failed("user x Has A Different Id On \\S2")));
    EXPECT_FALSE(IsIdMismatch(Failed("different ID")));
}

class Loops : public ::testing::Test {
protected:
    // Three systems with \HOME first, so index 1 is always \SYS2.
    std::vector<ResultRow> Rows() { return FillSystemList({"\\HOME", "\\SYS2", "\\SYS3"}); }

    // `busy`'s Depth tracks open busy periods; the tests check it is back to zero after every
    // loop.
    vek::common::TVekApp busy;
    RecordingMessages messages;
    ScriptedSender sender;
    TPwdChangeRecord record;
};

TEST_F(Loops, TheVerifyPageSendsEveryRowAndNeverStops)
{
    std::vector<ResultRow> rows = Rows();
    // Before PrepareVerifyRows a row has image 0 and empty status and description.
    EXPECT_EQ(Row(rows[0]), "\\HOME | 0  | ");
    PrepareVerifyRows(rows);
    EXPECT_EQ(Row(rows[1]), "\\SYS2 | 0 Pending | Awaiting validation of new password");
    // \SYS2 has no scripted reply and ends as a success.
    sender.replies["\\HOME"] = {Failed("Password too short")};
    sender.replies["\\SYS3"] = {Ok(false, true)};
    sender.busy = &busy;
    // With the alias set, \SYS3's Ok(false, true) fails with the Safeguard text.
    record.SetAlias(true);
    std::vector<std::size_t> updates;
    // The callback records the index of every row updated; here that is once per row, in order.
    RunVerify(rows, sender, record, kMsgValidateSafeguard, busy,
              [&](std::size_t i) { updates.push_back(i); });
    EXPECT_EQ(Row(rows[0]), "\\HOME | 2 Failure | Password too short");
    EXPECT_EQ(Row(rows[1]), "\\SYS2 | 1 Success | Password would be successfully changed.");
    EXPECT_EQ(Row(rows[2]), "\\SYS3 | 2 Failure | Unable to change password for an Alias when "
                            "Safeguard is not running.");
    // Every system is sent its request once, even after \HOME fails, and kMsgValidateSafeguard
    // goes out as 7013.
    EXPECT_EQ(sender.sent, (std::vector<std::string>{"7013 \\HOME", "7013 \\SYS2", "7013 \\SYS3"}));
    EXPECT_EQ(updates, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(busy.Depth(), 0);
    // The verify loop never asks a question.
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Loops, AMismatchAsksOnceAndYesRetriesWithSuppress)
{
    // This text holds the phrase IsIdMismatch looks for.
    const std::string mismatch = "User X has a different ID on \\SYS2 (003,008)";
    const struct {
        const char* name;
        bool recordSuppress;
        std::vector<MessageAnswer> answers;
        std::vector<TPwdChangeReply> replies; // of \SYS2
        std::vector<std::string> sent;        // to \SYS2
        std::size_t questions;
        const char* row;
    } rows[] = {
        {"yes, then success",
         false,
         {MessageAnswer::Yes},
         {Failed(mismatch), Ok(true, false, "Changed on \\SYS2")},
         {"7001 \\SYS2", "7001 \\SYS2 suppress"},
         1,
         "\\SYS2 | 1 Success | Changed on \\SYS2"},
        {"no",
         false,
         {MessageAnswer::No},
         {Failed(mismatch)},
         {"7001 \\SYS2"},
         1,
         "\\SYS2 | 2 Failure | User X has a different ID on \\SYS2 (003,008)"},
        {"yes, then a second mismatch is only shown",
         false,
         {MessageAnswer::Yes},
         {Failed(mismatch), Failed(mismatch)},
         {"7001 \\SYS2", "7001 \\SYS2 suppress"},
         1,
         "\\SYS2 | 2 Failure | User X has a different ID on \\SYS2 (003,008)"},
        {"the suppress box checked asks nothing",
         true,
         {},
         {Failed(mismatch)},
         {"7001 \\SYS2 suppress"},
         0,
         "\\SYS2 | 2 Failure | User X has a different ID on \\SYS2 (003,008)"},
        {"another failure asks nothing",
         false,
         {},
         {Failed("Security violation")},
         {"7001 \\SYS2"},
         0,
         "\\SYS2 | 2 Failure | Security violation"},
    };
    for (const auto& row : rows) {
        // A fresh sender and message recorder per case keep `sent` and `boxes` to that case;
        // `record` and `busy` are shared, with the suppress flag set again for each case.
        ScriptedSender fresh;
        fresh.replies["\\SYS2"] = row.replies;
        RecordingMessages asked;
        asked.answers.assign(row.answers.begin(), row.answers.end());
        record.SetSuppress(row.recordSuppress);
        std::vector<ResultRow> list = Rows();
        PrepareProgressRows(list);
        // kMsgChange goes out as 7001; no row-update callback is passed.
        RunProgress(list, fresh, record, kMsgChange, busy, asked, {});
        std::vector<std::string> toSys2;
        // Only \SYS2's requests are compared; the other systems are unscripted.
        for (const std::string& s : fresh.sent)
            if (s.find("SYS2") != std::string::npos)
                toSys2.push_back(s);
        EXPECT_EQ(toSys2, row.sent) << row.name;
        // ASSERT keeps boxes[0] from being read when the count is wrong.
        ASSERT_EQ(asked.boxes.size(), row.questions) << row.name;
        if (row.questions == 1) {
            EXPECT_EQ(asked.boxes[0].caption, "User ID Mismatch Error");
            // The question is the reply's own text followed by two spaces and the question.
            EXPECT_EQ(asked.boxes[0].text, "User X has a different ID on \\SYS2 (003,008)  Do you "
                                           "still want to make the password change?");
            EXPECT_EQ(asked.boxes[0].icon, MessageIcon::Question);
            EXPECT_EQ(asked.boxes[0].buttons, MessageButtons::YesNoDefaultNo)
                << "No, the safe answer, is the default";
        }
        EXPECT_EQ(Row(list[1]), row.row) << row.name;
        // Unscripted \HOME succeeds with an empty description in every case.
        EXPECT_EQ(Row(list[0]), "\\HOME | 1 Success | ") << row.name;
        // The retry sends suppress in the request only, leaving the record's flag as set before
        // the run.
        EXPECT_EQ(record.Suppress(), row.recordSuppress) << "the record is never changed";
    }
    EXPECT_EQ(busy.Depth(), 0);
}

// Answers the question, noting whether input could reach it (the busy period suspended).
class BusyWatchingMessages final : public vek::common::MessageService {
public:
    explicit BusyWatchingMessages(vek::common::TVekApp& state) : state_(state) {}
    MessageAnswer Ask(std::string_view, std::string_view, MessageIcon, MessageButtons) override
    {
        // Input can reach the question if the busy period is suspended or no busy period is open.
        answerable.push_back(state_.Suspended() || !state_.IsBusy());
        return MessageAnswer::Yes;
    }
    std::vector<bool> answerable;

private:
    vek::common::TVekApp& state_;
};

TEST_F(Loops, TheMismatchQuestionIsAskedOutsideTheBusyPeriod)
{
    // The mismatch phrase in upper case still counts as a mismatch.
    sender.replies["\\SYS3"] = {Failed("x HAS A DIFFERENT ID ON \\SYS3")};
    BusyWatchingMessages watching(busy);
    std::vector<ResultRow> rows = Rows();
    RunProgress(rows, sender, record, kMsgChangeSafeguard, busy, watching, {});
    // Exactly one question, asked while input could reach it.
    EXPECT_EQ(watching.answerable, std::vector<bool>{true});
    // The Yes answer resends \SYS3's request with suppress, under kMsgChangeSafeguard's code 7012.
    EXPECT_EQ(sender.sent.back(), "7012 \\SYS3 suppress");
    EXPECT_EQ(busy.Depth(), 0);
}

// The loops through the connection object: each row's own request, and a cut reply that fails
// its row and cannot make a stale text or flag appear.
class LoopsOverTheRoad : public vek::test::ServFixture {
protected:
    vek::session::TVekSession session{*serv, busy, messages};
};

TEST_F(LoopsOverTheRoad, EveryRowReadsOnlyItsOwnReply)
{
    int n = 0;
    // The fake host answers by request count, echoing each request's message code.
    lib.host = [&](std::span<const std::uint8_t> m) {
        const std::uint16_t code = vek::session::MessageCodeOf(m);
        ++n;
        if (n == 1) { // a full failure reply with a text
            return vek::test::HostReply(code, 48, "Refused on HOME");
        }
        if (n == 2) { // a success cut after its header: no Safeguard word, no history word
            return vek::test::HostReply(code, 0);
        }
        auto r = vek::test::HostReply(code, 0, "", 337);
        vek::platform::PutBe16(r, 48, 1);
        return r;
    };
    // The connection must be up before any row is sent.
    ASSERT_EQ(ConnectNow().Ecode, 0);
    session.SetHomeNode("\\HOME");
    TPwdChangeRecord record;
    record.SetLogonName(std::vector<std::uint8_t>(44, 0x01)); // non-zero beneath +48 and +52
    record.SetAlias(true);
    record.SetPassword("Tiger7");
    // Requests go through the session, so each row reads a reply the host actually sent.
    SessionPwdChangeSender sender(session);
    std::vector<ResultRow> rows = FillSystemList({"\\HOME", "\\SYS2", "\\SYS3"});
    PrepareVerifyRows(rows);
    // kMsgValidate with no row-update callback.
    RunVerify(rows, sender, record, kMsgValidate, busy, {});
    EXPECT_EQ(Row(rows[0]), "\\HOME | 2 Failure | Refused on HOME");
    // Cut, it is a failure with its own text, never one made of the zeros it lacks.
    EXPECT_EQ(Row(rows[1]), "\\SYS2 | 2 Failure | Incomplete reply received from server process.");
    // The full-length third reply passes even with the alias set.
    EXPECT_EQ(Row(rows[2]), "\\SYS3 | 1 Success | Password would be successfully changed.");
    // Neither the cut reply nor the failures raise a message box.
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(busy.Depth(), 0);
}

} // namespace
