// The group, process and session status windows offscreen over a scripted host: the group window
// from both kinds of group node (and none after a failed request), the process window's pages
// and lists, the session status window's buttons (the registered system window, the process
// window, the not-running box and none after a close from the title bar), its placement and its
// copy.
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/users/user_tree.h"
#include "client/properties/ui/group_property_window.h"
#include "client/properties/ui/process_property_window.h"
#include "client/properties/ui/property_windows.h"
#include "client/properties/ui/session_status_window.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "fake_nsk_engine.h"
#include "reply_bytes.h"
#include "support/keyboard_walk.h"
#include "window_probe.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace vek::properties;
using vek::nsk::test::FakeNskEngine;
using vek::nsk::test::Reply;
using vek::nsk::test::ScriptedReply;
using vek::nsk::test::SentRequest;
using vek::properties::test::Put;
using vek::properties::test::Text;
using vek::properties::test::WhenShown;
namespace platform = vek::platform;
namespace nsk = vek::nsk;

// The group number 1000 is expected back as "01000", the CRLF in the description as a plain line
// break in the memo, and this flag word as "Yes" under auto-delete.
std::vector<std::uint8_t> GroupReply()
{
    auto bytes = Reply(kMsgGroupProperties, kGroupReplySize);
    platform::PutBe32(bytes, kGroupNumberAt, 1000);
    Put(bytes, kGroupReplyNameAt, "PROJECTS");
    Put(bytes, kGroupDescriptionAt, "first line\r\nsecond line");
    platform::PutBe16(bytes, kGroupFlagsAt, 0x8000);
    return bytes;
}

// Only the OSS flag varies between callers; it alone decides whether the window shows its OSS
// page. The wait value 8 is expected in the wait-state title as "%WT 010", in octal, and the PIN
// 37 in the identity as "(0,37)".
std::vector<std::uint8_t> ProcessReply(bool oss)
{
    auto bytes = Reply(kMsgProcessInfo, kProcessReplySize);
    platform::PutBe16(bytes, kProcessPinAt, 37);
    platform::PutBe16(bytes, kProcessOssFlagAt, oss ? 1 : 0);
    platform::PutBe16(bytes, kProcessStateAt, 0x8000 | 0x0040 | 2);
    platform::PutBe16(bytes, kProcessWaitAt, 8);
    Put(bytes, kProcessOssPathAt, "/usr/bin/durav");
    return bytes;
}

// The fields sit at offsets counted from byte 22, where the tests also read the first byte of a
// request's body.
std::vector<std::uint8_t> NodeInfoReply(std::string_view process)
{
    auto bytes = Reply(10, nsk::kNodeInfoReplySize);
    Put(bytes, 22 + 0, "T9999H01");
    Put(bytes, 22 + 12, process);
    Put(bytes, 22 + 48, "\\HOME.$SYSTEM.SYSTEM.DURAV");
    Put(bytes, 22 + 84, "\\HOME");
    Put(bytes, 22 + 94, "SUPER.OPER");
    return bytes;
}

class PropertyWindows : public ::testing::Test {
protected:
    // The image library is loaded once for the whole suite, not once for each test.
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }
    void SetUp() override
    {
        // The property windows are registered again before each test, because TearDown clears the
        // NSK registrations.
        ui::RegisterUserSidePropertyWindows();
        // Saved window state goes to this test's own temporary folder, where the placement test
        // looks for FORM.ctx.
        vek::common::ui::SetCtxDataFolder(
            [this] { return std::filesystem::path(home.path().toStdString()); });
    }
    void TearDown() override
    {
        // Each of the three NSK windows is registered with an empty handler. A handler a test
        // registered, like the system-button one that captures its locals by reference, must not
        // outlive that test.
        for (auto name :
             {nsk::kUserPropertyWindow, nsk::kGroupPropertyWindow, nsk::kSystemPropertyWindow})
            nsk::RegisterNskPropertyWindow(name, {});
        vek::common::ui::SetCtxDataFolder({});
    }

    QTemporaryDir home;
    FakeNskEngine engine;
};

TEST_F(PropertyWindows, GroupWindowOpensFromUserAndFileSharingGroupNodes)
{
    // Every request gets the same group reply, whichever node it goes to.
    engine.answer = [](const SentRequest&) { return ScriptedReply{GroupReply()}; };
    nsk::TVekNskFSGroup share(&engine);
    share.Caption = "PROJECTS";
    share.FullName = "\\HOME.PROJECTS";
    ASSERT_TRUE(share.CanShowProperties());
    bool looked = false;
    // The check runs on the dialog that ShowProperties opens; looked proves that it ran.
    WhenShown([&](QDialog& w) {
        looked = true;
        EXPECT_EQ(w.windowTitle(), "PROJECTS Group Properties");
        EXPECT_EQ(Text(w, "txtGroup"), "PROJECTS");
        EXPECT_EQ(Text(w, "txtID"), "01000");
        // The CRLF from the reply reaches the memo as a single newline.
        EXPECT_EQ(Text(w, "memDescription"), "first line\nsecond line");
        EXPECT_EQ(Text(w, "txtAutoDelete"), "Yes");
        auto& group = dynamic_cast<ui::TfrmVekGroupPrty&>(w);
        EXPECT_TRUE(group.printSteps.continuePages) << "a long description goes on to more pages";
        EXPECT_EQ(group.CtxCommands().size(), 3u) << "Print Window, Copy Window, separator";
        // In the copied text, each description line is indented by two tabs and ends in CRLF.
        group.OnFormCopy(group);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        EXPECT_TRUE(copied->text().contains("\t\tfirst line\r\n\t\tsecond line\r\n"))
            << copied->text().toStdString();
        EXPECT_TRUE(copied->html().contains("<th width=\"100%\">General</th>"));
    });
    share.ShowProperties();
    EXPECT_TRUE(looked);
    // A single request goes to the system part of FullName, and its first body byte is the P of
    // the group name.
    ASSERT_EQ(engine.sent.size(), 1u);
    EXPECT_EQ(engine.sent[0].node, "\\HOME");
    EXPECT_EQ(engine.sent[0].bytes[22], 'P');

    // The user group node takes the same path, and its system comes from its own full name, \SYS2.
    nsk::TVekNskUserGroup users(&engine);
    users.Caption = "PROJECTS";
    users.FullName = "\\SYS2.PROJECTS";
    // An empty callback lets the modal window close without further checks.
    WhenShown([](QDialog&) {});
    users.ShowProperties();
    EXPECT_EQ(engine.sent.back().node, "\\SYS2");
}

TEST_F(PropertyWindows, AFailedGroupRequestShowsNoWindow)
{
    // No answer is scripted, so the group request fails.
    nsk::TVekNskUserGroup group(&engine);
    group.Caption = "NONE";
    group.FullName = "\\HOME.NONE";
    bool shown = false;
    // If a modal window does appear, the timer closes it, so a wrong outcome fails the test
    // instead of leaving it waiting.
    QTimer::singleShot(0, [&] {
        if (auto* d = QApplication::activeModalWidget()) {
            shown = true;
            d->close();
        }
    });
    group.ShowProperties();
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    // Exactly one request was sent, with this code, and nothing followed it.
    EXPECT_EQ(engine.Codes(), (std::vector<std::uint16_t>{55}));
}

class SessionStatusWindow : public PropertyWindows {
protected:
    // Code 10 returns the node record naming `process`. The process request succeeds only when
    // `running` is set. The system request gets a reply of full size with nothing filled in, and
    // any other code fails.
    void Answer(std::string process, bool running, bool oss = false)
    {
        engine.answer = [process, running, oss](const SentRequest& r) {
            switch (r.code) {
            case 10:
                return ScriptedReply{NodeInfoReply(process)};
            case kMsgProcessInfo:
                return running ? ScriptedReply{ProcessReply(oss)} : ScriptedReply{{}, false};
            case nsk::kMsgSystemProperties:
                return ScriptedReply{
                    Reply(nsk::kMsgSystemProperties, nsk::kSystemPropertiesReplySize)};
            default:
                return ScriptedReply{{}, false};
            }
        };
    }
    // The window filled from \HOME, shown modally while `drive` runs on it.
    void Run(const std::function<void(ui::TfrmVekSessionStatus&)>& drive)
    {
        // SetMessages sends the window's message boxes to engine.messages, where the tests count
        // them.
        ui::TfrmVekSessionStatus window;
        window.SetMessages(engine.messages);
        ui::FillSessionStatus(window, engine, "\\HOME");
        // The timer fires only once exec has started its event loop. drive then works on the shown
        // window, and accept ends exec. Without the timer, exec would block the test.
        QTimer::singleShot(0, [&] {
            drive(window);
            window.accept();
        });
        window.exec();
    }
};

TEST_F(SessionStatusWindow, FieldsAndCopy)
{
    // The process is given with its system part, and its process request succeeds.
    Answer("\\HOME.$KV01", true);
    Run([](ui::TfrmVekSessionStatus& w) {
        EXPECT_EQ(w.windowTitle(), "Session Status");
        EXPECT_EQ(Text(w, "txtSystemName"), "\\HOME");
        EXPECT_EQ(Text(w, "txtLogonName"), "SUPER.OPER");
        EXPECT_EQ(Text(w, "txtServerProcess"), "\\HOME.$KV01");
        EXPECT_EQ(Text(w, "txtServerProgram"), "\\HOME.$SYSTEM.SYSTEM.DURAV");
        EXPECT_EQ(Text(w, "txtServerVersion"), "T9999H01");
        // The copied text must equal the text rendering of the values read back from the window's
        // controls.
        w.OnFormCopy(w);
        EXPECT_EQ(QApplication::clipboard()->mimeData()->text().toStdString(),
                  SessionStatusAsText(w.ViewFromControls()));
    });
    // The window's first request is code 10, the node record, sent to \HOME.
    EXPECT_EQ(engine.sent.front().code, 10);
    EXPECT_EQ(engine.sent.front().node, "\\HOME");
}

TEST_F(SessionStatusWindow, SystemButtonOpensTheRegisteredSystemWindowWithTheReply)
{
    std::string shownFor;
    std::size_t replySize = 0;
    // The handler keeps the node and reply size of its last call. TearDown replaces it before
    // shownFor and replySize go out of scope.
    nsk::RegisterNskPropertyWindow(nsk::kSystemPropertyWindow,
                                   [&](nsk::TVekNsk& node, std::span<const std::uint8_t> reply) {
                                       shownFor = node.FullName;
                                       replySize = reply.size();
                                   });
    Answer("\\HOME.$KV01", true);
    Run([](ui::TfrmVekSessionStatus& w) {
        ASSERT_TRUE(w.cmdPrptySystem->isEnabled());
        w.cmdPrptySystem->click();
        // After the system name is cleared, the second click asks again, this time with an empty
        // node.
        w.txtSystemName->setText("");
        w.cmdPrptySystem->click(); // an empty system name asks the home node
    });
    // shownFor holds the second click's node, so it is empty. The reply still has the full size of
    // a system reply.
    EXPECT_EQ(shownFor, "");
    EXPECT_EQ(replySize, nsk::kSystemPropertiesReplySize);
    std::vector<std::string> nodes;
    for (const SentRequest& r : engine.sent)
        if (r.code == nsk::kMsgSystemProperties)
            nodes.push_back(r.node);
    EXPECT_EQ(nodes, (std::vector<std::string>{"\\HOME", ""}));
}

TEST_F(SessionStatusWindow, ServerButtonOpensTheProcessWindowOfAProcessWithoutSystemPart)
{
    // The record names the process without a system part, and the process is an OSS one.
    Answer("$KV01", true, true);
    bool looked = false;
    Run([&](ui::TfrmVekSessionStatus& w) {
        WhenShown(
            [&](QDialog& d) {
                looked = true;
                auto& p = dynamic_cast<ui::TfrmVekProcessPrpty&>(d);
                // The title gives the process qualified with the session's system, \HOME.
                EXPECT_EQ(p.windowTitle(), "\\HOME.$KV01 Properties");
                EXPECT_EQ(p.Pages()->currentWidget(), p.tbsGeneral);
                EXPECT_EQ(Text(p, "txtPid"), "\\HOME.$KV01  (0,37)");
                // The wait value 8 appears here as 010, its octal form.
                EXPECT_EQ(p.grpWt->title(), " Wait State [%WT 010] ");
                EXPECT_EQ(p.grpPs->title(), " Process State: RUNNABLE ");
                EXPECT_EQ(p.chklstWt->item(4)->checkState(), Qt::Checked);
                EXPECT_EQ(p.chklstPs->item(3)->checkState(), Qt::Checked);
                EXPECT_EQ(p.chklstPfr->item(0)->checkState(), Qt::Checked);
                EXPECT_EQ(p.chklstPfr->item(1)->checkState(), Qt::Unchecked);
                // The check lists only show state; they are disabled.
                EXPECT_FALSE(p.chklstWt->isEnabled());
                EXPECT_TRUE(p.Pages()->isTabVisible(p.Pages()->indexOf(p.tbsOss)));
                EXPECT_EQ(Text(p, "txtOssProgram"), "/usr/bin/durav");
            },
            &w); // closed as from the title bar
        w.cmdPrptyServer->click();
    });
    EXPECT_TRUE(looked);
    // Closing the process window raises no message box.
    EXPECT_TRUE(engine.messages.boxes.empty()) << "no not-running box after a close";
    const auto asked = std::find_if(engine.sent.begin(), engine.sent.end(),
                                    [](const SentRequest& r) { return r.code == kMsgProcessInfo; });
    ASSERT_NE(asked, engine.sent.end());
    EXPECT_EQ(asked->node, "\\HOME");
    // The eleven body bytes of the request hold the qualified name, even though the record gave
    // just $KV01.
    EXPECT_EQ(std::string(asked->bytes.begin() + 22, asked->bytes.begin() + 33), "\\HOME.$KV01");
}

TEST_F(SessionStatusWindow, AProcessThatIsNotRunningGivesTheErrorBox)
{
    // The process request fails, so the server button has nothing to show.
    Answer("\\HOME.$KV01", false);
    Run([](ui::TfrmVekSessionStatus& w) { w.cmdPrptyServer->click(); });
    ASSERT_EQ(engine.messages.boxes.size(), 1u);
    EXPECT_EQ(engine.messages.boxes[0].caption, "Process Properties Error");
    EXPECT_EQ(engine.messages.boxes[0].text,
              "This process is not currently running and therefore it's properties are "
              "unavailable.");
}

TEST_F(SessionStatusWindow, ACutReplyShowsOnlyItsOwnBox)
{
    Answer("\\HOME.$KV01", true);
    // The scripted answer is wrapped so that only the process reply is cut short.
    engine.answer = [whole = engine.answer](const SentRequest& r) {
        ScriptedReply reply = whole(r);
        if (r.code == kMsgProcessInfo)
            reply.bytes.resize(300); // past the header, short of the body
        return reply;
    };
    Run([](ui::TfrmVekSessionStatus& w) { w.cmdPrptyServer->click(); });
    ASSERT_EQ(engine.messages.boxes.size(), 1u) << "the process runs: no not-running box";
    EXPECT_EQ(engine.messages.boxes[0].text, "Incomplete reply received from server process.");
}

TEST_F(SessionStatusWindow, ReopensWhereItWasLastClosed)
{
    Answer("\\HOME.$KV01", true);
    // Closing the window saves its placement. The second Run opens a new window, which must come
    // back at the same point.
    Run([](ui::TfrmVekSessionStatus& w) { w.move(123, 145); });
    QPoint reopened;
    Run([&](ui::TfrmVekSessionStatus& w) { reopened = w.pos(); });
    EXPECT_EQ(reopened, QPoint(123, 145));
    // The placement is stored under nskCache in the test's temporary home folder.
    EXPECT_TRUE(QFile::exists(home.path() + "/nskCache/FORM.ctx"));
}

TEST_F(PropertyWindows, ProcessWindowOfANonOssProcessHasNoOssPage)
{
    // Only the process request succeeds, and it gives a process that is not OSS.
    engine.answer = [](const SentRequest& r) {
        return r.code == kMsgProcessInfo ? ScriptedReply{ProcessReply(false)}
                                         : ScriptedReply{{}, false};
    };
    ui::TfrmVekProcessPrpty window;
    WhenShown([](QDialog& d) {
        auto& p = dynamic_cast<ui::TfrmVekProcessPrpty&>(d);
        EXPECT_FALSE(p.Pages()->isTabVisible(p.Pages()->indexOf(p.tbsOss)));
        // The copy text of a process that is not OSS mentions OSS nowhere.
        EXPECT_EQ(ProcessReportAsText(p.ViewFromControls()).find("OSS"), std::string::npos);
    });
    EXPECT_TRUE(ui::ShowProcessProperties(window, engine, "\\HOME", "\\HOME.$X"));
}

// Ctrl+Tab walks the process window's pages, round; the OSS page only for an OSS process.
TEST_F(PropertyWindows, CtrlTabReachesTheOssPageOnlyOfAnOssProcess)
{
    // A new window is used for each case, so the first case leaves no pages behind for the second.
    for (const bool oss : {false, true}) {
        engine.answer = [oss](const SentRequest& r) {
            return r.code == kMsgProcessInfo ? ScriptedReply{ProcessReply(oss)}
                                             : ScriptedReply{{}, false};
        };
        ui::TfrmVekProcessPrpty window;
        WhenShown([oss](QDialog& d) {
            auto& p = dynamic_cast<ui::TfrmVekProcessPrpty&>(d);
            // The walk starts from General. With three pages, it comes round to General again.
            // With two, it goes back and forth between them.
            const QStringList walk = oss ? QStringList{"tbsAdvanced", "tbsOss", "tbsGeneral"}
                                         : QStringList{"tbsAdvanced", "tbsGeneral", "tbsAdvanced"};
            EXPECT_EQ(vek::test::PagesByCtrlTab(*p.Pages()), walk) << "OSS " << oss;
        });
        EXPECT_TRUE(ui::ShowProcessProperties(window, engine, "\\HOME", "\\HOME.$X"));
    }
}

// The longest values the host sends: Guardian names at their longest in wide capitals, 16-bit
// numbers at their longest, the longest month; each shows whole in its box, and every check
// list item whole in its list.
TEST_F(PropertyWindows, ProcessWindowShowsTheLongestValuesWhole)
{
    // Wide capital W letters fill every Guardian name part to its longest length.
    const std::string file = "\\WWWWWWW.$WWWWWWW.WWWWWWWW.WWWWWWWW";
    TProcessPropertyView view;
    view.Caption = "\\WWWWWWW.$WWWWW Properties";
    view.Identity = "\\WWWWWWW.$WWWWW  (-32768,-32768)";
    view.Priority = "-32768";
    view.UserId = "255,255  (WWWWWWWW.WWWWWWWW)";
    view.Myterm = "\\WWWWWWW.$WWWWWWW.#WWWWWWW";
    view.ProgramFile = file;
    view.SwapFile = file;
    view.Time = "2562047788:00:54.775";
    view.CreationTime = "September 30, 2026  23:59:59.999";
    // Every check item is set, with eight wait-state items, five process-state items and three PFR
    // items.
    view.WaitState = {" Wait State [%WT 0377] ", std::vector<bool>(8, true)};
    view.ProcessState = {" Process State: INSPECT MEMORY-ACCESS BREAKPOINT ",
                         std::vector<bool>(5, true)};
    view.Pfr = {" PFR ", std::vector<bool>(3, true)};
    view.OssVisible = true;
    view.OssPid = "-2147483648";
    view.OssProgram = "/WWWWWWWW/WWWWWWWW/WWWWWWWW/WWWWWWW";

    ui::TfrmVekProcessPrpty window;
    window.ShowView(view);
    window.show();
    // The boxes must be exposed on screen before their grabs show what is drawn.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QWidget* page : {window.tbsGeneral, window.tbsAdvanced, window.tbsOss}) {
        window.Pages()->setCurrentWidget(page);
        // A box too narrow scrolls its text: it looks different from its start and its end.
        for (QLineEdit* box : page->findChildren<QLineEdit*>()) {
            // A box that is too narrow scrolls as the cursor moves. If the grab at the end matches
            // the grab at the start, the whole text is showing.
            box->setCursorPosition(box->text().size());
            const QImage end = box->grab().toImage();
            box->setCursorPosition(0);
            EXPECT_EQ(box->grab().toImage(), end)
                << box->objectName().toStdString() << ": " << box->text().toStdString();
        }
        // The widest item of each list must fit inside its viewport.
        for (QListWidget* list : page->findChildren<QListWidget*>())
            EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width())
                << list->objectName().toStdString();
    }
}

} // namespace
