// The session manager window: the explorer window made a session manager by
// SetupSessionManagerWindow (its pictures, the entries and buttons the session commands use, and
// the window's side of the nodes' host), and the launcher that opens it over a program's
// sessions, modal from the logon dialog or kept and reused by the main window.
#pragma once

#include "client/explorer/ui/explorer_window.h"
#include "client/session_manager/session_manager_host.h"

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;

namespace vek::session_manager::ui {

// The help topic of the session manager window.
inline constexpr int kSessionManagerHelpContext = 2036;

// What the session manager works with: the running program's record (whose sessions it shows at
// its root), the store, the program's message boxes and the secret store of the remembered
// passwords.
struct SessionManagerServices {
    common::MessageService* messages = nullptr;
    std::optional<platform::RegistryStore> store;
    common::AppRecord record = common::EmptyAppRecord();
    session::IniFlavour flavour = session::IniFlavour::Korvane;
    platform::SecretStore* secrets = nullptr;
};

// The window's side of the session nodes' host. Made by SetupSessionManagerWindow as a child of
// the window, so it lives as long as the window.
class SessionManagerWindowHost : public QObject, public SessionManagerHost {
    Q_OBJECT

public:
    SessionManagerWindowHost(explorer::TfrmVekExplorer& window, SessionManagerServices services);
    ~SessionManagerWindowHost() override;

    // The entries and the button the session manager adds to the explorer window.
    QAction* mnuFileEmailTo = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuFileSetDefault = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditCtrlIns = nullptr;  // Ctrl+Ins: Copy
    QAction* mnuEditShiftIns = nullptr; // Shift+Ins: Paste
    QMenu* mnuOptions = nullptr;
    QAction* mnuOptExportLogon = nullptr;
    QAction* tbbSendTo = nullptr;

    // Tests answer the save dialog of Export with a file (or nothing, for Cancel).
    std::function<std::optional<std::filesystem::path>(const QString& proposedPath)>
        OnChooseExportFile;

    // SessionManagerHost
    common::MessageService& Messages() override { return *services_.messages; }
    const common::AppRecord& Record() const override { return services_.record; }
    const platform::RegistryStore& Store() const override { return *services_.store; }
    session::IniFlavour Flavour() const override { return services_.flavour; }
    platform::SecretStore* Secrets() const override { return services_.secrets; }
    QWidget* Owner() override;
    void Bind(SessionCommand command, std::function<void()> handler, bool enabled) override;
    void Unbind(SessionCommand command) override;
    const QMimeData* Clipboard() const override;
    void SetClipboard(std::unique_ptr<QMimeData> data) override;
    bool RunDrag(std::unique_ptr<QMimeData> data) override;
    void StartRename(explorer::TVekShellNode* item) override;
    bool Renaming() const override;
    void DeleteInRenameBox() override;
    void ListChanged() override;
    void ClickRefresh() override;
    void Beep() override;
    void LoadColumnWidths() override;
    void SaveColumnWidths() override;
    std::optional<std::filesystem::path> ChooseExportFile(const std::string& fileName) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddMenus();
    void AddToolButton();
    std::vector<QAction*> ActionsOf(SessionCommand command) const;
    // The first action of a command, the one its handler hangs on.
    QAction* HandlerActionOf(SessionCommand command) const;
    QLineEdit* RenameBox() const;

    explorer::TfrmVekExplorer& window_;
    const explorer::ExplorerWindow* attachedTo_;
    SessionManagerServices services_;
    std::map<SessionCommand, std::vector<QMetaObject::Connection>> bound_;
};

// Sets up `window` as a session manager: its image lists, the File entries "Email To...",
// "Export..." and "Set As Default", the Edit and Options menus, the Email To button, and the host
// its session nodes use. Returns that host, owned by the window.
SessionManagerWindowHost& SetupSessionManagerWindow(explorer::TfrmVekExplorer& window,
                                                    SessionManagerServices services);
// The host SetupSessionManagerWindow gave the window; nullptr for another window.
SessionManagerWindowHost* SessionManagerWindowHostOf(explorer::TfrmVekExplorer& window);

// Opens the session manager over the sessions of `services.record`'s program version. Without a
// window one is made (a child window of `owner`, a dialog of it when modal) and set up. A window
// not shown yet is opened on a fresh tree with the default session selected, then shown modally
// (returning when it closes) or left open; a shown window is brought to the front. Errors are
// swallowed. Returns the window; the caller frees a window it had shown modally.
explorer::TfrmVekExplorer* ShowSessionManager(QWidget* owner, explorer::TfrmVekExplorer* window,
                                              bool modal, const SessionManagerServices& services);
// ShowSessionManager not modal: the main window keeps the window and hands it back next time.
explorer::TfrmVekExplorer* ShowSessionManagerModeless(QWidget* owner,
                                                      explorer::TfrmVekExplorer* window,
                                                      const SessionManagerServices& services);

} // namespace vek::session_manager::ui
