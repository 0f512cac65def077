// The result page and its notice: what the page shows of the new password, the body for each mix
// of results, the "not neccessary" box, and a password that never travels on a command line.
#include "client/wizard/reports/notice_mail.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::wizard;
using namespace vek::wizard::reports;

// Checks the result page view, the notice body and the finish step that composes the notice
// through a NoticeMailer. Row builds result rows holding only a system and a state; FakeMailer
// records each composed subject and body and gives a fixed privacy answer, which decides whether
// the password may go into the body. wipgResultFinishButtonClick returns whether a notice was
// composed and reports the other outcomes through the recording message sink.
ResultRow Row(const char* system, RowState state)
{
    ResultRow row;
    row.system = system;
    row.state = state;
    return row;
}

// Private() is fixed at construction and Compose only stores what it is given, so each test reads
// back exactly what the finish step produced.
class FakeMailer final : public NoticeMailer {
public:
    explicit FakeMailer(bool isPrivate) : private_(isPrivate) {}
    bool Private() override { return private_; }
    void Compose(std::string_view subject, std::string_view body) override
    {
        mails.push_back({std::string(subject), std::string(body)});
    }
    std::vector<std::pair<std::string, std::string>> mails;

private:
    bool private_;
};

TEST(ResultPage, ThePasswordIsShownInClearOnlyWhenItWasGenerated)
{
    TPwdChangeRecord record;
    record.SetTargetName("GRP.USR");
    record.SetPassword("Ka9bo");
    // The second argument says whether the password was generated: a typed one stays masked and a
    // generated one is shown in clear.
    const TResultPageView typed = ResultPageEnter(record, false);
    EXPECT_EQ(typed.lblNskUser, "User:");
    EXPECT_EQ(typed.txtNskUser, "GRP.USR");
    EXPECT_EQ(typed.txtNotifyPwd, "Ka9bo");
    EXPECT_TRUE(typed.passwordMasked);
    // With alias set, the page labels the target as an alias.
    record.SetAlias(true);
    const TResultPageView generated = ResultPageEnter(record, true);
    EXPECT_EQ(generated.lblNskUser, "Alias:");
    EXPECT_FALSE(generated.passwordMasked);
    // A password that fills its field still ends inside it.
    record.SetPassword(std::string(80, 'x'));
    // The second copy is cut to 64 of the 80 characters, like the record field it is read from.
    EXPECT_EQ(SecondPasswordCopy(record), std::string(64, 'x'));
}

TEST(NoticeBody, ListsTheSucceededSystemsAndThePasswordOnlyWhenIncluded)
{
    const std::vector<ResultRow> rows = {Row("\\HOME", RowState::Success),
                                         Row("\\SYS2", RowState::Failure),
                                         Row("\\SYS3", RowState::Success)};
    // Fields in order: target name, result rows, includePassword, password and closing text.
    NoticeInput in{"GRP.USR", &rows, false, "Ka9bo", "Regards,\r\nThe operators"};
    // Only Success rows are listed, each as a tab, a dash and the name; \SYS2 failed and is left
    // out.
    const std::string head = "The password for logon id \"GRP.USR\" has been changed on the "
                             "following systems:\r\n\r\n\t- \\HOME\r\n\t- \\SYS3\r\n\r\n\r\n";
    EXPECT_EQ(NoticeBody(in), head + "\r\n\r\nRegards,\r\nThe operators");
    in.includePassword = true;
    // With the password included, its line takes the place of the two line ends before the closing
    // text.
    EXPECT_EQ(NoticeBody(in),
              head + "Password has been changed to: Ka9bo\r\n\r\nRegards,\r\nThe operators");
}

TEST(NoticeFinish, EveryMixOfResults)
{
    struct Case {
        std::vector<ResultRow> rows;
        bool mailed;
        std::string systems; // the body's system lines
    };
    // A Pending row counts as not changed, so the last case lists only \A; no succeeded row means
    // no mail and one box instead.
    const Case cases[] = {
        {{}, false, ""},
        {{Row("\\A", RowState::Failure), Row("\\B", RowState::Failure)}, false, ""},
        {{Row("\\A", RowState::Failure), Row("\\B", RowState::Success)}, true, "\t- \\B\r\n"},
        {{Row("\\A", RowState::Success), Row("\\B", RowState::Pending)}, true, "\t- \\A\r\n"},
    };
    for (const Case& c : cases) {
        vek::test::RecordingMessages messages;
        FakeMailer mailer(true);
        const bool mailed = wipgResultFinishButtonClick({"U.SER", &c.rows, false, "pw", "t"},
                                                        "Subject", mailer, messages);
        EXPECT_EQ(mailed, c.mailed);
        if (!c.mailed) {
            EXPECT_TRUE(mailer.mails.empty());
            EXPECT_EQ(messages.shown(),
                      (std::vector<std::string>{
                          "Email Notification Unnecessary: No passwords have been successfully "
                          "changed, so an \"Email Password Change Notification\" is not "
                          "neccessary."}));
            continue;
        }
        // A composed notice shows no box.
        EXPECT_TRUE(messages.boxes.empty());
        ASSERT_EQ(mailer.mails.size(), 1u);
        EXPECT_EQ(mailer.mails[0].first, "Subject");
        EXPECT_NE(mailer.mails[0].second.find("systems:\r\n\r\n" + c.systems + "\r\n\r\n"),
                  std::string::npos);
    }
}

TEST(NoticeFinish, APasswordGoesOnlyToAComposerThatNeedsNoCommandLine)
{
    const std::vector<ResultRow> rows = {Row("\\A", RowState::Success)};
    // A composer that is not private gets the body without the password and one box is shown, yet
    // the mail is still composed and the call returns true.
    for (const bool isPrivate : {true, false}) {
        vek::test::RecordingMessages messages;
        FakeMailer mailer(isPrivate);
        ASSERT_TRUE(wipgResultFinishButtonClick({"U.SER", &rows, true, "S3cr3t", "t"}, "S", mailer,
                                                messages));
        ASSERT_EQ(mailer.mails.size(), 1u);
        const bool holds = mailer.mails[0].second.find("S3cr3t") != std::string::npos;
        EXPECT_EQ(holds, isPrivate);
        EXPECT_EQ(messages.boxes.size(), isPrivate ? 0u : 1u);
    }
}

} // namespace
