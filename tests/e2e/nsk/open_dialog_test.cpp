// The Guardian open/save dialog offscreen against the simulator's host: OK's decision table in
// each mode with the host's answers (exists, absent, a host error) and the replace and create
// questions, file sets that need no host, a typed path on another system, navigation by typed
// path with a wildcard and with a new subvolume, rename and delete with their refusals, the
// new-subvolume dialog, keyboard-only Open and Save As, Esc and the side bar, and the progress
// dialog of a long read with its Cancel.
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/ui/dlg_new_subvolume.h"
#include "client/nsk/ui/dlg_nsk_open.h"
#include "client/nsk/ui/nsk_browser.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/progress_dialog.h"
#include "road_fixture.h"
#include "support/keyboard_walk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vek;
using common::MessageAnswer;
using nsk::NskOpenMode;
using nsk::ui::TfrmVekDlgNskOpen;

// \HOME's $DATA holds SUB (LOGFILE, LEDGER, BIG, OBJ) and a few generated subvolumes; \SYS2 has
// $WORK, and the logon may reach it. DEV.JOE may not administer files. `host` adds to the host.
std::string Fixture(const std::string& host = "")
{
    // Builds the simulator's setup as JSON, with `host` spliced in straight after the opening
    // brace of the host object, so any non-empty `host` must end in a comma and a space. The fault
    // fixture below follows that rule; Fixture() alone yields `"host": {"nodes": ...`.
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {)" +
           host + R"("nodes": ["\\SYS2"], "systems": ["\\HOME", "\\SYS2"],
               "users": [{"name": "SUPER.OPER", "password": "homepw",
                          "nodes": {"\\SYS2": {"password": "homepw"}}},
                         {"name": "DEV.JOE", "password": "joepw", "group": 3, "user": 17}],
      "files": {"systems": {
          "\\HOME": {"default_location": "\\HOME.$DATA.SUB",
                     "volumes": {"$DATA": {"subvolume_count": 3, "subvolumes": {"SUB": {
              "files": [{"name": "LOGFILE", "code": 101, "contents": "ONE\r\n"},
                        {"name": "LEDGER", "code": 101, "contents_size": 900},
                        {"name": "BIG", "code": 101, "contents_size": 3000},
                        {"name": "OBJ", "code": 100, "modified": 212632120800000000}]}}}}},
          "\\SYS2": {"volumes": {"$WORK": {"subvolumes": {"TOOLS": {"files": []}}}}}},
        "unprivileged": ["DEV.JOE"]}}})";
}

// Every test calls Open before Make, since Make dereferences `engine`. `dialog` is the one dialog
// that Run and all the helpers act on; assigning a new one destroys the last.
class OpenDialog : public test::RoadFixture {
protected:
    // The image library is loaded once for the whole suite, before any dialog draws its pictures.
    static void SetUpTestSuite() { common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }
    void Open(const std::string& fixture = Fixture(), const std::string& user = "SUPER.OPER",
              const std::string& password = "homepw")
    {
        // Brings up the simulator, connects and logs on in that order; the engine needs the
        // logged-on session, so it is built last.
        Start(fixture);
        Connect();
        Logon(user, password);
        // Creates the local data folder before the engine is made, because the engine is handed a
        // function that returns this folder.
        std::filesystem::create_directories(home.dataHome());
        // The clipboard callback moves whatever the engine hands over into `clipboard`, so a test
        // can read what Copy produced, even after the dialog is gone.
        engine = std::make_unique<nsk::SessionNskEngine>(
            *session, [this] { return home.dataHome(); },
            [this](std::unique_ptr<QMimeData> data) { clipboard = std::move(data); });
    }
    void TearDown() override
    {
        // The dialog holds the engine by reference, so it is destroyed first, before the base
        // fixture shuts the session down.
        dialog.reset();
        test::RoadFixture::TearDown();
    }
    std::unique_ptr<TfrmVekDlgNskOpen> Make(NskOpenMode mode, std::uint8_t options)
    {
        // The dialog only refers to `engine`; `engine` is declared before `dialog`, so it also
        // outlives it when the members are destroyed.
        auto d = std::make_unique<TfrmVekDlgNskOpen>(*engine);
        d->Mode = mode;
        d->SetOptions(options);
        return d;
    }
    // Runs the dialog on `initial`, with `steps` run from its event loop once it shows and has
    // loaded; a dialog still open after them is cancelled, so a failed step never hangs.
    int Run(std::string_view initial, const std::function<void()>& steps)
    {
        QTimer poll;
        bool ran = false;
        // Each tick waits until the dialog is shown and done loading. `ran` keeps the steps from
        // starting twice if a tick arrives while the steps run nested loops such as message boxes.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (ran || !dialog->isVisible() || dialog->Loading())
                return;
            ran = true;
            poll.stop();
            // The dialog is made the active window so that the synthetic key clicks reach its
            // focused widget.
            dialog->activateWindow();
            QApplication::setActiveWindow(dialog.get());
            steps();
            // A dialog still open and idle after the steps is cancelled, so Execute returns and
            // the test ends instead of waiting.
            if (dialog->isVisible() && !dialog->Loading())
                dialog->cmdCancel->click();
        });
        // The timer starts before Execute because Execute blocks in the dialog's own event loop,
        // which is where the ticks are delivered.
        poll.start(10);
        return dialog->Execute(initial);
    }
    // The file-name combo is editable; its line edit is what the user types into.
    QLineEdit* NameBox() const { return dialog->cboFileName->lineEdit(); }
    // Types `text` into the name box and presses Enter.
    void Enter(const std::string& text)
    {
        // Focus comes first so that Enter lands on the name box and takes the OK path, rather than
        // acting on whatever widget held focus.
        NameBox()->setFocus();
        NameBox()->clear();
        QTest::keyClicks(NameBox(), QString::fromStdString(text));
        QTest::keyClick(NameBox(), Qt::Key_Return);
    }
    std::string Where() const
    {
        const auto* node = dialog->CurrentNode();
        // Returns "(none)" when no node is current, so comparisons report a readable value instead
        // of dereferencing null.
        return node ? node->FullName : std::string("(none)");
    }
    std::vector<std::string> Listed() const
    {
        // The captions are sorted so that the tests compare contents, not the order the view
        // happens to show.
        std::vector<std::string> out;
        auto& model = dialog->browser->Model();
        for (int r = 0; r < model.rowCount(); ++r)
            out.push_back(model.NodeAt(r)->Caption);
        std::sort(out.begin(), out.end());
        return out;
    }
    // lvMain may show one of several views; the keys go to whichever is current.
    QAbstractItemView* List() const { return dialog->lvMain->CurrentView(); }
    // Starts renaming the current item and gives its caption editor.
    QLineEdit* StartRename() const
    {
        // Triggering Rename opens the caption editor and gives it focus, so the focus widget is
        // the editor. The object-name check confirms that.
        dialog->actRename->trigger();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_TRUE(editor && editor->objectName() == "edtCaption");
        if (editor)
            editor->selectAll();
        return editor;
    }
    std::string Current() const
    {
        const auto* node = dialog->CurrentItemNode();
        return node ? node->Caption : std::string("(none)");
    }
    bool DownTo(const std::string& caption)
    {
        List()->setFocus();
        // Down is pressed at most 200 times. Down on the last row stays put, so for a caption that
        // is not listed the loop ends at the cap and returns false.
        for (int i = 0; i < 200 && Current() != caption; ++i)
            QTest::keyClick(List(), Qt::Key_Down);
        return Current() == caption;
    }
    // The codes of the requests sent since `from`.
    std::vector<std::string> SentSince(std::size_t from) const
    {
        const std::vector<std::string> all = Requests();
        // `from` is clamped to the request count, so a start past the end gives an empty list
        // rather than an iterator out of range. For example, from 5 with 3 requests starts at
        // begin+3 and yields nothing.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }

    // Built by Open and used by every dialog the test makes.
    std::unique_ptr<nsk::SessionNskEngine> engine;
    std::unique_ptr<TfrmVekDlgNskOpen> dialog;
    // Receives the mime data the engine hands over on Copy.
    std::unique_ptr<QMimeData> clipboard;
};

TEST_F(OpenDialog, OkDecidesByModeOptionsAndWhatTheHostSays)
{
    // Each row is one trip through OK: mode and options in, the typed text, the answers queued for
    // the boxes, and then the result, the name, the boxes shown and the host checks made.
    Open();
    const std::string log = "\\HOME.$DATA.SUB.LOGFILE";
    const struct {
        const char* what;
        NskOpenMode mode;
        std::uint8_t options;
        std::string text;
        std::vector<MessageAnswer> answers;
        bool accepted;
        std::string name;
        std::vector<std::string> boxes;
        // Counts only the name checks; other requests sent by OK are not compared.
        int nameChecks; // 6032 requests sent by OK
    } cases[] = {
        {"file set", NskOpenMode::Open, 0x20, "\\home.$data", {}, true, "\\HOME.$DATA.*.*", {}, 0},
        {"open, existing, replace never asked", NskOpenMode::Open, 0x0A, log, {}, true, log, {}, 1},
        {"save as, existing: No, then Yes",
         NskOpenMode::SaveAs,
         0x02,
         log,
         {MessageAnswer::No, MessageAnswer::Yes},
         true,
         log,
         {"NSK File Save As Error: File (" + log + ") already exists.  Do you want to replace it?",
          "NSK File Save As Error: File (" + log + ") already exists.  Do you want to replace it?"},
         2},
        {"open, missing, must exist",
         NskOpenMode::Open,
         0x08,
         "\\HOME.$DATA.SUB.NONE",
         {},
         false,
         "",
         {"NSK File Open Error: File (\\HOME.$DATA.SUB.NONE) not found.  Please verify the "
          "correct file name was given."},
         1},
        {"save, missing: create? Yes",
         NskOpenMode::Save,
         0x10,
         "\\HOME.$DATA.SUB.NEW",
         {MessageAnswer::Yes},
         true,
         "\\HOME.$DATA.SUB.NEW",
         {"NSK File Save Error: File (\\HOME.$DATA.SUB.NEW) does not exist.  Create the file?"},
         1},
        {"save as, missing, no question",
         NskOpenMode::SaveAs,
         0x04,
         "\\HOME.$DATA.SUB.NEW",
         {},
         true,
         "\\HOME.$DATA.SUB.NEW",
         {},
         1},
    };
    // SCOPED_TRACE labels any failure with the row's description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes are cleared and answers reloaded per row, so one row's leftovers never meet the
        // next row's questions.
        messages.boxes.clear();
        messages.answers.assign(c.answers.begin(), c.answers.end());
        // A fresh dialog per row; the previous one is destroyed on assignment.
        dialog = Make(c.mode, c.options);
        // Taken before Run, so only the requests this row's OK sent are counted.
        const std::size_t before = Requests().size();
        const int result = Run("", [&] {
            Enter(c.text);
            // Only the row with two answers presses Enter again: the first answer, No, leaves the
            // dialog open, and the second try gets Yes.
            if (dialog->isVisible() && c.answers.size() > 1)
                QTest::keyClick(NameBox(), Qt::Key_Return); // asked again
        });
        EXPECT_EQ(result == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            // FileName is checked only for accepted rows, since a refused OK leaves no chosen
            // name.
            EXPECT_EQ(dialog->FileName(), c.name);
        }
        EXPECT_EQ(messages.shown(), c.boxes);
        const std::vector<std::string> sent = SentSince(before);
        // `rfind(prefix, 0) == 0` is a prefix test, so each request whose code is 6032 counts
        // once.
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [](const std::string& r) { return r.rfind("6032 ", 0) == 0; }),
                  c.nameChecks);
    }
}

TEST_F(OpenDialog, AHostErrorKeepsTheDialogOpenWithoutAQuestion)
{
    // The first 6032 request fails with the given status and text; the trailing comma and space
    // let it splice into the host object.
    Open(Fixture(R"("faults": [{"code": 6032, "nth": 1, "status": 14,
                               "text": "Node is not reachable"}], )"));
    dialog = Make(NskOpenMode::SaveAs, 0x12);
    const int result = Run("", [&] {
        // The first try meets the injected fault. The error box shows the host's text and no
        // replace question follows.
        Enter("\\HOME.$DATA.SUB.LOGFILE");
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_NE(messages.boxes[0].text.find("Node is not reachable"), std::string::npos);
        // The next try reaches the host and asks.
        messages.answers = {MessageAnswer::Yes};
        // The fault was for the first request only, so this try reaches the host and the replace
        // question appears and is answered Yes.
        QTest::keyClick(NameBox(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(messages.boxes.size(), 2u);
    // The second box is the Save As question, not another host error.
    EXPECT_EQ(messages.boxes[1].caption, "NSK File Save As Error");
}

TEST_F(OpenDialog, TypedPathsAreWalkedOnAnySystemWithWildcardsAndNewSubvolumes)
{
    Open();
    dialog = Make(NskOpenMode::Open, 0);
    Run("", [&] {
        // A typed volume on another system navigates there instead of closing the dialog. Its
        // subvolume is listed, and creating a subvolume is allowed there.
        Enter("\\SYS2.$WORK");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Where(), "\\SYS2.$WORK");
        EXPECT_EQ(Listed(), std::vector<std::string>{"TOOLS"});
        EXPECT_TRUE(dialog->tbbCreateSubVolume->isEnabled());

        // A typed wildcard opens its subvolume and lists only the matching files, LEDGER and
        // LOGFILE.
        Enter("\\HOME.$DATA.SUB.L*");
        EXPECT_EQ(Where(), "\\HOME.$DATA.SUB");
        EXPECT_EQ(Listed(), (std::vector<std::string>{"LEDGER", "LOGFILE"}));
        EXPECT_TRUE(dialog->ListPattern.empty()) << "the pattern filters one load only";
        // Refresh after the filtered load shows all four files, proving the pattern has been
        // dropped.
        dialog->actRefresh->trigger();
        EXPECT_EQ(Listed().size(), 4u);

        // A bare name in the open subvolume is a file there.
        Enter("ledger");
        // The dialog closed, so the bare name was accepted as a file and not taken for navigation.
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(dialog->FileName(), "\\HOME.$DATA.SUB.LEDGER");

    dialog = Make(NskOpenMode::SaveAs, 0);
    const std::size_t boxes = messages.boxes.size();
    // The initial path names a subvolume that does not exist on the host.
    Run("\\HOME.$DATA.NEWSUB", [&] {
        EXPECT_EQ(Where(), "\\HOME.$DATA.NEWSUB") << "made in the client and opened";
        EXPECT_TRUE(Listed().empty());
        // The look-in combo and the name box follow the new location.
        EXPECT_EQ(dialog->cboNskRoot->currentText().toStdString(), "NEWSUB");
        EXPECT_EQ(NameBox()->text().toStdString(), "\\HOME.$DATA.NEWSUB");
        // A bare name in the new subvolume completes the full file name.
        Enter("KVCSTM");
    });
    EXPECT_EQ(dialog->FileName(), "\\HOME.$DATA.NEWSUB.KVCSTM");
    // Comparing the box count with the count before Run shows that opening the empty subvolume
    // showed nothing.
    EXPECT_EQ(messages.boxes.size(), boxes) << "an empty subvolume is no error";
}

TEST_F(OpenDialog, RenameInPlaceAndDeleteAskAndAreRefusedWhereTheyMustBe)
{
    Open();
    dialog = Make(NskOpenMode::Open, 0);
    Run("\\HOME.$DATA.SUB", [&] {
        // LOGFILE must be current, since Rename and Delete act on the current item.
        ASSERT_TRUE(DownTo("LOGFILE"));
        EXPECT_TRUE(dialog->actRename->isEnabled());
        EXPECT_TRUE(dialog->actDelete->isEnabled());
        // An invalid name keeps the old caption.
        QLineEdit* editor = StartRename();
        ASSERT_NE(editor, nullptr);
        // The editor holds at most 8 characters.
        EXPECT_EQ(editor->maxLength(), 8);
        // "9bad" is upper-cased and rejected, as the box text shows, and the caption is restored.
        QTest::keyClicks(editor, "9bad");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(messages.shown(), std::vector<std::string>{"NSK File Rename Error: '9BAD' is "
                                                             "not a valid NSK file name."});
        EXPECT_EQ(Current(), "LOGFILE");
        // Cancel while editing drops the edit and keeps the dialog open.
        editor = StartRename();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "OTHER");
        // Taken before Cancel; both the cancelled rename and the good rename below are measured
        // from here.
        const std::size_t before = Requests().size();
        // Cancel while editing ends the edit only; the dialog stays open and no request is sent.
        dialog->cmdCancel->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Current(), "LOGFILE");
        EXPECT_EQ(Requests().size(), before);
        // A good one goes to the host.
        editor = StartRename();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "newlog");
        QTest::keyClick(editor, Qt::Key_Return);
        // The list shows the new, upper-cased caption only after the host accepted it.
        EXPECT_EQ(Current(), "NEWLOG");
        // The request is recorded as its code plus the system it went to; exactly one was sent
        // since `before`.
        EXPECT_EQ(SentSince(before), std::vector<std::string>{"6015 \\HOME"});
        // The name box follows the renamed file.
        EXPECT_EQ(NameBox()->text().toStdString(), "\\HOME.$DATA.SUB.NEWLOG");

        // Delete asks first; No sends nothing.
        messages.boxes.clear();
        // The answer is queued before Delete so the confirmation box takes it.
        messages.answers = {MessageAnswer::No};
        QTest::keyClick(List(), Qt::Key_Delete);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].caption, "Confirm File Delete");
        EXPECT_EQ(messages.boxes[0].text,
                  "Are you sure that you want to permanently delete the selected item(s)?");
        // The question's default is No.
        EXPECT_EQ(messages.boxes[0].buttons, common::MessageButtons::YesNoDefaultNo);
        EXPECT_EQ(Listed().size(), 4u);
        messages.answers = {MessageAnswer::Yes};
        QTest::keyClick(List(), Qt::Key_Delete);
        EXPECT_EQ(Listed(), (std::vector<std::string>{"BIG", "LEDGER", "OBJ"}));
        // Delete goes to the host only after Yes; its request is the last one sent.
        EXPECT_EQ(SentSince(before).back(), "6013 \\HOME");
        EXPECT_FALSE(dialog->actDelete->isEnabled()) << "nothing is selected now";
        // Del in the name box edits the name, never deletes a file.
        ASSERT_TRUE(DownTo("BIG"));
        NameBox()->setFocus();
        messages.boxes.clear();
        QTest::keyClick(NameBox(), Qt::Key_Delete);
        // No confirmation appeared, so the key only edited the text.
        EXPECT_TRUE(messages.boxes.empty());
    });
}

TEST_F(OpenDialog, NumbersAndTimesSortByValueAndACopiedFileOutlivesTheDialog)
{
    Open();
    dialog = Make(NskOpenMode::Open, 0);
    Run("\\HOME.$DATA.SUB", [&] {
        // Reads the first column of the details view in the order it is shown, unlike Listed,
        // which sorts.
        const auto order = [&] {
            std::vector<std::string> out;
            const QAbstractItemModel* shown = dialog->lvMain->Details()->model();
            for (int r = 0; r < shown->rowCount(); ++r)
                out.push_back(shown->index(r, 0).data().toString().toStdString());
            return out;
        };
        // The sizes sort as numbers, not as text; the comment on this line gives both orders.
        dialog->lvMain->ColumnClicked(2); // EOF 0, 5, 900, 3,000 (as texts "3,000" < "5" < "900")
        EXPECT_EQ(order(), (std::vector<std::string>{"OBJ", "LOGFILE", "LEDGER", "BIG"}));
        dialog->lvMain->ColumnClicked(3); // Last Modified: December 2025 before March 2026
        // The earlier modified time sorts first.
        EXPECT_EQ(order().front(), "OBJ");
        ASSERT_TRUE(DownTo("LOGFILE"));
        const std::size_t before = Requests().size();
        EXPECT_TRUE(dialog->actCopy->isEnabled()) << Current();
        dialog->actCopy->trigger();
        // Copy hands over mime data but reads nothing yet; the read waits for the paste.
        EXPECT_EQ(Requests().size(), before) << "nothing is read until it is pasted";
    });
    // The copied file is read after the dialog and its tree are destroyed, proving the data does
    // not depend on them.
    dialog.reset(); // the tree is gone
    ASSERT_NE(clipboard, nullptr);
    // The uri-list holds one local file URL; trimming drops the line end before it is decoded.
    const QString path =
        QUrl::fromEncoded(clipboard->data("text/uri-list").trimmed()).toLocalFile();
    // The file name ends with the host file's full name and its code, 101.
    EXPECT_TRUE(path.endsWith("/HOME.$DATA.SUB.LOGFILE.101")) << path.toStdString();
    QFile pasted(path);
    ASSERT_TRUE(pasted.open(QIODevice::ReadOnly));
    // The length 5 is needed because the bytes start with a NUL, which would end a plain C-string
    // literal.
    EXPECT_EQ(pasted.readAll(), QByteArray("\0\x03ONE", 5));
}

// Presses a progress dialog's Cancel as soon as the dialog shows, the way a user's click
// arrives: as input while the read keeps the program busy.
class CancelOnShow final : public QObject {
public:
    // One entry per progress dialog shown, in the order they appeared.
    std::vector<std::string> seen; // caption, count line and owner of each dialog shown

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is installed on the application, so every event passes through here; only the
        // Show of a progress dialog is acted on.
        auto* progress = qobject_cast<common::ui::TfrmVekProgress*>(watched);
        if (progress != nullptr && event->type() == QEvent::Show) {
            // The click is queued rather than made during Show, so it arrives later as input while
            // the read keeps running.
            QMetaObject::invokeMethod(
                this,
                [this, progress = QPointer<common::ui::TfrmVekProgress>(progress)] {
                    // The QPointer is null if the progress dialog was destroyed before the queued
                    // call ran, and then nothing is clicked.
                    if (!progress)
                        return;
                    const auto* line = progress->findChild<QLabel*>("lblProgress");
                    // Records the title, the count line and the owner's object name, or "no owner"
                    // when it has no parent.
                    seen.push_back(progress->windowTitle().toStdString() + " / " +
                                   (line ? line->text().toStdString() : "") + " / " +
                                   (progress->parentWidget()
                                        ? progress->parentWidget()->objectName().toStdString()
                                        : "no owner"));
                    QTest::mouseClick(progress->findChild<QPushButton*>("cmdCancel"),
                                      Qt::LeftButton);
                },
                Qt::QueuedConnection);
        }
        // Returning false lets the Show and every other event go on as usual.
        return false;
    }
};

// A long read (here a paste of a copied file) shows the progress dialog over the Guardian
// dialog, and its Cancel, pressed while the read keeps the program busy, stops the read before
// the next page: nothing is handed over and no box is shown.
TEST_F(OpenDialog, ALongReadShowsItsProgressOverTheDialogAndItsCancelStopsIt)
{
    // A single file whose eof is much larger than its contents. The mode set on 6034 requests lets
    // the read run over many pages.
    Open(R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {"systems": ["\\HOME"], "users": [{"name": "SUPER.OPER", "password": "homepw"}],
        "files": {"systems": {"\\HOME": {"volumes": {"$DATA": {"subvolumes": {"SUB": {
            "files": [{"name": "LONG", "code": 101, "contents": "x", "eof": 168980}]}}}}}},
          "modes": [{"code": 6034, "mode": "flood"}]}}})");
    dialog = Make(NskOpenMode::Open, 0);
    CancelOnShow cancel;
    // The filter is installed before Run so it sees the progress dialog; it is removed once Run
    // returns.
    qApp->installEventFilter(&cancel);
    std::size_t before = 0;
    Run("\\HOME.$DATA.SUB", [&] {
        ASSERT_TRUE(DownTo("LONG"));
        dialog->actCopy->trigger();
        ASSERT_NE(clipboard, nullptr);
        // Taken after Copy, which sends nothing, so the count below covers only the read.
        before = Requests().size();
        // Asking for the uri-list is the paste that starts the read. After Cancel it yields no
        // data.
        EXPECT_TRUE(clipboard->data("text/uri-list").isEmpty());
    });
    qApp->removeEventFilter(&cancel);
    // 20 pages of its size and the one more its limit allows; Cancel at the second.
    EXPECT_EQ(cancel.seen, std::vector<std::string>{
                               "Retrieving... / Retrieving page 2 of 21 / frmVekDlgNskOpen"});
    const std::vector<std::string> sent = SentSince(before);
    // Only one 6034 request went out, so the read stopped before the next page.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("6034 ", 0), 0u);
    EXPECT_TRUE(messages.boxes.empty());
    // A busy depth of zero shows the busy state was unwound even though the read was cancelled.
    EXPECT_EQ(busy.Depth(), 0);
}

TEST_F(OpenDialog, TheHostRefusesTheUnprivilegedAndTheListKeepsItsItems)
{
    // DEV.JOE is listed as unprivileged in the fixture.
    Open(Fixture(), "DEV.JOE", "joepw");
    dialog = Make(NskOpenMode::Open, 0);
    Run("\\HOME.$DATA.SUB", [&] {
        ASSERT_TRUE(DownTo("LEDGER"));
        // Yes answers the confirmation, so the delete reaches the host, which refuses it.
        messages.answers = {MessageAnswer::Yes};
        QTest::keyClick(List(), Qt::Key_Delete);
        EXPECT_EQ(Listed().size(), 4u);
        // The boxes are the confirmation, then the host's refusal; the list still holds all four
        // files.
        ASSERT_EQ(messages.boxes.size(), 2u);
        EXPECT_NE(messages.boxes[1].text.find("may not administer files"), std::string::npos);
        ASSERT_TRUE(DownTo("LEDGER"));
        QLineEdit* editor = StartRename();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "MINE");
        // The host also refuses the rename, so the caption stays LEDGER and a third box is shown.
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(Current(), "LEDGER");
        EXPECT_EQ(messages.boxes.size(), 3u);
    });
}

TEST_F(OpenDialog, ANewSubvolumeIsNamedCheckedAndOpened)
{
    Open();
    dialog = Make(NskOpenMode::SaveAs, 0);
    Run("\\HOME.$DATA", [&] {
        ASSERT_TRUE(dialog->tbbCreateSubVolume->isEnabled());
        std::vector<std::string> seen;
        // Queued before the click so it runs inside the new-subvolume dialog's modal loop, which
        // the click enters and which blocks until it closes.
        QTimer::singleShot(0, [&] {
            auto* ask =
                qobject_cast<nsk::ui::TfrmVekNewSubvolume*>(QApplication::activeModalWidget());
            ASSERT_NE(ask, nullptr);
            seen.push_back(ask->windowTitle().toStdString());
            // The volume is fixed to where the list is and cannot be edited.
            seen.push_back(ask->txtVolume->text().toStdString());
            EXPECT_TRUE(ask->txtVolume->isReadOnly());
            EXPECT_EQ(ask->property("helpContext").toInt(), 152);
            EXPECT_EQ(ask->focusWidget(), ask->txtSubvolume);
            QTest::keyClicks(ask->txtSubvolume, "1sub");
            // "1sub" is refused with a naming error box, and the dialog stays open for another
            // try.
            QTest::keyClick(ask->txtSubvolume, Qt::Key_Return);
            EXPECT_TRUE(ask->isVisible());
            ask->txtSubvolume->clear();
            // "reports99" is upper-cased and cut to 8 characters, giving REPORTS9.
            QTest::keyClicks(ask->txtSubvolume, "reports99");
            seen.push_back(ask->txtSubvolume->text().toStdString());
            QTest::keyClick(ask->txtSubvolume, Qt::Key_Return);
        });
        // Returns only after the new-subvolume dialog closes, so `seen` is complete on the next
        // line.
        dialog->tbbCreateSubVolume->click();
        EXPECT_EQ(seen, (std::vector<std::string>{"New Subvolume", "\\HOME.$DATA", "REPORTS9"}));
        EXPECT_EQ(messages.shown(), std::vector<std::string>{"Subvolume Naming Error: Invalid "
                                                             "subvolume name entered.  Enter a "
                                                             "valid subvolume name."});
        // The new subvolume is opened at once.
        EXPECT_EQ(Where(), "\\HOME.$DATA.REPORTS9");
        dialog->tbbUp->click();
        // After going up, the new subvolume is listed and current even though the host was not
        // asked to list it.
        EXPECT_EQ(Current(), "REPORTS9") << "the new subvolume stays listed in the client";
    });
}

TEST_F(OpenDialog, SaveAsKeepsTheTypedNameWhileTheUserGoesUpALevel)
{
    Open();
    dialog = Make(NskOpenMode::SaveAs, 0);
    // A file type with code 101 is added before the dialog runs.
    dialog->AddFileType("Edit file", 101, true);
    // The initial path names a file that does not exist in SUB, so SUB is opened.
    Run("\\HOME.$DATA.SUB.KVCSTM", [&] {
        ASSERT_EQ(Where(), "\\HOME.$DATA.SUB");
        NameBox()->clear();
        QTest::keyClicks(NameBox(), "newname");
        dialog->tbbUp->click();
        EXPECT_EQ(Where(), "\\HOME.$DATA");
        // The subvolume just left becomes the current item, yet the typed name is kept.
        EXPECT_EQ(NameBox()->text().toStdString(), "NEWNAME")
            << "the subvolume left took its place";
        // A subvolume the user picks on the way leaves the name typed; a file picked names
        // itself in the box.
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_Home);
        // Home makes the first item current, which must differ from SUB for the check to mean
        // anything.
        ASSERT_NE(Current(), "SUB");
        EXPECT_EQ(NameBox()->text().toStdString(), "NEWNAME");
        ASSERT_TRUE(DownTo("SUB"));
        // Return on a subvolume opens it; it does not accept it as the name.
        QTest::keyClick(List(), Qt::Key_Return);
        ASSERT_TRUE(DownTo("LOGFILE"));
        EXPECT_EQ(NameBox()->text().toStdString(), "\\HOME.$DATA.SUB.LOGFILE");
    });
}

// The keys and the side bar of the desktop's file dialogs: Backspace in the list and Alt+Up
// anywhere go up one level (Backspace in the name box only deletes); the side bar shows the
// place the list is in; a volume or subvolume picked on the way leaves the typed name, a file
// picked names itself; Shift+F10 and the Menu key open the item's menu at the current item;
// Tab walks the dialog as it is drawn.
TEST_F(OpenDialog, TheKeyboardAndTheSideBarWorkAsInTheDesktopsFileDialogs)
{
    Open();
    dialog = Make(NskOpenMode::SaveAs, 0);
    dialog->AddFileType("Edit file", 101, true);
    Run("\\HOME.$DATA.SUB.KVCSTM", [&] {
        // Activation must succeed, since the test::Press calls go through the active dialog.
        ASSERT_TRUE(test::Activate(*dialog));
        // Gives the checked state of the two side-bar buttons, My Default then Neighborhood.
        const auto place = [&] {
            return std::pair{dialog->tbbMyDefault->isChecked(),
                             dialog->tbbNeighborhood->isChecked()};
        };
        ASSERT_EQ(Where(), "\\HOME.$DATA.SUB");
        EXPECT_EQ(place(), std::pair(true, false)) << "opened in My Default";

        NameBox()->setFocus();
        NameBox()->clear();
        QTest::keyClicks(NameBox(), "mine");
        // Backspace in the name box deletes a character and leaves the location alone.
        test::Press(*dialog, Qt::Key_Backspace);
        EXPECT_EQ(NameBox()->text().toStdString(), "MIN");
        EXPECT_EQ(Where(), "\\HOME.$DATA.SUB") << "Backspace in the name box only deletes";
        // Alt+Up goes up from inside the name box too; neither side-bar button is checked
        // afterwards.
        test::Press(*dialog, Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(Where(), "\\HOME.$DATA");
        EXPECT_EQ(place(), std::pair(false, false));
        EXPECT_EQ(Current(), "SUB");

        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_Home);
        ASSERT_NE(Current(), "SUB");
        // Backspace with the list focused goes up one level.
        test::Press(*dialog, Qt::Key_Backspace);
        EXPECT_EQ(Where(), "\\HOME");
        EXPECT_EQ(Current(), "$DATA");
        EXPECT_EQ(NameBox()->text().toStdString(), "MIN") << "picked on the way";
        // Going up from a system reaches the root, where Neighborhood is checked.
        test::Press(*dialog, Qt::Key_Backspace);
        EXPECT_EQ(dialog->CurrentNode(), dialog->Root());
        EXPECT_EQ(place(), std::pair(false, true));
        EXPECT_EQ(NameBox()->text().toStdString(), "MIN");

        // My Default from the keyboard, then a file picked names itself.
        dialog->tbbMyDefault->setFocus();
        // Space on the focused side-bar button presses it.
        test::Press(*dialog, Qt::Key_Space);
        EXPECT_EQ(Where(), "\\HOME.$DATA.SUB");
        EXPECT_EQ(place(), std::pair(true, false));
        ASSERT_TRUE(DownTo("LOGFILE"));
        EXPECT_EQ(NameBox()->text().toStdString(), "\\HOME.$DATA.SUB.LOGFILE");

        // Both keys open the same item menu, checked once for each key.
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
            SCOPED_TRACE(key);
            const test::OpenedMenu menu = test::MenuByKey(*dialog, key, modifiers);
            EXPECT_EQ(menu.entries, (QStringList{dialog->actCopy->text(), dialog->actDelete->text(),
                                                 dialog->actRename->text(), dialog->actMail->text(),
                                                 dialog->actProperties->text()}))
                << "Cut is kept hidden";
            // The menu opens at the current item's place on screen.
            EXPECT_TRUE(test::CurrentItemOnScreen(*List()).contains(menu.at));
        }

        dialog->cboNskRoot->setFocus();
        // The expected tab order begins at the look-in combo and then lists, in drawn order, each
        // widget that is enabled and visible at this moment.
        QStringList drawn{"cboNskRoot"};
        for (QWidget* w : std::initializer_list<QWidget*>{
                 dialog->tbbUp, dialog->tbbRefresh, dialog->tbbDelete, dialog->tbbCreateSubVolume,
                 dialog->tbbViews, dialog->tbbTools, dialog->tbbMyDefault, dialog->tbbNeighborhood,
                 dialog->lvMain->Details(), dialog->cboFileName, dialog->cboFileType,
                 dialog->chkReadOnly, dialog->cmdOk, dialog->cmdCancel})
            if (w->isEnabled() && w->isVisible())
                drawn << w->objectName();
        EXPECT_EQ(test::TabWalk(*dialog), drawn);
        // Guards against an order that matches only because most widgets were hidden or disabled.
        EXPECT_GE(drawn.size(), 12);
    });
}

TEST_F(OpenDialog, KeyboardOnlyOpenSaveAsEscAndTheSideBar)
{
    Open();
    dialog = Make(NskOpenMode::Open, 0);
    dialog->AddFileType("Edit files", 101, false);
    // "All" has code -1 and is added last.
    dialog->AddFileType("All", -1, true);
    const int opened = Run("", [&] {
        EXPECT_EQ(dialog->windowTitle(), "Open");
        EXPECT_EQ(dialog->property("helpContext").toInt(), 522);
        EXPECT_EQ(dialog->lblLookIn->text(), "Look &in:");
        EXPECT_EQ(dialog->cmdOk->text(), "&Open");
        EXPECT_TRUE(dialog->chkReadOnly->isVisible());
        EXPECT_TRUE(dialog->tbbNeighborhood->isChecked());
        EXPECT_FALSE(dialog->tbbHistory->isVisible());
        // The dialog opens with focus in the name box.
        EXPECT_EQ(QApplication::focusWidget(), dialog->cboFileName);
        // Lower case comes out upper case; "#" is dropped, pasted text too.
        QTest::keyClicks(NameBox(), "ab#c");
        EXPECT_EQ(NameBox()->text().toStdString(), "ABC");
        NameBox()->clear();
        // insert() stands for a paste and passes the same filter.
        NameBox()->insert("x#y");
        EXPECT_EQ(NameBox()->text().toStdString(), "XY");
        // The list by keyboard: \HOME, $DATA, SUB, LOGFILE.
        ASSERT_TRUE(DownTo("\\HOME"));
        QTest::keyClick(List(), Qt::Key_Return);
        ASSERT_TRUE(DownTo("$DATA"));
        QTest::keyClick(List(), Qt::Key_Return);
        ASSERT_TRUE(DownTo("SUB"));
        QTest::keyClick(List(), Qt::Key_Return);
        // With "All" chosen, OBJ, whose code is 100, is listed alongside the code 101 files.
        EXPECT_EQ(Listed().size(), 4u) << "all codes with the type \"All\"";
        ASSERT_TRUE(DownTo("LOGFILE"));
        QTest::keyClick(List(), Qt::Key_Return);
    });
    EXPECT_EQ(opened, QDialog::Accepted);
    EXPECT_EQ(dialog->FileName(), "\\HOME.$DATA.SUB.LOGFILE");

    // Esc closes with Cancel.
    dialog = Make(NskOpenMode::Open, 0);
    // Esc in the name box rejects the dialog.
    EXPECT_EQ(Run("", [&] { QTest::keyClick(NameBox(), Qt::Key_Escape); }), QDialog::Rejected);

    // The side bar: "My Default" walks to the default location, drawn with its own picture.
    dialog = Make(NskOpenMode::Open, 0x40);
    Run("", [&] {
        // With options 0x40 the box asks for a volume; My Default is off and the type combo is
        // hidden.
        EXPECT_FALSE(dialog->tbbMyDefault->isEnabled()) << "not while a volume is chosen";
        EXPECT_EQ(dialog->lblFileName->text(), "&Volume");
        EXPECT_FALSE(dialog->cboFileType->isVisible());
    });
    dialog = Make(NskOpenMode::Open, 0);
    Run("", [&] {
        // My Default walks to the fixture's default location.
        dialog->tbbMyDefault->click();
        EXPECT_EQ(Where(), "\\HOME.$DATA.SUB");
        dialog->tbbUp->click();
        const auto& model = dialog->browser->Model();
        for (int r = 0; r < model.rowCount(); ++r)
            EXPECT_EQ(model.index(r, 0).data(nsk::NskColumnModel::kImageIndexRole).toInt(),
                      model.NodeAt(r)->Caption == "SUB" ? 13 : 3);
        dialog->tbbNeighborhood->click();
        EXPECT_EQ(dialog->CurrentNode(), dialog->Root());
    });

    // Save As through the wizard's entry: the name typed is the answer.
    QTimer poll;
    // BrowseNskSaveAs makes its own dialog, so the dialog is found as the active modal widget
    // rather than through `dialog`.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TfrmVekDlgNskOpen*>(QApplication::activeModalWidget());
        if (!d || d->Loading())
            return;
        poll.stop();
        {
            EXPECT_EQ(d->windowTitle(), "Save As");
            EXPECT_EQ(d->cmdOk->text(), "&Save As");
            EXPECT_FALSE(d->chkReadOnly->isVisible());
            EXPECT_EQ(d->cboFileType->currentText().toStdString(), "Edit file");
            auto* box = d->cboFileName->lineEdit();
            box->clear();
            QTest::keyClicks(box, "\\home.$data.sub.kvcstm");
            QTest::keyClick(box, Qt::Key_Return);
            // Cancel is the fallback that returns control if Enter did not close the dialog.
            if (d->isVisible())
                d->cmdCancel->click();
        }
    });
    // The timer is started before the blocking call, whose dialog loop delivers the ticks.
    poll.start(10);
    const std::optional<std::string> chosen =
        nsk::ui::BrowseNskSaveAs(*engine, nullptr, "\\HOME.$DATA.SUB.KVCSTM", "Edit file", 101);
    // The lower-case typed path comes back upper-cased as the chosen name.
    EXPECT_EQ(chosen, std::optional<std::string>("\\HOME.$DATA.SUB.KVCSTM"));
}

} // namespace
