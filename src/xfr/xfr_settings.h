// Settings of the FTP connection, in the program's registry key (values FtpTls and FtpTlsCaFile).
#pragma once

#include "xfr/context_store.h"
#include "xfr/ftp_session.h"

#include <optional>
#include <string_view>

namespace vek::xfr {

inline constexpr const char* kFtpTlsValue = "FtpTls";
inline constexpr const char* kFtpTlsCaFileValue = "FtpTlsCaFile";

// "off", "try" or "require" in any case; nothing for other texts.
std::optional<FtpTls> ParseFtpTls(std::string_view text);
const char* FtpTlsText(FtpTls tls);

// The options a session of this program uses: encryption as set (try when unset or unreadable,
// so the logon is protected wherever the server offers it), the 60-second time-outs.
FtpOptions ReadFtpOptions(const ContextStore& store);

} // namespace vek::xfr
