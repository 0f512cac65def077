// Reading the encryption constants that a site sets to its gateway's values, from the same
// configuration (INI file or session) as the connection settings.
#pragma once

#include "crypto/crypto_settings.h"

#include <optional>
#include <string>

namespace vek::comm {

struct TcpPort;
class ConfigSource;

// The settings that configuration `name` gives: every value it does not hold keeps its
// default. Nothing, with the reason in `why`, when a value is malformed or out of its range.
std::optional<crypto::CryptoSettings> ReadCryptoSettings(std::string_view name,
                                                         ConfigSource& config, std::string& why);

// Reads the connection's encryption constants and puts them in force. A configuration whose
// constants cannot be used keeps the settings in force and traces why (never the values).
void ReadCryptoConfig(TcpPort& p, ConfigSource& config);

} // namespace vek::comm
