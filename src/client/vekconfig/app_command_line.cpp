// vekConfig's command line; see app_command_line.h.
#include "client/vekconfig/app_command_line.h"

#include "client/session/settings/session_values.h"
#include "common/identity/key_paths.h"
#include "common/text/text_utils.h"
#include "platform/registry/registry_values.h"

#include <algorithm>

namespace vek::vekconfig {
namespace {

// A version of this many characters still fits ProductVersion with its ".0".
constexpr std::size_t kMaxVersionArgument = sizeof(common::AppRecord{}.ProductVersion) - 1 - 2;

// A backslash would split the value into more than one key level, and control characters cannot
// stand in a key name.
bool UsableArgument(const std::string& text)
{
    return !text.empty() && text.find('\\') == std::string::npos &&
           std::none_of(text.begin(), text.end(), [](char c) { return platform::IsControl(c); });
}

} // namespace

std::optional<common::AppRecord> RecordFromCommandLine(const std::vector<std::string>& args)
{
    if (args.empty())
        return std::nullopt;
    std::vector<std::string> parts;
    // Only the first three arguments are kept and trimmed; one unusable kept argument, even an
    // empty second, refuses the whole line.
    for (std::size_t i = 0; i < args.size() && i < 3; ++i)
        parts.push_back(common::Trim(args[i]));
    if (!std::all_of(parts.begin(), parts.end(), UsableArgument))
        return std::nullopt;
    common::AppRecord record = common::EmptyAppRecord();
    // The first argument names the program key, e.g. "qyl" gives InternalName "vekQYL".
    common::SetField(record.InternalName, "vek" + common::UpperCase(parts[0]));
    if (parts.size() > 1) {
        // The length is checked before ".0" is added, so "3.1" becomes "3.1.0" only while it still
        // fits.
        if (parts[1].size() > kMaxVersionArgument)
            return std::nullopt;
        common::SetField(record.ProductVersion, parts[1] + ".0");
    }
    if (parts.size() > 2) {
        if (session::IsReservedSessionName(parts[2]))
            return std::nullopt;
        common::SetField(record.SessionName, parts[2]);
    }
    return record;
}

std::optional<std::string> RecordKeyPath(const common::AppRecord& record)
{
    std::string path(common::kMakerKey);
    // Without an InternalName the maker key alone is the path, even when a version or session name
    // is set.
    if (common::FieldText(record.InternalName).empty())
        return path;
    const std::string app = common::ApplicationKey(record);
    if (!platform::IsKeyName(app))
        return std::nullopt;
    path += "\\" + app;
    const std::string product = common::FieldText(record.ProductVersion);
    if (!product.empty()) {
        // The stored version text is turned into its key name and checked again, since a version
        // taken from elsewhere need not be one key name.
        const std::string version = common::VersionKey(product);
        if (!platform::IsKeyName(version))
            return std::nullopt;
        path += "\\" + version;
    }
    if (!common::FieldText(record.SessionName).empty())
        path += "\\" + std::string(common::kSessionsKey);
    return path;
}

} // namespace vek::vekconfig
