// Places of version nodes and their clipboard format name; see session_place.h.
#include "client/session_manager/session_place.h"

#include "common/identity/key_paths.h"
#include "platform/registry/registry_values.h"

namespace vek::session_manager {
namespace {

// VersionNodeCaption adds this prefix and PlaceOfVersionNode strips it. Stripping relies only on
// the prefix's length of 8 characters.
constexpr std::string_view kVersionCaption = "Version ";

} // namespace

std::string VersionNodeCaption(std::string_view versionKey)
{
    return std::string(kVersionCaption) + std::string(versionKey);
}

SessionPlace PlaceOfRecord(const common::AppRecord& record)
{
    return {common::ApplicationKey(record),
            common::VersionKey(common::FieldText(record.ProductVersion))};
}

SessionPlace PlaceOfVersionNode(std::string_view applicationCaption,
                                std::string_view versionCaption)
{
    // Only the length is checked, not the prefix text. "Version 2.3.0" gives "2.3.0", and a
    // caption no longer than the prefix gives an empty version.
    const std::string_view version = versionCaption.size() > kVersionCaption.size()
                                         ? versionCaption.substr(kVersionCaption.size())
                                         : std::string_view();
    return {std::string(applicationCaption), std::string(version)};
}

SessionPlace PlaceOfLevel(int level, const common::AppRecord& record,
                          std::string_view applicationCaption, std::string_view versionCaption)
{
    // Level 0 is the tree's root. Any other level, including a negative one, reads the place from
    // the captions.
    return level == 0 ? PlaceOfRecord(record)
                      : PlaceOfVersionNode(applicationCaption, versionCaption);
}

std::string SessionFormatName(int level, const common::AppRecord& record, std::string_view app)
{
    // The root uses the InternalName field as stored. Deeper nodes build "VEK" plus the
    // application key.
    return level == 0 ? common::FieldText(record.InternalName) : "VEK" + std::string(app);
}

std::optional<std::string> VersionKeyPathOf(const SessionPlace& place)
{
    return common::VersionKeyPathOf(place.app, place.version);
}

std::optional<std::string> SessionsKeyPathOf(const SessionPlace& place)
{
    const auto version = VersionKeyPathOf(place);
    // When the version path is refused, the sessions path is refused too.
    return version ? std::optional(common::SessionsKeyPathBelow(*version)) : std::nullopt;
}

} // namespace vek::session_manager
