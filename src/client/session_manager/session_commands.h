// What the session manager's commands do with the session selected in the list of the version
// node a window shows. Every command finds that node afresh when it runs, since a Refresh made
// by one command replaces the node objects; a command that needs a selected item does nothing
// without one. New and Paste need none: they make a session of their own.
#pragma once

#include "client/explorer/shell_node.h"

#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace vek::session_manager {

inline constexpr std::string_view kDeleteErrorCaption = "Session Delete Error";
inline constexpr std::string_view kDeleteDefaultText = "You cannot delete a default session.";
inline constexpr std::string_view kDeleteConfirmCaption = "Session Delete Confirmation";
inline constexpr std::string_view kPasteErrorCaption = "Session Paste Error";
inline constexpr std::string_view kPasteCaption = "Session Paste";
inline constexpr std::string_view kExportCaption = "Session Export";

// "Are you sure you want to delete the "<name>" session."
std::string DeleteQuestionText(std::string_view session);
// The notice naming the values a paste into `session` did not keep, one a line.
std::string PasteLeftOutText(std::string_view session, const std::vector<std::string>& leftOut);
// The subject and body of the mail that carries a session.
std::string SessionMailSubject(std::string_view app, std::string_view version,
                               std::string_view attachment);
std::string SessionMailBody(std::string_view app, std::string_view version,
                            std::string_view attachment);

void NewSession(explorer::ExplorerWindow* window);
void PasteSession(explorer::ExplorerWindow* window);
// Paste of dropped or clipboard data: a session of this version node's format, else an empty
// session of the new kind.
void PasteSessionData(explorer::ExplorerWindow* window, const QMimeData* data);
// True when `data` holds a session in the format of the version node the window shows.
bool HoldsSession(explorer::ExplorerWindow* window, const QMimeData* data);
void CopySession(explorer::ExplorerWindow* window);
void CutSession(explorer::ExplorerWindow* window);
void DeleteSession(explorer::ExplorerWindow* window);
void SetDefaultSession(explorer::ExplorerWindow* window);
void RenameSession(explorer::ExplorerWindow* window);
void ExportSessionDialog(explorer::ExplorerWindow* window);
void EmailSession(explorer::ExplorerWindow* window);
void SessionProperties(explorer::ExplorerWindow* window);

// Binds the window's entries and buttons to the commands, and undoes that.
void BindSessionCommands(explorer::ExplorerWindow* window);
void UnbindSessionCommands(explorer::ExplorerWindow* window);

// The list's popup for the version node `shown`, in its order.
void BuildSessionPopup(explorer::TVekShellNode* shown, explorer::PopupItems& menu);

} // namespace vek::session_manager
