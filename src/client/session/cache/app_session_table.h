// The rows of tblAppSession: one per session name ever run under a data folder, with a number
// that stays the session's and the copy of the program that last ran it.
#pragma once

#include "client/session/cache/cache_db.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vek::session {

struct AppSessionRow {
    std::int64_t id = 0;     // AppSessionId
    std::int64_t holder = 0; // hWnd: the copy that last registered the name, 0 for none
    bool operator==(const AppSessionRow&) const = default;
};

// A session name as the table keeps it: trimmed and upper-cased.
std::string AppSessionKey(std::string_view sessionName);

std::optional<AppSessionRow> FindAppSession(CacheConnection& db, std::string_view key);

// Makes `holder` the row's copy, adding the row when it is missing, provided the row is still
// as it was `seen` (missing, for nothing); returns the row's id. Nothing comes back when
// another copy changed the row in between, so that copy is looked at again.
std::optional<std::int64_t> ClaimAppSession(CacheConnection& db, std::string_view key,
                                            const std::optional<AppSessionRow>& seen,
                                            std::int64_t holder);

} // namespace vek::session
