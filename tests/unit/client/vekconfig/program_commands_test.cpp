// vekConfig's program body with a version's command line: every command of its session manager
// reaches what it is for through the services the program hands the window (the store, the
// boxes, the properties dialog, the clipboard, the mail program, the chosen file), one run a
// command.
#include "client/explorer/ui/explorer_window.h"
#include "client/vekconfig/ui/program_main.h"
#include "platform/registry/registry_store.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "unit/client/vekconfig/recording_driver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vek::explorer::TfrmVekExplorer;

// The version key each run seeds; the sessions are kept under its Sessions subkey.
const std::string kVersionKey = "Software\\Orvalent Inc.\\TARNOCK\\3.0.9";
const std::string kSessionsKey = kVersionKey + "\\Sessions";

using Driver = vek::test::RecordingVekConfigDriver;

// What a run leaves to be judged.
struct Outcome {
    vek::test::TempHome& home;
    const vek::platform::RegistryStore& store;
    std::vector<std::string> dialogs; // the modal dialogs that opened, by name
    std::vector<std::string> boxes;   // the boxes' captions
    QStringList clipboard;            // the clipboard's formats when the window closed
    fs::path standin;                 // the mail stand-in's records
    // Whether the session's key still exists in the store once the run has ended.
    bool Session(const std::string& name) const
    {
        return store.KeyExists(kSessionsKey + "\\" + name);
    }
};

// One row of the suite: the name used in output, the action to trigger, an optional answer for the
// modal dialog the command opens, and the check on the outcome.
struct VekConfigCommand {
    const char* name;
    const char* action;                                   // the window's action, by name
    std::function<void(QWidget& modal, Outcome&)> answer; // a dialog the command opens
    std::function<void(const Outcome&)> check;
};

// Lets gtest print a row by its name in test names and failures instead of as raw bytes.
void PrintTo(const VekConfigCommand& c, std::ostream* os)
{
    *os << c.name;
}

class VekConfigCommands : public ::testing::TestWithParam<VekConfigCommand> {};

TEST_P(VekConfigCommands, ReachesItsEffect)
{
    const VekConfigCommand& c = GetParam();
    vek::test::TempHome home;
    const auto store = vek::platform::RegistryStore::OpenUser();
    store.CreateKey(kVersionKey).WriteText("CurrentSession", "Prod");
    for (const char* name : {"Prod", "Test"}) {
        const auto key = store.CreateKey(kSessionsKey + "\\" + name);
        key.WriteText("Host_IP_Addr", "10.1.1.1");
        key.WriteDword("TcpIp_Port", 1024);
    }
    // The mail program: a recording stand-in first on PATH.
    const fs::path bin = home.root() / "standin-bin";
    Outcome out{home, store, {}, {}, {}, home.root() / "standin"};
    fs::create_directories(bin);
    fs::create_directories(out.standin);
    for (const char* name : {"xdg-email", "xdg-mime"})
        fs::create_symlink(VEK_MAIL_STANDIN, bin / name);
    home.set("PATH", bin.string() + ":" + std::getenv("PATH"));
    home.set("VEK_STANDIN_DIR", out.standin.string());
    // The canned xdg-mime output and the desktop entry under XDG_DATA_DIRS together provide a
    // mailto handler named mail.desktop.
    std::ofstream(out.standin / "xdg-mime.stdout") << "mail.desktop\n";
    const fs::path share = home.root() / "share";
    fs::create_directories(share / "applications");
    std::ofstream(share / "applications" / "mail.desktop")
        << "[Desktop Entry]\nType=Application\nName=Mail\nExec=mail %u\n"
           "MimeType=x-scheme-handler/mailto;\n";
    home.set("XDG_DATA_DIRS", share.string());

    Driver driver;
    // Every question box is answered Yes, so a command that asks before acting goes ahead.
    driver.messages.otherwise = vek::common::MessageAnswer::Yes;
    bool opened = false;
    driver.opened = [&](QWidget& window) {
        auto* manager = dynamic_cast<TfrmVekExplorer*>(&window);
        opened = manager != nullptr;
        // Any other window is closed so the program can end; opened then stays false and the test
        // fails.
        if (!manager) {
            window.close();
            return;
        }
        // "Test", not the default, is the session the command works on.
        const QModelIndexList found = manager->lvDetails->model()->match(
            manager->lvDetails->model()->index(0, 0), Qt::DisplayRole, "Test", 1, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        manager->lvDetails->setCurrentIndex(found.front());
        auto* action = manager->findChild<QAction*>(c.action);
        ASSERT_NE(action, nullptr) << c.action;
        EXPECT_TRUE(action->isEnabled()) << c.action;
        // trigger does not return while a modal dialog runs, so a timer polls every 20 ms. The
        // first visible modal dialog is recorded by object name and then answered or closed. The
        // timer stops at once so that dialog is handled only once.
        QTimer answering; // the dialog the command opens, answered once it shows
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            answering.stop();
            out.dialogs.push_back(modal->objectName().toStdString());
            if (c.answer)
                c.answer(*modal, out);
            else
                modal->close();
        });
        answering.start(20);
        action->trigger();
        answering.stop();
        // The clipboard's formats are read before the window closes.
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
            out.clipboard = data->formats();
        manager->close();
    };
    char program[] = "vekConfig";
    char app[] = "tarnock";
    char version[] = "3.0.9";
    char* argv[] = {program, app, version, nullptr};
    // The count 3 covers the program, app and version arguments. argv ends with a null pointer, as
    // a real argument vector does.
    EXPECT_EQ(vek::vekconfig::ui::ProgramMain(3, argv, &driver), 0);
    EXPECT_TRUE(opened);
    for (const auto& box : driver.messages.boxes)
        out.boxes.push_back(box.caption);
    c.check(out);
}

// The properties dialog closed with its Cancel.
void Cancel(QWidget& modal, Outcome&)
{
    // Falls back to closing the dialog when it has no cmdCancel button.
    if (auto* cancel = modal.findChild<QAbstractButton*>("cmdCancel"))
        cancel->click();
    else
        modal.close();
}

// Properties must open only frmConfigure. New must add "New Session #1" without a dialog. Delete
// must remove "Test", keep "Prod" and raise one box. SetAsDefault must write "Test" as
// CurrentSession. Copy must leave text and a URI list on the clipboard. EmailTo must call
// xdg-email with no box. Export must write a file that starts with the REGEDIT4 header.
// ExportLogonInformation must set ExportLogonInfo on the maker key.
INSTANTIATE_TEST_SUITE_P(
    SessionManager, VekConfigCommands,
    ::testing::Values(
        VekConfigCommand{"Properties", "mnuFileProperties", Cancel,
                         [](const Outcome& o) {
                             EXPECT_EQ(o.dialogs, std::vector<std::string>{"frmConfigure"});
                         }},
        VekConfigCommand{"New", "mnuFileNew", nullptr,
                         [](const Outcome& o) {
                             EXPECT_TRUE(o.Session("New Session #1"));
                             EXPECT_TRUE(o.dialogs.empty());
                         }},
        VekConfigCommand{"Delete", "mnuFileDelete", nullptr,
                         [](const Outcome& o) {
                             EXPECT_FALSE(o.Session("Test"));
                             EXPECT_TRUE(o.Session("Prod"));
                             EXPECT_EQ(o.boxes.size(), 1u);
                         }},
        VekConfigCommand{"SetAsDefault", "mnuFileSetDefault", nullptr,
                         [](const Outcome& o) {
                             EXPECT_EQ(o.store.OpenKey(kVersionKey)->ReadText("CurrentSession"),
                                       "Test");
                         }},
        VekConfigCommand{"Copy", "mnuEditCopy", nullptr,
                         [](const Outcome& o) {
                             EXPECT_TRUE(o.clipboard.contains("text/plain"));
                             EXPECT_TRUE(o.clipboard.contains("text/uri-list"));
                         }},
        VekConfigCommand{"EmailTo", "mnuFileEmailTo", nullptr,
                         [](const Outcome& o) {
                             EXPECT_TRUE(fs::exists(o.standin / "xdg-email.argv"));
                             EXPECT_TRUE(o.boxes.empty());
                         }},
        VekConfigCommand{"Export", "mnuFileExport",
                         [](QWidget& modal, Outcome& o) {
                             auto* dialog = qobject_cast<QFileDialog*>(&modal);
                             ASSERT_NE(dialog, nullptr);
                             dialog->selectFile(
                                 QString::fromStdString((o.home.root() / "Test.reg").string()));
                             static_cast<QDialog*>(dialog)->accept();
                         },
                         [](const Outcome& o) {
                             // Binary mode keeps the "\r\n" as stored, so the ten-byte header
                             // compares exactly.
                             std::ifstream in(o.home.root() / "Test.reg", std::ios::binary);
                             std::string head(10, '\0');
                             in.read(head.data(), 10);
                             EXPECT_EQ(head, "REGEDIT4\r\n");
                         }},
        VekConfigCommand{"ExportLogonInformation", "mnuOptExportLogon", nullptr,
                         [](const Outcome& o) {
                             const auto maker = o.store.OpenKey("Software\\Orvalent Inc.");
                             ASSERT_TRUE(maker);
                             EXPECT_EQ(maker->ReadDword("ExportLogonInfo"), 1u);
                         }}),
    [](const ::testing::TestParamInfo<VekConfigCommand>& row) { return row.param.name; });

} // namespace
