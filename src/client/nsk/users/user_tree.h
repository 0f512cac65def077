// The user side of the NonStop object tree, as "Select ID" browses it: the systems, under each
// the categories "Aliases", "Users" (the administrative user groups and their members) and "File
// Sharing Groups" (every group, with its aliases and users). The lists load through the user
// side's loaders, from the cache table when it holds them, else from the host.
#pragma once

#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/users/id_resolver.h"
#include "client/nsk/users/user_list_loader.h"
#include "client/nsk/vek_nsk.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vek::nsk {

// Pictures of the "Select ID" dialog's small image list, in its order.
enum UserImage : int {
    kUserImageUpDir = 0,
    kUserImageRefresh = 1,
    kUserImageViews = 2,
    kUserImageNeighborhood = 3,
    kUserImageSystem = 4,
    kUserImageAliases = 5,
    kUserImageAlias = 6,
    kUserImageUsers = 7,
    kUserImageGroup = 8,
    kUserImageUser = 9,
    kUserImageFileSharingGroup = 10,
};

// Names under which the windows register the user side's property windows.
inline constexpr std::string_view kGroupPropertyWindow = "TfrmVekGroupPrty";
inline constexpr std::string_view kUserPropertyWindow = "TfrmVekUserPrpty";

// Where the user side keeps its lists: the program's cache database (none: every list asks
// the host) and the running session's AppSessionId. Set once the cache is open.
struct TNskUserCache {
    session::CacheConnection* db = nullptr;
    std::int32_t appSessionId = 0;
};
TNskUserCache& NskUserCache();

// The identity a group, user or alias node keeps in Attributes: a group's number (2 bytes), or
// the group and user numbers and the name (48 bytes), numbers big-endian.
void SetGroupIdentity(TVekNsk& node, std::uint16_t group);
void SetUserIdentity(TVekNsk& node, std::uint16_t group, std::uint16_t user, std::string_view name);
std::optional<std::uint16_t> GroupOf(const TVekNsk& node);
std::optional<std::uint16_t> UserOf(const TVekNsk& node);

class TVekNskMyUsers : public TVekNsk {
public:
    explicit TVekNskMyUsers(NskEngine* engine);
    void LoadChildren() override; // tblNode, else 6002
    void SetupColumns(NskColumnSink& columns) override;
};

class TVekNskUserSystem : public TVekNskSystem {
public:
    explicit TVekNskUserSystem(NskEngine* engine);
    void LoadChildren() override; // the categories the browse options show
    void SetupColumns(NskColumnSink& columns) override;
};

// A list loaded through the user side's loaders.
class TVekNskUserList : public TVekNsk {
public:
    using TVekNsk::TVekNsk;
    void LoadChildren() override;
    // Whether the last load came from the table; for the tests and the dialog.
    bool LoadedFromCache() const { return fromCache_; }

protected:
    virtual TUserListClass ListClass() const = 0;
    // The child made for an entry (of the class ChildClass names); its full name is the system's
    // prefix ("\\SYS.") and the entry's name.
    virtual void MakeChild(const TUserEntry& entry, std::string_view systemPrefix);

private:
    bool fromCache_ = false;
};

class TVekNskAliases : public TVekNskUserList {
public:
    explicit TVekNskAliases(NskEngine* engine);
    void SetupColumns(NskColumnSink& columns) override;

protected:
    TUserListClass ListClass() const override { return TUserListClass::Aliases; }
};

class TVekNskUsers : public TVekNskUserList {
public:
    explicit TVekNskUsers(NskEngine* engine);
    void SetupColumns(NskColumnSink& columns) override;

protected:
    TUserListClass ListClass() const override { return TUserListClass::Users; }
};

class TVekNskFileShare : public TVekNskUserList {
public:
    explicit TVekNskFileShare(NskEngine* engine);
    void SetupColumns(NskColumnSink& columns) override;

protected:
    TUserListClass ListClass() const override { return TUserListClass::FileShare; }
};

class TVekNskUserGroup : public TVekNskUserList {
public:
    explicit TVekNskUserGroup(NskEngine* engine);
    std::string GetColumnText(int column) override; // 0: the group number "%.3d"
    bool CanShowProperties() override;
    void ShowProperties() override;
    void SetupColumns(NskColumnSink& columns) override;

protected:
    TUserListClass ListClass() const override { return TUserListClass::UserGroup; }
};

class TVekNskFSGroup : public TVekNsk {
public:
    explicit TVekNskFSGroup(NskEngine* engine);
    std::string GetColumnText(int column) override; // 0: the group number "%.5d"
    bool CanShowProperties() override;
    void ShowProperties() override;
    void LoadChildren() override; // "Aliases" and "Users" of the group
    void SetupColumns(NskColumnSink& columns) override;
};

class TVekNskFSAliases : public TVekNskUserList {
public:
    explicit TVekNskFSAliases(NskEngine* engine);
    void SetupColumns(NskColumnSink& columns) override;

protected:
    TUserListClass ListClass() const override { return TUserListClass::FSAliases; }
};

class TVekNskFSUsers : public TVekNskUserList {
public:
    explicit TVekNskFSUsers(NskEngine* engine);
    void SetupColumns(NskColumnSink& columns) override;

protected:
    TUserListClass ListClass() const override { return TUserListClass::FSUsers; }
};

class TVekNskUser : public TVekNsk {
public:
    explicit TVekNskUser(NskEngine* engine);
    // 0: the group number "%.3d", 1: the user number "%.3d"; empty without an identity.
    std::string GetColumnText(int column) override;
    bool CanShowProperties() override;
    void ShowProperties() override; // read-only
    void LoadChildren() override;

    bool IsAlias = false;
};

// The user side's host link over a node's engine: errors shown, events run between pages.
class EngineUserHost final : public UserHost {
public:
    explicit EngineUserHost(NskEngine& engine) : engine_(engine) {}
    NskReply Send(std::span<std::uint8_t> buffer, std::uint16_t code, std::string_view node,
                  std::size_t requestSize) override;
    void Pump() override;
    common::MessageService& Messages() override { return engine_.Messages(); }

private:
    NskEngine& engine_;
};

// What the resolution of an identifier asks of the host, over a node's engine: whether a system
// exists (6032) and the lookup of a name (34).
class EngineIdHost final : public IdHost {
public:
    explicit EngineIdHost(NskEngine& engine) : engine_(engine) {}
    bool SystemExists(std::string_view system) override;
    bool Lookup(std::string_view node, std::string_view name, TLookupReply& reply) override;

private:
    NskEngine& engine_;
};

} // namespace vek::nsk
