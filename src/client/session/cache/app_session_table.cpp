// Rows of tblAppSession; see app_session_table.h.
#include "client/session/cache/app_session_table.h"

#include "platform/text/text.h"

namespace vek::session {

// Trimmed before upper-casing, so " main " and "Main" both become "MAIN" and find the same row.
std::string AppSessionKey(std::string_view sessionName)
{
    return platform::UpperCase(platform::Trim(sessionName));
}

std::optional<AppSessionRow> FindAppSession(CacheConnection& db, std::string_view key)
{
    CacheStatement find(db, "SELECT AppSessionId, hWnd FROM tblAppSession WHERE AppSession = ?");
    find.Bind(1, key);
    // No matching row gives an empty result; otherwise the first row's id and holder come back.
    if (!find.Step())
        return std::nullopt;
    return AppSessionRow{find.Integer(0), find.Integer(1)};
}

std::optional<std::int64_t> ClaimAppSession(CacheConnection& db, std::string_view key,
                                            const std::optional<AppSessionRow>& seen,
                                            std::int64_t holder)
{
    std::optional<std::int64_t> id;
    db.Transaction([&] {
        // The whole row is compared, id and holder alike, so a row added, removed or re-held since
        // `seen` leaves `id` empty and writes nothing.
        if (FindAppSession(db, key) != seen)
            return;
        if (seen) {
            CacheStatement(db, "UPDATE tblAppSession SET hWnd = ? WHERE AppSessionId = ?")
                .Bind(1, holder)
                .Bind(2, seen->id)
                .Run();
            id = seen->id;
        } else {
            CacheStatement(db, "INSERT INTO tblAppSession (AppSession, hWnd) VALUES (?, ?)")
                .Bind(1, key)
                .Bind(2, holder)
                .Run();
            // Read on the same connection inside the transaction, so it is this insert's new
            // AppSessionId.
            id = db.LastInsertId();
        }
    });
    return id;
}

} // namespace vek::session
