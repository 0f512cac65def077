// Settings of the FTP connection, in the program's registry key (values FtpTls and FtpTlsCaFile).
#pragma once

#include "platform/registry_store.h"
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

// The options a session of this program uses: encryption as set (try when unset or unreadable,
// so the logon is protected wherever the server offers it), the 60-second time-outs. Without a
// store (it could not be opened) the defaults.
FtpOptions ReadFtpOptions(const platform::RegistryStore* store);

} // namespace vek::xfr
