/*
 * Builds the user side of the NSK tree. A root lists systems, each system adds category nodes
 * chosen by the browse options, list nodes fill themselves through LoadUserList, and group and
 * user nodes show their numbers. Identity lives in each node's Attributes: two big-endian bytes of
 * group for group nodes, and 48 bytes of group, user and name for users and aliases. ScopeOf turns
 * a list node's name and attributes into the scope a load needs. Categories copy their parent's
 * FullName and Attributes, so the lists below a file-sharing group know its number.
 */
#include "client/nsk/users/user_tree.h"

#include "client/nsk/file_actions.h"
#include "client/nsk/nsk_property_windows.h"
#include "platform/text/byte_order.h"

#include <QCoreApplication>
#include <cstdio>

namespace vek::nsk {

namespace {

std::string Format(const char* pattern, int value)
{
    // 16 bytes hold any int in these patterns, and the precision pads with zeros: 7 with "%.3d"
    // gives "007", 42 with "%.5d" gives "00042", and 1234 with "%.3d" stays "1234".
    char text[16];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

TUserListScope ScopeOf(const TVekNsk& node, TUserListClass list)
{
    TUserListScope scope;
    scope.list = list;
    scope.appSessionId = NskUserCache().appSessionId;
    scope.node = ExtractNodeName(node.FullName);
    // A node without attributes gives group 0.
    scope.group = GroupOf(node).value_or(0);
    scope.caption = node.Caption;
    // Only the aliases and users lists take the group filter, matching the two classes for which
    // MakesChild reads it.
    if (list == TUserListClass::Aliases || list == TUserListClass::Users)
        scope.groupFilter = NskBrowseOptions().GroupFilter;
    return scope;
}

// A category below a system or a file-sharing group: it carries its parent's full name and,
// below a group, the group's number.
template <class T>
void AddCategory(TVekNsk& parent, const char* caption)
{
    // The category sits one level deeper. Copying Attributes carries a file-sharing group's number
    // to its Aliases and Users, where ScopeOf reads it.
    TVekNskItem& item = AddNskChild(parent.Children, std::make_unique<T>(parent.Engine));
    TVekNsk* child = item.Node();
    child->Caption = caption;
    child->Level = parent.Level + 1;
    child->FullName = parent.FullName;
    child->Attributes = parent.Attributes;
}

} // namespace

TNskUserCache& NskUserCache()
{
    // One cache for the process, made on the first call; C++ initialises it only once, even across
    // threads.
    static TNskUserCache cache;
    return cache;
}

void SetGroupIdentity(TVekNsk& node, std::uint16_t group)
{
    // Two bytes: group 300 is stored as 01 2C.
    node.Attributes.assign(2, 0);
    platform::PutBe16(node.Attributes, 0, group);
}

void SetUserIdentity(TVekNsk& node, std::uint16_t group, std::uint16_t user, std::string_view name)
{
    // 48 bytes: the group at 0, the user at 2, and the name from 4, cut to 43 bytes so at least
    // one NUL remains.
    node.Attributes.assign(4 + kIdNameSize, 0);
    platform::PutBe16(node.Attributes, 0, group);
    platform::PutBe16(node.Attributes, 2, user);
    std::copy_n(name.begin(), std::min(name.size(), kIdNameSize - 1), node.Attributes.begin() + 4);
}

std::optional<std::uint16_t> GroupOf(const TVekNsk& node)
{
    // Works for both identities, since each starts with the group.
    if (node.Attributes.size() < 2)
        return std::nullopt;
    return platform::GetBe16(node.Attributes, 0);
}

std::optional<std::uint16_t> UserOf(const TVekNsk& node)
{
    // Needs the full 48-byte identity, so a group node gives no user.
    if (node.Attributes.size() < 4 + kIdNameSize)
        return std::nullopt;
    return platform::GetBe16(node.Attributes, 2);
}

NskReply EngineUserHost::Send(std::span<std::uint8_t> buffer, std::uint16_t code,
                              std::string_view node, std::size_t requestSize)
{
    // The whole buffer's size goes along with requestSize; LoadUserList and LookupNskId's callers
    // size the buffer for the reply.
    return engine_.Send(buffer, code, node, true, buffer.size(), requestSize);
}

void EngineUserHost::Pump()
{
    // Runs pending Qt events between pages, which keeps the window responsive and lets a Cancel be
    // set before LoadUserList checks it.
    QCoreApplication::processEvents();
}

bool EngineIdHost::SystemExists(std::string_view system)
{
    return NskNameExists(engine_, system, NskLevel::System);
}

bool EngineIdHost::Lookup(std::string_view node, std::string_view name, TLookupReply& reply)
{
    EngineUserHost host(engine_);
    return LookupNskId(host, node, name, reply);
}

// ---- the root and the systems ---------------------------------------------------------------

TVekNskMyUsers::TVekNskMyUsers(NskEngine* engine) : TVekNsk(engine)
{
    Caption = "NSK Neighborhood";
    ImageIndex = kUserImageNeighborhood;
    ChildClass = &NskClassOf<TVekNskUserSystem>::Instance();
}

void TVekNskMyUsers::LoadChildren()
{
    // The base load runs first; if it left any children, or the node has no engine, nothing is
    // requested.
    TVekNsk::LoadChildren();
    if (!Children.Empty() || !Engine)
        return;
    EngineUserHost host(*Engine);
    const TNskUserCache& cache = NskUserCache();
    // Each system becomes a child whose caption and full name are both its name. ForceRefresh
    // makes LoadUserSystems ask the host and replace the stored rows.
    for (const std::string& system : LoadUserSystems(ForceRefresh, cache.db, cache.appSessionId,
                                                     host, NskBrowseOptions().NodeFilter))
        AddChild(system, system);
}

void TVekNskMyUsers::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    columns.AddColumn("System", 162, ColumnAlignment::Left);
}

TVekNskUserSystem::TVekNskUserSystem(NskEngine* engine) : TVekNskSystem(engine)
{
    ImageIndex = kUserImageSystem;
    // No ChildClass: the children are the categories that AddCategory makes.
    ChildClass = nullptr;
}

void TVekNskUserSystem::LoadChildren()
{
    // The categories are made once; a refresh leaves them.
    if (!Children.Empty())
        return;
    // The options are read at the first load, so later changes add or remove no categories while
    // children exist.
    const TNskBrowseOptions& options = NskBrowseOptions();
    if (options.ShowAliases)
        AddCategory<TVekNskAliases>(*this, "Aliases");
    if (options.ShowUsers)
        AddCategory<TVekNskUsers>(*this, "Users");
    if (options.ShowFileSharingGroups)
        AddCategory<TVekNskFileShare>(*this, "File Sharing Groups");
}

void TVekNskUserSystem::SetupColumns(NskColumnSink& columns)
{
    // The user side's systems list categories, not volumes: the file side's column is skipped.
    TVekNsk::SetupColumns(columns); // NOLINT(bugprone-parent-virtual-call)
    columns.AddColumn("Type", 256, ColumnAlignment::Left);
}

// ---- the lists ------------------------------------------------------------------------------

void TVekNskUserList::LoadChildren()
{
    TVekNsk::LoadChildren();
    if (!Children.Empty() || !Engine)
        return;
    EngineUserHost host(*Engine);
    // With ForceRefresh, the list's cached rows are deleted and the host is asked.
    const TUserListLoad load = LoadUserList(ScopeOf(*this, ListClass()), ForceRefresh,
                                            NskUserCache().db, host, NskBrowseOptions());
    // Records whether the list came from the cache without a request.
    fromCache_ = load.fromCache;
    // A child's full name is the system name, a dot and the entry name.
    const std::string system = ExtractNodeName(FullName) + ".";
    Children.Items().reserve(load.children.size());
    for (const TUserEntry& entry : load.children)
        MakeChild(entry, system);
    // The children arrive in name order and are then sorted again as tree nodes.
    SortNskChildren(Children, true);
}

void TVekNskUserList::MakeChild(const TUserEntry& entry, std::string_view systemPrefix)
{
    std::string fullName;
    fullName.reserve(systemPrefix.size() + entry.name.size());
    fullName.append(systemPrefix).append(entry.name);
    TVekNsk* child = AddChild(entry.name, fullName);
    // When AddChild gives no node, no identity is set.
    if (!child)
        return;
    // The users and file-share lists hold groups, so their children get the two-byte identity; the
    // other lists hold users or aliases and get 48 bytes.
    switch (ListClass()) {
    case TUserListClass::Users:
    case TUserListClass::FileShare:
        SetGroupIdentity(*child, entry.group);
        break;
    default:
        SetUserIdentity(*child, entry.group, entry.user, entry.name);
        // IsAlias is set only on TVekNskUser children, and is true only under the two alias lists.
        if (auto* user = dynamic_cast<TVekNskUser*>(child))
            user->IsAlias =
                ListClass() == TUserListClass::Aliases || ListClass() == TUserListClass::FSAliases;
        break;
    }
}

TVekNskAliases::TVekNskAliases(NskEngine* engine) : TVekNskUserList(engine)
{
    ImageIndex = kUserImageAliases;
    ChildClass = &NskClassOf<TVekNskUser>::Instance();
}

namespace {
// The three columns shared by lists of users or aliases.
void UserColumns(NskColumnSink& columns, const char* first)
{
    columns.AddColumn(first, 256, ColumnAlignment::Left);
    columns.AddColumn("Group ID", 64, ColumnAlignment::Left);
    columns.AddColumn("User ID", 64, ColumnAlignment::Left);
}
} // namespace

void TVekNskAliases::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    UserColumns(columns, "Alias");
}

TVekNskUsers::TVekNskUsers(NskEngine* engine) : TVekNskUserList(engine)
{
    ImageIndex = kUserImageUsers;
    // The children of a users list are user-group nodes, which are themselves lists of members.
    ChildClass = &NskClassOf<TVekNskUserGroup>::Instance();
}

void TVekNskUsers::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    columns.AddColumn("User Group", 128, ColumnAlignment::Left);
    columns.AddColumn("Group ID", 64, ColumnAlignment::Left);
}

TVekNskFileShare::TVekNskFileShare(NskEngine* engine) : TVekNskUserList(engine)
{
    ImageIndex = kUserImageFileSharingGroup;
    ChildClass = &NskClassOf<TVekNskFSGroup>::Instance();
}

void TVekNskFileShare::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    columns.AddColumn("File Sharing Group", 256, ColumnAlignment::Left);
    columns.AddColumn("Group ID", 64, ColumnAlignment::Left);
}

TVekNskUserGroup::TVekNskUserGroup(NskEngine* engine) : TVekNskUserList(engine)
{
    ImageIndex = kUserImageGroup;
    // One detail column: the group number, padded to three digits, so group 5 shows "005".
    DetailCount = 1;
    ChildClass = &NskClassOf<TVekNskUser>::Instance();
}

std::string TVekNskUserGroup::GetColumnText(int column)
{
    const auto group = GroupOf(*this);
    // Other columns, or a node without a group identity, give empty text.
    return column == 0 && group ? Format("%.3d", *group) : std::string();
}

bool TVekNskUserGroup::CanShowProperties()
{
    return HasNskPropertyWindow(kGroupPropertyWindow);
}

void TVekNskUserGroup::ShowProperties()
{
    ShowNskPropertyWindow(kGroupPropertyWindow, *this, {});
}

void TVekNskUserGroup::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    UserColumns(columns, "User");
}

TVekNskFSGroup::TVekNskFSGroup(NskEngine* engine) : TVekNsk(engine)
{
    ImageIndex = kUserImageGroup;
    // Not a list: its children are two fixed categories, whatever the options say.
    DetailCount = 1;
}

std::string TVekNskFSGroup::GetColumnText(int column)
{
    const auto group = GroupOf(*this);
    // Five digits: group 42 shows "00042".
    return column == 0 && group ? Format("%.5d", *group) : std::string();
}

bool TVekNskFSGroup::CanShowProperties()
{
    return HasNskPropertyWindow(kGroupPropertyWindow);
}

void TVekNskFSGroup::ShowProperties()
{
    ShowNskPropertyWindow(kGroupPropertyWindow, *this, {});
}

void TVekNskFSGroup::LoadChildren()
{
    if (!Children.Empty())
        return;
    // Through AddCategory each category gets this group's number, which its member load sends in
    // the 56 request.
    AddCategory<TVekNskFSAliases>(*this, "Aliases");
    AddCategory<TVekNskFSUsers>(*this, "Users");
}

void TVekNskFSGroup::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    columns.AddColumn("Identifier Group", 256, ColumnAlignment::Left);
}

TVekNskFSAliases::TVekNskFSAliases(NskEngine* engine) : TVekNskUserList(engine)
{
    ImageIndex = kUserImageAliases;
    ChildClass = &NskClassOf<TVekNskUser>::Instance();
}

void TVekNskFSAliases::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    UserColumns(columns, "Alias");
}

TVekNskFSUsers::TVekNskFSUsers(NskEngine* engine) : TVekNskUserList(engine)
{
    ImageIndex = kUserImageUsers;
    ChildClass = &NskClassOf<TVekNskUser>::Instance();
}

void TVekNskFSUsers::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    UserColumns(columns, "User");
}

TVekNskUser::TVekNskUser(NskEngine* engine) : TVekNsk(engine)
{
    ImageIndex = kUserImageUser;
    // Two detail columns: the group and the user, each padded to three digits.
    DetailCount = 2;
}

std::string TVekNskUser::GetColumnText(int column)
{
    const auto group = GroupOf(*this);
    const auto user = UserOf(*this);
    // Both need the full 48-byte identity; a node holding only a group identity shows empty
    // columns.
    if (!group || !user)
        return {};
    if (column == 0)
        return Format("%.3d", *group);
    if (column == 1)
        return Format("%.3d", *user);
    return {};
}

bool TVekNskUser::CanShowProperties()
{
    return HasNskPropertyWindow(kUserPropertyWindow);
}

void TVekNskUser::ShowProperties()
{
    ShowNskPropertyWindow(kUserPropertyWindow, *this, {});
}

void TVekNskUser::LoadChildren()
{
    // Only the base load runs; no host request is made here.
    TVekNsk::LoadChildren();
}

} // namespace vek::nsk
