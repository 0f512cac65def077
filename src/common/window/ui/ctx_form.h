// The base of the programs' windows: a window that keeps its placement and options of its own in
// FORM.ctx, and offers "Print Window" and "Copy Window" with the same shortcuts and the same place
// in its context menu on every window that renders itself.
#pragma once

#include "platform/files/ini_file.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace vek::common::ui {

// Fired after the base has read or written the placement, with the open context file, so the
// window can read or write its own keys in its section (ctxLabel).
using TOnCtxEvent = std::function<void(QWidget& Sender, platform::IniDocument& RegCache)>;
using TNotifyEvent = std::function<void(QWidget& Sender)>;

// The data folder the windows' context folders hang off. The programs point it at their current
// data folder; until they do, it is the process's working folder.
void SetCtxDataFolder(std::function<std::filesystem::path()> source);
std::filesystem::path CtxDataFolder();

// Identifiers of the window commands, kept in each command's data.
enum CtxCommandId : int {
    kCtxPrintWindow = 1,
    kCtxCopyWindow = 2,
    kCtxSeparator = 3, // after the commands, when there is one
};

// The window-independent part of the base. Not a QObject, so it can sit beside any Qt window class.
class CtxFormCore {
public:
    explicit CtxFormCore(QWidget& window);
    virtual ~CtxFormCore();
    CtxFormCore(const CtxFormCore&) = delete;
    CtxFormCore& operator=(const CtxFormCore&) = delete;

    // Folder of the context file below the data folder; "nskCache" unless set.
    QString ctxLocation() const;
    void SetCtxLocation(const QString& location) { location_ = location; }
    // Section of the window in the context file; the window's object name (trimmed) unless set.
    QString ctxLabel() const;
    void SetCtxLabel(const QString& label) { label_ = label; }

    TOnCtxEvent OnCtxLoad;
    TOnCtxEvent OnCtxSave;
    // When set, the window offers the command; call UpdateSysMenu after changing them.
    TNotifyEvent OnFormPrint;
    TNotifyEvent OnFormCopy;

    // Builds the window commands again from the current events, replacing the old ones.
    void UpdateSysMenu();
    // The commands in their order ("&Print Window", "&Copy Window", then a separator), empty when
    // the window handles neither.
    const std::vector<QAction*>& CtxCommands() const { return commands_; }
    // Adds the commands to a context menu of the window's own (a list's, say).
    void AppendCtxCommands(QMenu& menu) const;

    // Restores the placement from FORM.ctx and fires OnCtxLoad. A window that keeps its
    // placement calls it when it opens; errors leave the window as it is.
    void LoadCtx();
    // Saves the placement and fires OnCtxSave; a window calls it when it closes. Errors are
    // swallowed: a window must close even where its context cannot be written.
    void SaveCtx();

    // The context file of this window.
    std::filesystem::path CtxFilePath() const;

protected:
    // Shows the commands as the window's context menu; false when it has none to show.
    bool ShowCtxMenu(const QPoint& globalPos);
    // Shift+F10 and the Menu key, when the focused control left them: the control's context
    // menu is asked for at its current item, as the Menu key asks for it on the desktop. False
    // for any other key.
    bool OpenMenuByKey(const QKeyEvent& key);

private:
    struct OpenedCtx {
        std::filesystem::path file;
        platform::IniDocument ini;
        std::string section;
    };
    // The context file read (empty when missing), after making sure its folder exists.
    OpenedCtx OpenCtx() const;
    bool Sizeable() const;

    QWidget& window_;
    QString location_;
    QString label_;
    std::vector<QAction*> commands_; // children of the window
};

// The base itself, over any Qt window class (QDialog for most windows, QWizard or QMainWindow
// where a window is one). Placement is never loaded or saved on its own.
template <class Base>
class TVekCtxFormOf : public Base, public CtxFormCore {
public:
    explicit TVekCtxFormOf(QWidget* owner = nullptr)
        : Base(owner), CtxFormCore(static_cast<QWidget&>(*this))
    {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!ShowCtxMenu(event->globalPos()))
            Base::contextMenuEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!OpenMenuByKey(*event))
            Base::keyPressEvent(event);
    }
};

using TVekCtxForm = TVekCtxFormOf<QDialog>;

} // namespace vek::common::ui
