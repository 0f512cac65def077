// Offscreen tests of the windows: the transfer dialog's results (including a close as Cancel),
// the main window's list, button and recent lists, its control state, an upload clicked through
// the window against the FTP peer, and the about box.
#include "common/text/tokens.h"
#include "ftp_peer.h"
#include "platform/registry/registry_values.h"
#include "support/freed_secret_watch.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "xfr/transport/curl_ftp_session.h"
#include "xfr/ui/about_box.h"
#include "xfr/ui/main_window.h"
#include "xfr/ui/transfer_dialog.h"
#include "xfr/xfr_settings.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

namespace vek::xfr {
namespace {

// A session the worker thread may use: records uploads, can fail some, can hold an upload until
// it is aborted.
class ThreadSafeFtp : public FtpSession {
public:
    // Remote names for which StoreFile answers FtpError::Refused. They are matched exactly against
    // the remote argument, so tests list them in the comma form the uploads use, e.g. "B,101" for
    // the local "B.101".
    std::set<std::string> fail;
    // Set before uploads start: each StoreFile then blocks until Abort is called, which lets a
    // test close the dialog while an upload is known to be running.
    bool holdUploads = false;

    // These overrides succeed without doing anything, so the dialog and the window run with no
    // server; only StoreFile and Abort touch the shared state.
    void Logout() override {}
    FtpStatus Login(FtpLogin) override { return {}; }
    bool Encrypted() const override { return false; }
    bool Connected() const override { return true; }
    bool AwaitEndedSessions() override { return true; }
    std::chrono::milliseconds EndingWait() override { return {}; }
    FtpStatus DeleteFile(std::string_view) override { return {}; }
    FtpStatus Command(std::string_view) override { return {}; }
    FtpStatus ChangeWorkingDir(std::string_view) override { return {}; }
    void SetBinaryMode(bool) override {}
    void CapTlsAt12(bool) override {} // it refuses no data connection's TLS
    // Records the remote name first, so even an upload that ends aborted appears in stored(). It
    // then marks an upload as begun and wakes waitForUpload, and optionally waits for Abort. The
    // result is Aborted after an abort, otherwise Refused or None depending on fail.
    FtpStatus StoreFile(const std::filesystem::path&, std::string_view remote, std::string_view,
                        const UploadProgress&) override
    {
        // The mutex guards stored_, inUpload_ and aborted_, which the worker thread and the test
        // thread share. The wait below releases it, so Abort can take it while an upload is held.
        std::unique_lock lock(m_);
        stored_.emplace_back(remote);
        inUpload_ = true;
        changed_.notify_all();
        if (holdUploads)
            changed_.wait(lock, [this] { return aborted_; });
        // aborted_ is never cleared, so after one Abort every later StoreFile on this object
        // returns Aborted as well, held or not.
        if (aborted_)
            return {FtpError::Aborted, ""};
        return {fail.count(std::string(remote)) ? FtpError::Refused : FtpError::None, ""};
    }
    // Called from a thread other than the one inside StoreFile; notify_all wakes a StoreFile that
    // is held in its wait.
    void Abort() override
    {
        std::lock_guard lock(m_);
        aborted_ = true;
        changed_.notify_all();
    }
    // Blocks the test thread until the first StoreFile has begun. inUpload_ is never reset, so
    // later calls return at once.
    void waitForUpload()
    {
        std::unique_lock lock(m_);
        changed_.wait(lock, [this] { return inUpload_; });
    }
    // Returns a copy taken under the lock, so the test can read it while the worker may still be
    // appending.
    std::vector<std::string> stored()
    {
        std::lock_guard lock(m_);
        return stored_;
    }

private:
    std::mutex m_;
    std::condition_variable changed_;
    std::vector<std::string> stored_;
    bool inUpload_ = false;
    bool aborted_ = false;
};

// Three files in "/s" become a plan. The tests expect the remote names with "." turned into ",",
// e.g. "C.700" is stored as "C,700".
struct TransferDialogTest : ::testing::Test {
    ThreadSafeFtp ftp;
    UploadPlan plan = BuildUploadPlan("/s", {"A.101", "B.101", "C.700"});
    // Receives each text the dialog sends to the main window's status; only the last one is kept.
    QString mainStatus;
    // delayMs is the dialog's start delay. With 0 the uploads begin on the first pass of the event
    // loop; kTransferStartDelayMs leaves time to cancel before any upload.
    std::unique_ptr<TfrmDlgtransfer> dialog(int delayMs)
    {
        return std::make_unique<TfrmDlgtransfer>(
            ftp, plan, [this](const QString& t) { mainStatus = t; }, nullptr, delayMs);
    }
};

TEST_F(TransferDialogTest, AllUploadsDone)
{
    auto d = dialog(0);
    EXPECT_EQ(d->windowTitle(), "VEKXFR - Transfer Status");
    // exec runs the modal loop until all three uploads have returned; the overall bar counts
    // files, so it ends at 3.
    EXPECT_EQ(d->exec(), kTransferOk);
    EXPECT_EQ(d->findChild<QProgressBar*>("prgrsbrProgress")->value(), 3);
    EXPECT_TRUE(d->findChild<QProgressBar*>("prgrsbrCurFile")->isVisibleTo(d.get()));
    // mainStatus keeps only the last text, so it names the third file, C,700.
    EXPECT_EQ(mainStatus, "Uploading C,700 as Binary.");
    EXPECT_EQ(ftp.stored(), (std::vector<std::string>{"A,101", "B,101", "C,700"}));
}

TEST_F(TransferDialogTest, FailedUploadsGiveSevenAndTheirNames)
{
    // One refused file out of three is enough for kTransferErrors, and TransferErr names just that
    // file.
    ftp.fail = {"B,101"};
    auto d = dialog(0);
    EXPECT_EQ(d->exec(), kTransferErrors);
    EXPECT_EQ(d->TransferErr(), "B,101");
}

TEST_F(TransferDialogTest, CancelOrCloseBeforeTheStartUploadsNothing)
{
    // The same checks run twice, once closing the window and once clicking Cancel. Each pass gets
    // a fresh dialog, and mainStatus is cleared so the second pass cannot succeed on the first
    // pass's text.
    for (const bool viaClose : {false, true}) {
        SCOPED_TRACE(viaClose);
        mainStatus.clear();
        auto d = dialog(kTransferStartDelayMs);
        // The spy exists before open, so the finished signal sent by the close or the click is
        // counted.
        QSignalSpy finished(d.get(), &QDialog::finished);
        d->open();
        if (viaClose)
            d->close();
        else
            QTest::mouseClick(d->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        // Checked without running the event loop: a close or Cancel before the start timer fires
        // finishes the dialog at once.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), kTransferCancelled);
        EXPECT_EQ(mainStatus, "Transfer Aborted by user.");
    }
    // ftp is shared by both passes, so an empty list proves that neither pass started an upload.
    EXPECT_TRUE(ftp.stored().empty());
}

TEST_F(TransferDialogTest, CloseDuringAnUploadAbortsItAndCancels)
{
    // The first upload, A,101, will block in the worker until the dialog's close calls Abort.
    ftp.holdUploads = true;
    auto d = dialog(0);
    QSignalSpy finished(d.get(), &QDialog::finished);
    d->open();
    QTest::qWait(0); // let the start timer fire
    // Returns only once the worker is inside StoreFile, so the close below lands in the middle of
    // an upload and not before the start.
    ftp.waitForUpload();
    d->close();
    // Waiting with the event loop running is needed: the dialog finishes only after the worker's
    // StoreFile has returned Aborted. The wait is bounded at 10 seconds.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), kTransferCancelled);
    EXPECT_EQ(mainStatus, "Transfer Aborted by user.");
    // Only the first file was tried; after the abort no later file is started.
    EXPECT_EQ(ftp.stored(), std::vector<std::string>{"A,101"});
}

// A large file through the dialog against the FTP peer: the current file's bar moves within
// the file, and is full when it has gone.
TEST(TransferDialogProgress, ShowsHowFarTheCurrentFileIs)
{
    vek::test::TempHome home;
    const auto folder = home.root() / "setup";
    std::filesystem::create_directories(folder);
    // 8 << 20 is 8,388,608 bytes, large enough for the current-file bar to get values between its
    // ends.
    std::ofstream(folder / "BIG.700", std::ios::binary) << std::string(8 << 20, 'b');
    // The peer serves files below the temporary home and offers the subvolume that
    // ChangeWorkingDir needs below. The result of the Command call is not checked.
    test::FtpPeer peer(home.root(), {"--subvol", "$DATA.SUB"});
    CurlFtpSession ftp({});
    ASSERT_TRUE(
        ftp.Login({"127.0.0.1", peer.port(), "SUPER.OPER", platform::SecretString("secret"), true})
            .Ok());
    ftp.Command("GUARDIAN");
    ASSERT_TRUE(ftp.ChangeWorkingDir("$DATA.SUB").Ok());
    const UploadPlan plan = BuildUploadPlan(folder, {"BIG.700"});
    TfrmDlgtransfer dialog(
        ftp, plan, [](const QString&) {}, nullptr, 0);
    auto* bar = dialog.findChild<QProgressBar*>("prgrsbrCurFile");
    const auto* label = dialog.findChild<QLabel*>("lblCurFile");
    ASSERT_NE(label, nullptr);
    // The spy keeps every value the bar takes. The connection below counts the values set while
    // the bar or its label was not visible at that moment.
    QSignalSpy moved(bar, &QProgressBar::valueChanged);
    // Each move as the user would see it: the bar and its label on the screen.
    int hiddenMoves = 0;
    QObject::connect(bar, &QProgressBar::valueChanged,
                     [&] { hiddenMoves += bar->isVisible() && label->isVisible() ? 0 : 1; });
    // Uploads of 8 MiB take real time; exec returns once the file has gone and the dialog has
    // finished.
    EXPECT_EQ(dialog.exec(), kTransferOk);
    EXPECT_EQ(hiddenMoves, 0) << "moves of a bar or label that is not shown";
    std::vector<int> values;
    for (const auto& call : moved)
        values.push_back(call.at(0).toInt());
    // At least one value strictly between 0 and 100 shows that the bar moved during the file and
    // not only at its start and end.
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }))
        << "within the file";
    // Within a single file the values never go back.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(bar->maximum(), 100);
    ftp.Logout();
    // On the peer the file is stored without its extension, under "BIG" in the subvolume, with all
    // 8 << 20 bytes.
    EXPECT_EQ(peer.stored("$DATA.SUB", "BIG").size(), std::size_t{8} << 20);
}

// Members are built in declaration order, so home comes before folder and ini comes before ctx,
// which is built from it; reordering them would hand a member an unbuilt object.
struct MainWindowTest : ::testing::Test {
    vek::test::TempHome home;
    std::filesystem::path folder = home.root() / "setup";
    ThreadSafeFtp fake;
    platform::RegistryStore store = platform::RegistryStore::OpenUser();
    platform::IniDocument ini;
    common::ComponentCtx ctx{ini};
    vek::test::RecordingMessages boxes;

    void SetUp() override
    {
        // Any question without a scripted answer gets Yes. This includes the one about logging on
        // without TLS, which the fake never encrypts.
        boxes.otherwise = common::MessageAnswer::Yes; // to a logon without TLS
        std::filesystem::create_directories(folder);
        // Four files are created. NOTES.TXT is the one the tests expect to be left out of the
        // list.
        for (const char* name : {"SETUP.700", "loader.101", "NOTES.TXT", "DATA.1729"})
            std::ofstream(folder / name) << "x\n";
    }
    std::unique_ptr<TFormMain> window(FtpSession& ftp, const std::filesystem::path& setup)
    {
        return std::make_unique<TFormMain>(TFormMain::Services{
            ftp, &store, {}, boxes, ctx, ProgramVersion{true, 1, 2, 3, 4}, setup, 0});
    }
    // With selectedOnly false it returns every item's text in list order; with true it returns
    // only the selected ones, in the same order.
    static QStringList Items(const QListWidget* list, bool selectedOnly)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) {
            if (!selectedOnly || list->item(i)->isSelected())
                out << list->item(i)->text();
        }
        return out;
    }
    static QStringList Items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Types into the editable combos' line edits as a user would. The volume is typed in lower
    // case with a trailing blank, yet the upload test expects the combo to show "$DATA.SUB"
    // afterwards.
    static void Fill(TFormMain& w, const QString& host, int port)
    {
        QTest::keyClicks(w.cbxHost()->lineEdit(), host);
        // The port is set on the spin box directly rather than typed.
        w.edtPort()->setValue(port);
        QTest::keyClicks(w.cbxVolSvol()->lineEdit(), "$data.sub ");
        QTest::keyClicks(w.cbxUser()->lineEdit(), "SUPER.OPER");
        QTest::keyClicks(w.edtPassword(), "secret");
    }
};

TEST_F(MainWindowTest, ListsTheFolderSetupFilesAllSelected)
{
    auto w = window(fake, folder);
    w->show();
    EXPECT_EQ(
        w->windowTitle(),
        "VEKXFR - PC to NonStop Server Setup File Transfer  Release v.1.2.3.4 (IPv4 and IPv6)");
    // The list is expected in this order, with every item selected and NOTES.TXT left out.
    const QStringList expected = {"DATA.1729", "loader.101", "SETUP.700"};
    EXPECT_EQ(Items(w->flstbxFiles(), false), expected);
    EXPECT_EQ(Items(w->flstbxFiles(), true), expected);
    EXPECT_FALSE(w->btnOK()->isEnabled());

    Fill(*w, "10.1.2.3", 21);
    EXPECT_TRUE(w->btnOK()->isEnabled());
    // A password of blanks only counts as empty for enabling OK.
    w->edtPassword()->setText("   ");
    EXPECT_FALSE(w->btnOK()->isEnabled()) << "a password of blanks";
    w->edtPassword()->setText("pw");
    EXPECT_EQ(w->StatusText().toStdString(), "") << "no stale text from refreshing the list";
    // Emptying the selection turns OK off and sets the status text checked below, exactly as it is
    // written.
    w->flstbxFiles()->clearSelection();
    EXPECT_FALSE(w->btnOK()->isEnabled());
    EXPECT_EQ(w->StatusText(), "No Nonstop Server Files were selected.)");
}

// Without a kept place the window opens over the screen's middle, as the suite's windows do.
TEST_F(MainWindowTest, OpensOverTheScreensMiddle)
{
    auto w = window(fake, folder);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is never shown. Its frame centre may be up to 2 pixels from the centre of the
    // available area, measured as the sum of both offsets.
    const QPoint off = w->frameGeometry().center() - area.center();
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
}

// Alt and a caption's letter move the focus to its field.
TEST_F(MainWindowTest, FieldsAreReachedByTheirMnemonics)
{
    auto w = window(fake, folder);
    w->show();
    // Keyboard focus changes only in the active window, so the test waits for activation before
    // sending keys.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const std::pair<Qt::Key, QWidget*> keys[] = {
        {Qt::Key_L, w->findChild<QLineEdit*>("dedDirectoryEdit")},
        {Qt::Key_T, w->flstbxFiles()},
        {Qt::Key_I, w->cbxHost()},
        {Qt::Key_P, w->edtPort()},
        {Qt::Key_U, w->cbxVolSvol()},
        {Qt::Key_G, w->cbxUser()},
        {Qt::Key_W, w->edtPassword()},
    };
    for (const auto& [key, field] : keys) {
        SCOPED_TRACE(field->objectName().toStdString());
        // The focus goes back to OK before each key, so a pass cannot come from the focus left by
        // the previous key.
        w->btnOK()->setFocus();
        QTest::keyClick(w.get(), key, Qt::AltModifier);
        QWidget* focused = QApplication::focusWidget();
        // Combo and spin boxes pass their focus to an inner editor, so a child of the expected
        // field also counts.
        EXPECT_TRUE(focused == field || field->isAncestorOf(focused))
            << (focused ? focused->objectName().toStdString() : "none");
    }
}

TEST_F(MainWindowTest, EnterInAFieldPressesOk)
{
    auto w = window(fake, folder);
    w->show();
    Fill(*w, "10.1.2.3", 21);
    // Return in the password field starts the same run as clicking OK, here against the fake.
    QTest::keyClick(w->edtPassword(), Qt::Key_Return);
    EXPECT_EQ(test::ShownButQuestions(boxes),
              std::vector<std::string>{"Information: File(s) transferred successfully"});
    // The fake records loader, DATA, SETUP: the upload order differs from the list's display
    // order.
    EXPECT_EQ(fake.stored(), (std::vector<std::string>{"loader,101", "DATA,1729", "SETUP,700"}));
}

TEST_F(MainWindowTest, EmptyFolderSaysSoAndKeepsOkOff)
{
    const auto empty = home.root() / "empty";
    std::filesystem::create_directories(empty);
    auto w = window(fake, empty);
    w->show();
    Fill(*w, "10.1.2.3", 21);
    EXPECT_EQ(w->flstbxFiles()->count(), 0);
    EXPECT_FALSE(w->btnOK()->isEnabled());
    // With no matching files the status names the extensions that are looked for, and OK stays off
    // even with every field filled.
    EXPECT_EQ(w->StatusText(),
              "No Nonstop Server Files were found. (*.101;*.100;*.500;*.700;*.800;*.1729)");
}

TEST_F(MainWindowTest, RecentListsFillTheCombosWithEmptyTexts)
{
    // The recent lists are written to the registry before the window exists, so its constructor
    // reads them.
    platform::RegWriteText(store.Root(), XfrKeyPath("Context\\Host"), "Host0", "10.1.2.3");
    platform::RegWriteText(store.Root(), XfrKeyPath("Context\\Host"), "Host1", "fe80::1");
    platform::RegWriteText(store.Root(), XfrKeyPath("Context\\User"), "User0", "ZED.USER");
    platform::RegWriteText(store.Root(), XfrKeyPath("Context\\User"), "User1", "ABC.USER");
    auto w = window(fake, folder);
    EXPECT_EQ(Items(w->cbxHost()), (QStringList{"10.1.2.3", "fe80::1"}));
    // Users written as ZED then ABC come back sorted. No VolSvol keys exist, so that combo stays
    // empty, and no current text is chosen from a list.
    EXPECT_EQ(Items(w->cbxUser()), (QStringList{"ABC.USER", "ZED.USER"})) << "sorted";
    EXPECT_EQ(w->cbxVolSvol()->count(), 0);
    EXPECT_EQ(w->cbxHost()->currentText(), "");
    EXPECT_EQ(w->cbxUser()->currentText(), "");
}

// The window lives in an inner block, so its close, where the state is written, happens before ini
// is read.
TEST_F(MainWindowTest, ControlStateIsWrittenAtCloseAndRestored)
{
    {
        auto w = window(fake, folder);
        w->show();
        w->move(121, 245);
        w->resize(700, 480);
        w->close();
    }
    const auto form = ini.Value("Form", "NoOwner.FormMain");
    ASSERT_TRUE(form);
    EXPECT_TRUE(ini.Value("Panel", "FormMain.plLeft"));
    EXPECT_TRUE(ini.Value("Panel", "FormMain.plRight"));
    // Tokens are separated by '|'; the one read here is expected to be the width, 700.
    EXPECT_EQ(common::GetToken(*form, '|', 2), "700");
    auto again = window(fake, folder);
    // ctx reports no failure after the second window has read the state back.
    EXPECT_TRUE(ctx.Ok());
    EXPECT_EQ(again->width(), 700);
    EXPECT_EQ(again->height(), 480);
}

TEST_F(MainWindowTest, ThePaneSplitSurvivesStarts)
{
    std::vector<int> widths;
    // Four starts in a row, each reading what the previous one wrote at close. Only the first
    // start moves the splitter, giving plLeft 300 pixels; the right pane gets the rest, less the
    // handle.
    for (int start = 0; start < 4; ++start) {
        auto w = window(fake, folder);
        w->show();
        // The zero wait lets the layout settle, so the width read is the one actually shown.
        QTest::qWait(0);
        auto* left = w->findChild<QWidget*>("plLeft");
        widths.push_back(left->width());
        if (start == 0) {
            auto* splitter = w->findChild<QSplitter*>("Splitter1");
            splitter->setSizes({300, splitter->width() - 300 - splitter->handleWidth()});
            QTest::qWait(0);
            widths.back() = left->width();
        }
        w->close();
    }
    // Checked apart from the list, so a failure shows whether setting the split failed or
    // restoring it did.
    EXPECT_EQ(widths[0], 300);
    EXPECT_EQ(widths, (std::vector<int>{300, 300, 300, 300}));
}

// A saved state that no longer fits: a position off every screen comes back onto the screen
// whole, and a split that is not a number, or leaves a pane without room, gives the designed one.
TEST_F(MainWindowTest, ASavedStateThatDoesNotFitIsBroughtBack)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QList<int> designed;
    {
        auto w = window(fake, folder);
        w->show();
        QTest::qWait(0);
        designed = w->findChild<QSplitter*>("Splitter1")->sizes();
    }
    struct Case {
        const char* form;  // Top|Left|Width|Height
        const char* panel; // of plLeft
    };
    // Two cases are positions off the screen with no panel entry. Four give plLeft a saved width
    // that is far too wide, negative, 2 pixels, or not a number.
    const Case cases[] = {
        {"5000|5000|641|476", nullptr}, // on a screen that is gone
        {"-300|-600|641|476", nullptr}, // partly above and left of the screen
        {"100|100|641|476", "1|1|99999|273"}, {"100|100|641|476", "1|1|-5|273"},
        {"100|100|641|476", "1|1|2|273"},     {"100|100|641|476", "1|1|abc|273"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + (c.panel ? c.panel : ""));
        // ini starts empty each case, dropping what the previous window wrote at its close, so
        // only this case's entries are read.
        ini = platform::IniDocument();
        ini.WriteString("Form", "NoOwner.FormMain", c.form);
        if (c.panel)
            ini.WriteString("Panel", "FormMain.plLeft", c.panel);
        auto w = window(fake, folder);
        w->show();
        QTest::qWait(0);
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(screen.contains(frame.topLeft())) << frame.x() << "," << frame.y();
        // right() and bottom() are the last pixel inside, so one pixel beyond the area is allowed.
        EXPECT_LE(frame.right(), screen.right() + 1);
        EXPECT_LE(frame.bottom(), screen.bottom() + 1);
        if (c.panel) {
            EXPECT_EQ(w->findChild<QSplitter*>("Splitter1")->sizes(), designed);
        }
        w->close();
    }
}

TEST_F(MainWindowTest, FromTheSecondStartTheStatusBarIsRightAboutTheFiles)
{
    // The recent lists that the first successful logon leaves behind.
    platform::RegWriteText(store.Root(), XfrKeyPath("Context\\Host"), "Host0", "10.1.2.3");
    platform::RegWriteText(store.Root(), XfrKeyPath("Context\\VolSvol"), "VolSvol0", "$DATA.SUB");
    platform::RegWriteText(store.Root(), XfrKeyPath("Context\\User"), "User0", "SUPER.OPER");
    auto w = window(fake, folder);
    w->show();
    // With all three recent lists present, three files start selected and the status stays empty.
    EXPECT_EQ(w->flstbxFiles()->selectedItems().size(), 3);
    EXPECT_EQ(w->StatusText().toStdString(), "");
}

TEST_F(MainWindowTest, ASilentServerCanBeLeftWithExit)
{
    test::FtpPeer peer(home.root(), {"--silent"});
    CurlFtpSession ftp({}); // the 60-second time-outs: only Exit ends the wait
    auto w = window(ftp, folder);
    w->show();
    Fill(*w, "127.0.0.1", peer.port());
    bool hourglass = false;
    bool okDuringLogon = false;
    // Runs inside the event loop that the logon below keeps turning, while the silent peer holds
    // the connection open.
    QTimer::singleShot(0, [&] {
        // The window runs while the logon waits: the peer has the connection, OK does nothing.
        ASSERT_TRUE(peer.waitForEvent("silent"));
        QTest::qWait(100);
        hourglass = QApplication::overrideCursor() &&
                    QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::mouseClick(w->btnOK(), Qt::LeftButton);
        okDuringLogon = true;
        QTest::mouseClick(w->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    // Returns only after the logon wait has ended; the 10-second bound shows that it ended through
    // Exit and not through the time-outs.
    QTest::mouseClick(w->btnOK(), Qt::LeftButton);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(okDuringLogon);
    EXPECT_TRUE(hourglass);
    // Leaving hides the window, shows no box and restores the cursor.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(test::ShownButQuestions(boxes).empty()) << "the user left; no box about the logon";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, CancelInTheTransferDialogLeavesNoPartFileOnTheHost)
{
    // 1 << 20 bytes; the peer holds the data connection for BIG,800 so the cancel lands during
    // that file.
    std::ofstream(folder / "BIG.800", std::ios::binary) << std::string(1 << 20, 'x');
    test::FtpPeer peer(home.root(), {"--subvol", "$DATA.SUB", "--hold-data", "BIG,800"});
    CurlFtpSession ftp({});
    auto w = window(ftp, folder);
    w->show();
    Fill(*w, "127.0.0.1", peer.port());
    bool cancelled = false;
    // Polls every 20 ms until the transfer dialog is the modal widget and the peer reports
    // "holding", giving each check up to 50 ms. It is held in a std::function so it can reschedule
    // itself by reference; it lives until the end of the test.
    std::function<void()> cancelWhenHeld = [&] {
        auto* dialog = qobject_cast<TfrmDlgtransfer*>(QApplication::activeModalWidget());
        if (!dialog || !peer.waitForEvent("holding", std::chrono::milliseconds(50))) {
            QTimer::singleShot(20, cancelWhenHeld);
            return;
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        cancelled = true;
    };
    QTimer::singleShot(0, cancelWhenHeld);
    // The click returns once the whole run, including the cancel, the removal of the partial file
    // and its warning, is done.
    QTest::mouseClick(w->btnOK(), Qt::LeftButton);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(test::ShownButQuestions(boxes),
              std::vector<std::string>{"Warning: Cancel File transferring\n\nThe partly "
                                       "transferred file $DATA.SUB.BIG was removed from the "
                                       "Nonstop Server."});
    EXPECT_EQ(w->StatusText(), "Transfer Aborted by user.");
    // On the peer, names lose their extension: LOADER was uploaded before BIG, and DATA comes
    // after it.
    EXPECT_FALSE(std::filesystem::exists(peer.root() / "$DATA.SUB" / "BIG"));
    EXPECT_TRUE(std::filesystem::exists(peer.root() / "$DATA.SUB" / "LOADER")) << "sent before";
    EXPECT_FALSE(std::filesystem::exists(peer.root() / "$DATA.SUB" / "DATA")) << "none after";
}

TEST_F(MainWindowTest, UploadClickedThroughTheWindow)
{
    test::FtpPeer peer(home.root(), {"--subvol", "$DATA.SUB"});
    CurlFtpSession ftp({});
    auto w = window(ftp, folder);
    w->show();
    Fill(*w, "127.0.0.1", peer.port());
    // The full path against the real peer: logon, change of subvolume, uploads of the three files
    // and the result box.
    QTest::mouseClick(w->btnOK(), Qt::LeftButton);
    EXPECT_EQ(test::ShownButQuestions(boxes),
              std::vector<std::string>{"Information: File(s) transferred successfully"});
    // The typed "$data.sub " comes back as "$DATA.SUB", which is also the text stored in the
    // registry as VolSvol0 below.
    EXPECT_EQ(w->cbxVolSvol()->currentText(), "$DATA.SUB");
    EXPECT_EQ(w->StatusText().toStdString(), "File(s) transferred successfully")
        << "the status bar ends on the run's result";
    EXPECT_EQ(w->EncryptionNote(), "Logon not encrypted: the server offers no TLS");
    // Cancel ends the session; the peer's last command shows that it received QUIT.
    QTest::mouseClick(w->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    EXPECT_EQ(peer.events().size(), 3u);
    EXPECT_EQ(peer.commands().back(), "QUIT") << "the session ends properly at exit";
    EXPECT_EQ(platform::RegReadText(store.Root(), XfrKeyPath("Context\\VolSvol"), "VolSvol0"),
              "$DATA.SUB");
}

// A list of failed files longer than the status bar ends at a whole name, and shows whole in
// the tooltip.
TEST_F(MainWindowTest, TheStatusBarEndsALongListOfFailedFilesAtAWholeName)
{
    std::vector<std::string> names;
    // Thirty files, FAILED10,100 to FAILED39,100, all refused, so the list of failed names is
    // longer than the status bar.
    for (int i = 10; i < 40; ++i) {
        const std::string base = "FAILED" + std::to_string(i);
        std::ofstream(folder / (base + ".100")) << "x\n";
        fake.fail.insert(base + ",100");
        names.push_back(base + ",100");
    }
    auto w = window(fake, folder);
    w->show();
    Fill(*w, "10.1.2.3", 21);
    QTest::mouseClick(w->btnOK(), Qt::LeftButton);
    const QString full = w->StatusText();
    ASSERT_TRUE(full.startsWith("Error while transferring File(s) FAILED10,100, "))
        << full.toStdString();
    const auto* bar = w->findChild<QLabel*>("sbStatus");
    const QString shown = bar->text();
    // The shown text ends in one ellipsis character; the rest must be the start of the full text.
    ASSERT_TRUE(shown.endsWith(u"\u2026")) << shown.toStdString();
    const QString kept = shown.chopped(1);
    EXPECT_TRUE(full.startsWith(kept)) << shown.toStdString();
    // Cut after a name and the ", " that follows it.
    EXPECT_TRUE(kept.endsWith(", ")) << shown.toStdString();
    // The cut falls right after one of the failed names and its ", ", never inside a name.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return kept.endsWith(QString::fromStdString(" " + name + ", "));
    })) << shown.toStdString();
    // The shortened text, ellipsis included, fits the label's contents width.
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(shown), bar->contentsRect().width());
    EXPECT_EQ(bar->toolTip(), full);
}

TEST_F(MainWindowTest, OkLeavesNoCopyOfThePasswordInFreedMemory)
{
    auto w = window(fake, folder);
    w->show();
    Fill(*w, "10.1.2.3", 21);
    w->edtPassword()->setText(QStringLiteral("Qz7#wK2p-long-enough"));
    // The watch is started after the text is already in the box; OK then runs the three uploads
    // through the fake, and Found counts copies in freed memory.
    vek::test::FreedSecretWatch watch("Qz7#wK2p-long-enough");
    QTest::mouseClick(w->btnOK(), Qt::LeftButton);
    EXPECT_EQ(fake.stored().size(), 3u);
    EXPECT_EQ(watch.Found(), 0);
}

// libcurl copies the password for every request of a session (the option, the connection, the
// PASS line); once the session has ended none of its copies is left, in use or freed, beside the
// password box's own.
TEST_F(MainWindowTest, AnUploadLeavesNoCopyOfThePasswordInTheHeap)
{
    test::FtpPeer peer(home.root(),
                       {"--subvol", "$DATA.SUB", "--password", "Qz7#wK2p-long-enough"});
    CurlFtpSession ftp({});
    auto w = window(ftp, folder);
    w->show();
    Fill(*w, "127.0.0.1", peer.port());
    w->edtPassword()->setText(QStringLiteral("Qz7#wK2p-long-enough"));
    vek::test::FreedSecretWatch watch("Qz7#wK2p-long-enough");
    QTest::mouseClick(w->btnOK(), Qt::LeftButton);
    ASSERT_EQ(test::ShownButQuestions(boxes),
              std::vector<std::string>{"Information: File(s) transferred successfully"});
    // Exit ends the session, and the QUIT check confirms that before the watch counts freed and
    // live copies.
    QTest::mouseClick(w->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    ASSERT_EQ(peer.commands().back(), "QUIT") << "the session has ended";
    EXPECT_EQ(watch.Found(), 0) << "freed";
    EXPECT_EQ(watch.LiveFound(), 0) << "in use";
}

TEST(TFormSplash, InstanceAccessClickAndLinks)
{
    std::vector<QUrl> opened;
    // The opener records each URL instead of opening it and reports success.
    TFormSplash::Configure(ProgramVersion{true, 1, 2, 3, 4}, [&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    // Before GetInstance there is no instance, and request 0 returns null. GetInstance creates one
    // and returns the same object on later calls.
    EXPECT_EQ(TFormSplash::AccessInstance(0), nullptr);
    TFormSplash* box = TFormSplash::GetInstance();
    EXPECT_EQ(TFormSplash::GetInstance(), box);
    EXPECT_THROW(TFormSplash::AccessInstance(3), std::invalid_argument);
    // Called again because EXPECT_THROW drops the exception, and the message text is checked here.
    try {
        TFormSplash::AccessInstance(3);
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Illegal request 3 in AccessInstance");
    }
    QSignalSpy finished(box, &QDialog::finished);
    box->open();
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->findChild<QLabel*>("lblVersion")->text(), "Release v.1.2.3.4");
    // The signals are emitted directly with arbitrary texts; the box opens a mailto URL and its
    // web address regardless of the text passed.
    emit box->findChild<QLabel*>("JvHotLinkSupportEmail")->linkActivated("mail");
    emit box->findChild<QLabel*>("JvHotLinkWebAddr")->linkActivated("web");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    EXPECT_EQ(opened[1].toString(), "https://www.orvalent.example");
    EXPECT_EQ(finished.count(), 0) << "a link does not close the box";
    // Clicked as the user does, on the link's text and beside it.
    for (const char* name : {"JvHotLinkWebAddr", "JvHotLinkSupportEmail"}) {
        auto* link = box->findChild<QLabel*>(name);
        // Two clicks per link, one near the left edge at mid-height and one near the right edge at
        // the top; none of them closes the box.
        for (const QPoint at : {QPoint(4, link->height() / 2), QPoint(link->width() - 2, 2)})
            QTest::mouseClick(link, Qt::LeftButton, {}, at);
        EXPECT_EQ(finished.count(), 0) << name;
    }
    // A click on the notice label finishes the box, once.
    QTest::mouseClick(box->findChild<QLabel*>("lblNotice"), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    // After the release, request 0 returns null again.
    TFormSplash::ReleaseInstance();
    EXPECT_EQ(TFormSplash::AccessInstance(0), nullptr);
}

} // namespace
} // namespace vek::xfr
