// Rows of tblAppSession; see app_session_table.h.
#include "client/session/cache/app_session_table.h"

#include "platform/text/text.h"

namespace vek::session {

std::string AppSessionKey(std::string_view sessionName)
{
    return platform::UpperCase(platform::Trim(sessionName));
}

std::optional<AppSessionRow> FindAppSession(CacheConnection& db, std::string_view key)
{
    CacheStatement find(db, "SELECT AppSessionId, hWnd FROM tblAppSession WHERE AppSession = ?");
    find.bind(1, key);
    if (!find.step())
        return std::nullopt;
    return AppSessionRow{find.integer(0), find.integer(1)};
}

std::optional<std::int64_t> ClaimAppSession(CacheConnection& db, std::string_view key,
                                            const std::optional<AppSessionRow>& seen,
                                            std::int64_t holder)
{
    std::optional<std::int64_t> id;
    db.transaction([&] {
        if (FindAppSession(db, key) != seen)
            return;
        if (seen) {
            CacheStatement(db, "UPDATE tblAppSession SET hWnd = ? WHERE AppSessionId = ?")
                .bind(1, holder)
                .bind(2, seen->id)
                .run();
            id = seen->id;
        } else {
            CacheStatement(db, "INSERT INTO tblAppSession (AppSession, hWnd) VALUES (?, ?)")
                .bind(1, key)
                .bind(2, holder)
                .run();
            id = db.lastInsertId();
        }
    });
    return id;
}

} // namespace vek::session
