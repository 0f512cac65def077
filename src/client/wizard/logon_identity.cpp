// The logon reply's fields the wizard uses; see logon_identity.h.
#include "client/wizard/logon_identity.h"

#include "client/session/host_header.h"
#include "platform/byte_order.h"
#include "platform/text.h"

#include <algorithm>

namespace vek::wizard {

namespace {

constexpr std::size_t kSystemAt = 32;
constexpr std::size_t kAliasAt = 42;
constexpr std::size_t kFeatureCountAt = 66;
constexpr std::size_t kFeaturesAt = 68;
constexpr std::size_t kMaxFeatures = 10;
constexpr std::size_t kGroupAt = 88;
constexpr std::size_t kUserAt = 90;
constexpr std::size_t kNameAt = 92;

// The ten two-byte feature codes starting at offset 68 must end by the group number's offset.
static_assert(kFeaturesAt + 2 * kMaxFeatures <= kGroupAt);
// The 44-byte name must end exactly where the reply's fields end, which is the size checked by
// ParseLogonIdentity.
static_assert(kNameAt + 44 == kLogonReplyFieldsEnd);

template <std::size_t N>
void CopyField(std::span<const std::uint8_t> reply, std::size_t at, std::array<std::uint8_t, N>& to)
{
    const auto field = platform::FieldAt<N>(reply, at);
    std::copy(field.begin(), field.end(), to.begin());
}

// The field text is read over the whole raw array, and it stops at the first NUL.
std::string UpToNul(std::span<const std::uint8_t> raw)
{
    return session::FieldText(raw, 0, raw.size());
}

} // namespace

std::string TLogonIdentity::System() const
{
    return UpToNul(systemRaw);
}

std::string TLogonIdentity::Name() const
{
    return UpToNul(nameRaw);
}

bool TLogonIdentity::HasFeature(std::string_view code) const
{
    return std::any_of(features.begin(), features.end(),
                       [&](const std::string& f) { return platform::SameText(f, code); });
}

std::optional<TLogonIdentity> ParseLogonIdentity(std::span<const std::uint8_t> reply)
{
    // After this check every fixed offset below lies within the reply.
    if (reply.size() < kLogonReplyFieldsEnd)
        return std::nullopt;
    TLogonIdentity id;
    CopyField(reply, kSystemAt, id.systemRaw);
    CopyField(reply, kAliasAt, id.aliasWord);
    CopyField(reply, kNameAt, id.nameRaw);
    // The group and user words are read big-endian and only their low byte is kept: 0x0105 becomes
    // 5.
    id.group = static_cast<std::uint8_t>(platform::GetBe16(reply, kGroupAt));
    id.user = static_cast<std::uint8_t>(platform::GetBe16(reply, kUserAt));
    // The host's count is capped at ten: a count of 12 reads ten codes, and a count of 0 leaves
    // the list empty.
    const std::size_t count =
        std::min<std::size_t>(platform::GetBe16(reply, kFeatureCountAt), kMaxFeatures);
    for (std::size_t i = 0; i < count; ++i)
        id.features.push_back(session::FieldText(reply, kFeaturesAt + 2 * i, 2));
    return id;
}

} // namespace vek::wizard
