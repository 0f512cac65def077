// The store operations of the session manager; see session_keys.h.
#include "client/session_manager/session_keys.h"

#include "client/session/settings/ini.h"
#include "client/session/settings/session_password.h"
#include "client/session/settings/settings.h"
#include "client/session_manager/session_name.h"
#include "common/identity/key_paths.h"
#include "platform/registry/registry_values.h"
#include "platform/text/text.h"
#include "platform/text/utf8.h"

namespace vek::session_manager {
namespace {

using common::kCurrentSessionValue;
// Read as a number under the maker key; only a nonzero number means logon info goes along, and the
// setter writes it back as 1 or 0.
constexpr std::string_view kExportLogonInfo = "ExportLogonInfo";
// FreeNewSessionName appends a counter from 1, giving names such as "New Session #1" and "New
// Session #2".
constexpr std::string_view kNewSessionPrefix = "New Session #";

// The value's name is trimmed and compared with letter case ignored, so " password " matches
// "Password".
bool Named(const platform::RegValue& value, std::string_view name)
{
    return platform::SameText(platform::TrimView(value.name), name);
}

// Whether a pasted value is kept: only the types a session holds, and nothing that would send
// the library's trace to a file of the sender's choosing or carry a password. Its size is the
// store's business.
bool KeepPasted(const platform::RegValue& v)
{
    // A number value is kept only with exactly 4 data bytes, so a 3-byte DWORD is left out; text
    // and binary values are kept at any size.
    const bool typeKept = v.type == platform::kRegText || v.type == platform::kRegBinary ||
                          (v.type == platform::kRegDword && v.data.size() == 4);
    return typeKept && !Named(v, "Password") && !Named(v, "PasswordStored") &&
           !Named(v, "TraceFile");
}

// Filtered values and values whose name the store refuses are added to `leftOut`; any other
// registry error is rethrown to the caller, so values already written stay written.
void WritePasted(const platform::RegistryStore& store, const platform::RegKey& key,
                 const std::vector<platform::RegValue>& values, std::vector<std::string>& leftOut)
{
    for (const platform::RegValue& v : values) {
        if (!KeepPasted(v)) {
            leftOut.push_back(v.name);
            continue;
        }
        try {
            // A value of its own, so one the store refuses (a name it cannot hold) leaves the
            // others written.
            store.Transaction([&] {
                // TraceLevel is always written as DWORD 0, whatever type or level the blob
                // carried.
                if (Named(v, "TraceLevel"))
                    key.WriteDword(v.name, 0);
                else
                    key.WriteValue(v.name, v.type, v.data);
            });
        } catch (const platform::RegistryError& e) {
            // Only InvalidName makes a value left out; every other failure stops the whole paste.
            if (e.Code() != platform::RegistryErrc::InvalidName)
                throw;
            leftOut.push_back(v.name);
        }
    }
}

} // namespace

// CreateKey makes a missing maker key; a missing value, a value NumberOf cannot read, or any
// registry error all give false.
bool GetExportLogonInfo(const platform::RegistryStore& store)
{
    try {
        const platform::RegKey maker = store.CreateKey(common::kMakerKey);
        const auto v = maker.Value(kExportLogonInfo);
        const auto n = v ? platform::NumberOf(*v) : std::nullopt;
        return n && *n != 0;
    } catch (const platform::RegistryError&) {
        return false;
    }
}

void SetExportLogonInfo(const platform::RegistryStore& store, bool value)
{
    store.CreateKey(common::kMakerKey).WriteDword(kExportLogonInfo, value ? 1 : 0);
}

TSessionKeys::TSessionKeys(platform::RegistryStore store, SessionPlace place,
                           session::IniFlavour flavour, platform::SecretStore* secrets)
    : store_(std::move(store)), place_(std::move(place)), flavour_(flavour), secrets_(secrets)
{}

// Empty when the place yields no sessions path or the session's key name is no valid key name;
// callers test for "" before touching the store.
std::string TSessionKeys::SessionPath(std::string_view session) const
{
    const auto sessions = SessionsKeyPathOf(place_);
    const std::string name = session::SessionKeyName(session);
    if (!sessions || !platform::IsKeyName(name))
        return {};
    return *sessions + "\\" + name;
}

// `create` chooses CreateKey, which makes a missing key, over OpenKey, which may give nothing.
std::optional<platform::RegKey> TSessionKeys::SessionsKey(bool create) const
{
    const auto path = SessionsKeyPathOf(place_);
    if (!path)
        return std::nullopt;
    if (create)
        return store_.CreateKey(*path);
    return store_.OpenKey(*path);
}

// The sessions key is created if missing, so a new version starts with an empty list rather than
// none.
std::vector<std::string> TSessionKeys::Enumerate() const
{
    const auto sessions = SessionsKey(true);
    if (!sessions)
        return {};
    const auto read = [&] {
        std::vector<std::string> names;
        for (auto& name : sessions->SubKeyNames())
            if (!session::IsReservedSessionName(name))
                names.push_back(std::move(name));
        return names;
    };
    std::vector<std::string> names = read();
    // Empty includes a key holding only reserved names; "Default" is then written with new-session
    // values, the list is read again, and CurrentSession is overwritten to name it.
    if (names.empty()) {
        session::TIni ini(store_, flavour_);
        ini.OpenKey(sessions->Path(), true);
        session::EnsureSessionDefaults(ini, session::kDefaultSessionName);
        names = read();
        SetDefault(session::kDefaultSessionName);
    }
    return names;
}

std::optional<TVekSessionSummary> TSessionKeys::Summary(std::string_view session) const
{
    const std::string path = SessionPath(session);
    // An empty path never reaches the store, so an unusable name gives no summary rather than
    // opening the sessions key itself.
    const auto key = path.empty() ? std::nullopt : store_.OpenKey(path);
    if (!key)
        return std::nullopt;
    return TVekSessionSummary::Read(*key);
}

bool TSessionKeys::Exists(std::string_view session) const
{
    const std::string path = SessionPath(session);
    // A reserved name never counts as an existing session, even when its key is present.
    return !path.empty() && !session::IsReservedSessionName(session::SessionKeyName(session)) &&
           store_.KeyExists(path);
}

std::string TSessionKeys::CurrentSession() const
{
    const auto version = VersionKeyPathOf(place_);
    const auto key = version ? store_.OpenKey(*version) : std::nullopt;
    const auto v = key ? key->Value(kCurrentSessionValue) : std::nullopt;
    // A missing version path, key or value, or a value that is not text, all give "".
    return v ? platform::TextOf(*v).value_or("") : std::string();
}

bool TSessionKeys::IsDefault(std::string_view session) const
{
    // Both sides are trimmed, so " Default " is the default when CurrentSession holds "default".
    return platform::SameText(platform::TrimView(session), platform::TrimView(CurrentSession()));
}

void TSessionKeys::SetDefault(std::string_view session) const
{
    // With no version path, nothing is written and no error is raised.
    if (const auto version = VersionKeyPathOf(place_))
        store_.CreateKey(*version).WriteText(kCurrentSessionValue, session);
}

std::string TSessionKeys::FreeNewSessionName() const
{
    // Linear search from 1: with #1 and #3 present, #2 is returned.
    for (unsigned n = 1;; ++n) {
        std::string name = std::string(kNewSessionPrefix) + std::to_string(n);
        if (!Exists(name))
            return name;
    }
}

std::string TSessionKeys::NewSession() const
{
    std::string name;
    // Picking the free name and writing the session in one transaction keeps another program from
    // taking that name in between; without a sessions key the returned name stays empty.
    store_.Transaction([&] {
        const auto sessions = SessionsKey(true);
        if (!sessions)
            return;
        session::TIni ini(store_, flavour_);
        ini.OpenKey(sessions->Path(), true);
        name = FreeNewSessionName();
        session::EnsureSessionDefaults(ini, name);
    });
    return name;
}

PasteResult TSessionKeys::Paste(std::optional<std::span<const std::uint8_t>> blob,
                                bool withAcls) const
{
    // The blob is read whole before anything is written: a blob that does not read makes nothing.
    std::optional<session::SessionBlob> parsed;
    // The size bound is checked before parsing, so an oversized blob throws without being read; no
    // blob yields an empty session.
    if (blob) {
        if (blob->size() > kMaxSessionBlobBytes)
            throw session::SessionBlobError("the data is larger than any session");
        parsed = session::ParseSessionBlob(*blob);
    }
    PasteResult result;
    store_.Transaction([&] {
        // The name is set before the path check, so an unusable path returns a name with no key
        // made.
        result.name = FreeNewSessionName();
        const std::string path = SessionPath(result.name);
        if (path.empty())
            return;
        const platform::RegKey key = store_.CreateKey(path);
        // Without a blob the session is just the empty key.
        if (!parsed)
            return;
        WritePasted(store_, key, parsed->values, result.leftOut);
        // ACL values go into the DefaultACLs subkey only when asked for and present; their
        // left-out names join the same list.
        if (withAcls && !parsed->aclValues.empty())
            WritePasted(store_, key.CreateSubKey(session::kDefaultAclsKey), parsed->aclValues,
                        result.leftOut);
    });
    return result;
}

platform::SecretKey TSessionKeys::SecretKeyOf(std::string_view session) const
{
    // The secret key is built from app, version and session name, so a rename has to move the
    // entry.
    return session::SessionSecretKey(place_.app, place_.version, session);
}

void TSessionKeys::MoveRememberedPassword(std::string_view from, std::string_view to) const
{
    const platform::SecretKey oldKey = SecretKeyOf(from);
    const platform::SecretKey newKey = SecretKeyOf(to);
    platform::SecretString password;
    // When the secret store cannot be reached, both entries are left untouched.
    const platform::SecretResult found = secrets_->Lookup(oldKey, password);
    if (found.outcome == platform::SecretOutcome::Unavailable)
        return;
    bool moved = false;
    // A found password is copied to the new name; otherwise any stale entry under the new name is
    // erased so it cannot surface for this session.
    if (found.Ok())
        moved = secrets_->Store(newKey, password.View()).Ok();
    else
        secrets_->Erase(newKey); // left by a session of that name deleted before: no one's
    secrets_->Erase(oldKey);
    // A password that could not follow is no longer remembered.
    if (found.Ok() && !moved) {
        // Marks the renamed session's PasswordStored as "0" so it no longer claims a remembered
        // password.
        if (const auto key = store_.OpenKey(SessionPath(to)))
            key->WriteText("PasswordStored", "0");
    }
}

bool TSessionKeys::Delete(std::string_view session) const
{
    const std::string path = SessionPath(session);
    if (path.empty())
        return false;
    // The password entry is erased even when the key did not exist.
    const bool deleted = store_.DeleteKey(path);
    // Else the password would come back for the next session of that name.
    if (secrets_)
        secrets_->Erase(SecretKeyOf(session));
    return deleted;
}

RenameResult TSessionKeys::Rename(std::string_view oldName, std::string_view newName) const
{
    // Checks run in order: length in UTF-8 characters, same name ignoring case, characters, then
    // empty, reserved or taken; "   " trims to "" and gives NotUnique, and "Main" to "MAIN" stops
    // at Unchanged before the uniqueness check.
    const std::string name = platform::Trim(newName);
    RenameResult unchanged{RenameOutcome::Unchanged, std::string(oldName)};
    if (platform::Utf8CharacterCount(name) > kSessionNameLimit)
        return {RenameOutcome::TooLong, std::string(oldName)};
    if (platform::SameText(name, oldName))
        return unchanged;
    if (!HoldsOnlySessionNameCharacters(name))
        return {RenameOutcome::BadCharacter, std::string(oldName)};
    if (name.empty() || session::IsReservedSessionName(name) || Exists(name))
        return {RenameOutcome::NotUnique, std::string(oldName)};
    try {
        store_.Transaction([&] {
            // The default status is read inside the same transaction, so the stored CurrentSession
            // follows the move only when it named the old session.
            const bool wasDefault = IsDefault(oldName);
            store_.MoveKey(SessionPath(oldName), SessionPath(name));
            if (wasDefault)
                SetDefault(name);
        });
    } catch (const platform::RegistryError& e) {
        // Another program took the name meanwhile; any other failure leaves the old name.
        if (e.Code() == platform::RegistryErrc::AlreadyExists)
            return {RenameOutcome::NotUnique, std::string(oldName)};
        // Any other registry error reports Unchanged with the old name.
        return unchanged;
    }
    // The password moves only after the key move succeeded, and only when a secret store was
    // given.
    if (secrets_)
        MoveRememberedPassword(oldName, name);
    return {RenameOutcome::Renamed, name};
}

} // namespace vek::session_manager
