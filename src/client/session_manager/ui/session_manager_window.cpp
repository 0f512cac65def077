// The session manager window and its launcher; see session_manager_window.h.
#include "client/session_manager/ui/session_manager_window.h"

#include "client/session_manager/session_commands.h"
#include "client/session_manager/session_nodes.h"
#include "client/session_manager/session_place.h"
#include "client/session_manager/ui/session_name_validator.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/toolbar_options.h"
#include "common/window/ui/widget_parts.h"
#include "common/window/ui/window_placement.h"
#include "platform/files/ini_file.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QStandardPaths>
#include <QToolBar>
#include <QTreeView>

namespace vek::session_manager::ui {
namespace {

// The position of each name is its SessionImage index. SetupSessionManagerWindow loads each name
// with the IDB_32_ and IDB_16_ prefixes for the two image lists.
constexpr const char* kPictures[] = {"VEK_APPS", "VEK_APP", "VEK_APP_VERSION", "VEK_APP_SESSION",
                                     "VEK_APP_DFLT_SESSION"};
// This label names the window's section in its context file, where the column widths are kept.
constexpr const char* kCtxLabel = "VEK Session Manager";

// Ends a nested event loop when the window it watches closes.
class CloseWatcher : public QObject {
public:
    // As the window's child, the watcher is deleted with the window if nothing deletes it earlier.
    CloseWatcher(QWidget& window, QEventLoop& loop) : QObject(&window), loop_(loop)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Hiding the window ends the loop just as closing does, so hiding it alone also hands
        // control back.
        if (event->type() == QEvent::Close || event->type() == QEvent::Hide)
            loop_.quit();
        // Returning false lets the window handle the event as usual.
        return false;
    }

private:
    QEventLoop& loop_;
};

} // namespace

SessionManagerWindowHost::SessionManagerWindowHost(explorer::TfrmVekExplorer& window,
                                                   SessionManagerServices services)
    : QObject(&window), window_(window), attachedTo_(&window), services_(std::move(services))
{
    setObjectName(QStringLiteral("sessionManagerHost"));
    AddMenus();
    AddToolButton();
    // The filter sits on the viewports because drops and the rename editor's child events arrive
    // there, not at the views.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(window_.lvDetails),
                                    static_cast<QAbstractItemView*>(window_.lvIcons)}) {
        view->viewport()->installEventFilter(this);
        view->viewport()->setAcceptDrops(true);
    }
    // The host attaches itself last, so SessionManagerHostOf never finds a half-built host.
    AttachSessionManagerHost(attachedTo_, this);
}

SessionManagerWindowHost::~SessionManagerWindowHost()
{
    // The window is gone by now (the host is its child): only the key it was attached under.
    AttachSessionManagerHost(attachedTo_, nullptr);
}

void SessionManagerWindowHost::AddMenus()
{
    QMenu* file = window_.mnuFile;
    const auto insertAt = [file](int position, QAction* action) {
        const QList<QAction*> items = file->actions();
        // The action goes in before the entry now at that position, or at the end when the
        // position is past the last entry. Each insertion shifts the entries after it, so the
        // positions below depend on the order of these calls.
        file->insertAction(position < items.size() ? items.at(position) : nullptr, action);
        return action;
    };
    const auto separator = [this] {
        auto* s = new QAction(this);
        s->setSeparator(true);
        return s;
    };
    mnuFileEmailTo =
        common::ui::Named(new QAction(QStringLiteral("&Email To..."), this), "mnuFileEmailTo");
    mnuFileExport =
        common::ui::Named(new QAction(QStringLiteral("E&xport..."), this), "mnuFileExport");
    mnuFileSetDefault = common::ui::Named(new QAction(QStringLiteral("Set As De&fault"), this),
                                          "mnuFileSetDefault");
    insertAt(0, mnuFileEmailTo);
    insertAt(1, separator());
    insertAt(5, separator());
    insertAt(7, mnuFileExport);
    insertAt(8, mnuFileSetDefault);
    // These entries stay disabled until Bind enables them.
    for (QAction* a : {mnuFileEmailTo, mnuFileExport, mnuFileSetDefault})
        a->setEnabled(false);

    mnuEdit = new QMenu(QStringLiteral("&Edit"), &window_);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    // The new menu goes in just before View.
    window_.menuBar()->insertMenu(window_.mnuView->menuAction(), mnuEdit);
    mnuEditCopy = common::ui::Named(mnuEdit->addAction(QStringLiteral("&Copy")), "mnuEditCopy");
    mnuEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = common::ui::Named(mnuEdit->addAction(QStringLiteral("&Paste")), "mnuEditPaste");
    mnuEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // Unseen entries of the window: Qt offers no shortcut of an action hidden in a menu.
    mnuEditCtrlIns =
        common::ui::Named(new QAction(QStringLiteral("Ctrl+Ins"), this), "mnuEditCtrlIns");
    mnuEditCtrlIns->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    mnuEditShiftIns =
        common::ui::Named(new QAction(QStringLiteral("Shift+Ins"), this), "mnuEditShiftIns");
    mnuEditShiftIns->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    // Adding the hidden actions to the window itself is what makes their shortcuts fire.
    window_.addAction(mnuEditCtrlIns);
    window_.addAction(mnuEditShiftIns);
    for (QAction* a : {mnuEditCopy, mnuEditPaste, mnuEditCtrlIns, mnuEditShiftIns})
        a->setEnabled(false);
    // The Edit menu stays disabled until Copy or Paste is bound.
    mnuEdit->setEnabled(false);

    mnuOptions = new QMenu(QStringLiteral("&Options"), &window_);
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    window_.menuBar()->insertMenu(window_.mnuView->menuAction(), mnuOptions);
    mnuOptExportLogon = common::ui::Named(
        mnuOptions->addAction(QStringLiteral("Export &Logon Information")), "mnuOptExportLogon");
    mnuOptExportLogon->setCheckable(true);
    // The mark starts from the stored value.
    mnuOptExportLogon->setChecked(GetExportLogonInfo(Store()));
    connect(mnuOptExportLogon, &QAction::triggered, this, [this] {
        // The click has flipped the mark already: what it shows now is what is to be stored.
        try {
            // A failed write is swallowed.
            SetExportLogonInfo(Store(), mnuOptExportLogon->isChecked());
        } catch (const platform::RegistryError&) {
        }
        // Re-reading sets the mark to what the store holds, so a failed write turns the mark back.
        mnuOptExportLogon->setChecked(GetExportLogonInfo(Store()));
    });
}

void SessionManagerWindowHost::AddToolButton()
{
    const QIcon icon = common::ui::ToolbarIcon(common::ui::LoadPicture("IDB_20G_VEK_ADM_EMAIL"),
                                               common::ui::LoadPicture("IDB_20_VEK_ADM_EMAIL"));
    tbbSendTo = common::ui::Named(new QAction(icon, QStringLiteral("Email To"), this), "tbbSendTo");
    tbbSendTo->setToolTip(QStringLiteral("Send To Mail Recipient"));
    tbbSendTo->setEnabled(false);
    const QList<QAction*> buttons = window_.tb->actions();
    // When Properties is not found, indexOf gives -1, after + 1 is 0, and the button goes in
    // first.
    const qsizetype after = buttons.indexOf(window_.tbbProperties);
    window_.tb->insertAction(after + 1 < buttons.size() ? buttons.at(after + 1) : nullptr,
                             tbbSendTo);
}

QWidget* SessionManagerWindowHost::Owner()
{
    return &window_;
}

std::vector<QAction*> SessionManagerWindowHost::ActionsOf(SessionCommand command) const
{
    // Each command maps to its menu entry together with its tool button or hidden shortcut action.
    // A value not listed maps to nothing.
    switch (command) {
    case SessionCommand::New:
        return {window_.mnuFileNew, window_.tbbNew};
    case SessionCommand::Delete:
        return {window_.mnuFileDelete, window_.tbbDelete};
    case SessionCommand::Properties:
        return {window_.mnuFileProperties, window_.tbbProperties};
    case SessionCommand::EmailTo:
        return {mnuFileEmailTo, tbbSendTo};
    case SessionCommand::Export:
        return {mnuFileExport};
    case SessionCommand::SetDefault:
        return {mnuFileSetDefault};
    case SessionCommand::Copy:
        return {mnuEditCopy, mnuEditCtrlIns};
    case SessionCommand::Paste:
        return {mnuEditPaste, mnuEditShiftIns};
    }
    return {};
}

void SessionManagerWindowHost::Bind(SessionCommand command, std::function<void()> handler,
                                    bool enabled)
{
    // Unbinding first means rebinding never stacks a second connection onto an action.
    Unbind(command);
    std::vector<QMetaObject::Connection>& connections = bound_[command];
    for (QAction* a : ActionsOf(command)) {
        a->setEnabled(enabled);
        // The tool buttons of New and Delete click their menu entries; the others carry the
        // handler themselves. Properties keeps the explorer's own handler.
        const bool forwards = a == window_.tbbNew || a == window_.tbbDelete;
        // An empty handler only changes the enabled state. The New and Delete buttons get no
        // connection of their own, since their clicks reach the handler through the menu entries.
        if (handler && !forwards)
            connections.push_back(connect(a, &QAction::triggered, this, handler));
    }
    if (command == SessionCommand::Delete)
        window_.mnuFileDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    if (command == SessionCommand::Copy || command == SessionCommand::Paste)
        mnuEdit->setEnabled(true);
}

void SessionManagerWindowHost::Unbind(SessionCommand command)
{
    // operator[] creates an empty entry for a command that was never bound, so unbinding it is
    // harmless.
    for (const QMetaObject::Connection& c : bound_[command])
        disconnect(c);
    bound_[command].clear();
    for (QAction* a : ActionsOf(command))
        a->setEnabled(false);
    if (command == SessionCommand::Delete)
        window_.mnuFileDelete->setShortcut(QKeySequence());
    if (command == SessionCommand::Copy || command == SessionCommand::Paste)
        mnuEdit->setEnabled(mnuEditCopy->isEnabled() || mnuEditPaste->isEnabled());
}

const QMimeData* SessionManagerWindowHost::Clipboard() const
{
    return QGuiApplication::clipboard()->mimeData();
}

void SessionManagerWindowHost::SetClipboard(std::unique_ptr<QMimeData> data)
{
    // The clipboard takes ownership of the released data.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool SessionManagerWindowHost::RunDrag(std::unique_ptr<QMimeData> data)
{
    // The drag stays with the list: a receiver in another process may ask for its data after
    // exec has returned, and the window system's side frees it once that transfer is over.
    auto* drag = new QDrag(window_.ListView());
    drag->setMimeData(data.release());
    // A drop on a window of this program has no target object only when it went elsewhere.
    return drag->exec(Qt::CopyAction, Qt::CopyAction) == Qt::CopyAction && !drag->target();
}

void SessionManagerWindowHost::StartRename(explorer::TVekShellNode* item)
{
    window_.EditListItem(item);
}

QLineEdit* SessionManagerWindowHost::RenameBox() const
{
    // The visible line edit under the viewport is taken as the rename editor. Hidden editors are
    // skipped.
    for (QLineEdit* box : window_.ListView()->viewport()->findChildren<QLineEdit*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

bool SessionManagerWindowHost::Renaming() const
{
    return RenameBox() != nullptr;
}

void SessionManagerWindowHost::DeleteInRenameBox()
{
    // QLineEdit::del removes the selected text, or else the character to the right of the cursor.
    if (QLineEdit* box = RenameBox())
        box->del();
}

void SessionManagerWindowHost::ListChanged()
{
    window_.ListView()->viewport()->update();
}

void SessionManagerWindowHost::ClickRefresh()
{
    // Refresh is triggered only while it is enabled, so the call does nothing when a refresh is
    // unavailable.
    if (window_.tbbRefresh->isEnabled())
        window_.tbbRefresh->trigger();
}

void SessionManagerWindowHost::Beep()
{
    QApplication::beep();
}

void SessionManagerWindowHost::LoadColumnWidths()
{
    platform::IniDocument ini;
    try {
        // A missing or unreadable file leaves an empty document, so every ReadInteger returns its
        // fallback.
        ini = platform::LoadIniFile(window_.CtxFilePath());
    } catch (const std::exception&) {
        // No context file yet: the default widths.
    }
    const std::string section = common::ToStdString(window_.ctxLabel());
    QHeaderView* header = window_.lvDetails->header();
    const QFontMetrics metrics(window_.lvDetails->font());
    // The loop stops at whichever is shorter, the column table or the header. Sections beyond that
    // keep their width.
    for (int c = 0; c < static_cast<int>(std::size(kSessionColumns)) && c < header->count(); ++c) {
        const SessionColumn& column = kSessionColumns[c];
        // The fallback is the sample text's width plus a margin of 10 pixels. A sample 60 pixels
        // wide gives 70.
        const int fallback = metrics.horizontalAdvance(QString::fromLatin1(column.sample)) + 10;
        header->resizeSection(c, ini.ReadInteger(section, column.ctxKey, fallback));
    }
}

void SessionManagerWindowHost::SaveColumnWidths()
{
    QHeaderView* header = window_.lvDetails->header();
    // A header with fewer sections than the session columns, such as the one Release column,
    // stores nothing. Its widths therefore never overwrite the session list's widths.
    if (header->count() < static_cast<int>(std::size(kSessionColumns)))
        return;
    try {
        const std::filesystem::path file = window_.CtxFilePath();
        // Creating the folder lets the first save succeed.
        std::filesystem::create_directories(file.parent_path());
        // The existing file is loaded first so that its other sections and keys survive the save.
        platform::IniDocument ini = platform::LoadIniFile(file);
        const std::string section = common::ToStdString(window_.ctxLabel());
        for (int c = 0; c < static_cast<int>(std::size(kSessionColumns)); ++c)
            ini.WriteInteger(section, kSessionColumns[c].ctxKey, header->sectionSize(c));
        platform::SaveIniFile(file, ini);
    } catch (const std::exception&) {
        // A window must close even where its context cannot be written.
    }
}

std::optional<std::filesystem::path>
SessionManagerWindowHost::ChooseExportFile(const std::string& fileName)
{
    // The user's documents folder comes first. The context data folder is used when documents has
    // no usable folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = common::ToQString(common::ui::CtxDataFolder().string());
    const QString proposed = folder + QLatin1Char('/') + common::ToQString(fileName);
    if (OnChooseExportFile)
        return OnChooseExportFile(proposed);
    QFileDialog dialog(&window_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("reg"));
    dialog.setNameFilters(
        {QStringLiteral("Registration Files (*.reg)"), QStringLiteral("All Files (*)")});
    dialog.setDirectory(folder);
    dialog.selectFile(common::ToQString(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(common::ToStdString(dialog.selectedFiles().first()));
}

bool SessionManagerWindowHost::eventFilter(QObject* watched, QEvent* event)
{
    // A session dragged from another running copy is pasted where it is dropped; the list's own
    // drags are not taken back.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // source() is non-null only for drags from this process, so the list's own drags are
        // refused. Accepting DragEnter is what lets DragMove and Drop arrive.
        if (!drag->source() && HoldsSession(&window_, drag->mimeData())) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Returning true keeps the view's own drag handling from running.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() || !HoldsSession(&window_, drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The drag's data lives only as long as the drop event: its blob is read at once.
        PasteSessionData(&window_, drop->mimeData());
        return true;
    }
    default:
        break;
    }
    // The rename box is made by the list's delegate; it gets the name check as it appears.
    if (event->type() == QEvent::ChildPolished) {
        auto* box = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child());
        // ChildPolished arrives when the delegate adds its editor to the viewport. The validator
        // check gives each box one validator.
        if (box && !box->validator())
            box->setValidator(new SessionNameValidator(box));
    }
    // All other events pass through unchanged.
    return QObject::eventFilter(watched, event);
}

SessionManagerWindowHost& SetupSessionManagerWindow(explorer::TfrmVekExplorer& window,
                                                    SessionManagerServices services)
{
    std::vector<QPixmap> large;
    std::vector<QPixmap> small;
    for (const char* name : kPictures) {
        // Both sizes load in the same order, so their indexes match SessionImage.
        large.push_back(common::ui::LoadPicture(std::string("IDB_32_") + name));
        small.push_back(common::ui::LoadPicture(std::string("IDB_16_") + name));
    }
    window.SetImageLists(std::move(large), std::move(small));
    window.tbbDelete->setEnabled(false);
    window.mnuFileDelete->setEnabled(false);
    window.tbbPrint->setVisible(false);
    window.mnuFilePrint->setVisible(false);
    const QList<QAction*> items = window.mnuFile->actions();
    const qsizetype print = items.indexOf(window.mnuFilePrint);
    // The entry right after Print is hidden as well.
    if (print >= 0 && print + 1 < items.size())
        items.at(print + 1)->setVisible(false);
    // The host's constructor makes the window its parent, so the window deletes the host. Nothing
    // here frees it.
    return *new SessionManagerWindowHost(window, std::move(services));
}

SessionManagerWindowHost* SessionManagerWindowHostOf(explorer::TfrmVekExplorer& window)
{
    // The lookup uses the object name set in the constructor and searches direct children only.
    return window.findChild<SessionManagerWindowHost*>(QStringLiteral("sessionManagerHost"),
                                                       Qt::FindDirectChildrenOnly);
}

explorer::TfrmVekExplorer* ShowSessionManager(QWidget* owner, explorer::TfrmVekExplorer* window,
                                              bool modal, const SessionManagerServices& services)
{
    // Restore's destructor undoes the wait cursor on every exit, including exceptions.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    try {
        if (!window) {
            window = new explorer::TfrmVekExplorer(owner);
            // Modal, it is a dialog of its owner: the window manager then keeps it above the
            // owner and treats the two as one program's (X names the owner of dialogs only).
            if (modal && owner)
                window->setWindowFlag(Qt::Dialog);
            // Closing only hides the window, so the same window can be passed back in and shown
            // again.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            window->SetHelpContext(kSessionManagerHelpContext);
            SetupSessionManagerWindow(*window, services);
            window->SetCtxLabel(QString::fromLatin1(kCtxLabel));
            window->mnuFile->setTitle(QStringLiteral("&Session"));
            // Centred on its owner, unless its FORM.ctx says where it stood when it last closed.
            common::ui::CentreOnOwner(*window);
        }
        // Only a hidden window is rooted afresh. A visible one is just brought forward.
        if (!window->isVisible()) {
            const std::string version =
                common::VersionKey(common::FieldText(services.record.ProductVersion));
            // Version "2.3.0" gives root "Version 2.3.0", and the title ends in " - Version
            // 2.3.0".
            const QString root = common::ToQString(VersionNodeCaption(version));
            window->OpenRoot(
                nullptr,
                QStringLiteral("Session Manager for: ") +
                    common::ToQString(common::FieldText(services.record.FileDescription)) +
                    QStringLiteral(" - ") + root,
                root, TVekNodeVerClass::Instance());
            // Processing events lets the tree and list fill before the tree is hidden.
            QCoreApplication::processEvents();
            window->pumTreeSep->setVisible(false);
            window->pumTree->setVisible(false);
            window->mnuViewTree->setVisible(false);
            // The toggle is triggered only while it is checked, so the tree pane ends up switched
            // off.
            if (window->mnuViewTree->isChecked())
                window->mnuViewTree->trigger();
            QCoreApplication::processEvents();
            // The default session is selected, when the list shows sessions.
            explorer::ExplorerListModel& list = window->ListModel();
            // The default is searched for only when the first row is a session. The first row with
            // the default image is selected.
            if (list.rowCount() > 0 && dynamic_cast<TVekNodeSession*>(list.NodeAt(0)))
                for (int row = 0; row < list.rowCount(); ++row)
                    if (list.NodeAt(row)->ImageIndex == kImgDefaultSession) {
                        window->SelectListItem(list.NodeAt(row));
                        break;
                    }
            if (modal) {
                // The wait cursor is lifted while the user works in the window. It is set again
                // after the loop, so Restore's single restore still balances.
                QGuiApplication::restoreOverrideCursor();
                QEventLoop loop;
                // The watcher is deleted right after the loop, so a window shown again later
                // carries no filter bound to a finished loop.
                auto* watcher = new CloseWatcher(*window, loop);
                window->setWindowModality(Qt::ApplicationModal);
                window->show();
                window->activateWindow();
                // This call blocks until the window closes or hides.
                loop.exec();
                delete watcher;
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                return window;
            }
            window->show();
        }
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    } catch (...) {
        // The session manager's own failures leave the program as it was.
    }
    // After any exception the window is returned as it stands, which may be a newly created window
    // that is only partly set up.
    return window;
}

explorer::TfrmVekExplorer* ShowSessionManagerModeless(QWidget* owner,
                                                      explorer::TfrmVekExplorer* window,
                                                      const SessionManagerServices& services)
{
    // The modeless variant passes modal as false and otherwise behaves exactly like
    // ShowSessionManager.
    return ShowSessionManager(owner, window, false, services);
}

} // namespace vek::session_manager::ui
