// FTP settings; see xfr_settings.h.
#include "xfr/xfr_settings.h"

#include "platform/registry_values.h"
#include "platform/text.h"

namespace vek::xfr {

std::optional<FtpTls> ParseFtpTls(std::string_view text)
{
    const std::string t = platform::UpperCase(platform::Trim(text));
    if (t == "OFF")
        return FtpTls::Off;
    if (t == "TRY")
        return FtpTls::Try;
    if (t == "REQUIRE")
        return FtpTls::Require;
    return std::nullopt;
}

const char* FtpTlsText(FtpTls tls)
{
    switch (tls) {
    case FtpTls::Off:
        return "off";
    case FtpTls::Try:
        return "try";
    case FtpTls::Require:
        return "require";
    }
    return "";
}

std::string XfrKeyPath(std::string_view key)
{
    std::string path = kXfrRootKey;
    if (!key.empty())
        path.append("\\").append(key);
    return path;
}

FtpOptions ReadFtpOptions(const platform::RegistryStore* store)
{
    FtpOptions options;
    if (!store)
        return options;
    const platform::RegKey root = store->root();
    if (const auto tls = platform::RegReadText(root, kXfrRootKey, kFtpTlsValue))
        options.tls = ParseFtpTls(*tls).value_or(FtpTls::Try);
    options.caFile =
        platform::Trim(platform::RegReadText(root, kXfrRootKey, kFtpTlsCaFileValue).value_or(""));
    return options;
}

} // namespace vek::xfr
