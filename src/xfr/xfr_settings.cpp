// FTP settings; see xfr_settings.h.
#include "xfr/xfr_settings.h"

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

FtpOptions ReadFtpOptions(const ContextStore& store)
{
    FtpOptions options;
    if (const auto tls = store.readText("", kFtpTlsValue))
        options.tls = ParseFtpTls(*tls).value_or(FtpTls::Try);
    options.caFile = platform::Trim(store.readText("", kFtpTlsCaFileValue).value_or(""));
    return options;
}

} // namespace vek::xfr
