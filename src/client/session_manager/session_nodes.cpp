// The session manager's node classes; see session_nodes.h.
#include "client/session_manager/session_nodes.h"

#include "client/explorer/explorer_model.h"
#include "client/session/ui/session_data_object.h"
#include "client/session_manager/session_commands.h"
#include "client/session_manager/session_name.h"
#include "client/session_manager/session_properties_opener.h"
#include "common/bridge/qt_text.h"

#include <QMimeData>
#include <algorithm>
#include <map>

namespace vek::session_manager {
namespace {

// The registry of hosts, keyed by explorer window, is a function-local static, so it is built on
// first use. It holds raw pointers and owns none of the hosts, so each host must detach its window
// before it goes away.
std::map<const explorer::ExplorerWindow*, SessionManagerHost*>& Hosts()
{
    static std::map<const explorer::ExplorerWindow*, SessionManagerHost*> hosts;
    return hosts;
}

} // namespace

// A non-null host replaces any host already attached to that window, so a window has at most one
// host. Passing nullptr detaches the window, and detaching a window that was never attached does
// nothing.
void AttachSessionManagerHost(const explorer::ExplorerWindow* window, SessionManagerHost* host)
{
    if (host)
        Hosts()[window] = host;
    else
        Hosts().erase(window);
}

SessionManagerHost* SessionManagerHostOf(const explorer::ExplorerWindow* window)
{
    const auto found = Hosts().find(window);
    // A window that was never attached, or was detached, yields nullptr, so callers check the
    // result before they use it.
    return found == Hosts().end() ? nullptr : found->second;
}

TVekNodeVer* ShownVersionNode(explorer::ExplorerWindow* window)
{
    // The dynamic_cast yields nullptr when the selected tree node is of another class, for example
    // a product or application node above the version node.
    return window ? dynamic_cast<TVekNodeVer*>(window->SelectedTreeNode()) : nullptr;
}

// ---- the version node -------------------------------------------------------------------------

TVekNodeVer::TVekNodeVer(const explorer::NodeContext& context) : TVekShellNode(context)
{
    // Its sessions appear only in the list and never as tree children. ChildClass decides which
    // node class EnumerateChildren creates for them.
    HasChildren = false;
    ImageIndex = kImgVersion;
    ChildClass = &TVekNodeSessionClass::Instance();
}

SessionManagerHost* TVekNodeVer::Host() const
{
    return SessionManagerHostOf(Window());
}

SessionPlace TVekNodeVer::Place() const
{
    const SessionManagerHost* host = Host();
    // Without a host, the empty record stands in. At level 0 the place then comes from that empty
    // record.
    const common::AppRecord record = host ? host->Record() : common::EmptyAppRecord();
    const TVekShellNode* parent = Parent();
    // At level 0 the record gives the place. Deeper down, the parent's caption gives the
    // application and the node's own caption gives the version.
    return PlaceOfLevel(Level(), record,
                        parent ? common::ToStdString(parent->Caption) : std::string(),
                        common::ToStdString(Caption));
}

std::string TVekNodeVer::FormatName() const
{
    const SessionManagerHost* host = Host();
    // At the root the name is the record's InternalName. Deeper down, under application "Korvane",
    // it is "VEKKorvane".
    return SessionFormatName(Level(), host ? host->Record() : common::EmptyAppRecord(),
                             Place().app);
}

TSessionKeys TVekNodeVer::Keys() const
{
    const SessionManagerHost* host = Host();
    // The keys are rebuilt on each call from the store, the current place and the host's flavour
    // and secrets. They therefore follow the node's current captions.
    return TSessionKeys(host->Store(), Place(), host->Flavour(), host->Secrets());
}

TVekNodeSession* TVekNodeVer::ItemNamed(const QString& caption) const
{
    const explorer::TVekObjectCollection* children = Children();
    // With no children collection the loop starts at -1 and never runs. The search runs from the
    // last child to the first, so among duplicate captions the later child is found. A match of
    // another node class yields nullptr.
    for (int i = children ? children->Count() - 1 : -1; i >= 0; --i)
        if (children->Get(i)->Caption == caption)
            return dynamic_cast<TVekNodeSession*>(children->Get(i));
    return nullptr;
}

void TVekNodeVer::EnumerateChildren(const explorer::TVekNodeClass& childClass,
                                    explorer::TVekObjectCollection& children)
{
    // Without a host there is no store to read, so the list stays empty.
    if (!Host())
        return;
    const TSessionKeys keys = Keys();
    std::vector<std::string> names;
    try {
        // A store that cannot be read gives an empty list instead of an error.
        names = keys.Enumerate();
    } catch (const platform::RegistryError&) {
        return; // a store that cannot be read lists no session
    }
    const std::string current = keys.CurrentSession();
    // Names are added in reverse order. The stable sort below then keeps that reverse order among
    // names that the locale compares as equal.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        auto node = explorer::CreateNode(childClass, Context());
        node->Caption = common::ToQString(*name);
        // ShowSessionManager finds the default session by this image index, so the index is the
        // only mark of the default.
        node->ImageIndex = keys.IsDefault(*name) ? kImgDefaultSession : kImgSession;
        try {
            // An empty result leaves the node without a payload. FillListItem then shows empty
            // columns for it.
            if (auto summary = keys.Summary(*name))
                node->Payload = std::make_unique<TVekSessionSummary>(std::move(*summary));
        } catch (const platform::RegistryError&) {
            // Listed without a summary.
        }
        children.Add(std::move(node));
    }
    // The list shows the sessions in the locale's order of their names.
    std::stable_sort(
        children.Items().begin(), children.Items().end(), [](const auto& a, const auto& b) {
            // localeAwareCompare follows the user's locale, so the ordering of case and accents
            // depends on that locale.
            return QString::localeAwareCompare(a->Node()->Caption, b->Node()->Caption) < 0;
        });
}

void TVekNodeVer::StartDrag()
{
    SessionManagerHost* host = Host();
    // What is dragged is the selected list item, a session, and not this version node.
    TVekShellNode* item = Window() ? Window()->SelectedListItem() : nullptr;
    if (!host || !item)
        return;
    const TSessionKeys keys = Keys();
    auto data = std::make_unique<session::TVekConfigDragDataObject>(host->Store());
    // The data object carries the session's store path, the shared format name, and whether logon
    // information is exported.
    data->InitDataObject(common::ToQString(keys.SessionPath(common::ToStdString(item->Caption))),
                         common::ToQString(FormatName()), GetExportLogonInfo(host->Store()));
    // The notice is read before the data object is moved into the drag, because the object can no
    // longer be reached afterwards.
    const std::string notice = data->ExportNotice();
    // Told once the drop is over, as a box during the drag would take its place.
    if (host->RunDrag(std::move(data)) && !notice.empty())
        host->Messages().Show(kExportCaption, notice, common::MessageIcon::Information,
                              common::MessageButtons::Ok);
}

void TVekNodeVer::ShowContents(QObject* sender, TVekShellNode* treeNode)
{
    // The base class fills the list first, so the columns exist when their widths are loaded.
    TVekShellNode::ShowContents(sender, treeNode);
    if (SessionManagerHost* host = Host()) {
        host->LoadColumnWidths();
        // The session commands are bound only when a host exists, so a window without a host gets
        // no command handlers.
        BindSessionCommands(Window());
    }
}

void TVekNodeVer::Leaving(QObject*, TVekShellNode* oldNode, bool&, TVekShellNode* newNode)
{
    SessionManagerHost* host = Host();
    if (!host)
        return;
    // The widths are saved on every departure, so the next ShowContents restores them.
    host->SaveColumnWidths();
    // Commands are unbound only when the move goes up the tree. For example, moving from a version
    // node at level 2 to an application at level 1 unbinds them. Moving to a node at the same or a
    // deeper level keeps them bound.
    if (oldNode && newNode && newNode->Level() < oldNode->Level())
        UnbindSessionCommands(Window());
}

void TVekNodeVerClass::BuildColumns(explorer::ListColumns& columns) const
{
    // The single column has tag 0.
    columns = {{QStringLiteral("Release"), -1, 0}};
}

const TVekNodeVerClass& TVekNodeVerClass::Instance()
{
    // One shared instance serves as the class of every version node.
    static const TVekNodeVerClass instance;
    return instance;
}

// ---- the session nodes ------------------------------------------------------------------------

TVekNodeSession::TVekNodeSession(const explorer::NodeContext& context) : TVekShellNode(context)
{
    HasChildren = false;
    ImageIndex = kImgSession;
    // A session is a leaf, so it has no child class.
    ChildClass = nullptr;
}

TVekSessionSummary* TVekNodeSession::Summary() const
{
    // The result is nullptr when the node has no payload or its payload is of another type.
    return dynamic_cast<TVekSessionSummary*>(Payload.get());
}

void TVekNodeSession::FillListItem(TVekShellNode*, QStringList& subItems)
{
    const TVekSessionSummary* s = Summary();
    if (!s) {
        // Four empty strings keep the same count of sub-items as a filled row, so the list's
        // columns stay aligned.
        subItems = {QString(), QString(), QString(), QString()};
        return;
    }
    // The order is fixed: address, port, server, comment.
    subItems = {common::ToQString(s->HostAddress), common::ToQString(s->Port),
                common::ToQString(s->Server), common::ToQString(s->Comment)};
}

void TVekNodeSession::ItemEditing(QObject*, TVekShellNode*, bool& allowEdit)
{
    // Every session may be edited. The name is checked only once editing ends, in ItemEdited.
    allowEdit = true;
}

void TVekNodeSession::ItemEdited(QObject*, TVekShellNode* item, QString& newCaption)
{
    TVekNodeVer* ver = dynamic_cast<TVekNodeVer*>(Parent());
    SessionManagerHost* host = ver ? ver->Host() : nullptr;
    // Without a version parent or a host, the caption goes back to the item's old one. When item
    // is null, the typed text is left as it stands.
    if (!host || !item) {
        newCaption = item ? item->Caption : newCaption;
        return;
    }
    const RenameResult result =
        ver->Keys().Rename(common::ToStdString(item->Caption), common::ToStdString(newCaption));
    const auto refuse = [&](std::string_view text) {
        host->Messages().Show(kSessionNamingErrorCaption, text, common::MessageIcon::Error,
                              common::MessageButtons::Ok);
    };
    switch (result.outcome) {
    case RenameOutcome::TooLong:
        refuse(kNameTooLongText);
        break;
    case RenameOutcome::BadCharacter:
        refuse(kNameBadCharacterText);
        break;
    case RenameOutcome::NotUnique:
        refuse(kNameNotUniqueText);
        break;
    case RenameOutcome::Renamed:
    case RenameOutcome::Unchanged:
        break;
    }
    // Only Renamed takes a new caption, and it takes the name Rename reports, not the typed text.
    // Every refusal, and Unchanged, restores the old caption.
    newCaption =
        result.outcome == RenameOutcome::Renamed ? common::ToQString(result.name) : item->Caption;
}

void TVekNodeSession::OpenItem(QObject*, TVekShellNode* item)
{
    TVekNodeVer* ver = dynamic_cast<TVekNodeVer*>(Parent());
    SessionManagerHost* host = ver ? ver->Host() : nullptr;
    // Until a program registers an opener, opening a session does nothing.
    if (!host || !item || !HasSessionPropertiesOpener())
        return;
    const std::string name = common::ToStdString(item->Caption);
    // The limit compares std::string::size, so it counts UTF-8 bytes, not characters.
    if (name.size() > kSessionNameLimit) {
        // A cut name would open (and make) another session.
        host->Messages().Show(kSessionNamingErrorCaption, NameTooLongToOpenText(name),
                              common::MessageIcon::Error, common::MessageButtons::Ok);
        return;
    }
    const SessionPlace place = ver->Place();
    common::AppRecord record = host->Record();
    common::SetField(record.InternalName, "VEK" + place.app);
    common::SetField(record.ProductVersion, place.version + ".0");
    common::SetField(record.SessionName, name);
    // False means the user did not save, so the list is left as it was.
    if (!OpenSessionProperties(host->Owner(), record, name))
        return;
    // The dialog saved the session: the list shows what it now holds.
    try {
        // When the summary comes back empty, the old payload stays.
        if (auto summary = ver->Keys().Summary(name))
            item->Payload = std::make_unique<TVekSessionSummary>(std::move(*summary));
    } catch (const platform::RegistryError&) {
        // A read failure keeps the old payload and the old sub-items.
        return;
    }
    item->SubItems.clear();
    // The row is refilled from the new payload, then the view is repainted.
    item->FillListItem(ver, item->SubItems);
    host->ListChanged();
}

void TVekNodeSessionClass::BuildColumns(explorer::ListColumns& columns) const
{
    // The list is cleared first because the loop appends. Tags number the columns 0, 1, … in the
    // order of kSessionColumns, the same positions LoadColumnWidths and SaveColumnWidths use.
    columns.clear();
    int tag = 0;
    for (const SessionColumn& c : kSessionColumns)
        columns.push_back({QString::fromLatin1(c.caption), -1, tag++});
}

void TVekNodeSessionClass::BuildPopupMenu(explorer::TVekShellNode* sender,
                                          explorer::PopupItems& menu) const
{
    // The popup menu is built by the session commands, not by the node class.
    BuildSessionPopup(sender, menu);
}

const TVekNodeSessionClass& TVekNodeSessionClass::Instance()
{
    static const TVekNodeSessionClass instance;
    return instance;
}

} // namespace vek::session_manager
