// Remembered logon passwords; see session_password.h.
#include "client/session/settings/session_password.h"

#include "client/session/settings/session_values.h"
#include "common/password/password_scrambler.h"
#include "platform/registry/registry_values.h"
#include "platform/secrets/wipe.h"

namespace vek::session {

namespace {

// Keeps each password only in the SecretStore, under a SecretKey built from the application key,
// the version key and the session's key name. The session's registry key holds just the text flag
// PasswordStored. RecallPassword first runs MigrateLegacyPassword, which moves any old scrambled
// Password value into the store and deletes it. Only then does it consult the flag and look the
// password up. RememberPassword deletes any legacy value and keeps the flag matching whether Store
// succeeded.
constexpr const char* kPasswordValue = "Password";
constexpr const char* kStoredValue = "PasswordStored";

void SetStored(const platform::RegKey& sessionKey, bool stored)
{
    sessionKey.WriteText(kStoredValue, stored ? "1" : "0");
}

bool IsStored(const platform::RegKey& sessionKey)
{
    const auto v = sessionKey.Value(kStoredValue);
    const auto n = v ? platform::NumberOf(*v) : std::nullopt;
    // A missing or non-numeric flag reads as not stored.
    return n && *n != 0;
}

} // namespace

platform::SecretKey SessionSecretKey(const common::AppRecord& record, std::string_view session)
{
    return SessionSecretKey(common::ApplicationKey(record),
                            common::VersionKey(common::FieldText(record.ProductVersion)), session);
}

platform::SecretKey SessionSecretKey(std::string_view application, std::string_view version,
                                     std::string_view session)
{
    platform::SecretKey key;
    key.application = std::string(application);
    key.version = std::string(version);
    // The name passes through SessionKeyName, so "Prod\\" and "Prod" share one secret.
    key.session = SessionKeyName(session);
    return key;
}

platform::SecretResult MigrateLegacyPassword(const platform::RegKey& sessionKey,
                                             platform::SecretStore& secrets,
                                             const platform::SecretKey& key)
{
    const auto legacy = sessionKey.Value(kPasswordValue);
    if (!legacy)
        return {};
    std::string text = platform::TextOf(*legacy).value_or("");
    platform::SecretResult result;
    // An unscrambled value, or one whose flag is not set, is deleted without being stored, and the
    // result stays a success.
    if (common::IsScrambledPassword(text) && IsStored(sessionKey)) {
        common::UnscramblePassword(text);
        result = secrets.Store(key, text);
    }
    // The plaintext copy is wiped before the method returns, whatever the outcome.
    platform::WipeSecret(text.data(), text.size());
    sessionKey.DeleteValue(kPasswordValue);
    if (!result.Ok())
        SetStored(sessionKey, false);
    return result;
}

platform::SecretResult RememberPassword(const platform::RegKey& sessionKey,
                                        platform::SecretStore& secrets,
                                        const platform::SecretKey& key, std::string_view password,
                                        bool remember)
{
    sessionKey.DeleteValue(kPasswordValue);
    if (remember) {
        auto stored = secrets.Store(key, password);
        SetStored(sessionKey, stored.Ok());
        if (stored.Ok())
            return stored;
        // After a failed store, any earlier secret under this key is erased so that no stale
        // password remains while the flag reads "0".
        secrets.Erase(key);
        return stored;
    }
    SetStored(sessionKey, false);
    const auto erased = secrets.Erase(key);
    // Nothing to forget where there is no secret service.
    return erased.outcome == platform::SecretOutcome::Unavailable ? platform::SecretResult{}
                                                                  : erased;
}

platform::SecretResult RecallPassword(const platform::RegKey& sessionKey,
                                      platform::SecretStore& secrets,
                                      const platform::SecretKey& key,
                                      platform::SecretString& password)
{
    password.Clear();
    if (auto moved = MigrateLegacyPassword(sessionKey, secrets, key); !moved.Ok())
        return moved;
    if (!IsStored(sessionKey))
        return {platform::SecretOutcome::NotFound, "No password is stored for this session."};
    return secrets.Lookup(key, password);
}

} // namespace vek::session
