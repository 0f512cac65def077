// The password-quality window end to end: the real window over a session on the real
// libDavUvavX.so against the simulator's host, whose systems report their rules in 7010 (one
// with every flag set, one with checking off and an over-long dictionary name, one without
// rules, one that fails), with and without the "GE" feature in the logon reply; and Update
// storing the mask in the running session, from which the wizard's next password is generated.
#include "client/quality/session_quality.h"
#include "client/quality/ui/pwd_quality_window.h"
#include "client/session/settings/settings.h"
#include "client/wizard/wizard_password.h"
#include "common/identity/app_record.h"
#include "common/password/password_mask.h"
#include "common/window/ui/image_library.h"
#include "e2e/session/road_fixture.h"
#include "platform/secrets/secure_random.h"
#include "support/korvane_session.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <string>
#include <vector>

namespace {

using namespace vek::quality;
using vek::common::MessageAnswer;
using vek::quality::ui::TfrmVekPwdQuality;

// "$DICT." is 6 characters plus 54 of 'W', 60 in all; the window shows only the first 49.
const std::string kLongDictionary = "$DICT." + std::string(54, 'W'); // 60 characters

// With `ge` false the fixture adds a features list of "XX", so the logon reply lacks "GE"; \SYS4
// has no rules entry and its 7010 request fails with status 2 and the text the error box repeats.
std::string Fixture(bool ge)
{
    return std::string(R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {"nodes": ["\\SYS2", "\\SYS3", "\\SYS4"],)") +
           (ge ? "" : R"("features": ["XX"],)") +
           R"("users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255}],
        "quality": {
          "\\HOME": {"on": true, "min_chars": 8, "min_alpha": 2, "min_numeric": 4,
                     "min_special": 2, "max_same": 3, "max_same_consecutive": 2,
                     "not_dictionary": true, "not_match_user": true, "sub_not_match_user": true,
                     "sub_not_dictionary": true, "not_current": true, "no_repeat": true,
                     "no_sequence": true, "dictionary": "$SYSTEM.SAFE.<DICT>",
                     "up_low_case": true, "min_upper": 1, "min_lower": 1,
                     "min_must_change": 3},
          "\\SYS2": {"on": false, "min_chars": 6, "dictionary": ")" +
           kLongDictionary + R"("}},
        "faults": [{"code": 7010, "node": "\\SYS4", "status": 2,
                    "text": "Password quality is not configured on \\SYS4"}]}})";
}

class PwdQualityE2e : public vek::test::RoadFixture {
protected:
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    // Two stored sessions are written so that Update can be told apart from the program-wide
    // settings; the running session is opened on the Sessions key and named "Demo" before the
    // window is built over it.
    void Open(bool ge)
    {
        Start(Fixture(ge));
        Connect();
        Logon();
        vek::test::WriteKorvaneSession("Demo", 1, "200");
        vek::test::WriteKorvaneSession("Other", 1, "200");
        running.emplace(vek::platform::RegistryStore::OpenUser());
        ASSERT_TRUE(
            running->OpenKey(std::string(vek::test::kKorvaneVersionKey) + "\\Sessions", false));
        running->SetSessionName("Demo");
        window = std::make_unique<TfrmVekPwdQuality>(
            SessionQualityEnvironment(*session, *running, messages));
        window->Fill(
            LogonListsGE(*session),
            [] {
                // The callback lists the systems out of order, while the tests step down through
                // \HOME, \SYS2, \SYS3 and \SYS4, so the tree does not keep this order.
                return std::vector<std::string>{"\\SYS4", "\\SYS2", "\\HOME", "\\SYS3"};
            },
            session->HomeNode());
        window->show();
        // The window is made active so that the key clicks below reach it.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::string Text(QualityBox box) const { return window->Box(box)->text().toStdString(); }
    std::string Current() const { return window->tvSystems->currentItem()->text(0).toStdString(); }
    // The quality requests the host received: node and length.
    std::vector<std::string> QualityRequests() const
    {
        std::vector<std::string> out;
        // Each 7010 request is reduced to "node length", with an empty part for any field that is
        // missing.
        for (const vek::test::JsonLine& line : Events("request"))
            if (line.text("code") == "7010")
                out.push_back(line.text("node").value_or("") + " " +
                              line.text("length").value_or(""));
        return out;
    }

    std::optional<vek::session::TIni> running;
    std::unique_ptr<TfrmVekPwdQuality> window;
};

TEST_F(PwdQualityE2e, SwitchingSystemsShowsEachSystemsRules)
{
    Open(true);
    // The home node first, every flag set.
    EXPECT_EQ(Current(), "\\HOME");
    EXPECT_EQ(window->lblPwdQuality->text(), "Password Quality for \\HOME is:");
    EXPECT_EQ(window->txtPwdQuality->text(), "On");
    std::vector<std::string> shown;
    // The boxes are read in enum order, from 0 up to kQualityBoxCount.
    for (std::size_t i = 0; i < kQualityBoxCount; ++i)
        shown.push_back(Text(static_cast<QualityBox>(i)));
    EXPECT_EQ(shown, (std::vector<std::string>{"No", "No", "No", "No", "No", "No", "No", "Yes",
                                               "$SYSTEM.SAFE.<DICT>", "8", "2", "4", "2", "3", "2",
                                               "1", "1", "3", "vNScNSNN"}));
    EXPECT_TRUE(window->btnUpdateMask->isEnabled());

    window->tvSystems->setFocus();
    QTest::keyClick(window->tvSystems, Qt::Key_Down);
    EXPECT_EQ(Current(), "\\SYS2");
    EXPECT_EQ(window->txtPwdQuality->text(), "Off");
    // The 60-character name is cut to its first 49 characters.
    EXPECT_EQ(Text(QualityBox::Dictionary), kLongDictionary.substr(0, 49));
    EXPECT_EQ(Text(QualityBox::MinChar), ""); // only the dictionary while checking is off
    EXPECT_FALSE(window->btnUpdateMask->isEnabled());

    QTest::keyClick(window->tvSystems, Qt::Key_Down);
    EXPECT_EQ(Current(), "\\SYS3");
    EXPECT_EQ(window->txtPwdQuality->text(), "Off");
    EXPECT_EQ(Text(QualityBox::Dictionary), "");
    EXPECT_TRUE(messages.boxes.empty());

    // The failing system raises an error box, yet the label still names \SYS4 and every field is
    // left cleared and Off.
    QTest::keyClick(window->tvSystems, Qt::Key_Down);
    EXPECT_EQ(Current(), "\\SYS4");
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{"Error: Password quality is not configured on \\SYS4"}));
    EXPECT_EQ(window->lblPwdQuality->text(), "Password Quality for \\SYS4 is:");
    EXPECT_EQ(window->txtPwdQuality->text(), "Off");
    EXPECT_EQ(Text(QualityBox::Dictionary), "");
    EXPECT_FALSE(window->btnUpdateMask->isEnabled());

    // One request per system, each with length 26, and no retry after the \SYS4 failure.
    EXPECT_EQ(QualityRequests(),
              (std::vector<std::string>{"\\HOME 26", "\\SYS2 26", "\\SYS3 26", "\\SYS4 26"}));
}

TEST_F(PwdQualityE2e, ALogonReplyWithoutGeLeavesOutTheCurrentPasswordRow)
{
    Open(false);
    // Without "GE" in the logon reply, only the current-password row is hidden; the case row stays
    // visible.
    EXPECT_FALSE(window->Box(QualityBox::NotCurrent)->isVisible());
    EXPECT_TRUE(window->Box(QualityBox::PasswordUpLowCase)->isVisible());
    // Ctrl+Alt+Insert copies the report as both plain text and HTML; the HTML escapes the
    // dictionary's angle brackets.
    QTest::keyClick(window.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().contains("Password can match user name: No"));
    EXPECT_FALSE(data->text().contains("current password"));
    EXPECT_TRUE(data->html().contains("<td>$SYSTEM.SAFE.&lt;DICT&gt;</td>"));
    EXPECT_FALSE(data->html().contains("current password"));
}

TEST_F(PwdQualityE2e, UpdateStoresTheMaskInTheRunningSessionAndTheNextPasswordFollowsIt)
{
    Open(true);
    // The program-wide settings object on another session, as the session properties dialog
    // leaves it after editing that one.
    vek::common::AppRecord record = vek::common::EmptyAppRecord();
    // The program-wide settings are pointed at "Other", so the check below can prove that Update
    // writes to the running "Demo" session and leaves them untouched.
    vek::common::SetField(record.InternalName, "vekKorvane");
    vek::common::SetField(record.ProductVersion, "2.3.0.9");
    vek::session::StartSettings(vek::platform::RegistryStore::OpenUser(), record, nullptr);
    vek::session::Ini().SetSessionName("Other");
    const std::string otherBefore = vek::session::Ini().GetPasswordMask();

    // The Yes answer is queued before the click because the confirmation box is asked while the
    // click is being handled.
    messages.answers = {MessageAnswer::Yes};
    QTest::mouseClick(window->btnUpdateMask, Qt::LeftButton);
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{"Confirm: Update session configuration mask with this "
                                        "sample mask?"}));
    EXPECT_EQ(running->GetPasswordMask(), "vNScNSNN");
    EXPECT_EQ(vek::session::Ini().GetPasswordMask(), otherBefore);
    // Stopped here, before the wizard part, so the program-wide settings do not stay started after
    // the test.
    vek::session::StopSettings();

    // The wizard generates from the running session's mask.
    vek::platform::SecureRandom random;
    const std::string mask = running->GetPasswordMask();
    // Twenty draws, since each call uses fresh random characters; every draw must have the mask's
    // length and match it position by position.
    for (int i = 0; i < 20; ++i) {
        const auto password = vek::wizard::GenerateWizardPassword(mask, random);
        ASSERT_TRUE(password.has_value());
        ASSERT_EQ(password->size(), mask.size());
        for (std::size_t k = 0; k < mask.size(); ++k) {
            std::string taken;
            EXPECT_TRUE(vek::common::MaskCharAccepts(mask[k], (*password)[k], taken))
                << *password << " at " << k;
        }
    }
}

} // namespace
