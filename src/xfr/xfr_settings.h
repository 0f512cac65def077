// Settings of the FTP connection, in the program's registry key (values FtpTls and FtpTlsCaFile).
#pragma once

#include "platform/registry/registry_store.h"
#include "xfr/ftp_session.h"

#include <optional>
#include <string>
#include <string_view>

namespace vek::xfr {

// The program's key in the per-user settings store.
inline constexpr const char* kXfrRootKey = "Software\\Orvalent Inc.\\VEKXFR\\Default";
// The path of a key below it ("Context\\Host"); an empty key gives the program's key itself.
std::string XfrKeyPath(std::string_view key);

inline constexpr const char* kFtpTlsValue = "FtpTls";
inline constexpr const char* kFtpTlsCaFileValue = "FtpTlsCaFile";

// "off", "try" or "require" in any case; nothing for other texts.
std::optional<FtpTls> ParseFtpTls(std::string_view text);
const char* FtpTlsText(FtpTls tls);

struct FtpSettings {
    FtpOptions options;
    // Why no logon may start: FtpTls holds a text that is none of the three values. Guessing
    // would send the password in the clear to a user who asked for encryption.
    std::string error;
};

// The options a session of this program uses: encryption as set (try when unset, so the logon is
// protected wherever the server offers it), the 60-second time-outs. Without a store (it could
// not be opened) the defaults.
FtpSettings ReadFtpSettings(const platform::RegistryStore* store);

// Why the FtpTlsCaFile setting cannot be used (the file cannot be read), or empty when it can or
// is not set.
std::string CaFileProblem(const FtpOptions& options);

} // namespace vek::xfr
