// The options the "Select ID" dialog sets for its modal run and the user-side loaders read: one
// record for the whole program, off, empty or null at start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vek::nsk {

struct TNskBrowseOptions {
    bool ShowAliases = false;                 // a system shows its "Aliases"
    bool ShowUsers = false;                   // ... its "Users"
    bool ShowFileSharingGroups = false;       // ... its "File Sharing Groups"
    std::string NodeFilter;                   // when not empty, the only system listed
    std::optional<std::uint16_t> GroupFilter; // only aliases and user groups of that number
    bool CancelRequested = false;             // the dialog's Cancel during a host load
};

TNskBrowseOptions& NskBrowseOptions();

} // namespace vek::nsk
