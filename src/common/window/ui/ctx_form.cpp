// The windows' base; see ctx_form.h.
#include "common/window/ui/ctx_form.h"

#include "common/window/form_placement.h"
#include "common/window/ui/ctx_controls.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QWidget>

namespace vek::common::ui {
namespace {

// A function-local static, so the source exists before any window asks for it, whatever the order
// of static initialization.
std::function<std::filesystem::path()>& DataFolderSource()
{
    static std::function<std::filesystem::path()> source;
    return source;
}

} // namespace

void SetCtxDataFolder(std::function<std::filesystem::path()> source)
{
    DataFolderSource() = std::move(source);
}

std::filesystem::path CtxDataFolder()
{
    const auto& source = DataFolderSource();
    // Asked on every call, so a program that switches data folders moves later context and history
    // files with it. An unset source or an empty answer gives ".", the working folder.
    std::filesystem::path folder = source ? source() : std::filesystem::path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

CtxFormCore::CtxFormCore(QWidget& window) : window_(window) {}

CtxFormCore::~CtxFormCore() = default;

QString CtxFormCore::ctxLocation() const
{
    return location_.isEmpty() ? QString::fromLatin1(kDefaultCtxLocation) : location_;
}

QString CtxFormCore::ctxLabel() const
{
    return label_.isEmpty() ? window_.objectName().trimmed() : label_;
}

void CtxFormCore::UpdateSysMenu()
{
    // Old actions are removed from the window and deleted first, so repeated calls never leave
    // duplicate shortcuts behind.
    for (QAction* action : commands_) {
        window_.removeAction(action);
        delete action;
    }
    commands_.clear();

    // event is a pointer to member, read when the action fires. A handler replaced later takes
    // effect without a rebuild, and a cleared one makes the action do nothing until the next
    // UpdateSysMenu drops it.
    const auto add = [this](const char* caption, const QKeySequence& keys, CtxCommandId id,
                            const TNotifyEvent CtxFormCore::*event) {
        auto* action = new QAction(QString::fromLatin1(caption), &window_);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setData(static_cast<int>(id));
        QObject::connect(action, &QAction::triggered, &window_, [this, event] {
            if (const TNotifyEvent& handler = this->*event)
                handler(window_);
        });
        window_.addAction(action); // the shortcut works anywhere in the window
        commands_.push_back(action);
    };
    if (OnFormPrint)
        add("&Print Window", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), kCtxPrintWindow,
            &CtxFormCore::OnFormPrint);
    if (OnFormCopy)
        add("&Copy Window", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Insert), kCtxCopyWindow,
            &CtxFormCore::OnFormCopy);
    // The separator goes only into commands_, not onto the window, so it shows up only in menus
    // built from that list through AppendCtxCommands.
    if (!commands_.empty()) {
        auto* separator = new QAction(&window_);
        separator->setSeparator(true);
        separator->setData(static_cast<int>(kCtxSeparator));
        commands_.push_back(separator);
    }
}

void CtxFormCore::AppendCtxCommands(QMenu& menu) const
{
    for (QAction* action : commands_)
        menu.addAction(action);
}

bool CtxFormCore::ShowCtxMenu(const QPoint& globalPos)
{
    // False lets the template fall back to the base class's own context menu handling.
    if (commands_.empty())
        return false;
    QMenu menu(&window_);
    // Without anything after it, the trailing separator would only leave a gap.
    for (QAction* action : commands_)
        if (!action->isSeparator())
            menu.addAction(action);
    menu.exec(globalPos);
    return true;
}

bool CtxFormCore::OpenMenuByKey(const QKeyEvent& key)
{
    // The keypad flag is masked out so the Menu key and Shift+F10 match whichever way the keyboard
    // reports them.
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = key.key() == Qt::Key_Menu && held == Qt::NoModifier;
    const bool shiftF10 = key.key() == Qt::Key_F10 && held == Qt::ShiftModifier;
    if (!menuKey && !shiftF10)
        return false;
    // Falls back to the window itself when no widget, or a widget of another window, has focus, so
    // the menu stays in this window.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != &window_)
        target = &window_;
    // Where the desktop's Menu key puts it: the current item of a list or tree, the cursor of
    // a text (both in the coordinates the control's right-click menu is given).
    const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    // Sent synchronously as a keyboard-originated request; the control answers it like a
    // right-click at that point.
    QContextMenuEvent ask(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at), held);
    QCoreApplication::sendEvent(target, &ask);
    return true;
}

bool CtxFormCore::Sizeable() const
{
    // Equal minimum and maximum sizes mean a fixed-size window; LoadCtx then only moves it and
    // never resizes it.
    return window_.minimumSize() != window_.maximumSize();
}

std::filesystem::path CtxFormCore::CtxFilePath() const
{
    return FormCtxPath(CtxDataFolder(), ctxLocation().toStdString());
}

CtxFormCore::OpenedCtx CtxFormCore::OpenCtx() const
{
    OpenedCtx ctx{CtxFilePath(), {}, ctxLabel().toStdString()};
    // The folder is made before reading so that SaveCtx can later write the file into it.
    EnsureCtxFolder(ctx.file.parent_path());
    ctx.ini = platform::LoadIniFile(ctx.file);
    return ctx;
}

void CtxFormCore::LoadCtx()
{
    try {
        auto [file, ini, section] = OpenCtx();

        FormPlacement current;
        current.state =
            window_.isMaximized() ? FormWindowState::Maximized : FormWindowState::Normal;
        // A maximized window's geometry is the maximized one; normalGeometry is the size it
        // returns to, and that is the size compared with the saved one.
        const QRect normal = window_.isMaximized() ? window_.normalGeometry() : window_.geometry();
        current.normal = {window_.x(), window_.y(), normal.width(), normal.height()};
        const bool sizeable = Sizeable();
        FormPlacement placement = ReadFormPlacement(ini, section, current, sizeable);
        // The frame, not just the client area, has to fit on the screen.
        const QSize frame = window_.frameGeometry().size() - window_.size();
        FormRect outer = placement.normal;
        outer.width += frame.width();
        outer.height += frame.height();
        outer = MoveOntoScreens(outer, AvailableScreens());
        placement.normal = {outer.left, outer.top, outer.width - frame.width(),
                            outer.height - frame.height()};

        // Un-maximizing first lets move and resize set the normal geometry rather than being
        // swallowed by the maximized state; the window is maximized again below if the saved state
        // says so.
        if (window_.isMaximized())
            window_.setWindowState(window_.windowState() & ~Qt::WindowMaximized);
        window_.move(placement.normal.left, placement.normal.top);
        if (sizeable)
            window_.resize(placement.normal.width, placement.normal.height);
        if (placement.state == FormWindowState::Maximized)
            window_.setWindowState(window_.windowState() | Qt::WindowMaximized);

        // Runs only after the placement was applied; anything it throws is swallowed by the same
        // catch as a read failure.
        if (OnCtxLoad)
            OnCtxLoad(window_, ini);
    } catch (...) {
        // A context that cannot be read leaves the window where it is.
    }
}

void CtxFormCore::SaveCtx()
{
    try {
        auto [file, ini, section] = OpenCtx();

        FormPlacement placement;
        // Minimized wins when both flags hold; with neither, the state stays whatever
        // FormPlacement starts with.
        if (window_.isMinimized())
            placement.state = FormWindowState::Minimized;
        else if (window_.isMaximized())
            placement.state = FormWindowState::Maximized;
        placement.normal = {window_.x(), window_.y(), window_.width(), window_.height()};
        WriteFormPlacement(ini, section, placement, Sizeable());

        if (OnCtxSave)
            OnCtxSave(window_, ini);
        // Written after OnCtxSave, so the window's own keys go into the file in the same write as
        // the placement.
        platform::SaveIniFile(file, ini);
    } catch (...) {
        // A window closes even where its context cannot be written.
    }
}

} // namespace vek::common::ui
