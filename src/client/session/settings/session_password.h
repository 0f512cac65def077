// A session's remembered logon password: kept in the desktop secret store, with only the switch
// `PasswordStored` in the session key. A scrambled `Password` value left by older versions is
// moved into the secret store the first time the session's password is asked for, and erased.
#pragma once

#include "common/identity/app_record.h"
#include "platform/registry/registry_store.h"
#include "platform/secrets/secret_store.h"

#include <string_view>

namespace vek::session {

// The secret-store key of a session of the program named by `record`.
platform::SecretKey SessionSecretKey(const common::AppRecord& record, std::string_view session);
// The secret-store key of a session of an application key's version.
platform::SecretKey SessionSecretKey(std::string_view application, std::string_view version,
                                     std::string_view session);

// With `remember`, stores the password and sets `PasswordStored` "1"; without it (or when the
// secret store cannot take it) erases any stored password and sets "0". Any legacy `Password`
// value is removed either way. The result tells the caller why a password was not remembered.
platform::SecretResult RememberPassword(const platform::RegKey& sessionKey,
                                        platform::SecretStore& secrets,
                                        const platform::SecretKey& key, std::string_view password,
                                        bool remember);

// The remembered password of a session whose `PasswordStored` is set, after moving a legacy
// value into the secret store. NotFound when none is remembered.
platform::SecretResult RecallPassword(const platform::RegKey& sessionKey,
                                      platform::SecretStore& secrets,
                                      const platform::SecretKey& key,
                                      platform::SecretString& password);

// Moves a legacy scrambled `Password` value into the secret store and erases it. Without a
// secret service the value is erased all the same (it is as good as the password in the clear)
// and `PasswordStored` is cleared; the result says why. Done when there was nothing to move.
platform::SecretResult MigrateLegacyPassword(const platform::RegKey& sessionKey,
                                             platform::SecretStore& secrets,
                                             const platform::SecretKey& key);

} // namespace vek::session
