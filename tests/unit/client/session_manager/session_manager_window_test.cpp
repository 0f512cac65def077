// The session manager window offscreen over a store fixture: what it lists and selects, its
// entries and their states, the popup per selection, delete, new, paste, copy, rename in place
// (with the rename box's own checks and its Del key), default, export to a file and to mail,
// the remembered password following its session, and the opener of the properties dialog.
#include "client/session/logon/connect_logic.h"
#include "client/session/ui/connect_dialogs.h"
#include "client/session/ui/session_data_object.h"
#include "client/session_manager/session_commands.h"
#include "client/session_manager/session_name.h"
#include "client/session_manager/session_nodes.h"
#include "client/session_manager/session_properties_opener.h"
#include "client/session_manager/ui/session_manager_window.h"
#include "common/mail/mail_attachments.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "support/fake_secret_store.h"
#include "support/korvane_session.h"
#include "support/recording_messages.h"
#include "unit/common/mail_standins.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace vek::session_manager;
using vek::common::MessageAnswer;
using vek::explorer::TfrmVekExplorer;
using vek::explorer::TVekShellNode;
using vek::platform::RegistryStore;

using vek::test::kKorvaneSessionsKey;
using vek::test::kKorvaneVersionKey;

vek::common::AppRecord KorvaneRecord()
{
    vek::common::AppRecord r = vek::common::EmptyAppRecord();
    vek::common::SetField(r.FileDescription, "Korvane password wizard");
    vek::common::SetField(r.InternalName, "vekKorvane");
    vek::common::SetField(r.ProductVersion, "2.3.0.9");
    return r;
}

// The levels vekConfig puts above a version node, as far as the session manager needs them: a
// root of products whose child is the application "Korvane", whose child is its version node.
class ApplicationNode : public TVekShellNode {
public:
    explicit ApplicationNode(const vek::explorer::NodeContext& context) : TVekShellNode(context)
    {
        ChildClass = &TVekNodeVerClass::Instance();
    }
    void EnumerateChildren(const vek::explorer::TVekNodeClass& childClass,
                           vek::explorer::TVekObjectCollection& children) override
    {
        auto version = vek::explorer::CreateNode(childClass, Context());
        version->Caption = "Version 2.3.0";
        children.Add(std::move(version));
    }
};
class ProductsNode : public TVekShellNode {
public:
    explicit ProductsNode(const vek::explorer::NodeContext& context) : TVekShellNode(context)
    {
        ChildClass = &vek::explorer::NodeClassOf<ApplicationNode>::Instance();
    }
    void EnumerateChildren(const vek::explorer::TVekNodeClass& childClass,
                           vek::explorer::TVekObjectCollection& children) override
    {
        auto application = vek::explorer::CreateNode(childClass, Context());
        application->Caption = "Korvane";
        children.Add(std::move(application));
    }
};

class SessionManagerWindowTest : public vek::test::MailStandInTest {
protected:
    void SetUp() override
    {
        // Loads the image bundle before any window exists, so the list's ImageIndex values such as
        // kImgSession and kImgDefaultSession refer to loaded pictures.
        vek::common::ui::LoadImageLibrary(QStringLiteral(VEK_IMAGE_BUNDLE));
        // Points the context data folder at the test home, so column widths that the window stores
        // in its context section land there and survive a delete and reopen of the window within
        // one test.
        vek::common::ui::SetCtxDataFolder([this] { return home.dataHome(); });
        // An empty clipboard is what makes Paste start out disabled; the popup test expects
        // "&Paste (off)" before anything has been copied.
        QGuiApplication::clipboard()->clear();
        // No properties opener is registered until a test registers one, so Properties starts
        // disabled; TearDown clears it again so a lambda that captures one test's locals is never
        // called after that test ends.
        RegisterSessionPropertiesOpener(nullptr);
    }
    void TearDown() override
    {
        // Tests that delete the window themselves set the pointer to nullptr first, so this delete
        // is then a no-op and not a second delete.
        delete window;
        RegisterSessionPropertiesOpener(nullptr);
        vek::common::ui::SetCtxDataFolder(nullptr);
        vek::common::CleanUpMailAttachmentsAtExit();
    }

    // The desktop's mail composer and a mail program for mailto links, as recording stand-ins.
    void InstallMailProgram()
    {
        Install({"xdg-email", "xdg-mime"});
        SetOutput("xdg-mime", "mail.desktop\n");
        WriteFile(sharedData() / "applications" / "mail.desktop",
                  "[Desktop Entry]\nType=Application\nName=Mail\nExec=mail %u\n"
                  "MimeType=x-scheme-handler/mailto;\n");
    }
    void Session(const std::string& name, const std::string& address = "0.0.0.0")
    {
        // Each session is a key under the sessions key with an address and port 1024; that port
        // shows as "1024" in the list and as dword:00000400 in an export, since 0x400 is 1024.
        const auto key = store.CreateKey(kKorvaneSessionsKey + "\\" + name);
        key.WriteText("Host_IP_Addr", address);
        key.WriteDword("TcpIp_Port", 1024);
    }
    void Default(const std::string& name)
    {
        // The default is stored by name in CurrentSession under the version key; the tests that
        // store "PROD" for "prod", or "prod" for "Prod", show that the window matches it without
        // regard to case.
        store.CreateKey(kKorvaneVersionKey).WriteText("CurrentSession", name);
    }
    ui::SessionManagerServices Services()
    {
        // The services carry the recording message boxes, the store, the application record, the
        // ini flavour and the fake secret store; every window in these tests reads and writes
        // through them.
        return {&messages, store, KorvaneRecord(), vek::session::IniFlavour::Korvane, &secrets};
    }
    TfrmVekExplorer& Open()
    {
        // Modeless, so the call returns at once; processEvents lets the showing and the first fill
        // of the list finish before the test looks.
        window = ui::ShowSessionManagerModeless(nullptr, nullptr, Services());
        QCoreApplication::processEvents();
        return *window;
    }
    // Dereferences the host without a check, so it may only be called while a session manager
    // window is set up.
    ui::SessionManagerWindowHost& Host() { return *ui::SessionManagerWindowHostOf(*window); }

    // Reads the captions in model row order without sorting, which is how the tests see that a
    // rename in place leaves its row where it was.
    QStringList Captions() const
    {
        QStringList out;
        for (int row = 0; row < window->ListModel().rowCount(); ++row)
            out << window->ListModel().NodeAt(row)->Caption;
        return out;
    }
    TVekShellNode* Item(const QString& caption) const
    {
        // FindCaption gives a negative row for an unknown caption; Item then returns nullptr, and
        // Select passes that null on to SelectListItem.
        const int row = window->ListModel().FindCaption(caption);
        return row < 0 ? nullptr : window->ListModel().NodeAt(row);
    }
    void Select(const QString& caption) { window->SelectListItem(Item(caption)); }
    void SelectNothing() { window->lvDetails->selectionModel()->clearSelection(); }
    // The in-place editor is a QLineEdit child of the list's viewport; only a visible one counts,
    // and nullptr means that no rename is open.
    QLineEdit* RenameBox() const
    {
        for (QLineEdit* box : window->lvDetails->viewport()->findChildren<QLineEdit*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }
    bool Exists(const std::string& name)
    {
        return store.KeyExists(kKorvaneSessionsKey + "\\" + name);
    }
    // The popup entries as "caption" with "-" for separators, "(hidden)", "(off)" and "(x)".
    std::vector<std::string> Popup()
    {
        vek::explorer::PopupItems items;
        BuildSessionPopup(window->SelectedTreeNode(), items);
        std::vector<std::string> out;
        for (const auto& i : items) {
            std::string s = i.caption.isEmpty() ? "-" : i.caption.toStdString();
            if (!i.visible)
                s += " (hidden)";
            if (!i.enabled)
                s += " (off)";
            if (i.checked)
                s += " (x)";
            out.push_back(s);
        }
        return out;
    }

    // Opened read-write on the test home's registry file; the window, the fixture helpers and the
    // assertions all share this one store.
    RegistryStore store =
        RegistryStore::Open(home.registryFile(), vek::platform::RegistryAccess::ReadWrite);
    vek::test::RecordingMessages messages;
    vek::test::FakeSecretStore secrets;
    // Stays null until Open or a test sets it; TearDown deletes whatever it holds at the end.
    TfrmVekExplorer* window = nullptr;
};

// Opened modally from a dialog (the logon dialog's "..."), it is a dialog of that window, which a
// window manager keeps it above: X names the owner (WM_TRANSIENT_FOR) of dialogs only.
TEST_F(SessionManagerWindowTest, ModalItIsADialogOfItsOwner)
{
    // A default session that exists, so the manager has something to show when it opens modally.
    Session("Default");
    Default("Default");
    QDialog owner;
    owner.resize(400, 200);
    owner.move(300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    bool looked = false;
    // ShowSessionManager with modal true does not return until the window closes, so the checks
    // run from this timer, which fires inside the window's own modal loop.
    QTimer poll; // until the window shows modally
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<TfrmVekExplorer*>(QApplication::activeModalWidget());
        // The timer fires every 10 ms until a visible modal TfrmVekExplorer turns up; earlier
        // ticks return without doing anything.
        if (shown == nullptr || !shown->isVisible())
            return;
        poll.stop();
        looked = true;
        EXPECT_EQ(shown->windowType(), Qt::Dialog);
        EXPECT_EQ(shown->parentWidget(), &owner);
        ASSERT_NE(shown->windowHandle(), nullptr);
        EXPECT_EQ(shown->windowHandle()->transientParent(), owner.windowHandle());
        EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
        // Closing ends the modal loop, which lets ShowSessionManager return to the test.
        shown->close();
    });
    poll.start(10);
    // The third argument asks for modal; the call returns the window only after the timer has
    // closed it.
    window = ui::ShowSessionManager(&owner, nullptr, true, Services());
    // Only true if the timer found the window while it was shown, so the checks inside the lambda
    // really ran.
    EXPECT_TRUE(looked);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    // The window is a child of owner, so owner's destructor at the end of scope would delete it;
    // deleting it here and nulling the pointer keeps TearDown from deleting it a second time.
    delete std::exchange(window, nullptr); // before its owner goes
}

TEST_F(SessionManagerWindowTest, ListsTheSessionsInOrderWithTheDefaultSelectedAndPictured)
{
    Session("prod", " 10.0.0.1 ");
    Session("Alpha");
    Session("beta");
    // "PROD" differs in case from the stored "prod", yet "prod" is the one selected and given the
    // default picture.
    Default("PROD");
    Open();
    EXPECT_EQ(window->windowTitle(),
              "Session Manager for: Korvane password wizard - Version 2.3.0");
    EXPECT_EQ(window->ctxLabel(), "VEK Session Manager");
    EXPECT_EQ(window->HelpContext(), 2036);
    EXPECT_FALSE(window->TreeShown());
    EXPECT_FALSE(window->mnuViewTree->isVisible());
    EXPECT_EQ(Captions(), (QStringList{"Alpha", "beta", "prod"}));
    ASSERT_TRUE(window->SelectedListItem());
    EXPECT_EQ(window->SelectedListItem()->Caption, "prod");
    EXPECT_EQ(Item("prod")->ImageIndex, kImgDefaultSession);
    EXPECT_EQ(Item("Alpha")->ImageIndex, kImgSession);
    // The four detail columns hold the trimmed address, the port as text and two empty values.
    EXPECT_EQ(Item("prod")->SubItems, (QStringList{"10.0.0.1", "1024", "", ""}));
    // Column 1 of the list is the address column.
    const auto header = window->ListModel().headerData(1, Qt::Horizontal).toString();
    EXPECT_EQ(header, "Address");
}

TEST_F(SessionManagerWindowTest, TheMenusAndButtonsItAddsAndTheirStates)
{
    Session("Prod");
    Default("Prod");
    Open();
    QStringList file;
    // Each File menu entry becomes its text, or "-" for a separator, with " (hidden)" added when
    // it is not visible; the expected list fixes both the order and the visibility.
    for (QAction* a : window->mnuFile->actions())
        file << (a->isSeparator() ? "-" : a->text()) + (a->isVisible() ? "" : " (hidden)");
    EXPECT_EQ(file, (QStringList{"&Email To...", "-", "&New", "&Delete", "P&roperties...", "-", "-",
                                 "E&xport...", "Set As De&fault", "&Print... (hidden)",
                                 "- (hidden)", "Close"}));
    EXPECT_EQ(window->mnuFile->title(), "&Session");
    QStringList menus;
    for (QAction* a : window->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Session", "&Edit", "&Options", "&View"}));
    const QList<QAction*> buttons = window->tb->actions();
    // The Send To button sits directly after the Properties button on the toolbar.
    EXPECT_EQ(buttons.indexOf(Host().tbbSendTo), buttons.indexOf(window->tbbProperties) + 1);
    EXPECT_EQ(Host().tbbSendTo->toolTip(), "Send To Mail Recipient");

    EXPECT_TRUE(window->mnuFileNew->isEnabled());
    EXPECT_TRUE(window->mnuFileDelete->isEnabled());
    // Del is the Delete shortcut; the rename-box test shows the key still edits the text while a
    // rename is open.
    EXPECT_EQ(window->mnuFileDelete->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_TRUE(Host().mnuEdit->isEnabled());
    EXPECT_TRUE(Host().mnuFileExport->isEnabled());
    // No properties dialog registered, no mail program: neither is offered.
    EXPECT_FALSE(window->mnuFileProperties->isEnabled());
    EXPECT_FALSE(window->tbbProperties->isEnabled());
    EXPECT_FALSE(Host().mnuFileEmailTo->isEnabled());
    EXPECT_FALSE(Host().tbbSendTo->isEnabled());
}

TEST_F(SessionManagerWindowTest, MailAndPropertiesAreOfferedOnceThereIsWhatTheyNeed)
{
    InstallMailProgram();
    // An opener that returns false is still enough: registering one is what enables Properties,
    // whatever it returns.
    RegisterSessionPropertiesOpener(
        [](QWidget*, const vek::common::AppRecord&, const std::string&) { return false; });
    Session("Prod");
    Open();
    EXPECT_TRUE(Host().mnuFileEmailTo->isEnabled());
    EXPECT_TRUE(Host().tbbSendTo->isEnabled());
    EXPECT_TRUE(window->mnuFileProperties->isEnabled());
    EXPECT_TRUE(window->tbbProperties->isEnabled());
}

TEST_F(SessionManagerWindowTest, ThePopupFollowsTheSelectionAndTheClipboard)
{
    Session("Prod");
    Session("Test");
    Default("Prod");
    Open();
    // With nothing selected only New and Paste are offered, and Paste is off because the clipboard
    // was cleared in SetUp.
    SelectNothing();
    EXPECT_EQ(Popup(), (std::vector<std::string>{"&New", "-", "&Paste (off)"}));

    // For the default session, Email To is off because no mail program is installed, New is
    // hidden, and Set As Default is checked.
    Select("Prod");
    const std::vector<std::string> forDefault{"&Email To... (off)",
                                              "-",
                                              "&New (hidden)",
                                              "- (hidden)",
                                              "&Paste (off)",
                                              "Cu&t (hidden)",
                                              "&Copy",
                                              "-",
                                              "&Delete",
                                              "E&xport...",
                                              "Re&name",
                                              "-",
                                              "Set As De&fault (x)",
                                              "-",
                                              "P&roperties (off)"};
    EXPECT_EQ(Popup(), forDefault);

    Select("Test");
    // Copying Test puts this program's session format on the clipboard, which turns Paste on.
    CopySession(window);
    std::vector<std::string> forTest = forDefault;
    // Index 4 is Paste and index 12 is Set As Default in the list above; all other entries stay as
    // they were for the default session.
    forTest[4] = "&Paste";
    forTest[12] = "Set As De&fault";
    EXPECT_EQ(Popup(), forTest);

    // Data of another program's sessions is not this one's to paste.
    auto other = std::make_unique<QMimeData>();
    // The format name is built from a different internal name, so it does not match this program's
    // and Paste goes off again.
    other->setData(vek::session::SessionMimeType("vekOther"), "x");
    QGuiApplication::clipboard()->setMimeData(other.release());
    EXPECT_EQ(Popup()[4], "&Paste (off)");
}

TEST_F(SessionManagerWindowTest, DeleteRefusesTheDefaultAndAsksForAnyOther)
{
    Session("Prod");
    Session("Test");
    // The default is stored as "prod" while the session is "Prod"; Delete is still refused, so the
    // comparison ignores case.
    Default("prod");
    Open();
    Select("Prod");
    window->mnuFileDelete->trigger();
    // Exactly one box: the refusal comes before any confirmation is asked.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.shown().back(),
              "Session Delete Error: You cannot delete a default session.");
    EXPECT_EQ(messages.boxes.back().icon, vek::common::MessageIcon::Error);
    EXPECT_TRUE(Exists("Prod"));

    Select("Test");
    // The recording messages answer the next confirmation from this queue; No leaves the key in
    // the store.
    messages.answers = {MessageAnswer::No};
    // The toolbar button runs the same delete as the menu entry.
    window->tbbDelete->trigger();
    EXPECT_EQ(messages.shown().back(),
              "Session Delete Confirmation: Are you sure you want to delete the \"Test\" session.");
    EXPECT_TRUE(Exists("Test"));

    messages.answers = {MessageAnswer::Yes};
    window->mnuFileDelete->trigger();
    EXPECT_FALSE(Exists("Test"));
    // After a confirmed delete the list holds only the remaining session.
    EXPECT_EQ(Captions(), QStringList{"Prod"});
}

TEST_F(SessionManagerWindowTest, NewMakesTheNextSessionAndRenamesItInPlace)
{
    // With #1 and #3 taken, New picks #2, so it fills the lowest free number instead of going one
    // past the highest.
    Session("New Session #1");
    Session("New Session #3");
    Default("New Session #1");
    Open();
    window->tbbNew->trigger();
    // processEvents lets the in-place rename open after the new row is selected.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Exists("New Session #2"));
    ASSERT_EQ(window->SelectedListItem()->Caption, "New Session #2");
    QLineEdit* box = RenameBox();
    ASSERT_TRUE(box);
    box->selectAll();
    QTest::keyClicks(box, "Staging");
    // Return commits the edit; the store key is renamed from "New Session #2" to "Staging".
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Exists("Staging"));
    EXPECT_FALSE(Exists("New Session #2"));
    // Renamed in its place; the next Refresh sorts it.
    EXPECT_EQ(Captions(), (QStringList{"New Session #1", "Staging", "New Session #3"}));
    // A valid rename shows no message box.
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(SessionManagerWindowTest, TheOnlySessionMadeByNewBecomesTheDefault)
{
    Session("Gone");
    Default("Gone");
    Open();
    // Another program removed every session meanwhile.
    store.DeleteKey(kKorvaneSessionsKey + "\\Gone");
    // CurrentSession still names "Gone", a session that no longer exists.
    store.CreateKey(kKorvaneVersionKey).WriteText("CurrentSession", "Gone");
    window->mnuFileNew->trigger();
    QCoreApplication::processEvents();
    // Once New has made the only session, it is stored as CurrentSession and drawn with the
    // default picture.
    EXPECT_EQ(store.OpenKey(kKorvaneVersionKey)->ReadText("CurrentSession"), "New Session #1");
    EXPECT_EQ(Item("New Session #1")->ImageIndex, kImgDefaultSession);
}

TEST_F(SessionManagerWindowTest, TheRenameBoxTakesNoSeparatorAndItsDelKeyEditsTheBox)
{
    Session("abc");
    Session("Other");
    Default("Other");
    Open();
    Select("abc");
    // Opens the in-place editor on the row directly, as Rename does.
    Host().StartRename(Item("abc"));
    QLineEdit* box = RenameBox();
    ASSERT_TRUE(box);
    // The box carries a validator, which is what rejects the characters typed or pasted below.
    ASSERT_TRUE(box->validator());

    // Typed or pasted, a backslash, a slash, ']' or a character beyond ASCII does not get in.
    box->setCursorPosition(1);
    // With the cursor after "a", a backslash, a slash and "]" are each refused, so the text stays
    // "abc".
    QTest::keyClicks(box, "\\/]");
    // A key press carrying non-ASCII text, sent straight to the box, is refused as well.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
    QApplication::sendEvent(box, &accented);
    EXPECT_EQ(box->text(), "abc");
    QGuiApplication::clipboard()->setText("x\\y");
    // A pasted text that holds a backslash is refused whole, not just its bad characters.
    box->paste();
    EXPECT_EQ(box->text(), "abc");

    // The Del key is the menu's Delete shortcut; inside the rename it edits the box.
    box->setCursorPosition(1);
    // Del removes the character after the cursor: "abc" with the cursor at 1 becomes "ac", and the
    // cursor stays at 1.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "ac");
    EXPECT_EQ(box->cursorPosition(), 1);
    DeleteSession(window); // the menu's own handler, as a click on Delete would run it
    // The menu's delete handler, while the box is open, deletes in the box again ("ac" becomes
    // "a"), asks nothing and leaves the stored session untouched.
    EXPECT_EQ(box->text(), "a");
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(Exists("abc"));
}

TEST_F(SessionManagerWindowTest, ARefusedRenameSaysWhyAndKeepsTheName)
{
    Session("Alpha");
    Session("Beta");
    Default("Beta");
    Open();
    struct Case {
        QString name;
        std::string text;
    };
    // A 31-character name is too long; "beta" clashes with "Beta" without regard to case; an empty
    // name gets the not-unique text; a backslash name, set through the model, never passes the
    // validator and is still refused.
    const Case cases[] = {
        {QString(31, 'x'), std::string(kNameTooLongText)},
        {"beta", std::string(kNameNotUniqueText)},
        {"", std::string(kNameNotUniqueText)},
        // What reaches the end of the edit is checked again, however it got into the box.
        {"Prod\\Nested", std::string(kNameBadCharacterText)},
    };
    for (const Case& c : cases) {
        messages.boxes.clear();
        // The row is looked up again on each pass; a refused rename keeps the caption "Alpha", so
        // the lookup keeps finding it.
        const int row = window->ListModel().FindCaption("Alpha");
        // setData on the model runs the same commit that the editor's Return triggers, so the name
        // checks happen here and not only in the box.
        window->ListModel().setData(window->ListModel().index(row, 0), c.name);
        ASSERT_EQ(messages.boxes.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(messages.boxes[0].caption, "Session Naming Error");
        EXPECT_EQ(messages.boxes[0].text, c.text);
        EXPECT_EQ(Item("Alpha")->Caption, "Alpha");
    }
    // A refused "Prod\Nested" did not create a "Prod" key either.
    EXPECT_FALSE(store.KeyExists(kKorvaneSessionsKey + "\\Prod"));
    messages.boxes.clear();
    // A change of case alone raises no box, and the store's key names remain "Alpha" and "Beta".
    window->ListModel().setData(
        window->ListModel().index(window->ListModel().FindCaption("Alpha"), 0), "ALPHA");
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(store.CreateKey(kKorvaneSessionsKey).SubKeyNames(),
              (std::vector<std::string>{"Alpha", "Beta"}));

    // Renaming the default moves the default along.
    window->ListModel().setData(
        window->ListModel().index(window->ListModel().FindCaption("Beta"), 0), "Gamma");
    EXPECT_EQ(store.OpenKey(kKorvaneVersionKey)->ReadText("CurrentSession"), "Gamma");
    EXPECT_TRUE(Exists("Gamma"));
}

TEST_F(SessionManagerWindowTest, ARememberedPasswordFollowsItsSession)
{
    // The secret key is built from fixed program fields plus the session name, so a password is
    // found only under the name of its own session.
    const auto secretKey = [](const char* session) {
        return vek::platform::SecretKey{"Orvalent Inc.", "Korvane", "2.3.0", session};
    };
    const auto secret = [&](const char* session) {
        vek::platform::SecretString password;
        return secrets.Lookup(secretKey(session), password).Ok() ? std::string(password.View())
                                                                 : std::string("<none>");
    };
    Session("Prod");
    Session("Test");
    // The PasswordStored flag on the key and the secret in the store together make Test a session
    // with a remembered password.
    store.OpenKey(kKorvaneSessionsKey + "\\Test")->WriteText("PasswordStored", "1");
    ASSERT_TRUE(secrets.Store(secretKey("Test"), "pw-test").Ok());
    Default("Prod");
    Open();

    // Renamed in place, the password goes along.
    window->ListModel().setData(
        window->ListModel().index(window->ListModel().FindCaption("Test"), 0), "Staging");
    // After the rename the secret sits under "Staging" and nothing is left under "Test".
    EXPECT_EQ(secret("Staging"), "pw-test");
    EXPECT_EQ(secret("Test"), "<none>");

    // Copied and pasted, the new session has no password of its own.
    Select("Staging");
    Host().mnuEditCopy->trigger();
    // Copy then Paste makes "New Session #1" from Staging's values but without its PasswordStored
    // flag.
    Host().mnuEditPaste->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Exists("New Session #1"));
    EXPECT_FALSE(
        store.OpenKey(kKorvaneSessionsKey + "\\New Session #1")->HasValue("PasswordStored"));
    // Escape ends the rename that the paste opened, keeping the name "New Session #1", so the
    // later commands act on the list and not on an open editor.
    QTest::keyClick(RenameBox(), Qt::Key_Escape);

    // Deleted, it is gone from the secret store too.
    Select("Staging");
    messages.answers = {MessageAnswer::Yes};
    window->mnuFileDelete->trigger();
    EXPECT_FALSE(Exists("Staging"));
    // Deleting Staging also removed its secret, and the paste added none, which leaves the fake
    // store empty.
    EXPECT_EQ(secrets.size(), 0U);
}

TEST_F(SessionManagerWindowTest, CopyAndPasteMakeANewSessionWithTheValues)
{
    Session("Prod", "10.9.8.7");
    // A User value is stored, but with the export-logon option off it must not travel in the copy.
    store.OpenKey(kKorvaneSessionsKey + "\\Prod")->WriteText("User", "SUPER.OPER");
    Default("Prod");
    Open();
    Select("Prod");
    Host().mnuEditCopy->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The clipboard format name is the record's internal name in lower case.
    EXPECT_TRUE(data->hasFormat("application/x-vek-session;name=vekkorvane"));
    EXPECT_TRUE(data->text().contains("\"Host_IP_Addr\"=\"10.9.8.7\""));
    EXPECT_FALSE(data->text().contains("User")); // the logon export is off

    // The Shift+Ins entry pastes in the same way as Paste.
    Host().mnuEditShiftIns->trigger();
    QCoreApplication::processEvents();
    const auto pasted = store.OpenKey(kKorvaneSessionsKey + "\\New Session #1");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->ReadText("Host_IP_Addr"), "10.9.8.7");
    EXPECT_FALSE(pasted->HasValue("User"));
    // The pasted session is selected and its in-place rename opens straight away.
    EXPECT_EQ(window->SelectedListItem()->Caption, "New Session #1");
    EXPECT_TRUE(RenameBox());
}

TEST_F(SessionManagerWindowTest, PasteWithoutASessionMakesAnEmptyOneAndAHostileBlobNone)
{
    Session("Prod");
    Default("Prod");
    Open();
    // Plain text is not a session; Paste still makes a new session, with no values at all.
    QGuiApplication::clipboard()->setText("just text");
    Host().mnuEditPaste->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Exists("New Session #1"));
    EXPECT_TRUE(store.OpenKey(kKorvaneSessionsKey + "\\New Session #1")->Values().empty());
    EXPECT_TRUE(RenameBox());
    // Escape closes that rename before the next paste.
    QTest::keyClick(RenameBox(), Qt::Key_Escape);

    auto hostile = std::make_unique<QMimeData>();
    // Data under this program's session format that the paste cannot read.
    hostile->setData(vek::session::SessionMimeType("vekKorvane"),
                     QByteArray("\xff\xff\xff\x0f", 4));
    QGuiApplication::clipboard()->setMimeData(hostile.release());
    Host().mnuEditPaste->trigger();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Session Paste Error");
    // A paste that fails shows "Session Paste Error" and creates no key.
    EXPECT_FALSE(Exists("New Session #2"));
}

TEST_F(SessionManagerWindowTest, ASessionDroppedOnTheListIsPastedThere)
{
    Session("Prod", "10.3.3.3");
    Default("Prod");
    Open();
    // What another running copy's drag carries.
    vek::session::TVekConfigDragDataObject dragged(store);
    dragged.InitDataObject(QString::fromStdString(kKorvaneSessionsKey + "\\Prod"), "VEKKorvane",
                           false);
    QWidget* list = window->lvDetails->viewport();
    // The drag enter has to be accepted, or the list would never receive the drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &drop);
    // The drop is treated as a copy, and it creates "New Session #1" with Prod's address.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    ASSERT_TRUE(Exists("New Session #1"));
    EXPECT_EQ(store.OpenKey(kKorvaneSessionsKey + "\\New Session #1")->ReadText("Host_IP_Addr"),
              "10.3.3.3");

    // Plain text is no session: the list does not take it.
    QMimeData text;
    // Text alone carries no session format, so the drag enter is not accepted.
    text.setText("REGEDIT4");
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(SessionManagerWindowTest, SetAsDefaultMovesThePictureAndTheStoredDefault)
{
    Session("Prod");
    Session("Test");
    Default("Prod");
    Open();
    Select("Test");
    // Set As Default writes Test into CurrentSession and swaps the two pictures in the list.
    Host().mnuFileSetDefault->trigger();
    EXPECT_EQ(store.OpenKey(kKorvaneVersionKey)->ReadText("CurrentSession"), "Test");
    EXPECT_EQ(Item("Test")->ImageIndex, kImgDefaultSession);
    EXPECT_EQ(Item("Prod")->ImageIndex, kImgSession);
}

TEST_F(SessionManagerWindowTest, ExportWritesTheSessionKeyAloneToTheChosenFile)
{
    // The name contains a slash, which cannot appear in a file name; the proposed file name shows
    // it as "_", giving "Prod_Test.reg".
    Session("Prod/Test", "10.1.1.1");
    // A subkey under the session must not appear in the exported file.
    store.OpenKey(kKorvaneSessionsKey + "\\Prod/Test")
        ->CreateSubKey("DefaultACLs")
        .WriteText("a", "b");
    Default("Prod/Test");
    Open();
    QString proposed;
    const std::filesystem::path file = home.root() / "out.reg";
    // The hook stands in for the file dialog: it receives the proposed path and returns the chosen
    // file, or nullopt for Cancel.
    Host().OnChooseExportFile = [&](const QString& p) -> std::optional<std::filesystem::path> {
        proposed = p;
        return file;
    };
    Select("Prod/Test");
    Host().mnuFileExport->trigger();
    EXPECT_TRUE(proposed.endsWith("/Prod_Test.reg")) << proposed.toStdString();
    const auto text = ReadFile(file);
    ASSERT_TRUE(text);
    // The file must begin with "REGEDIT4" followed by CRLF.
    EXPECT_EQ(text->rfind("REGEDIT4\r\n", 0), 0u);
    // The key is written under HKEY_CURRENT_USER with its full path.
    EXPECT_NE(text->find("[HKEY_CURRENT_USER\\" + kKorvaneSessionsKey + "\\Prod/Test]"),
              std::string::npos);
    EXPECT_NE(text->find("\"Host_IP_Addr\"=\"10.1.1.1\""), std::string::npos);
    EXPECT_EQ(text->find("DefaultACLs"), std::string::npos);

    EXPECT_TRUE(messages.boxes.empty());

    // A value that would add lines of its own to the file stays out, and the user is told.
    store.OpenKey(kKorvaneSessionsKey + "\\Prod/Test")
        ->WriteText("Comment_Remarks", "x\r\n[HKEY_CURRENT_USER\\Software\\Evil]");
    Host().mnuFileExport->trigger();
    EXPECT_EQ(ReadFile(file)->find("Evil"), std::string::npos);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Session Export");
    EXPECT_NE(messages.boxes[0].text.find("Comment_Remarks"), std::string::npos);
    messages.boxes.clear();

    // Cancel writes nothing.
    std::filesystem::remove(file);
    // Returning nullopt is Cancel: no file is written and no box is shown.
    Host().OnChooseExportFile = [](const QString&) { return std::nullopt; };
    Host().mnuFileExport->trigger();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(SessionManagerWindowTest, EmailToHandsTheMailProgramAnAttachmentThatOutlivesIt)
{
    InstallMailProgram();
    // TMPDIR points at a test folder, so the final check can see that the export's own temporary
    // file was removed.
    home.set("TMPDIR", (home.root() / "tmp").string());
    std::filesystem::create_directories(home.root() / "tmp");
    Session("Prod", "10.2.2.2");
    Default("Prod");
    Open();
    Select("Prod");
    Host().tbbSendTo->trigger();

    const auto argv = Argv("xdg-email");
    ASSERT_TRUE(argv);
    // Returns the argument that follows an option, or an empty string when the option is missing
    // or comes last.
    const auto at = [&](const std::string& option) {
        const auto i = std::find(argv->begin(), argv->end(), option);
        return i != argv->end() && i + 1 != argv->end() ? *(i + 1) : std::string();
    };
    // The mailto link is the last argument; its query carries the subject and the body.
    const QUrlQuery link(QUrl(QString::fromStdString(argv->back())));
    EXPECT_EQ(link.queryItemValue("subject", QUrl::FullyDecoded),
              "VEK Korvane 2.3.0 Session (Prod.reg)");
    EXPECT_EQ(link.queryItemValue("body", QUrl::FullyDecoded).toStdString(),
              SessionMailBody("Korvane", "2.3.0", "Prod.reg"));
    EXPECT_TRUE(link.queryItemValue("body", QUrl::FullyDecoded)
                    .startsWith("Open the attached (Prod.reg) file (by right-clicking"));
    // The attachment is passed with --attach and is named after the session.
    const std::filesystem::path attachment = at("--attach");
    EXPECT_EQ(attachment.filename(), "Prod.reg");
    // The mail program has returned; the file it reads later is still there, private.
    ASSERT_TRUE(std::filesystem::exists(attachment));
    EXPECT_NE(ReadFile(attachment)->find("\"Host_IP_Addr\"=\"10.2.2.2\""), std::string::npos);
    // The attachment's folder can be read only by its owner, with all owner permissions and
    // nothing for group or others.
    EXPECT_EQ(std::filesystem::status(attachment.parent_path()).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // The export's own temporary file is gone.
    EXPECT_TRUE(std::filesystem::is_empty(home.root() / "tmp"));
}

// Mailed or copied, a session loses what the code page cannot hold with the notice File > Export
// gives; a session whose own name the code page cannot hold is not mailed at all.
TEST_F(SessionManagerWindowTest, EmailAndCopyNameWhatTheTextLeavesOut)
{
    InstallMailProgram();
    home.set("TMPDIR", (home.root() / "tmp").string());
    std::filesystem::create_directories(home.root() / "tmp");
    Session("Prod", "10.2.2.2");
    const auto key = *store.OpenKey(kKorvaneSessionsKey + "\\Prod");
    // A value whose text code page 1252 cannot hold, and below it a value whose name it cannot
    // hold; each of the two is listed in the notice.
    key.WriteText("Site", "\xE6\x97\xA5\xE6\x9C\xAC office");
    key.WriteText("\xCE\xA9mega", "x");
    const std::string omega = "\xCE\xA9mega Site";
    // A second session whose own name the code page cannot hold.
    Session(omega);
    Default("Prod");
    Open();
    // The notice lists each value that was left out as "key path: value name", one per line.
    const std::string notice =
        "These values hold characters that the Windows code page 1252 cannot hold and were left "
        "out of the exported text:\n" +
        kKorvaneSessionsKey + "\\Prod: Site\n" + kKorvaneSessionsKey + "\\Prod: \xCE\xA9mega";

    Select("Prod");
    Host().tbbSendTo->trigger();
    // The mail still goes out, after the same notice that File > Export gives.
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Session Export: " + notice});
    ASSERT_TRUE(Argv("xdg-email"));
    messages.boxes.clear();

    // Copy shows the same notice for the same values.
    Host().mnuEditCopy->trigger();
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Session Export: " + notice});
    messages.boxes.clear();

    // Removing the recorded command line means that a new record can only come from a new run of
    // the program.
    std::filesystem::remove(records() / "xdg-email.argv");
    Select(QString::fromStdString(omega));
    Host().tbbSendTo->trigger();
    EXPECT_FALSE(Argv("xdg-email")) << "not mailed";
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);
    EXPECT_EQ(messages.boxes[0].text,
              "The session \"" + omega +
                  "\" cannot be exported as text: its name holds characters that the Windows "
                  "code page 1252 cannot hold.");
    // The refused mail left no temporary file behind.
    EXPECT_TRUE(std::filesystem::is_empty(home.root() / "tmp"));

    // File > Export refuses it with the same reason, and makes no file.
    const std::string refusal = messages.boxes[0].text;
    messages.boxes.clear();
    const std::filesystem::path file = home.root() / "omega.reg";
    Host().OnChooseExportFile = [&](const QString&) -> std::optional<std::filesystem::path> {
        return file;
    };
    Host().mnuFileExport->trigger();
    // File > Export shows the same refusal text under the "Error" caption.
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Error: " + refusal});
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SessionManagerWindowTest, PropertiesOpenTheRegisteredDialogAndShowWhatItSaved)
{
    struct Seen {
        std::string internal, version, session, argument;
    } seen;
    // The opener records the record fields and the session argument it was handed, then writes a
    // padded Server value, so the test can see that the list is read again after a true return.
    RegisterSessionPropertiesOpener([&](QWidget*, const vek::common::AppRecord& r,
                                        const std::string& session) {
        seen = {vek::common::FieldText(r.InternalName), vek::common::FieldText(r.ProductVersion),
                vek::common::FieldText(r.SessionName), session};
        store.OpenKey(kKorvaneSessionsKey + "\\" + session)->WriteText("Server", " $NEW ");
        return true;
    });
    Session("Prod");
    Session(std::string(31, 'L'));
    Default("Prod");
    Open();
    Select("Prod");
    window->mnuFileProperties->trigger();
    EXPECT_EQ(seen.internal, "VEKKorvane");
    EXPECT_EQ(seen.version, "2.3.0.0");
    EXPECT_EQ(seen.session, "Prod");
    EXPECT_EQ(seen.argument, "Prod");
    // Column 2 shows the value the opener wrote, trimmed to "$NEW", so a true return refreshes the
    // row.
    EXPECT_EQ(Item("Prod")->SubItems.value(2), "$NEW");

    // A name longer than the limit is not opened cut (that would be another session).
    seen = {};
    // A stored name of 31 characters is over the limit, so Properties refuses it with a box and
    // never calls the opener.
    Select(QString(31, 'L'));
    window->mnuFileProperties->trigger();
    EXPECT_TRUE(seen.session.empty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, NameTooLongToOpenText(std::string(31, 'L')));
}

TEST_F(SessionManagerWindowTest, TheLogonExportOptionIsStoredAndShown)
{
    Session("Prod");
    Open();
    // With no stored value the option starts unchecked; each trigger toggles it and writes
    // ExportLogonInfo as 1 or 0.
    EXPECT_FALSE(Host().mnuOptExportLogon->isChecked());
    Host().mnuOptExportLogon->trigger();
    EXPECT_TRUE(Host().mnuOptExportLogon->isChecked());
    EXPECT_EQ(store.OpenKey("Software\\Orvalent Inc.")->ReadDword("ExportLogonInfo"), 1u);
    Host().mnuOptExportLogon->trigger();
    EXPECT_EQ(store.OpenKey("Software\\Orvalent Inc.")->ReadDword("ExportLogonInfo"), 0u);
}

TEST_F(SessionManagerWindowTest, ADeeperVersionNodeTakesItsPlaceFromTheTree)
{
    Session("Prod", "10.5.5.5");
    store.OpenKey(kKorvaneSessionsKey + "\\Prod")
        ->CreateSubKey("DefaultACLs")
        .WriteText("$DATA", "NUNU");
    // The record of another program, a configuration tool, with its own flavour; its services
    // carry no secret store.
    vek::common::AppRecord config = vek::common::EmptyAppRecord();
    vek::common::SetField(config.InternalName, "vekConfig");
    vek::common::SetField(config.ProductVersion, "1.0.0.1");
    window = new TfrmVekExplorer;
    // Sets up a plain window as a session manager and returns the host, which this test keeps in a
    // local because the fixture's Host() is not used here.
    ui::SessionManagerWindowHost& host = ui::SetupSessionManagerWindow(
        *window, {&messages, store, config, vek::session::IniFlavour::SessionConfig});
    // The tree starts at a ProductsNode root, and each level is enumerated and selected in turn on
    // the way down to the version node.
    window->OpenRoot(nullptr, "Session Manager", "Products",
                     vek::explorer::NodeClassOf<ProductsNode>::Instance());
    window->show();
    TVekShellNode* products = window->Model().Root();
    window->Model().Enumerate(products);
    TVekShellNode* application = vek::explorer::ChildByCaption(products, "Korvane");
    window->SelectTreeNode(application);
    window->Model().Enumerate(application);
    TVekShellNode* version = vek::explorer::ChildByCaption(application, "Version 2.3.0");
    ASSERT_TRUE(version);
    window->SelectTreeNode(version);
    // At the version node the list shows the sessions stored under the sessions key.
    EXPECT_EQ(Captions(), QStringList{"Prod"});
    EXPECT_TRUE(window->mnuFileNew->isEnabled());

    // Its sessions travel under the format korvane's own session manager names alike.
    Select("Prod");
    // Copying here uses the same clipboard format name as the modeless window.
    host.mnuEditCopy->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(
        "application/x-vek-session;name=vekkorvane"));
    host.mnuEditPaste->trigger();
    const auto pasted = store.OpenKey(kKorvaneSessionsKey + "\\New Session #1");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->ReadText("Host_IP_Addr"), "10.5.5.5");
    EXPECT_FALSE(pasted->OpenSubKey("DefaultACLs")); // vekConfig keeps its templates elsewhere
    QTest::keyClick(RenameBox(), Qt::Key_Escape);

    // Going up, the session commands leave the window's entries.
    window->SelectTreeNode(application);
    // At the application level, New, Delete, the Edit menu and Export are all disabled.
    EXPECT_FALSE(window->mnuFileNew->isEnabled());
    EXPECT_FALSE(window->mnuFileDelete->isEnabled());
    EXPECT_FALSE(host.mnuEdit->isEnabled());
    EXPECT_FALSE(host.mnuFileExport->isEnabled());
}

TEST_F(SessionManagerWindowTest, ColumnWidthsAreKeptInTheWindowsContextSection)
{
    Session("Prod");
    Open();
    // Resizing column 3 to 222, closing and deleting the window stores the width; the next Open
    // reads it back from the context data folder set in SetUp.
    window->lvDetails->header()->resizeSection(3, 222);
    window->close();
    delete window;
    // Nulled so that Open assigns a fresh window and TearDown does not delete this one again.
    window = nullptr;
    Open();
    EXPECT_EQ(window->lvDetails->header()->sectionSize(3), 222);
}

// A session beyond ASCII leaves in the code page registry editors read, and whatever that code
// page cannot hold is named in the export's notice.
TEST_F(SessionManagerWindowTest, ExportWritesWindows1252AndNamesWhatItCannotHold)
{
    // A session name with non-ASCII characters that code page 1252 can hold.
    const std::string name = "Caf\xC3\xA9 Z\xC3\xBCrich.Test";
    Session(name, "10.1.1.1");
    const auto key = *store.OpenKey(kKorvaneSessionsKey + "\\" + name);
    // Every character of this value fits the code page; the Note value below holds one that does
    // not, so only Note is named in the notice.
    key.WriteText("Comment_Remarks", "5 \xE2\x82\xAC \xE2\x80\x93 Z\xC3\xBCrich");
    key.WriteText("Note", "\xCE\xA9");
    Default(name);
    Open();
    const std::filesystem::path file = home.root() / "out.reg";
    Host().OnChooseExportFile = [&](const QString&) -> std::optional<std::filesystem::path> {
        return file;
    };
    Select(QString::fromStdString(name));
    Host().mnuFileExport->trigger();
    const auto text = ReadFile(file);
    ASSERT_TRUE(text);
    // Each character is written as its single code page byte, the port value appears as
    // "tcpip_port" with dword:00000400, and Note is missing from the file.
    EXPECT_EQ(*text, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Orvalent Inc.\\Korvane\\2.3.0\\"
                     "Sessions\\Caf\xE9 Z\xFCrich.Test]\r\n"
                     "\"Host_IP_Addr\"=\"10.1.1.1\"\r\n"
                     "\"tcpip_port\"=dword:00000400\r\n"
                     "\"Comment_Remarks\"=\"5 \x80 \x96 Z\xFCrich\"\r\n");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Session Export");
    EXPECT_EQ(messages.boxes[0].text,
              "These values hold characters that the Windows code page 1252 cannot hold and were "
              "left out of the exported text:\n" +
                  kKorvaneSessionsKey + "\\" + name + ": Note");

    // Copied, the desktop's text shows the characters themselves.
    Host().mnuEditCopy->trigger();
    // The clipboard text keeps the Unicode characters, while the file was written in the code
    // page.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->text().contains(
        QString::fromUtf8("\"Comment_Remarks\"=\"5 \xE2\x82\xAC \xE2\x80\x93 Z\xC3\xBCrich\"")))
        << data->text().toStdString();
}

// Long values come along with a paste; what a paste never takes is named in a box before the
// rename starts.
TEST_F(SessionManagerWindowTest, PasteKeepsLongValuesAndNamesWhatItLeavesOut)
{
    Session("Prod", "10.2.2.2");
    const auto key = *store.OpenKey(kKorvaneSessionsKey + "\\Prod");
    // Long values of 5000 and 40000 characters come through the paste whole, while TraceFile is
    // one the paste leaves out.
    key.WriteText("Comment_Remarks", std::string(5000, 'c'));
    key.WriteText("Mail_Body", std::string(40000, 'b'));
    key.WriteText("TraceFile", "/tmp/trace");
    Default("Prod");
    Open();
    Select("Prod");
    Host().mnuEditCopy->trigger();
    Host().mnuEditPaste->trigger();
    QCoreApplication::processEvents();
    const auto pasted = store.OpenKey(kKorvaneSessionsKey + "\\New Session #1");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->ReadText("Comment_Remarks"), std::string(5000, 'c'));
    EXPECT_EQ(pasted->ReadText("Mail_Body"), std::string(40000, 'b'));
    EXPECT_FALSE(pasted->HasValue("TraceFile"));
    // One information box names TraceFile and the new session, and the rename still opens after
    // it.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Session Paste");
    EXPECT_EQ(messages.boxes[0].text,
              "These values were left out of the pasted session \"New Session #1\":\nTraceFile");
    EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Information);
    EXPECT_TRUE(RenameBox());
}

} // namespace

namespace {

// korvane's session manager gives the columns back the widths the user left them at after every
// command that reads the list again; the rename in place after New and Paste keeps them too.
TEST_F(SessionManagerWindowTest, TheColumnWidthsOutliveEveryCommandThatReadsTheListAgain)
{
    Session("Prod");
    Session("Test");
    Default("Prod");
    Open();
    QHeaderView* header = window->lvDetails->header();
    // Two columns get widths different from the defaults, so any command that resets them would
    // show.
    header->resizeSection(0, 211);
    header->resizeSection(3, 177);
    // Sets the rename box's text and commits it with Return; a failed ASSERT inside the lambda
    // returns only from the lambda.
    const auto endRename = [this](const char* name) {
        QLineEdit* box = RenameBox();
        ASSERT_TRUE(box);
        box->setText(QString::fromLatin1(name));
        QTest::keyClick(box, Qt::Key_Return);
    };
    // The commands run in this order and depend on one another: Rename needs "Fresh" made by New,
    // and Delete removes Test.
    const struct {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"Refresh", [&] { window->mnuViewRefresh->trigger(); }},
        {"New, then its rename",
         [&] {
             window->mnuFileNew->trigger();
             endRename("Fresh");
         }},
        {"Copy and Paste, then its rename",
         [&] {
             Select("Prod");
             Host().mnuEditCopy->trigger();
             Host().mnuEditPaste->trigger();
             endRename("Pasted");
         }},
        {"Delete",
         [&] {
             Select("Test");
             messages.answers = {MessageAnswer::Yes};
             window->mnuFileDelete->trigger();
         }},
        {"Rename",
         [&] {
             Select("Fresh");
             Host().StartRename(Item("Fresh"));
             endRename("Renamed");
         }},
    };
    // After each command, with its events processed, both column widths must be unchanged.
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        c.run();
        QCoreApplication::processEvents();
        EXPECT_EQ(header->sectionSize(0), 211);
        EXPECT_EQ(header->sectionSize(3), 177);
    }
    QStringList names = Captions(); // a name given in place is sorted by the next Refresh
    names.sort();
    // Fresh became Renamed and Test was deleted, which leaves Pasted, Prod and Renamed.
    EXPECT_EQ(names, (QStringList{"Pasted", "Prod", "Renamed"}));
}

// The logon dialog's "..." opens the session manager modally and reads its list again once the
// manager has closed. A rename or a delete of the session the program started with (the one the
// program's settings object stands on) leaves no session of the old name behind, and the list
// selects the default session.
TEST_F(SessionManagerWindowTest, TheLogonDialogListsNoGhostOfTheStartUpSessionAfterTheManager)
{
    // Each case acts inside the modal manager and gives the dialog's expected list and selection
    // afterwards.
    struct Case {
        const char* what;
        std::function<void(TfrmVekExplorer&)> act; // what the user does in the manager
        QStringList listed;
        QString selected;
    };
    const Case cases[] = {
        {"the start-up session renamed",
         [this](TfrmVekExplorer& shown) {
             shown.SelectListItem(Item("Demo"));
             Host().StartRename(Item("Demo"));
             QLineEdit* box = RenameBox();
             ASSERT_TRUE(box);
             box->setText("Live");
             QTest::keyClick(box, Qt::Key_Return);
         },
         {"Live", "Other"},
         "Live"},
        {"another session made the default, then the start-up session deleted",
         [this](TfrmVekExplorer& shown) {
             shown.SelectListItem(Item("Other"));
             Host().mnuFileSetDefault->trigger();
             shown.SelectListItem(Item("Demo"));
             messages.answers = {MessageAnswer::Yes};
             shown.mnuFileDelete->trigger();
         },
         {"Other"},
         "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting the whole sessions key gives each case a fresh start of Demo and Other, with
        // Demo as the default.
        store.DeleteKey(kKorvaneSessionsKey);
        Session("Demo", "10.0.0.7");
        Session("Other");
        Default("Demo");
        vek::session::TIni ini(store);
        ini.OpenKey(kKorvaneSessionsKey, true);
        // The settings object stands on Demo, as a program does when it starts on its current
        // session.
        ini.SetSessionName("Demo"); // as the program starts: on the current session
        vek::common::TAppPathEngine paths{
            "korvane", "2.30", &messages,
            vek::common::AppDataBases{home.dataHome(), home.commonData()}};
        vek::session::TConnectLogic logic(ini, KorvaneRecord(), paths, secrets, messages);
        vek::session::ui::TfrmConnect dialog(logic, messages);
        // The callback opens the manager modally; the unique_ptr deletes it once
        // ShowSessionManager returns after the close.
        dialog.SetSessionManager([&](QWidget& owner) {
            const std::unique_ptr<TfrmVekExplorer> manager(
                ui::ShowSessionManager(&owner, nullptr, true, Services()));
        });
        dialog.show();
        // Before the manager is opened the dialog selects Demo.
        ASSERT_EQ(dialog.cboSession->currentText(), "Demo");

        bool acted = false;
        QTimer poll; // until the manager shows modally
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<TfrmVekExplorer*>(QApplication::activeModalWidget());
            if (shown == nullptr || !shown->isVisible())
                return;
            poll.stop();
            // Setting window lets Item, Host and RenameBox reach the modal manager; resetting it
            // keeps TearDown from deleting a window the unique_ptr owns.
            window = shown;
            c.act(*shown);
            window = nullptr;
            acted = true;
            shown->close();
        });
        poll.start(10);
        // Clicking "..." runs the callback; the timer acts while the manager's modal loop is
        // running.
        QTest::mouseClick(dialog.cmdSessions, Qt::LeftButton);
        ASSERT_TRUE(acted);

        QStringList names;
        for (int i = 0; i < dialog.cboSession->count(); ++i)
            names << dialog.cboSession->itemText(i);
        // Afterwards the dialog lists only the sessions that exist and selects the default, and
        // the settings object's session name follows that selection.
        EXPECT_EQ(names, c.listed);
        EXPECT_EQ(dialog.cboSession->currentText(), c.selected);
        EXPECT_FALSE(Exists("Demo")) << "no session of the old name, with new-session values";
        EXPECT_EQ(ini.SessionName(), c.selected.toStdString());
    }
}

} // namespace
