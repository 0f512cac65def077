// The sessions of one program version in the settings store, as the session manager changes
// them: listing (a version without sessions gets "Default"), the default session, new sessions,
// pasted sessions, delete and rename. Every change is one store transaction, so another program
// working on the same keys sees it whole or not at all. A session's remembered password lives in
// the desktop secret store under the session's name, so it moves with a rename and goes with a
// delete.
#pragma once

#include "client/session/export/session_export.h"
#include "client/session/settings/session_values.h"
#include "client/session_manager/session_place.h"
#include "client/session_manager/session_summary.h"
#include "platform/registry/registry_store.h"
#include "platform/secrets/secret_store.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::session_manager {

// Clipboard data larger than this is no session blob (the bound of a REGEDIT4 file, too).
inline constexpr std::size_t kMaxSessionBlobBytes = session::kMaxRegeditFile;

enum class RenameOutcome {
    Renamed,      // the key moved to the new name
    Unchanged,    // the new name is the old one but for letter case: the old name stays
    TooLong,      // more than kSessionNameLimit characters
    BadCharacter, // a character no session name may hold
    NotUnique,    // empty, or the name of another session (letter case ignored)
};

struct RenameResult {
    RenameOutcome outcome = RenameOutcome::Unchanged;
    std::string name; // the session's name afterwards
};

struct PasteResult {
    std::string name;                 // the new session
    std::vector<std::string> leftOut; // names of the pasted values that were not kept
};

// `ExportLogonInfo` of the maker key: whether `User` goes with copies, drags, exports and mails.
// A missing key is created; a value that cannot be read counts as false.
bool GetExportLogonInfo(const platform::RegistryStore& store);
void SetExportLogonInfo(const platform::RegistryStore& store, bool value);

class TSessionKeys {
public:
    // Without `secrets` remembered passwords are left where they are.
    TSessionKeys(platform::RegistryStore store, SessionPlace place,
                 session::IniFlavour flavour = session::IniFlavour::Korvane,
                 platform::SecretStore* secrets = nullptr);

    const SessionPlace& Place() const { return place_; }
    const platform::RegistryStore& Store() const { return store_; }
    // The store path of a session key ("" when the place names no key).
    std::string SessionPath(std::string_view session) const;

    // The session names in the store's order. Without any, the session "Default" is made with
    // the new-session values and becomes the default session.
    std::vector<std::string> Enumerate() const;
    std::optional<TVekSessionSummary> Summary(std::string_view session) const;
    bool Exists(std::string_view session) const;

    // `CurrentSession` of the version key, as stored.
    std::string CurrentSession() const;
    // True when `session` is the default (both trimmed, letter case ignored).
    bool IsDefault(std::string_view session) const;
    void SetDefault(std::string_view session) const;

    // "New Session #" and the smallest number from 1 whose session does not exist.
    std::string FreeNewSessionName() const;
    // Makes a session of that kind with the new-session values; returns its name.
    std::string NewSession() const;
    // Makes a session of that kind from a clipboard blob (or empty, for no blob): every value of
    // text, number and binary type that the store takes, whatever its size, but never
    // `Password`, `PasswordStored` (the password stays with the session it was remembered for)
    // or `TraceFile`, with `TraceLevel` set to 0; its DefaultACLs values too when `withAcls`.
    // What is not kept is named in the result. A blob that does not read throws session blob
    // error and makes nothing.
    PasteResult Paste(std::optional<std::span<const std::uint8_t>> blob, bool withAcls) const;

    // Deletes the session key with everything below it, and its remembered password; false
    // when the key did not exist.
    bool Delete(std::string_view session) const;
    // Renames `oldName` to `newName` (trimmed) with the checks of an in-place rename; the
    // default session's name and the remembered password move along.
    RenameResult Rename(std::string_view oldName, std::string_view newName) const;

private:
    std::optional<platform::RegKey> SessionsKey(bool create) const;
    platform::SecretKey SecretKeyOf(std::string_view session) const;
    void MoveRememberedPassword(std::string_view from, std::string_view to) const;

    platform::RegistryStore store_;
    SessionPlace place_;
    session::IniFlavour flavour_;
    platform::SecretStore* secrets_;
};

} // namespace vek::session_manager
