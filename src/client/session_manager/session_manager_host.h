// What the session manager's nodes ask of the window that shows them, beyond the explorer's own
// window interface: its services, its menu entries and buttons, the clipboard, drags, the
// in-place rename and the file chooser. The window's widget layer implements it; tests put a
// recording host in its place. A window becomes a session manager by attaching a host.
#pragma once

#include "client/explorer/shell_node.h"
#include "client/session/settings/session_values.h"
#include "common/identity/app_record.h"
#include "common/window/message_service.h"
#include "platform/registry/registry_store.h"
#include "platform/secrets/secret_store.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;
class QWidget;

namespace vek::session_manager {

// The commands the version node binds to the window's menu entries and buttons.
enum class SessionCommand {
    New,        // File > New, the New button
    Delete,     // File > Delete (with the Del key), the Delete button
    Properties, // File > Properties..., the Properties button (the explorer's own handler)
    EmailTo,    // File > Email To..., the Email To button
    Export,     // File > Export...
    SetDefault, // File > Set As Default
    Copy,       // Edit > Copy, Ctrl+C and Ctrl+Ins
    Paste,      // Edit > Paste, Ctrl+V and Shift+Ins
};
inline constexpr SessionCommand kSessionCommands[] = {
    SessionCommand::New,     SessionCommand::Delete, SessionCommand::Properties,
    SessionCommand::EmailTo, SessionCommand::Export, SessionCommand::SetDefault,
    SessionCommand::Copy,    SessionCommand::Paste};

// A column of the session list and where its width is kept in the window's FORM.ctx section.
struct SessionColumn {
    const char* caption;
    const char* ctxKey;
    const char* sample; // its default width is this text's width in the list's font plus 10
};
inline constexpr SessionColumn kSessionColumns[] = {
    {"Session", "colSession", "MMMMMMMMMMMMMMMMMMMM"},
    {"Address", "colTcpAddress", "MMM.MMM.MMM.MMM"},
    {"Port", "colTcpPort", "MMMM"},
    {"Server", "colNskServer", "MMMMMMMMMMMMMMMMMMMM"},
    {"Comment", "colNskComment", "MMMMMMMMMMMMMMMMMMMM"},
};

class SessionManagerHost {
public:
    virtual ~SessionManagerHost() = default;

    virtual common::MessageService& Messages() = 0;
    // The application record of the running program, kept with the window.
    virtual const common::AppRecord& Record() const = 0;
    virtual const platform::RegistryStore& Store() const = 0;
    virtual session::IniFlavour Flavour() const = 0;
    // Where the sessions' remembered passwords are kept; nullptr: none are (they stay put).
    virtual platform::SecretStore* Secrets() const = 0;
    // The window as the owner of the dialogs the nodes open.
    virtual QWidget* Owner() = 0;

    // Gives a command's menu entries and buttons `handler` and the enabled state, or takes the
    // handler away and disables them.
    virtual void Bind(SessionCommand command, std::function<void()> handler, bool enabled) = 0;
    virtual void Unbind(SessionCommand command) = 0;

    // The clipboard's data (nullptr when empty) and a new content for it.
    virtual const QMimeData* Clipboard() const = 0;
    virtual void SetClipboard(std::unique_ptr<QMimeData> data) = 0;
    // Drags the data from the list, offering to copy it only; returns when the drag has ended,
    // true when another program took the data.
    virtual bool RunDrag(std::unique_ptr<QMimeData> data) = 0;

    // The in-place rename of a list item: start it, whether one runs, and the Del key inside it
    // (the character after the caret, or the selection).
    virtual void StartRename(explorer::TVekShellNode* item) = 0;
    virtual bool Renaming() const = 0;
    virtual void DeleteInRenameBox() = 0;

    // The list's items changed their pictures or texts: it shows them again.
    virtual void ListChanged() = 0;
    // Clicks the window's Refresh command.
    virtual void ClickRefresh() = 0;
    virtual void Beep() = 0;

    // Sets the session list's column widths from FORM.ctx, and keeps the current ones there.
    virtual void LoadColumnWidths() = 0;
    virtual void SaveColumnWidths() = 0;

    // Asks where to export a session: a save dialog for .reg files offering `fileName` in the
    // user's documents folder; nothing when the user cancels.
    virtual std::optional<std::filesystem::path> ChooseExportFile(const std::string& fileName) = 0;
};

// Makes `window` a session manager window served by `host` (nullptr detaches it). The host must
// outlive the attachment; the window is only the key, so a window being destroyed may detach.
void AttachSessionManagerHost(const explorer::ExplorerWindow* window, SessionManagerHost* host);
// The host of a window; nullptr for a window that is no session manager.
SessionManagerHost* SessionManagerHostOf(const explorer::ExplorerWindow* window);

} // namespace vek::session_manager
