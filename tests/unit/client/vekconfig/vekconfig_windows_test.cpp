// vekConfig's windows offscreen: the session manager at each level over a store fixture, the
// remembered password following its session, the session commands leaving the window on the way
// up, the ACL template entry editor driven by keys and clicks, and the session properties as
// vekConfig's opener shows them, with the "ACL Template" page worked by keyboard through the
// entry editor.
#include "client/explorer/explorer_model.h"
#include "client/session/settings/ini.h"
#include "client/session_manager/session_manager_host.h"
#include "client/session_manager/session_properties_opener.h"
#include "client/session_manager/ui/session_manager_window.h"
#include "client/session_properties/ui/frm_configure.h"
#include "client/vekconfig/ui/acl_editor_dialog.h"
#include "client/vekconfig/ui/properties_opener.h"
#include "client/vekconfig/ui/session_manager_at.h"
#include "common/nsk/ui/vek_combo.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "support/fake_secret_store.h"
#include "support/korvane_session.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace vek::vekconfig;
using namespace vek::vekconfig::ui;
using vek::explorer::ChildByCaption;
using vek::explorer::TVekShellNode;
using vek::platform::RegistryStore;

using vek::test::kMakerKey;

// Builds a record marked as existing, so WhatToOpen and the window treat its key as present; the
// version text is set as given.
vek::common::AppRecord Record(const char* internalName, const char* version)
{
    vek::common::AppRecord r = vek::common::EmptyAppRecord();
    vek::common::SetField(r.InternalName, internalName);
    vek::common::SetField(r.ProductVersion, version);
    r.KeyExists = 1;
    return r;
}

class VekConfigWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        vek::common::ui::LoadImageLibrary(QStringLiteral(VEK_IMAGE_BUNDLE));
        vek::common::ui::SetCtxDataFolder([this] { return home.dataHome(); });
        store.CreateKey(kMakerKey + "\\KORVANE\\2.3.0\\Sessions\\Alpha")
            .WriteText("Host_IP_Addr", "10.1.2.3");
        // Only "Version 2.3.0" is listed under KORVANE, so these two sibling keys are left out of
        // the tree.
        store.CreateKey(kMakerKey + "\\KORVANE\\2.3");
        store.CreateKey(kMakerKey + "\\KORVANE\\2.3.0.1");
        store.CreateKey(kMakerKey + "\\VEKXFR\\Default\\Context");
        store.CreateKey(kMakerKey + "\\tallowine\\1.4.2\\Sessions");
        store.CreateKey(kMakerKey + "\\SessionConfig\\1.0.0");
    }
    // The data-folder callback captures this fixture, so it is cleared before the fixture is
    // destroyed.
    void TearDown() override { vek::common::ui::SetCtxDataFolder(nullptr); }

    // Processes pending events once, so anything the window queued while showing has run before
    // the test looks.
    void Open(const vek::common::AppRecord& record, StartView level)
    {
        window = ShowSessionManagerAt(record, level, store, messages, &secrets);
        QCoreApplication::processEvents();
    }
    // Enumerate fills the node's children first. Children() can be null, and the loop guards
    // against that, giving an empty list.
    QStringList TreeChildren(TVekShellNode* node)
    {
        window->Model().Enumerate(node);
        QStringList captions;
        for (int i = 0; node->Children() && i < node->Children()->Count(); ++i)
            captions << node->Children()->Get(i)->Caption;
        return captions;
    }
    // Captions of the list pane's rows, in model order.
    QStringList ListCaptions()
    {
        QStringList captions;
        for (int row = 0; row < window->ListModel().rowCount(); ++row)
            captions << window->ListModel().NodeAt(row)->Caption;
        return captions;
    }

    // As in the start-up fixture, home comes before store, so the store opened belongs to this
    // temporary home.
    vek::test::TempHome home;
    RegistryStore store = RegistryStore::OpenUser();
    vek::test::RecordingMessages messages;
    vek::test::FakeSecretStore secrets;
    // Declared last, so it is destroyed first, while the store, messages and secrets it was handed
    // still exist.
    std::unique_ptr<vek::explorer::TfrmVekExplorer> window;
};

TEST_F(VekConfigWindows, TheProductLevelListsTheStoredKnownPrograms)
{
    Open(vek::common::EmptyAppRecord(), StartView::ProductLevel);
    EXPECT_EQ(window->windowTitle(), "VEK Session Manager");
    EXPECT_EQ(window->mnuFile->title(), "&Session");
    EXPECT_EQ(window->ctxLabel(), "VEK Session Manager");
    TVekShellNode* root = window->Model().Root();
    EXPECT_EQ(root->Caption, "VEK Client Applications");
    // VEKXFR and SessionConfig are stored but not listed, and each listed name keeps its stored
    // case.
    EXPECT_EQ(ListCaptions(), (QStringList{"KORVANE", "tallowine"}));
    EXPECT_EQ(window->ListModel().headerData(0, Qt::Horizontal).toString(), "Application");
    EXPECT_EQ(TreeChildren(ChildByCaption(root, "KORVANE")), QStringList{"Version 2.3.0"});
}

TEST_F(VekConfigWindows, AnEmptyStoreShowsAProductRootWithoutChildren)
{
    // A newer TempHome, made after the fixture's; reopening the store here gives an empty one.
    vek::test::TempHome other;
    store = RegistryStore::OpenUser();
    Open(vek::common::EmptyAppRecord(), StartView::ProductLevel);
    EXPECT_TRUE(ListCaptions().isEmpty());
}

TEST_F(VekConfigWindows, TheApplicationRootListsItsOwnKeyAtOnce)
{
    // Opens at the application level: the list is filled without the test enumerating anything,
    // and its column heading changes.
    Open(Record("vekKORVANE", ""), StartView::ApplicationLevel);
    EXPECT_EQ(window->Model().Root()->Caption, "KORVANE");
    EXPECT_EQ(ListCaptions(), QStringList{"Version 2.3.0"});
    EXPECT_EQ(window->ListModel().headerData(0, Qt::Horizontal).toString(), "Release");
}

TEST_F(VekConfigWindows, TheVersionRootShowsTheSessionsUnderTheProgramsCaption)
{
    Open(Record("vekKORVANE", "2.3.0.0"), StartView::VersionLevel);
    EXPECT_EQ(window->windowTitle(), "VEK Session Manager - KORVANE");
    EXPECT_EQ(window->Model().Root()->Caption, "Version 2.3.0");
    // The version root is drawn without expand decorations, and New is available because sessions
    // live at this level.
    EXPECT_FALSE(window->tvMain->rootIsDecorated());
    EXPECT_EQ(ListCaptions(), QStringList{"Alpha"});
    EXPECT_TRUE(window->mnuFileNew->isEnabled());
}

TEST_F(VekConfigWindows, ThePasswordKorvaneRemembersFollowsItsSession)
{
    // The secret store's key for a session of this Korvane version; the rename and delete below
    // are checked through it.
    const auto secretKey = [](const char* session) {
        return vek::platform::SecretKey{"Orvalent Inc.", "Korvane", "2.3.0", session};
    };
    const std::string sessions = kMakerKey + "\\KORVANE\\2.3.0\\Sessions";
    // Alpha comes from SetUp, so OpenKey finds it. The flag marks its password as stored, and the
    // fake secret store holds the password itself.
    store.OpenKey(sessions + "\\Alpha")->WriteText("PasswordStored", "1");
    ASSERT_TRUE(secrets.Store(secretKey("Alpha"), "pw-alpha").Ok());
    store.CreateKey(sessions + "\\Other");
    // CurrentSession names Other, so the session renamed and deleted below is not the current one.
    store.CreateKey(kMakerKey + "\\KORVANE\\2.3.0").WriteText("CurrentSession", "Other");
    Open(Record("vekKORVANE", "2.3.0.0"), StartView::VersionLevel);

    // Editing the caption of Alpha's row renames the session.
    window->ListModel().setData(
        window->ListModel().index(window->ListModel().FindCaption("Alpha"), 0), "Beta");
    vek::platform::SecretString password;
    EXPECT_TRUE(secrets.Lookup(secretKey("Beta"), password).Ok());
    EXPECT_EQ(password.View(), "pw-alpha");
    // The old entry is gone, so the rename moved the password rather than copying it.
    EXPECT_FALSE(secrets.Lookup(secretKey("Alpha"), password).Ok());

    window->SelectListItem(window->ListModel().NodeAt(window->ListModel().FindCaption("Beta")));
    // Yes answers the delete confirmation.
    messages.answers = {vek::common::MessageAnswer::Yes};
    window->mnuFileDelete->trigger();
    EXPECT_FALSE(store.KeyExists(sessions + "\\Beta"));
    // The only secret was Beta's, so deleting the session removed it.
    EXPECT_EQ(secrets.size(), 0U);
}

TEST_F(VekConfigWindows, MovingUpFromAVersionTakesTheSessionCommandsAway)
{
    Open(vek::common::EmptyAppRecord(), StartView::ProductLevel);
    // The host adds the Export, Send To, Set Default and Edit commands to the window; null would
    // mean no host is attached.
    auto* host = vek::session_manager::ui::SessionManagerWindowHostOf(*window);
    ASSERT_TRUE(host);
    TVekShellNode* root = window->Model().Root();
    window->Model().Enumerate(root);
    TVekShellNode* app = ChildByCaption(root, "tallowine");
    window->SelectTreeNode(app);
    window->Model().Enumerate(app);
    TVekShellNode* version = ChildByCaption(app, "Version 1.4.2");
    ASSERT_TRUE(version);
    window->SelectTreeNode(version);
    // A version without sessions gets its default one.
    EXPECT_EQ(ListCaptions(), QStringList{"Default"});
    EXPECT_TRUE(window->mnuFileNew->isEnabled());
    EXPECT_TRUE(host->mnuFileExport->isEnabled());

    window->SelectTreeNode(app);
    // Every session command, on menu and toolbar, is disabled once the selection moves up to the
    // application.
    for (QAction* item :
         {window->mnuFileNew, window->mnuFileDelete, window->tbbNew, window->tbbDelete,
          host->mnuFileEmailTo, host->tbbSendTo, host->mnuFileExport, host->mnuFileSetDefault})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_FALSE(host->mnuEdit->isEnabled());
    const int before = static_cast<int>(
        store.OpenKey(kMakerKey + "\\tallowine\\1.4.2\\Sessions")->SubKeyNames().size());
    // The subkey count is the same after triggering New, so no session was added under the version
    // left behind.
    window->mnuFileNew->trigger();
    EXPECT_EQ(store.OpenKey(kMakerKey + "\\tallowine\\1.4.2\\Sessions")->SubKeyNames().size(),
              static_cast<std::size_t>(before));
}

TEST(VekConfigAclEditor, KeysAndClicksMakeARemoteEntryAndApplyKeepsItOpen)
{
    vek::test::RecordingMessages messages;
    TAclEditorLogic logic;
    // Empty arguments open the editor for a new entry with Local and Grant chosen and a
    // placeholder owner.
    logic.InitAclEntry("", "", "");
    TFormACL form(logic, messages);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Add Template ACL Entry");
    EXPECT_TRUE(form.RBLocal->isChecked());
    EXPECT_TRUE(form.RBGrant->isChecked());
    EXPECT_EQ(form.cboOwner->currentText(), "newgroup,newmember");
    EXPECT_FALSE(form.VEKCombo1->isVisible());
    EXPECT_FALSE(form.ComboSystem->isVisible());
    EXPECT_EQ(form.VEKCombo1->focusPolicy(), Qt::NoFocus);

    // No permission yet: refused, the editor stays.
    form.OKBtn->click();
    // OK without a permission shows the error and leaves the result at 0, the dialog's initial
    // value.
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{"Error: Please select at least one permission."}));
    EXPECT_EQ(form.result(), 0);

    form.RBRemote->click();
    form.cboOwner->lineEdit()->selectAll();
    QTest::keyClicks(form.cboOwner->lineEdit(), "255,255");
    EXPECT_TRUE(form.RBRemote->isChecked());
    form.CBR->click();
    form.CBW->click();
    form.Button1->click();
    EXPECT_EQ(form.result(), TFormACL::kApplyResult);
    // Apply (Button1) ends with kApplyResult. A remote owner is stored with a "\*." prefix, and
    // the permissions are joined with commas: "255,255" with R and W becomes {"\*.255,255",
    // "Grant", "R,W"}.
    EXPECT_EQ(logic.GetAclEntry(), (TAclEntry{"\\*.255,255", "Grant", "R,W"}));

    form.CBALL->click();
    // Checking ALL checks and locks each permission box; unchecking it clears and unlocks them.
    EXPECT_TRUE(form.CBO->isChecked());
    EXPECT_FALSE(form.CBO->isEnabled());
    form.CBALL->click();
    EXPECT_FALSE(form.CBR->isChecked());
    EXPECT_TRUE(form.CBR->isEnabled());

    // A typed prefix selects Remote and leaves the box.
    form.RBLocal->click();
    // With Local chosen, typing the remote prefix strips it from the box ("\*.1,2" leaves "1,2")
    // and switches to Remote.
    form.cboOwner->lineEdit()->selectAll();
    QTest::keyClicks(form.cboOwner->lineEdit(), "\\*.1,2");
    EXPECT_EQ(form.cboOwner->currentText(), "1,2");
    EXPECT_TRUE(form.RBRemote->isChecked());

    // SpeedButton2 offers nothing and only reports that it is unavailable.
    form.SpeedButton2->click();
    EXPECT_EQ(messages.boxes.back().caption, "Feature Not Available");
}

TEST(VekConfigAclEditor, AChangedEntryLocksItsIdGrantAndLocation)
{
    vek::test::RecordingMessages messages;
    TAclEditorLogic logic;
    // InitAclEntry takes grant, permissions, then ID, while TAclEntry lists ID, grant,
    // permissions.
    logic.InitAclEntry("Deny", "RWEPCO", "\\*.3,4");
    TFormACL form(logic, messages);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Modify ACL Entry");
    EXPECT_EQ(form.cboOwner->currentText(), "3,4");
    EXPECT_TRUE(form.RBRemote->isChecked());
    EXPECT_TRUE(form.RBDeny->isChecked());
    for (QWidget* locked :
         std::initializer_list<QWidget*>{form.cboOwner, form.SpeedButton2, form.RBGrant,
                                         form.RBDeny, form.RBLocal, form.RBRemote, form.CBR})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    // All six letters are set, so ALL is checked, and that also accounts for CBR being locked.
    EXPECT_TRUE(form.CBALL->isChecked());
    form.OKBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // OK gives Accepted and hands back the entry unchanged, with its permissions split by commas.
    EXPECT_EQ(logic.GetAclEntry(), (TAclEntry{"\\*.3,4", "Deny", "R,W,E,P,C,O"}));
}

// Works a control from the keyboard: the focus, then the space bar.
void Press(QWidget* control)
{
    // Works the control through keyboard focus, as a user would, rather than calling click().
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Space);
}

// Types into an editable box in place of its text.
void Type(QComboBox* box, const char* text)
{
    box->setFocus();
    // Selecting all first makes the typed keys replace the text instead of adding to it.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QString::fromLatin1(text));
}

// Types a user ID into the entry editor, then works its controls in order.
void Enter(TFormACL& editor, const char* userId, std::initializer_list<QWidget*> controls)
{
    // The controls are pressed in the order given, so the last one is usually the button that
    // closes the editor.
    Type(editor.cboOwner, userId);
    for (QWidget* control : controls)
        Press(control);
}

// The modal windows a test works: each step runs on the window in front once it is the one the
// step names. A window left open for ten seconds is closed, so a test that goes wrong ends.
class ModalSteps {
public:
    using Step = std::function<void(QWidget&)>;
    // Steps run strictly in the order queued, each only when the window in front has the named
    // object name. The name is kept as a pointer, so callers pass literals.
    void Then(const char* objectName, Step step)
    {
        steps_.emplace_back(objectName, std::move(step));
    }
    // Must be called before the dialog's exec() blocks. The polling then runs inside that dialog's
    // event loop.
    void Start() { Poll(); }
    // The number of steps that have run; a test compares it with how many it queued.
    std::size_t Done() const { return next_; }

private:
    // Polls every 10 ms. On a match it moves on, resets the wait and schedules the next poll
    // before running the step. A step that opens a nested modal dialog blocks in its exec(), and
    // polling must keep running inside it.
    void Poll()
    {
        QTimer::singleShot(10, &context_, [this] {
            QWidget* front = QApplication::activeModalWidget();
            if (front && next_ < steps_.size() &&
                front->objectName() == QString::fromLatin1(steps_[next_].first)) {
                // The step is copied out, so it stays valid even if running it queues further
                // steps and the vector reallocates.
                const Step step = steps_[next_++].second;
                waited_ = 0;
                Poll();
                step(*front);
                return;
            }
            // The wait counts only polls with some other modal window in front: 1000 polls of 10
            // ms, about ten seconds, before a QDialog is rejected.
            if (front && ++waited_ > 1000) {
                waited_ = 0;
                if (auto* dialog = qobject_cast<QDialog*>(front))
                    dialog->reject();
            }
            Poll();
        });
    }

    std::vector<std::pair<const char*, Step>> steps_;
    std::size_t next_ = 0;
    int waited_ = 0;
    // Timer context: if the ModalSteps object is destroyed, its pending single-shot is dropped
    // instead of calling into a dead object.
    QObject context_;
};

using vek::session_properties::Page;
using vek::session_properties::ui::TfrmConfigure;

TfrmConfigure& Dialog(QWidget& window)
{
    // A reference dynamic_cast throws std::bad_cast if the window in front is not the properties
    // dialog.
    return dynamic_cast<TfrmConfigure&>(window);
}

QWidget* AclPage(TfrmConfigure& dialog)
{
    // The pages are indexed by the Page enumeration; TarnockAcl is the "ACL Template" page.
    return dialog.pages[static_cast<std::size_t>(Page::TarnockAcl)];
}

class VekConfigProperties : public ::testing::Test {
protected:
    // Seeds Tarnock 3.0.9's Default session with Encryption "1", and its template key with one
    // Grant-R entry for 1,1. Then it registers the opener, which OpenSessionProperties uses, with
    // this fixture's store, messages and secrets.
    void SetUp() override
    {
        vek::common::ui::LoadImageLibrary(QStringLiteral(VEK_IMAGE_BUNDLE));
        vek::common::ui::SetCtxDataFolder([this] { return home.dataHome(); });
        store.CreateKey(kSessions + "\\Default").WriteText("Encryption", "1");
        store.CreateKey(kSessions + "\\DefaultACLs").WriteText("1,1", "Grant-R");
        RegisterPropertiesOpener(store, messages, nullptr, &secrets, home.root().string());
    }
    void TearDown() override
    {
        // The registration holds this fixture's objects, so an empty opener replaces it before
        // they are destroyed.
        vek::session_manager::RegisterSessionPropertiesOpener({});
        vek::common::ui::SetCtxDataFolder(nullptr);
    }

    // Opens the session's properties as the session manager does, and works them with `work`.
    bool Open(ModalSteps& work, const char* internalName = "vekTarnock")
    {
        vek::common::AppRecord record = Record(internalName, "3.0.9.0");
        vek::common::SetField(record.SessionName, "Default");
        work.Start();
        return vek::session_manager::OpenSessionProperties(nullptr, record, "Default");
    }
    // "<missing>" tells a missing key or value apart from an empty text.
    std::string Stored(const std::string& key, const char* name) const
    {
        const auto k = store.OpenKey(kSessions + "\\" + key);
        const auto v = k ? k->ReadText(name) : std::nullopt;
        return v ? *v : "<missing>";
    }

    const std::string kSessions = kMakerKey + "\\TARNOCK\\3.0.9\\Sessions";
    vek::test::TempHome home;
    RegistryStore store = RegistryStore::OpenUser();
    vek::test::RecordingMessages messages;
    vek::test::FakeSecretStore secrets;
};

TEST_F(VekConfigProperties, TheOpenerShowsEveryPageOfVekConfigsProfile)
{
    // The Tarnock session holds `Encryption` "1"; the others are made with "0".
    struct Case {
        const char* internalName;
        std::vector<std::string> pages;
        bool encrypted;
    };
    const Case cases[] = {
        {"vekTarnock",
         {"General", "TCP / IP", "Spooler", "Options", "Broadcast", "ACL Template"},
         true},
        {"vekSessionConfig", {"General", "TCP / IP", "Email", "Memory Pool", "Spooler"}, false},
        {"vekKorvane", {"General", "TCP / IP"}, false},
    };
    for (const Case& c : cases) {
        ModalSteps steps;
        std::vector<std::string> shown;
        bool encrypted = false;
        steps.Then("frmConfigure", [&](QWidget& window) {
            TfrmConfigure& dialog = Dialog(window);
            for (int i = 0; i < dialog.pgcConfig->count(); ++i)
                if (dialog.pgcConfig->isTabVisible(i))
                    shown.push_back(dialog.pgcConfig->tabText(i).toStdString());
            encrypted = dialog.chkEncryption->isChecked();
            EXPECT_EQ(dialog.windowTitle(), "Default Properties");
            // The user password box takes at most 8 characters.
            EXPECT_EQ(dialog.txtUserPwd->maxLength(), 8);
            Press(dialog.cmdCancel);
        });
        // Cancel makes the open report false.
        EXPECT_FALSE(Open(steps, c.internalName)) << c.internalName;
        EXPECT_EQ(steps.Done(), 1u) << c.internalName;
        EXPECT_EQ(shown, c.pages) << c.internalName;
        EXPECT_EQ(encrypted, c.encrypted) << c.internalName;
    }
}

TEST_F(VekConfigProperties, TemplateEntriesFromTheEditorAreSavedOnOkOnePerUserId)
{
    ModalSteps steps;
    std::vector<std::string> listed;
    steps.Then("frmConfigure", [](QWidget& window) {
        TfrmConfigure& dialog = Dialog(window);
        dialog.pgcConfig->setCurrentWidget(AclPage(dialog));
        Press(dialog.cmdNew);
    });
    // Apply takes the entry and shows the editor again for the next one.
    steps.Then("FormACL", [](QWidget& window) {
        auto& editor = dynamic_cast<TFormACL&>(window);
        // Apply (Button1) keeps the Grant R,W entry for 2,2 and brings the editor back.
        Enter(editor, "2,2", {editor.CBR, editor.CBW, editor.Button1});
    });
    steps.Then("FormACL", [](QWidget& window) {
        auto& editor = dynamic_cast<TFormACL&>(window);
        EXPECT_EQ(editor.cboOwner->currentText(), "2,2");
        Press(editor.CancelBtn);
    });
    // A Deny for the same user ID replaces its Grant.
    steps.Then("frmConfigure", [](QWidget& window) { Press(Dialog(window).cmdNew); });
    steps.Then("FormACL", [](QWidget& window) {
        auto& editor = dynamic_cast<TFormACL&>(window);
        Enter(editor, "2,2", {editor.RBDeny, editor.CBP, editor.OKBtn});
    });
    steps.Then("frmConfigure", [&](QWidget& window) {
        TfrmConfigure& dialog = Dialog(window);
        for (int i = 0; i < dialog.lvAcl->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog.lvAcl->topLevelItem(i);
            listed.push_back(
                (item->text(0) + " " + item->text(1) + " " + item->text(2)).toStdString());
        }
        // Delete asks first.
        dialog.lvAcl->setFocus();
        dialog.lvAcl->setCurrentItem(dialog.lvAcl->topLevelItem(0));
        messages.answers.push_back(vek::common::MessageAnswer::Yes);
        Press(dialog.cmdDel);
        Press(dialog.cmdOk);
    });
    EXPECT_TRUE(Open(steps));
    // Six steps ran: the dialog, editor and dialog again, editor and the final dialog; each editor
    // closing returned control to the dialog.
    EXPECT_EQ(steps.Done(), 6u);
    // Read before the delete: the template's entry, and the Deny that replaced the Grant R,W for
    // 2,2.
    EXPECT_EQ(listed, (std::vector<std::string>{"1,1 Grant R", "2,2 Deny P"}));
    ASSERT_GE(messages.boxes.size(), 2u);
    // The first box is the notice of the replaced Grant; the second is the delete confirmation.
    EXPECT_EQ(messages.boxes[0].text, GrantReplacedText({"2,2", "Deny", "P"}, "Grant"));
    EXPECT_EQ(messages.boxes[1].text, "Are you sure you want to delete the ACL entry\nfor 1,1?");

    // Read back from the store, as the suite's programs read the template.
    vek::session::TIni ini(store, vek::session::IniFlavour::SessionConfig);
    // Reads the template back through the SessionConfig flavour of TIni, a reader of its own
    // rather than the dialog's. Only 2,2 is left, since 1,1 was deleted.
    ASSERT_TRUE(ini.OpenKey(kSessions, false));
    ini.SetSessionName("Default");
    EXPECT_EQ(ini.GetDefaultACLs(), std::vector<std::string>{"2,2=Deny-P"});
    // Saved without a change, the session keeps its "1".
    EXPECT_EQ(Stored("Default", "Encryption"), "1");
    // The OK save also wrote User, a value this test never set.
    EXPECT_EQ(Stored("Default", "User"), "**NONE**");
}

TEST_F(VekConfigProperties, AnOwnerThatIsNotValidKeepsTheDialogOpenOnItsPage)
{
    ModalSteps steps;
    steps.Then("frmConfigure", [&](QWidget& window) {
        TfrmConfigure& dialog = Dialog(window);
        dialog.pgcConfig->setCurrentWidget(AclPage(dialog));
        // "abc" is typed on the ACL page; the dialog's first page is then chosen before OK.
        Type(dialog.cboOwner, "abc");
        dialog.pgcConfig->setCurrentIndex(0);
        Press(dialog.cmdOk);
        EXPECT_TRUE(dialog.isVisible());
        // The refused OK brings the dialog back to the page holding the bad owner, and nothing is
        // stored.
        EXPECT_EQ(dialog.pgcConfig->currentWidget(), AclPage(dialog));
        EXPECT_EQ(dialog.pgcConfig->tabText(dialog.pgcConfig->currentIndex()), "ACL Template");
        EXPECT_EQ(Stored("Default", "SubVolOwner"), "<missing>");
        EXPECT_EQ(messages.shown(),
                  (std::vector<std::string>{
                      "Error: The OWNER ID specified on the \"ACL Template\" tab, is invalid.  "
                      "Please enter a valid OWNER ID."}));
        // The look-up cannot help: vekConfig never logs on.
        Press(dialog.cmdOwnerLookup);
        EXPECT_EQ(messages.boxes.back().text, "Sorry, the user look up feature is not available.");
        Type(dialog.cboOwner, " NEWGROUP,255 ");
        Press(dialog.cmdOk);
    });
    EXPECT_TRUE(Open(steps));
    EXPECT_EQ(steps.Done(), 1u);
    // The accepted owner is stored trimmed and lower-cased.
    EXPECT_EQ(Stored("Default", "SubVolOwner"), "newgroup,255");
}

} // namespace
