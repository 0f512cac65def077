// A password change on three systems through korvane itself, offscreen, driven by its script:
// the wizard's pages walked, a remote logon answered through the scripted prompt, a user-ID
// mismatch answered Yes and retried once; what the user saw, what the host received, and that
// the host keeps the new password.
#include "e2e/korvane/korvane_process.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

// \SYS2 wants a logon of its own; on \SYS3 the user has another Guardian ID.
constexpr const char* kPasswordChangeHost =
    R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2", "\\SYS3"], "min_password_length": 3,
           "users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255,
                      "admin_level": 2,
                      "nodes": {"\\SYS2": {"password": "nodepw2", "logon": true},
                                "\\SYS3": {"group": 255, "user": 254}}}]}})";

constexpr const char* kNewPassword = "Kv7new";

// The walk through the wizard with the systems checked, up to the verify page; the new
// password is typed when `typed`, else generated.
std::string Walk(const std::string& systems, bool typed)
{
    return "check chklstSystem " + systems + "\n" +
           "click cmdNext\n"
           "wait page wipgPwd\n" +
           (typed ? "uncheck chkGenerate\nsecret txtNew\nsecret txtConfirm\n" : "") +
           "click cmdNext\n"
           "wait page wipgConfirm\n"
           "click cmdNext\n"
           "wait page wipgVerify\n"
           "rows lvVerify\n";
}

// A request after the administration level, as code and node.
struct Sent {
    int code;
    std::string node;
    bool operator==(const Sent&) const = default;
};

void PrintTo(const Sent& s, std::ostream* os)
{
    *os << s.code << " " << s.node;
}

// The requests from the wizard's first show on.
std::vector<Sent> WizardRequests(const vek::test::KorvaneHarness& korvane)
{
    std::vector<Sent> sent;
    bool started = false;
    for (const vek::test::HostRequest& r : korvane.Requests()) {
        started = started || r.code == 7006;
        if (started && r.code != 7006)
            sent.push_back({r.code, r.node});
    }
    return sent;
}

// The host's "password_changed" events, as node and user.
std::vector<std::string> Changed(const vek::test::KorvaneHarness& korvane)
{
    std::vector<std::string> changed;
    for (const vek::test::JsonLine& line : korvane.sim->records())
        if (line.text("event") == "password_changed")
            changed.push_back(line.text("node").value_or("") + " " +
                              line.text("user").value_or(""));
    return changed;
}

TEST(KorvanePasswordChange, ChangesThePasswordOnThreeSystems)
{
    vek::test::KorvaneHarness korvane(kPasswordChangeHost);
    const auto run = korvane.Run("logon SUPER.OPER\n"
                                 "prompt remote-logon \\SYS2\n"
                                 "answer Yes User ID Mismatch Error\n" +
                                     Walk("\\HOME \\SYS2 \\SYS3", true) +
                                     "click cmdNext\n"
                                     "wait page wipgProgress\n"
                                     "rows lvProgress\n"
                                     "click cmdFinish\n",
                                 {"homepw", kNewPassword, kNewPassword, "nodepw2"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty());

    EXPECT_EQ(
        EventsOf(run.events, "page"),
        (std::vector<HookEvent>{{"wipgPwd"}, {"wipgConfirm"}, {"wipgVerify"}, {"wipgProgress"}}));
    const std::string mismatch = "User SUPER.OPER has a different ID on \\SYS3 (255,254)";
    EXPECT_EQ(EventsOf(run.events, "row"),
              (std::vector<HookEvent>{
                  {"lvVerify", "\\HOME", "Success", "Password would be successfully changed."},
                  {"lvVerify", "\\SYS2", "Success", "Password would be successfully changed."},
                  {"lvVerify", "\\SYS3", "Failure", mismatch},
                  {"lvProgress", "\\HOME", "Success", "Password of SUPER.OPER changed on \\HOME"},
                  {"lvProgress", "\\SYS2", "Success", "Password of SUPER.OPER changed on \\SYS2"},
                  {"lvProgress", "\\SYS3", "Success", "Password of SUPER.OPER changed on \\SYS3"},
              }));
    // One question, on the progress page only; the verify page just reports the mismatch.
    EXPECT_EQ(
        EventsOf(run.events, "message"),
        (std::vector<HookEvent>{{"User ID Mismatch Error",
                                 mismatch + "  Do you still want to make the password change?",
                                 "question", "yes-no-default-no", "Yes", "scripted"}}));
    // \SYS2 asks for its logon once in the connection's life.
    EXPECT_EQ(EventsOf(run.events, "prompt"),
              (std::vector<HookEvent>{{"remote-logon", "VEK Korvane Logon", "\\SYS2", "SUPER.OPER",
                                       "Ok", "scripted"}}));

    // What the host received after the administration level: the pre-validations (the one to
    // \SYS2 refused until the logon there), the changes, and the mismatch's one retry.
    EXPECT_EQ(WizardRequests(korvane), (std::vector<Sent>{{7011, "\\HOME"},
                                                          {7011, "\\SYS2"},
                                                          {1, "\\SYS2"},
                                                          {7011, "\\SYS2"},
                                                          {7011, "\\SYS3"},
                                                          {7001, "\\HOME"},
                                                          {7001, "\\SYS2"},
                                                          {7001, "\\SYS3"},
                                                          {7001, "\\SYS3"}}));
    std::vector<std::string> suppress;
    for (const vek::test::JsonLine& line : korvane.sim->records())
        if (line.text("event") == "pwd_record" && line.number("code") == 7001) {
            EXPECT_EQ(line.text("copies_equal"), "true");
            EXPECT_EQ(line.number("password_length"), 6);
            suppress.push_back(line.text("node").value_or("") + " " +
                               line.text("suppress").value_or(""));
        }
    EXPECT_EQ(suppress, (std::vector<std::string>{"\\HOME 0000", "\\SYS2 0000", "\\SYS3 0000",
                                                  "\\SYS3 ff00"}))
        << "only the retry suppresses the mismatch, as the bytes FF 00";
    EXPECT_EQ(Changed(korvane), (std::vector<std::string>{"\\HOME SUPER.OPER", "\\SYS2 SUPER.OPER",
                                                          "\\SYS3 SUPER.OPER"}));

    // The host keeps what was typed: a new run logs on with it, and \SYS2 takes it for its
    // remote logon.
    const auto again = korvane.Run("logon SUPER.OPER\n"
                                   "prompt remote-logon \\SYS2\n" +
                                       Walk("\\SYS2", false),
                                   {kNewPassword, kNewPassword});
    ASSERT_EQ(again.status, 0);
    EXPECT_TRUE(EventsOf(again.events, "message").empty());
    EXPECT_EQ(EventsOf(again.events, "row"),
              (std::vector<HookEvent>{
                  {"lvVerify", "\\SYS2", "Success", "Password would be successfully changed."}}));
}

// Without pre-validation the wizard goes from the summary straight to the progress page, and
// \SYS2's logon is asked for there. The mismatch question is left to the safe answer, No: the
// row keeps its failure, nothing is retried, and \SYS3 keeps its password.
TEST(KorvanePasswordChange, WithoutPreValidationAndTheMismatchDeclined)
{
    vek::test::KorvaneHarness korvane(kPasswordChangeHost);
    const auto run = korvane.Run("logon SUPER.OPER\n"
                                 "prompt remote-logon \\SYS2\n"
                                 "check chklstSystem \\HOME \\SYS2 \\SYS3\n"
                                 "click cmdNext\n"
                                 "wait page wipgPwd\n"
                                 "uncheck chkPwdVerify\n"
                                 "uncheck chkGenerate\n"
                                 "secret txtNew\n"
                                 "secret txtConfirm\n"
                                 "click cmdNext\n"
                                 "wait page wipgConfirm\n"
                                 "click cmdNext\n"
                                 "wait page wipgProgress\n"
                                 "rows lvProgress\n",
                                 {"homepw", kNewPassword, kNewPassword, "nodepw2"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty());
    EXPECT_EQ(EventsOf(run.events, "page"),
              (std::vector<HookEvent>{{"wipgPwd"}, {"wipgConfirm"}, {"wipgProgress"}}));
    const std::string mismatch = "User SUPER.OPER has a different ID on \\SYS3 (255,254)";
    EXPECT_EQ(EventsOf(run.events, "row"),
              (std::vector<HookEvent>{
                  {"lvProgress", "\\HOME", "Success", "Password of SUPER.OPER changed on \\HOME"},
                  {"lvProgress", "\\SYS2", "Success", "Password of SUPER.OPER changed on \\SYS2"},
                  {"lvProgress", "\\SYS3", "Failure", mismatch},
              }));
    EXPECT_EQ(
        EventsOf(run.events, "message"),
        (std::vector<HookEvent>{{"User ID Mismatch Error",
                                 mismatch + "  Do you still want to make the password change?",
                                 "question", "yes-no-default-no", "No", "unscripted"}}));
    EXPECT_EQ(WizardRequests(korvane), (std::vector<Sent>{{7001, "\\HOME"},
                                                          {7001, "\\SYS2"},
                                                          {1, "\\SYS2"},
                                                          {7001, "\\SYS2"},
                                                          {7001, "\\SYS3"}}));
    EXPECT_EQ(Changed(korvane),
              (std::vector<std::string>{"\\HOME SUPER.OPER", "\\SYS2 SUPER.OPER"}));
}

// A new password goes to the host in the form the logon sends: Latin-1. A character Latin-1
// cannot carry, or a password longer than its field, is refused with a box, never re-encoded or
// cut; what was set logs on afterwards.
TEST(KorvanePasswordChange, TheNewPasswordReachesTheHostAsTheLogonSendsIt)
{
    const std::string latin1 = "K\xe4"
                               "7new"; // "Kä7new" as the host stores it
    const std::string tooLong(65, 'a');
    vek::test::KorvaneHarness korvane(kPasswordChangeHost);
    const auto run = korvane.Run("logon SUPER.OPER\n"
                                 "check chklstSystem \\HOME\n"
                                 "click cmdNext\n"
                                 "wait page wipgPwd\n"
                                 "uncheck chkGenerate\n"
                                 "uncheck chkPwdVerify\n"
                                 "text txtNew Kv\xe2\x82\xac"
                                 "7\n"
                                 "text txtConfirm Kv\xe2\x82\xac"
                                 "7\n"
                                 "click cmdNext\n"
                                 "text txtNew " +
                                     tooLong +
                                     "\n"
                                     "text txtConfirm " +
                                     tooLong +
                                     "\n"
                                     "click cmdNext\n"
                                     "secret txtNew\n"
                                     "secret txtConfirm\n"
                                     "click cmdNext\n"
                                     "wait page wipgConfirm\n"
                                     "click cmdNext\n"
                                     "wait page wipgProgress\n"
                                     "rows lvProgress\n",
                                 {"homepw", latin1, latin1});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty());
    std::vector<std::string> captions;
    for (const HookEvent& box : EventsOf(run.events, "message"))
        captions.push_back(box.at(0));
    EXPECT_EQ(captions, (std::vector<std::string>{"Password Entry Error", "Password Entry Error"}));
    EXPECT_EQ(EventsOf(run.events, "row"),
              (std::vector<HookEvent>{{"lvProgress", "\\HOME", "Success",
                                       "Password of SUPER.OPER changed on \\HOME"}}));
    for (const vek::test::JsonLine& line : korvane.sim->records()) {
        if (line.text("event") == "pwd_record" && line.number("code") == 7001) {
            EXPECT_EQ(line.number("password_length"), 6) << "one byte a character";
        }
    }

    const auto again = korvane.Run("logon SUPER.OPER\n", {latin1});
    ASSERT_EQ(again.status, 0);
    EXPECT_TRUE(EventsOf(again.events, "message").empty()) << "the logon takes the new password";
}

} // namespace

// The administration level's reply cut on its way: the box says so when the window opens, and
// Next keeps the wizard on its welcome page rather than going on for a target nobody chose.
TEST(KorvanePasswordChange, ACutAdministrationLevelKeepsTheWizardOnItsWelcomePage)
{
    std::string host = kPasswordChangeHost;
    const std::string at = R"("min_password_length": 3,)";
    host.replace(host.find(at), at.size(),
                 at + R"( "faults": [{"code": 7006, "nth": 1, "short": 25}],)");
    vek::test::KorvaneHarness korvane(host);
    const auto run = korvane.Run("logon SUPER.OPER\n"
                                 "check chklstSystem \\HOME\n"
                                 "click cmdNext\n",
                                 {"homepw"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty());
    EXPECT_TRUE(EventsOf(run.events, "page").empty());
    std::vector<std::string> told;
    for (const HookEvent& e : EventsOf(run.events, "message"))
        told.push_back(e[0] + ": " + e[1]);
    EXPECT_EQ(told,
              std::vector<std::string>(2, "Error: Incomplete reply received from server process."));
    EXPECT_TRUE(WizardRequests(korvane).empty());
}
