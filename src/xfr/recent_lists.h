// The last ten hosts, subvolumes and logon names, most recent first, in
// Context\Host (Host0..Host9), Context\VolSvol (VolSvol0..9, upper case) and Context\User.
#pragma once

#include "platform/registry/registry_store.h"

#include <optional>
#include <string>
#include <vector>

namespace vek::xfr {

inline constexpr int kRecentSlots = 10;

enum class RecentKind { Host, VolSvol, User };

class RecentLists {
public:
    // Without a store (it could not be opened) nothing is loaded or kept.
    explicit RecentLists(const platform::RegistryStore* store) : store_(store) {}

    // The non-empty entries in slot order; nothing when the key does not exist (the combo box
    // then keeps what it has).
    std::optional<std::vector<std::string>> Load(RecentKind kind) const;

    // After a logon: the host and the user, each compared case-sensitively.
    void SaveHostAndUser(const std::string& host, const std::string& user);
    // After the change to the subvolume: compared and stored in upper case.
    void SaveVolSvol(const std::string& volSvol);

private:
    // An entry already stored (as it is now, not as it was at start-up, so a text used twice in
    // one run is not pushed twice) leaves the list alone; a new one is pushed into slot 0.
    void Push(RecentKind kind, const std::string& text, bool ignoreCase);

    const platform::RegistryStore* store_;
};

} // namespace vek::xfr
