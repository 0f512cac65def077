// The session manager's node classes: a version node whose list shows the sessions of one
// program version, and the session nodes in that list, with the summary each carries.
#pragma once

#include "client/explorer/shell_node.h"
#include "client/session_manager/session_keys.h"
#include "client/session_manager/session_manager_host.h"
#include "client/session_manager/session_summary.h"

#include <optional>

namespace vek::session_manager {

// Image indexes of the session manager's image lists.
enum SessionImage : int {
    kImgProducts = 0,
    kImgApplication = 1,
    kImgVersion = 2,
    kImgSession = 3,
    kImgDefaultSession = 4,
};

// The data of the "Export Logon Information" entry; it carries nothing.
class TVekExportLogon {};

class TVekNodeSession;

// The version node: its children are the sessions of one program version, shown in the list
// only, sorted by name in the locale's order.
class TVekNodeVer : public explorer::TVekShellNode {
public:
    explicit TVekNodeVer(const explorer::NodeContext& context);

    SessionManagerHost* Host() const;
    // Where its sessions are: from the window's record at the root, from the tree deeper.
    SessionPlace Place() const;
    // The clipboard format name of its sessions.
    std::string FormatName() const;
    TSessionKeys Keys() const;
    // The session list item of that name (searching from the end), nullptr when there is none.
    TVekNodeSession* ItemNamed(const QString& caption) const;

    void EnumerateChildren(const explorer::TVekNodeClass& childClass,
                           explorer::TVekObjectCollection& children) override;
    void StartDrag() override;
    void ShowContents(QObject* sender, TVekShellNode* treeNode) override;
    void Leaving(QObject* sender, TVekShellNode* oldNode, bool& allowChange,
                 TVekShellNode* newNode) override;
};

class TVekNodeVerClass : public explorer::NodeClassOf<TVekNodeVer> {
public:
    // Where a version node is itself a list item: one column "Release".
    void BuildColumns(explorer::ListColumns& columns) const override;
    static const TVekNodeVerClass& Instance();
};

// A session of the list: a leaf whose picture says whether it is the default session.
class TVekNodeSession : public explorer::TVekShellNode {
public:
    explicit TVekNodeSession(const explorer::NodeContext& context);

    TVekSessionSummary* Summary() const;

    void FillListItem(TVekShellNode* treeNode, QStringList& subItems) override;
    void ItemEditing(QObject* sender, TVekShellNode* item, bool& allowEdit) override;
    void ItemEdited(QObject* sender, TVekShellNode* item, QString& newCaption) override;
    void OpenItem(QObject* sender, TVekShellNode* item) override;
};

class TVekNodeSessionClass : public explorer::NodeClassOf<TVekNodeSession> {
public:
    // The five columns of the session list (their widths come from FORM.ctx).
    void BuildColumns(explorer::ListColumns& columns) const override;
    // The list's popup: see session_commands.h.
    void BuildPopupMenu(explorer::TVekShellNode* sender, explorer::PopupItems& menu) const override;
    static const TVekNodeSessionClass& Instance();
};

// The version node a window shows (its selected tree node), nullptr when it shows another node.
TVekNodeVer* ShownVersionNode(explorer::ExplorerWindow* window);

} // namespace vek::session_manager
