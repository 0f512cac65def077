// FTP settings; see xfr_settings.h.
#include "xfr/xfr_settings.h"

#include "platform/registry/registry_values.h"
#include "platform/text/text.h"
#include "xfr/setup_file_naming.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace vek::xfr {

std::optional<FtpTls> ParseFtpTls(std::string_view text)
{
    // Surrounding spaces and case are ignored, so " Try " and "require" both parse. Any other text
    // gives nullopt.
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
    // For example, "Context\\Host" gives the program's key followed by "\\Context\\Host". No
    // separator is added for an empty key.
    std::string path = kXfrRootKey;
    if (!key.empty())
        path.append("\\").append(key);
    return path;
}

FtpSettings ReadFtpSettings(const platform::RegistryStore* store)
{
    FtpSettings settings;
    // Without a store the settings are the defaults, and error stays unset.
    if (!store)
        return settings;
    const platform::RegKey root = store->Root();
    const auto tls = platform::RegReadText(root, kXfrRootKey, kFtpTlsValue);
    // A missing or blank value keeps the default encryption. A value that does not parse also
    // keeps it, but sets error.
    if (tls && !platform::Trim(*tls).empty()) { // an empty value is no setting
        if (const auto parsed = ParseFtpTls(*tls))
            settings.options.tls = *parsed;
        else
            settings.error = std::string("The setting ") + kFtpTlsValue + " in " + kXfrRootKey +
                             " is \"" + PrintableText(*tls) +
                             "\", which is none of off, try and require. Nothing was sent to "
                             "the server.";
    }
    // A missing value becomes an empty path, which CaFileProblem treats as not set.
    settings.options.caFile =
        platform::Trim(platform::RegReadText(root, kXfrRootKey, kFtpTlsCaFileValue).value_or(""));
    return settings;
}

std::string CaFileProblem(const FtpOptions& options)
{
    // The file is only checked when encryption can be used and a file is named.
    if (options.tls == FtpTls::Off || options.caFile.empty())
        return {};
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(options.caFile, ec);
    // A folder is refused even if it is readable. Anything else must pass access with R_OK.
    if (!folder && ::access(options.caFile.c_str(), R_OK) == 0)
        return {};
    // When the path is not a folder, errno comes from the failed access call.
    const std::string why = folder ? "it is a folder" : std::strerror(errno);
    return std::string("The certificate file ") + PrintableText(options.caFile) + " named by " +
           kFtpTlsCaFileValue + " in " + kXfrRootKey + " cannot be read: " + why +
           ". Nothing was sent to the server.";
}

} // namespace vek::xfr
