// Checking and holding the library's encryption constants.
#include "crypto/crypto_settings.h"

#include <mutex>

namespace vek::crypto {
namespace {

// Function-local statics are built on first use, and thread-safely, so the lock and the settings
// exist before any caller reaches them.
std::mutex& SettingsMutex()
{
    static std::mutex m;
    return m;
}

CryptoSettings& SettingsInForce()
{
    // Holds the defaults until a SetCryptoSettings call replaces them.
    static CryptoSettings s;
    return s;
}

} // namespace

std::optional<std::string> CheckCryptoSettings(const CryptoSettings& s)
{
    // Prime is big-endian: front() is its most significant byte and back() its least, so each test
    // reads one end. Only the first failing rule is reported.
    if ((s.Prime.front() & 0x80) == 0) {
        return "the Diffie-Hellman prime must be a 512-bit number (its top bit set)";
    }
    if ((s.Prime.back() & 1) == 0) {
        return "the Diffie-Hellman prime must be odd";
    }
    if (s.Generator < 2) {
        return "the Diffie-Hellman generator must be at least 2";
    }
    if (s.LocalKeyModulus < 2 || s.LocalKeyModulus > 32767) {
        return "the local-key modulus must lie in 2..32767";
    }
    if (s.LocalKeyMultiplier < 2 || s.LocalKeyMultiplier >= s.LocalKeyModulus) {
        return "the local-key multiplier must lie in 2..modulus - 1";
    }
    if (s.LocalKeyThreshold >= s.LocalKeyModulus) {
        return "the local-key threshold must be below the modulus";
    }
    return std::nullopt;
}

CryptoSettings CryptoSettingsInForce()
{
    const std::lock_guard lock(SettingsMutex());
    // Returns a copy taken under the lock, so the caller's snapshot stays as it is when the
    // settings are replaced later.
    return SettingsInForce();
}

bool SetCryptoSettings(const CryptoSettings& s, std::string* why)
{
    // The check runs before the lock is taken, as it reads only the caller's own object.
    if (auto problem = CheckCryptoSettings(s)) {
        if (why != nullptr) {
            *why = std::move(*problem);
        }
        return false;
    }
    const std::lock_guard lock(SettingsMutex());
    SettingsInForce() = s;
    return true;
}

} // namespace vek::crypto
