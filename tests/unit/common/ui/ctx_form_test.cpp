// The windows' base: placement kept in FORM.ctx across windows of either border, the window's own
// keys, the window commands with their shortcuts, and a context that cannot be read or written.
#include "common/window/ui/ctx_form.h"
#include "support/temp_home.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

using vek::common::ui::CtxDataFolder;
using vek::common::ui::SetCtxDataFolder;
using vek::common::ui::TVekCtxForm;

// Returns the file's exact bytes so the INI text can be compared whole. A missing file gives an
// empty string.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CtxFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Only the data folder is made here. The nskCache folder under it is made by SaveCtx
        // itself, one level deep.
        SetCtxDataFolder([this] { return home_.dataHome(); });
        std::filesystem::create_directories(home_.dataHome());
    }
    void TearDown() override { SetCtxDataFolder(nullptr); }

    // A window named like the programs' windows, shown so the platform places it.
    static std::unique_ptr<TVekCtxForm> Window(const char* name, bool sizeable = true)
    {
        auto w = std::make_unique<TVekCtxForm>();
        w->setObjectName(QString::fromLatin1(name));
        // A fixed size gives the window a fixed border.
        if (!sizeable)
            w->setFixedSize(320, 180);
        return w;
    }

    // Every window shares this one file, with one section per window label.
    std::filesystem::path CtxFile() const { return home_.dataHome() / "nskCache" / "FORM.ctx"; }

    vek::test::TempHome home_;
};

TEST_F(CtxFormTest, PlacementComesBackInTheNextWindowOfThatName)
{
    {
        // The name is padded with spaces, and the label and section use the trimmed name. The
        // inner scope destroys the window before the file is read.
        auto w = Window("  frmVekChgPassword ");
        w->show();
        w->move(140, 120);
        w->resize(430, 310);
        EXPECT_EQ(w->ctxLabel(), "frmVekChgPassword");
        EXPECT_EQ(w->CtxFilePath(), CtxFile());
        w->SaveCtx();
    }
    // Keys are written in this order. WindowState 0 is a normal window.
    EXPECT_EQ(ReadFile(CtxFile()),
              "[frmVekChgPassword]\nWindowState=0\nTop=120\nLeft=140\nWidth=430\nHeight=310\n");

    auto next = Window("frmVekChgPassword");
    next->LoadCtx();
    next->show();
    EXPECT_EQ(next->pos(), QPoint(140, 120));
    EXPECT_EQ(next->size(), QSize(430, 310));

    // The file has no frmOther section.
    auto other = Window("frmOther");
    const QSize before = other->size();
    other->LoadCtx();
    EXPECT_EQ(other->size(), before) << "a window without a section keeps its placement";
}

// The first save records the normal placement. The second save, while maximized, writes
// WindowState=2 but keeps the normal geometry instead of the maximized one, so showNormal later
// returns to 500 by 400.
TEST_F(CtxFormTest, MaximizedWindowReopensMaximizedOverItsLastNormalGeometry)
{
    {
        auto w = Window("Korvane Wizard");
        w->show();
        w->move(60, 70);
        w->resize(500, 400);
        w->SaveCtx();
        w->showMaximized();
        w->SaveCtx();
    }
    EXPECT_EQ(ReadFile(CtxFile()),
              "[Korvane Wizard]\nWindowState=2\nTop=70\nLeft=60\nWidth=500\nHeight=400\n");

    auto next = Window("Korvane Wizard");
    next->LoadCtx();
    next->show();
    EXPECT_TRUE(next->isMaximized());
    next->showNormal();
    EXPECT_EQ(next->size(), QSize(500, 400));
}

// The saved size of 999 by 999 is ignored for a fixed dialog; only Left and Top apply.
TEST_F(CtxFormTest, FixedDialogRestoresItsPositionButNeverItsSize)
{
    std::filesystem::create_directories(CtxFile().parent_path());
    std::ofstream(CtxFile()) << "[frmVekPrintDlg]\nWindowState=0\nTop=90\nLeft=80\nWidth=999\n"
                                "Height=999\n";
    auto w = Window("frmVekPrintDlg", false);
    w->LoadCtx();
    w->show();
    EXPECT_EQ(w->pos(), QPoint(80, 90));
    EXPECT_EQ(w->size(), QSize(320, 180));

    // Saving rewrites the position, which is unchanged here, and leaves the stored Width and
    // Height as they were.
    w->SaveCtx();
    EXPECT_EQ(ReadFile(CtxFile()), "[frmVekPrintDlg]\nWindowState=0\nTop=90\nLeft=80\nWidth=999\n"
                                   "Height=999\n")
        << "a fixed border writes no size and leaves the old keys alone";
}

// WindowState=1 is not applied, so the window does not open minimized. Left=30000 is pulled back
// until the frame lies in the primary screen's available area. Top=40 already fits and is kept.
TEST_F(CtxFormTest, MinimizedOrOffScreenPlacementsOpenWhereTheUserCanReachThem)
{
    std::filesystem::create_directories(CtxFile().parent_path());
    std::ofstream(CtxFile()) << "[frmGone]\nWindowState=1\nTop=40\nLeft=30000\nWidth=300\n"
                                "Height=200\n";
    auto w = Window("frmGone");
    w->show(); // as a window's show handler does, so the frame is known
    w->LoadCtx();
    EXPECT_FALSE(w->isMinimized());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->x() << "," << w->y();
    EXPECT_EQ(w->y(), 40);
}

// The save handler writes its own key into the window's section of the same document. The load
// handler of the next window of that name reads it back.
TEST_F(CtxFormTest, WindowKeepsItsOwnKeysInItsSection)
{
    {
        auto w = Window("frmExplorer");
        w->OnCtxSave = [](QWidget& sender, vek::platform::IniDocument& ini) {
            ini.WriteInteger(sender.objectName().toStdString(), "SplitterPos", 217);
        };
        w->SaveCtx();
    }
    int read = 0;
    auto w = Window("frmExplorer");
    w->OnCtxLoad = [&read](QWidget& sender, vek::platform::IniDocument& ini) {
        read = ini.ReadInteger(sender.objectName().toStdString(), "SplitterPos", 0);
    };
    w->LoadCtx();
    EXPECT_EQ(read, 217);
}

TEST_F(CtxFormTest, ContextThatCannotBeReadOrWrittenLeavesTheWindowAlone)
{
    // Where the context folder should be there is a file.
    std::ofstream(home_.dataHome() / "nskCache") << "not a folder";
    // The window is shown and moved, so any restore would show up as a change of position.
    auto w = Window("frmVekChgPassword");
    w->show();
    w->move(50, 60);
    bool fired = false;
    w->OnCtxSave = [&fired](QWidget&, vek::platform::IniDocument&) { fired = true; };
    EXPECT_NO_THROW(w->SaveCtx());
    EXPECT_NO_THROW(w->LoadCtx());
    EXPECT_EQ(w->pos(), QPoint(50, 60));

    // A context file that is no INI text.
    std::filesystem::remove(home_.dataHome() / "nskCache");
    std::filesystem::create_directories(CtxFile().parent_path());
    // Six bytes, the first of them a NUL. Loading them must neither throw nor move the window.
    std::ofstream(CtxFile(), std::ios::binary) << std::string("\0\x01\x02[x]", 6);
    EXPECT_NO_THROW(w->LoadCtx());
    EXPECT_EQ(w->pos(), QPoint(50, 60));
}

// Two levels are missing here. SaveCtx does not create them and writes nothing.
TEST_F(CtxFormTest, ContextFolderIsMadeOneLevelDeepOnly)
{
    SetCtxDataFolder([this] { return home_.dataHome() / "missing" / "vek"; });
    auto w = Window("frmX");
    w->SaveCtx();
    EXPECT_FALSE(std::filesystem::exists(home_.dataHome() / "missing"));

    SetCtxDataFolder(nullptr);
    // With no getter set, the data folder is the current directory.
    EXPECT_EQ(CtxDataFolder(), std::filesystem::path("."));
}

// One case of the command test: which handlers the window has, and the commands expected.
struct Commands {
    bool print;
    bool copy;
    std::vector<std::pair<QString, int>> expected; // text (shortcut) and command id
};
// The case as googletest names it; its own bytes would show the padding after the flags.
void PrintTo(const Commands& c, std::ostream* out)
{
    *out << (c.print ? "print" : "no print") << ", " << (c.copy ? "copy" : "no copy");
}

class CtxCommandTest : public testing::TestWithParam<Commands> {};

// For each combination of print and copy handlers, the commands follow them: Print with id 1, Copy
// with id 2, then a separator with id 3. A window with neither handler gets no commands.
TEST_P(CtxCommandTest, CommandsFollowTheWindowsEvents)
{
    const Commands& c = GetParam();
    TVekCtxForm w;
    if (c.print)
        w.OnFormPrint = [](QWidget&) {};
    if (c.copy)
        w.OnFormCopy = [](QWidget&) {};
    for (int round = 0; round < 2; ++round) { // rebuilding never duplicates them
        w.UpdateSysMenu();
        std::vector<std::pair<QString, int>> got;
        // A separator is shown as "-" and any other command as its text, a tab and its shortcut,
        // to match the expected strings.
        for (QAction* a : w.CtxCommands())
            got.emplace_back(a->isSeparator() ? QString("-")
                                              : a->text() + "\t" + a->shortcut().toString(),
                             a->data().toInt());
        EXPECT_EQ(got, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, CtxCommandTest,
    testing::Values(
        Commands{false, false, {}},
        Commands{false, true, {{"&Copy Window\tCtrl+Alt+Ins", 2}, {"-", 3}}},
        Commands{true, false, {{"&Print Window\tCtrl+Alt+P", 1}, {"-", 3}}},
        Commands{true,
                 true,
                 {{"&Print Window\tCtrl+Alt+P", 1}, {"&Copy Window\tCtrl+Alt+Ins", 2}, {"-", 3}}}));

// The print handler receives the window itself as its sender. Both handlers run in the order the
// keys are pressed.
TEST(CtxFormShortcuts, ShortcutsRunTheWindowsHandlers)
{
    TVekCtxForm w;
    std::vector<std::string> ran;
    w.OnFormPrint = [&ran, &w](QWidget& sender) {
        EXPECT_EQ(&sender, &w);
        ran.push_back("print");
    };
    w.OnFormCopy = [&ran](QWidget&) { ran.push_back("copy"); };
    w.UpdateSysMenu();
    w.show();
    // Shortcuts reach the window only while it is active, so the test waits for that before
    // sending keys.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&w, Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(ran, (std::vector<std::string>{"print", "copy"}));
}

} // namespace
