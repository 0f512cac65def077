// The logon reply's reader; see logon_identity.h.
#include "client/session/logon/logon_identity.h"

#include "client/session/logon/logon_messages.h"
#include "client/session/road/host_header.h"
#include "platform/text/byte_order.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cstddef>

namespace vek::session {

namespace {

// The offsets come from the session's own record of the logon reply.
constexpr std::size_t kSystemAt = offsetof(TLogonReply, homeNode);
constexpr std::size_t kAliasAt = offsetof(TLogonReply, aliasFlag);
constexpr std::size_t kFeatureCountAt = offsetof(TLogonReply, featureCount);
constexpr std::size_t kFeaturesAt = offsetof(TLogonReply, features);
// Each feature code takes two bytes, so the 20-byte features field holds at most 10 codes, and the
// count the host sends is capped to this.
constexpr std::size_t kMaxFeatures = sizeof(TLogonReply::features) / 2;
constexpr std::size_t kGroupAt = offsetof(TLogonReply, groupNumber);
constexpr std::size_t kUserAt = offsetof(TLogonReply, userNumber);
constexpr std::size_t kNameAt = offsetof(TLogonReply, userName);

static_assert(sizeof(TLogonIdentity::systemRaw) == sizeof(TLogonReply::homeNode));
static_assert(sizeof(TLogonIdentity::nameRaw) == sizeof(TLogonReply::userName));
// The user's name is the last field read, so a reply of kLogonReplyFieldsEnd bytes holds every
// field this reader takes; the size check in ParseLogonIdentity rests on this.
static_assert(kNameAt + sizeof(TLogonReply::userName) == kLogonReplyFieldsEnd);

template <std::size_t N>
void CopyField(std::span<const std::uint8_t> reply, std::size_t at, std::array<std::uint8_t, N>& to)
{
    const auto field = platform::FieldAt<N>(reply, at);
    std::copy(field.begin(), field.end(), to.begin());
}

std::string UpToNul(std::span<const std::uint8_t> raw)
{
    return FieldText(raw, 0, raw.size());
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
    // A reply shorter than the read fields gives nothing rather than a half-filled record; bytes
    // past those fields are ignored.
    if (reply.size() < kLogonReplyFieldsEnd)
        return std::nullopt;
    TLogonIdentity id;
    CopyField(reply, kSystemAt, id.systemRaw);
    CopyField(reply, kAliasAt, id.aliasWord);
    CopyField(reply, kNameAt, id.nameRaw);
    // Group and user arrive as big-endian 16-bit words, and only the low byte of each is kept in
    // the record.
    id.group = static_cast<std::uint8_t>(platform::GetBe16(reply, kGroupAt));
    id.user = static_cast<std::uint8_t>(platform::GetBe16(reply, kUserAt));
    // Example: a count of 3 reads the two-byte codes at offsets 68, 70 and 72, while a count of 40
    // is cut to 10.
    const std::size_t count =
        std::min<std::size_t>(platform::GetBe16(reply, kFeatureCountAt), kMaxFeatures);
    for (std::size_t i = 0; i < count; ++i)
        id.features.push_back(FieldText(reply, kFeaturesAt + 2 * i, 2));
    return id;
}

} // namespace vek::session
