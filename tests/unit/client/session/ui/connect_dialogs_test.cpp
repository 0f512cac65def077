// The logon dialog, its server list and the splash offscreen: the session combo switches the
// data folder and the boxes, a remembered password comes from the secret store only, a bad
// logon name gives the exact text, the server list's OK is off without servers and the current
// server has its colour, Copy Window puts both renderings on the clipboard.
#include "client/session/logon/connect_logic.h"
#include "client/session/settings/session_password.h"
#include "client/session/settings/settings.h"
#include "client/session/ui/connect_dialogs.h"
#include "client/session/ui/splash_screen.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/qt_message_service.h"
#include "support/fake_secret_store.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace vek::session;
using namespace vek::session::ui;

// The Korvane 2.3.0 Sessions key that both the dialog and the fixture work on.
constexpr const char* kSessions = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions";

// Sets only the internal name and the product version; the description stays empty.
vek::common::AppRecord Korvane()
{
    vek::common::AppRecord record = vek::common::EmptyAppRecord();
    vek::common::SetField(record.InternalName, "vekKorvane");
    vek::common::SetField(record.ProductVersion, "2.3.0.9");
    return record;
}

// Sets up two sessions. Default is private and its password is stored in the secret store. Shared
// is not private, its password is not stored, and it still holds a Password value.
class Connect : public ::testing::Test {
protected:
    // Loads the image library once for the whole suite, before any dialog is built.
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    // Marks Default as current both in the store and on the settings object, so the dialog opens
    // on it.
    Connect()
    {
        ini.OpenKey(kSessions, true);
        const auto own = store.CreateKey(std::string(kSessions) + "\\Default");
        own.WriteText("Server", "$KV");
        own.WriteText("User", "SUPER.OPER");
        own.WriteText("PrivateData", "1");
        own.WriteText("PasswordStored", "1");
        // The secret is keyed by the record and the session name, so each session has its own
        // password.
        secrets.Store(vek::session::SessionSecretKey(record, "Default"), "homepw");
        const auto shared = store.CreateKey(std::string(kSessions) + "\\Shared");
        shared.WriteText("Server", "$KV2");
        shared.WriteText("User", "ops.one");
        shared.WriteText("PrivateData", "0");
        shared.WriteText("PasswordStored", "0");
        shared.WriteText("Password", "0123456789ABCDEF01234567"); // never read while not stored
        vek::session::SetCurrentSessionName(store, record, "Default");
        ini.SetSessionName("Default");
    }

    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The signal
    // is therefore emitted by hand, so the dialog reacts as it would to a click.
    void Select(TfrmConnect& dialog, const QString& session)
    {
        const int i = dialog.cboSession->findText(session);
        ASSERT_GE(i, 0);
        dialog.cboSession->setCurrentIndex(i);
        emit dialog.cboSession->activated(i);
    }

    // Members are built in declaration order, so the temporary home exists before the stores and
    // paths, and logic comes last because it takes references to the members above it.
    vek::test::TempHome home;
    vek::platform::RegistryStore store = vek::platform::RegistryStore::OpenUser();
    vek::session::TIni ini{vek::platform::RegistryStore::OpenUser()};
    vek::common::AppRecord record = Korvane();
    vek::test::RecordingMessages messages;
    vek::common::TAppPathEngine paths{
        "korvane", "2.30", &messages,
        vek::common::AppDataBases{home.dataHome(), home.commonData()}};
    vek::test::FakeSecretStore secrets;
    TConnectLogic logic{ini, record, paths, secrets, messages};
};

// PrivateData "1" puts the data folder in the user path and "0" in the common path. The password
// box is filled from the secret store only when PasswordStored is "1".
TEST_F(Connect, SwitchingTheSessionSwitchesTheDataFolderAndTheBoxes)
{
    TfrmConnect dialog(logic, messages);
    dialog.show();
    EXPECT_EQ(dialog.cboSession->currentText(), "Default");
    EXPECT_EQ(dialog.txtServer->text(), "$KV");
    // The server comes from the session, so its box cannot be edited.
    EXPECT_FALSE(dialog.txtServer->isEnabled());
    EXPECT_EQ(dialog.txtLogon->text(), "SUPER.OPER");
    EXPECT_EQ(dialog.txtPassword->text(), "homepw"); // from the secret store
    EXPECT_EQ(dialog.txtLogon->maxLength(), 60);
    EXPECT_EQ(dialog.txtPassword->maxLength(), 65); // a longer one is refused, not cut
    EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
    // The session button is hidden while no SetSessionManager callback is set.
    EXPECT_FALSE(dialog.cmdSessions->isVisible()); // no session manager set
    EXPECT_EQ(paths.CurrentPath(), paths.UserPath());

    // Choosing Shared moves the data folder to the common path and reloads every box from that
    // session.
    Select(dialog, "Shared");
    EXPECT_EQ(dialog.cboSession->toolTip(), "Shared") << "the whole name, however long";
    EXPECT_EQ(paths.CurrentPath(), paths.CommonPath());
    EXPECT_EQ(dialog.txtServer->text(), "$KV2");
    EXPECT_EQ(dialog.txtLogon->text(), "ops.one");
    EXPECT_EQ(dialog.txtPassword->text(), ""); // not stored: no password, whatever the value

    Select(dialog, "Default");
    EXPECT_EQ(paths.CurrentPath(), paths.UserPath());
    EXPECT_EQ(dialog.txtPassword->text(), "homepw");
    // Switching back and forth shows no message box.
    EXPECT_TRUE(messages.boxes.empty());
}

// Focus opens on the first box still to fill. Default has a logon name, so focus goes to the
// password; Blank has none, so it goes to the logon box.
TEST_F(Connect, OpensOnTheBoxLeftToTypeAndTabsThroughTheControlsInOrder)
{
    store.CreateKey(std::string(kSessions) + "\\Blank").WriteText("Server", "$KV");
    const struct {
        const char* session;
        const char* focused;
    } rows[] = {{"Default", "txtPassword"}, {"Blank", "txtLogon"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.session);
        vek::session::SetCurrentSessionName(store, record, row.session);
        TfrmConnect dialog(logic, messages);
        dialog.show();
        // The window must be active before focusWidget is set, hence the wait.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), row.focused);
    }
    // The disabled server box and the hidden session-manager button take no focus.
    TfrmConnect dialog(logic, messages);
    // Blank is still the current session from the loop above, so this dialog opens on it.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.cboSession->setFocus();
    std::vector<std::string> order;
    // Six Tab presses, recording which widget held focus before each one.
    for (int i = 0; i < 6; ++i) {
        order.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"cboSession", "cmdListServers", "txtLogon",
                                               "txtPassword", "cmdConnect", "cmdCancel"}));
    EXPECT_TRUE(dialog.cmdConnect->isDefault());

    // Shown again for the next attempt, it opens on the box left to type (this session has no
    // logon name), wherever the focus was.
    dialog.cmdListServers->setFocus();
    dialog.hide();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Lets the focus change queued by the new show take effect before it is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtLogon)
        << QApplication::focusWidget()->objectName().toStdString();
}

// The callback is given the dialog as its owner. After it returns, the combo is rebuilt from the
// store: Added appears, Shared is gone and Default stays selected.
TEST_F(Connect, TheSessionButtonOpensTheSessionManagerAndTheListIsReadAgain)
{
    TfrmConnect dialog(logic, messages);
    QWidget* owner = nullptr;
    dialog.SetSessionManager([&](QWidget& over) {
        owner = &over;
        // What the user does in the session manager: a session added, another removed.
        store.CreateKey(std::string(kSessions) + "\\Added").WriteText("Server", "$NEW");
        store.DeleteKey(std::string(kSessions) + "\\Shared");
    });
    dialog.show();
    EXPECT_TRUE(dialog.cmdSessions->isVisible());
    // Before the click the combo holds Default and Shared.
    EXPECT_EQ(dialog.cboSession->count(), 2);
    QTest::mouseClick(dialog.cmdSessions, Qt::LeftButton);
    EXPECT_EQ(owner, &dialog);
    QStringList names;
    for (int i = 0; i < dialog.cboSession->count(); ++i)
        names << dialog.cboSession->itemText(i);
    EXPECT_EQ(names, (QStringList{"Added", "Default"}));
    EXPECT_EQ(dialog.cboSession->currentText(), "Default");
}

// A name starting with a backslash and the numeric "10,20" are refused, with "Found:" and the
// typed text after a carriage return. A blank entry gets the message without the Found part.
// Dotted names, a wildcard group and an alias are accepted, and logic keeps the typed text
// together with the stored password.
TEST_F(Connect, OnlyALocalUserNameOrAnAliasIsTakenAsTheLogonName)
{
    const struct {
        const char* typed;
        const char* box;
    } rows[] = {
        {"\\SYS.GROUP.USER",
         "Expecting a User or Alias Name, Must be local.\rFound: \\SYS.GROUP.USER"},
        {"10,20", "Expecting a User or Alias Name, Must be local.\rFound: 10,20"},
        {"  ", "Expecting a User or Alias Name, Must be local."},
        {"group.user", nullptr},
        {"*.USER", nullptr},
        {"MY-ALIAS", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        messages.boxes.clear();
        TfrmConnect dialog(logic, messages);
        dialog.show();
        dialog.txtLogon->setText(QString::fromLatin1(row.typed));
        dialog.cmdConnect->click();
        if (row.box) {
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].caption, "Error");
            EXPECT_EQ(messages.boxes[0].text, row.box);
            EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(messages.boxes.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(logic.LogonName(), row.typed);
            EXPECT_EQ(logic.Password().View(), "homepw");
        }
    }
}

// OK runs the checks the connection would run: a 31-character session name, a session without a
// server, and a 49-character server. Each one gives exactly one Error box and leaves the dialog
// not accepted.
TEST_F(Connect, OkRefusesWhatTheConnectionWouldRefuse)
{
    const std::string longName(31, 'L');
    store.CreateKey(std::string(kSessions) + "\\" + longName).WriteText("Server", "$KV");
    store.CreateKey(std::string(kSessions) + "\\NoServer").WriteText("User", "A.B");
    store.CreateKey(std::string(kSessions) + "\\WideServer")
        .WriteText("Server", std::string(49, 'S'));
    const struct {
        std::string session, box;
    } rows[] = {
        {longName, TConnectLogic::SessionNameTooLongText(longName)},
        {"NoServer", std::string(TConnectLogic::kNoServer)},
        {"WideServer", "The server name is longer than 48 characters."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.session);
        messages.boxes.clear();
        TfrmConnect dialog(logic, messages);
        dialog.show();
        Select(dialog, QString::fromStdString(row.session));
        dialog.txtLogon->setText(QStringLiteral("A.B"));
        dialog.cmdConnect->click();
        EXPECT_EQ(messages.shown(), std::vector<std::string>{"Error: " + row.box});
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // Nothing was written as the current session.
    EXPECT_EQ(vek::session::GetCurrentSessionName(store, record), "Default");
}

// With no servers, OK is disabled. With servers, the first row starts selected, and the current
// server is matched without case ("$kv2" marks "$KV2") and painted light green.
TEST_F(Connect, TheServerListMarksTheCurrentServerAndIsEmptyWithoutOk)
{
    TfrmServers none({}, "$KV", messages);
    none.show();
    EXPECT_EQ(none.windowTitle(), "Select Server");
    EXPECT_FALSE(none.cmdOk->isEnabled());

    TfrmServers list({"$KV", "$KV2", "$KV3"}, "$kv2", messages);
    list.show();
    EXPECT_TRUE(list.cmdOk->isEnabled());
    EXPECT_EQ(list.lstActiveServers->currentRow(), 0);
    EXPECT_EQ(list.Selected(), "$KV");
    // The viewport is grabbed to read pixels. Each sample is taken just inside the item's right
    // edge, away from its text.
    const QImage image = list.lstActiveServers->viewport()->grab().toImage();
    const QRect current = list.lstActiveServers->visualItemRect(list.lstActiveServers->item(1));
    const QRect other = list.lstActiveServers->visualItemRect(list.lstActiveServers->item(2));
    EXPECT_EQ(image.pixelColor(current.right() - 2, current.center().y()), QColor(174, 255, 174));
    EXPECT_NE(image.pixelColor(other.right() - 2, other.center().y()), QColor(174, 255, 174));

    // Selected too, it turns green.
    list.lstActiveServers->setCurrentRow(1);
    const QImage selected = list.lstActiveServers->viewport()->grab().toImage();
    // The current server turns dark green once it is also selected.
    EXPECT_EQ(selected.pixelColor(current.right() - 2, current.center().y()), QColor(0, 128, 0));
    EXPECT_EQ(list.Selected(), "$KV2");
}

TEST_F(Connect, CopyWindowGivesTheListAsTextAndEscapedMarkup)
{
    // The plain text is the heading, a blank line and one tab-indented line per server; the HTML
    // version escapes angle brackets.
    EXPECT_EQ(TConnectLogic::ServersPlainText({"$KV", "$KV2"}),
              "Active Servers\n\n\t$KV\n\t$KV2\n");
    EXPECT_EQ(TConnectLogic::ServersHtml({"$KV", "<b>"}),
              "<h3>Active Servers</h3>\n<ul>\n<li>$KV\n<li>&lt;b&gt;\n</ul>\n");

    TfrmServers list({"$KV", "$KV2"}, "$KV", messages);
    list.show();
    // The dialog has three context commands; index 1 puts both renderings on the clipboard.
    ASSERT_EQ(list.CtxCommands().size(), 3u);
    list.CtxCommands()[1]->trigger(); // Copy Window
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text().toStdString(), "Active Servers\n\n\t$KV\n\t$KV2\n");
    EXPECT_NE(copied->html().toStdString().find("<li>$KV2"), std::string::npos);
}

TEST_F(Connect, TheSplashShowsTheVersionAndTheNegotiation)
{
    // The label joins version and build as "version 2.30.9".
    TfrmSplash splash("2.30", "9");
    splash.show();
    EXPECT_EQ(splash.lbAppVersion->text(), "version 2.30.9");
    splash.ShowStatus("Data is being encrypted (AES 256-bit)");
    EXPECT_EQ(splash.lblEncryptionStatus->text(), "Data is being encrypted (AES 256-bit)");
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_NE(splash.lblEncryptionStatus->styleSheet().indexOf("rgb(93, 146, 189)"), -1);
    EXPECT_NE(splash.lbAppVersion->styleSheet().indexOf("rgb(0, 91, 154)"), -1);

    // A box the logon opens meanwhile lies above the splash: the splash is not kept on top,
    // and the box is the splash's own (the message service parents it to the splash).
    EXPECT_FALSE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Show is modal. The zero timer runs inside its event loop, records the open box's parent and
    // closes it so that Show returns.
    vek::common::ui::QtMessageService boxes;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&owner] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        box->close();
    });
    boxes.Show("Error", "Connect failed", vek::common::MessageIcon::Error,
               vek::common::MessageButtons::Ok);
    EXPECT_EQ(owner, &splash);

    // The session's splash is shown as soon as it is made, and goes with it.
    std::unique_ptr<LogonSplash> made = SplashFactory()();
    // SplashFactory returns a maker whose splash is a TfrmSplash, already visible when it is made.
    auto* shown = dynamic_cast<TfrmSplash*>(made.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->lbAppVersion->text().startsWith("version "));
}

} // namespace
