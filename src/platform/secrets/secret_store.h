// Remembered logon passwords in the desktop secret store (the Secret Service on the session bus).
// The settings store keeps only whether a password is stored; the password itself lives here,
// keyed by maker, application key, version key and session.
#pragma once

#include "platform/secrets/secret_string.h"

#include <memory>
#include <string>
#include <string_view>

namespace vek::platform {

// Which stored password. The application key and session compare without case, as they do in
// the settings store, so the service is given them upper-cased.
struct SecretKey {
    std::string maker = "Orvalent Inc.";
    std::string application; // "Korvane"
    std::string version;     // "2.3.0"
    std::string session;     // "Default"
};

enum class SecretOutcome {
    Done,        // stored, found or erased
    NotFound,    // lookup only: nothing stored under the key
    Unavailable, // no secret service: the password cannot be remembered
    Failed,      // the service refused or failed
};

struct SecretResult {
    SecretOutcome outcome = SecretOutcome::Done;
    std::string reason; // for the user when not Done; never holds the secret
    bool Ok() const { return outcome == SecretOutcome::Done; }
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Whether passwords can be remembered at all, and if not, why (for the user).
    virtual SecretResult Availability() = 0;
    virtual SecretResult Store(const SecretKey& key, std::string_view password) = 0;
    virtual SecretResult Lookup(const SecretKey& key, SecretString& password) = 0;
    // Erasing a key that holds nothing is Done.
    virtual SecretResult Erase(const SecretKey& key) = 0;
};

// The desktop's Secret Service through libsecret.
std::unique_ptr<SecretStore> MakeDesktopSecretStore();

} // namespace vek::platform
