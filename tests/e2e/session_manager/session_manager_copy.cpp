// One running copy of the session manager for the tests between two copies: the real window over
// the store named by VEK_REGISTRY, placed at the position given, obeying one command a line on
// standard input and answering each on standard output:
//   select NAME    selects the session NAME                      -> "ok" or "missing"
//   copy | paste   Edit > Copy, Edit > Paste                       -> "ok"
//   where NAME     the screen point of the session's row           -> "at X Y"
//   space          a screen point of the list below its rows        -> "at X Y"
//   list           the sessions the window lists, by "|"             -> "sessions A|B|..."
//   holds          whether the clipboard holds a session to paste     -> "yes" or "no"
// Every box is answered Yes and reported as "box CAPTION|TEXT". The copy ends with its input.
#include "client/session_manager/session_commands.h"
#include "client/session_manager/session_nodes.h"
#include "client/session_manager/ui/session_manager_window.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTreeView>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

using namespace vek;

class PrintedMessages final : public common::MessageService {
public:
    common::MessageAnswer Ask(std::string_view caption, std::string_view text, common::MessageIcon,
                              common::MessageButtons) override
    {
        std::printf("box %.*s|%.*s\n", static_cast<int>(caption.size()), caption.data(),
                    static_cast<int>(text.size()), text.data());
        std::fflush(stdout);
        return common::MessageAnswer::Yes;
    }
};

void Answer(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: session_manager_copy <image bundle> <x> <y>\n");
        return 2;
    }
    QApplication app(argc, argv);
    common::ui::LoadImageLibrary(QString::fromLocal8Bit(argv[1]));
    // The window's FORM.ctx goes below the copy's own data folder, never the working folder.
    const std::filesystem::path data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    common::ui::SetCtxDataFolder([data] { return data; });
    common::AppRecord record = common::EmptyAppRecord();
    common::SetField(record.FileDescription, "Korvane password wizard");
    common::SetField(record.InternalName, "vekKorvane");
    common::SetField(record.ProductVersion, "2.3.0.9");
    PrintedMessages messages;
    const session_manager::ui::SessionManagerServices services{
        &messages, platform::RegistryStore::OpenUser(), record, session::IniFlavour::Korvane};
    explorer::TfrmVekExplorer* window =
        session_manager::ui::ShowSessionManagerModeless(nullptr, nullptr, services);
    window->move(std::atoi(argv[2]), std::atoi(argv[3]));
    auto& host = *session_manager::ui::SessionManagerWindowHostOf(*window);
    QAbstractItemView* list = window->ListView();

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const std::string command = line.substr(0, line.find(' '));
            const QString arg = line.size() > command.size()
                                    ? QString::fromStdString(line.substr(command.size() + 1))
                                    : QString();
            const int row = window->ListModel().FindCaption(arg);
            if (command == "select") {
                if (row < 0) {
                    Answer("missing");
                    continue;
                }
                window->SelectListItem(window->ListModel().NodeAt(row));
                Answer("ok");
            } else if (command == "copy" || command == "paste") {
                (command == "copy" ? host.mnuEditCopy : host.mnuEditPaste)->trigger();
                Answer("ok");
            } else if (command == "where" || command == "space") {
                QPoint at;
                if (command == "where" && row >= 0)
                    at = list->visualRect(window->ListModel().index(row, 0)).center();
                else
                    at = QPoint(list->viewport()->width() / 2, list->viewport()->height() - 20);
                const QPoint global = list->viewport()->mapToGlobal(at);
                Answer("at " + std::to_string(global.x()) + " " + std::to_string(global.y()));
            } else if (command == "holds") {
                Answer(
                    session_manager::HoldsSession(window, QGuiApplication::clipboard()->mimeData())
                        ? "yes"
                        : "no");
            } else if (command == "list") {
                std::string names;
                for (int r = 0; r < window->ListModel().rowCount(); ++r)
                    names += (r ? "|" : "") + window->ListModel().NodeAt(r)->Caption.toStdString();
                Answer("sessions " + names);
            } else {
                Answer("unknown " + command);
            }
        }
    });
    Answer("ready");
    const int rc = QApplication::exec();
    delete window;
    return rc;
}
