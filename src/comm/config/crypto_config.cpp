// Reading the encryption constants. The prime is 128 hexadecimal digits, longer than one
// configuration value may be, so it is stored as two halves of 64 digits each.
#include "comm/config/crypto_config.h"

#include "comm/backend.h"
#include "comm/connection/tcp_port.h"
#include "comm/util/cat.h"

#include <charconv>
#include <limits>

namespace vek::comm {
namespace {

constexpr const char* kEncryptionSection = "Encryption";
// With the 128-digit prime described above, each half is 64 digits and fills 32 bytes, so the low
// half starts at byte kHalfDigits / 2 of Prime.
constexpr std::size_t kHalfDigits = crypto::kPrimeBytes; // two digits a byte, half the bytes

// An integer that configuration values cannot hold, so that a missing value is told apart.
constexpr int kMissing = std::numeric_limits<int>::min();

// Parses one half into kHalfDigits / 2 bytes at out, two digits per byte, first pair first. An
// absent key reads as empty and fails the length test. Bytes parsed before a bad pair stay in out,
// and the caller then drops them.
bool ReadHalf(std::string_view name, ConfigSource& config, const char* key, std::uint8_t* out,
              std::string& why)
{
    const std::string text = config.ReadString(name, kEncryptionSection, key, "");
    if (text.size() != kHalfDigits) {
        why = Cat(key, " must be ", kHalfDigits, " hexadecimal digits");
        return false;
    }
    for (std::size_t i = 0; i < kHalfDigits / 2; ++i) {
        const char* first = text.data() + 2 * i;
        const auto r = std::from_chars(first, first + 2, out[i], 16);
        // Checking ptr rejects a pair whose second character is not a digit: for "7g", from_chars
        // stops after the 7.
        if (r.ec != std::errc{} || r.ptr != first + 2) {
            why = Cat(key, " must be ", kHalfDigits, " hexadecimal digits");
            return false;
        }
    }
    return true;
}

bool ReadU16(std::string_view name, ConfigSource& config, const char* key, std::uint16_t& out,
             std::string& why)
{
    const int v = config.ReadInt(name, kEncryptionSection, key, kMissing);
    // An absent key leaves the field at its default and is not an error.
    if (v == kMissing)
        return true;
    if (v < 0 || v > 65535) {
        why = Cat(key, " must lie in 0..65535");
        return false;
    }
    out = static_cast<std::uint16_t>(v);
    return true;
}

} // namespace

std::optional<crypto::CryptoSettings> ReadCryptoSettings(std::string_view name,
                                                         ConfigSource& config, std::string& why)
{
    crypto::CryptoSettings s;
    // The prime is taken only as a whole. Once either half is present, both must parse, so a lone
    // DH_PrimeHigh fails on DH_PrimeLow's length.
    const bool high = !config.ReadString(name, kEncryptionSection, "DH_PrimeHigh", "").empty();
    const bool low = !config.ReadString(name, kEncryptionSection, "DH_PrimeLow", "").empty();
    if (high || low) {
        if (!ReadHalf(name, config, "DH_PrimeHigh", s.Prime.data(), why) ||
            !ReadHalf(name, config, "DH_PrimeLow", s.Prime.data() + kHalfDigits / 2, why))
            return std::nullopt;
    }
    // Stops at the first bad key, and that key's reason is the one left in why.
    if (!ReadU16(name, config, "DH_Generator", s.Generator, why) ||
        !ReadU16(name, config, "DefaultBitOffset", s.DefaultBitOffset, why) ||
        !ReadU16(name, config, "SharedBitOffset", s.SharedBitOffset, why) ||
        !ReadU16(name, config, "LocalKeyMultiplier", s.LocalKeyMultiplier, why) ||
        !ReadU16(name, config, "LocalKeyModulus", s.LocalKeyModulus, why) ||
        !ReadU16(name, config, "LocalKeyThreshold", s.LocalKeyThreshold, why))
        return std::nullopt;
    // Values that are each in range can still be refused together; the check's text then becomes
    // the reason.
    if (auto problem = crypto::CheckCryptoSettings(s)) {
        why = std::move(*problem);
        return std::nullopt;
    }
    return s;
}

void ReadCryptoConfig(TcpPort& p, ConfigSource& config)
{
    std::string why;
    const auto s = ReadCryptoSettings(p.configName, config, why);
    // SetCryptoSettings can also refuse, giving its reason in why. Either failure ends in the same
    // trace, never in the port's error fields, so the connect goes on.
    if (s && crypto::SetCryptoSettings(*s, &why))
        return;
    if (p.traceLevel >= 1)
        Trace(p, 0,
              Cat(p.tracePrefix, "Encryption settings of ", p.configName, " not used: ", why,
                  "; the settings in force are kept"));
}

} // namespace vek::comm
