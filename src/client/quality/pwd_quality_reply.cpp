// Message 7010; see pwd_quality_reply.h.
#include "client/quality/pwd_quality_reply.h"

#include "client/session/road/host_request.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <array>

namespace vek::quality {

namespace {

using R = TPwdQualityReply;

// A big-endian 16-bit value at `at`, or 0 when the reply ends before both bytes, so a short reply
// yields zeros instead of a read past its end.
std::uint16_t Word(std::span<const std::uint8_t> reply, std::size_t at)
{
    return reply.size() >= at + 2 ? platform::GetBe16(reply, at) : 0;
}

// Any nonzero word counts as set, 0x0100 as well as 1.
bool Flag(std::span<const std::uint8_t> reply, std::size_t at)
{
    return Word(reply, at) != 0;
}

} // namespace

// Each field is read at its offset in TPwdQualityReply, so the reply may be shorter than the full
// 179 bytes.
TPwdQualityView ReadPwdQualityReply(std::span<const std::uint8_t> reply)
{
    TPwdQualityView v;
    v.qualityOn = Flag(reply, offsetof(R, qualityOn));
    v.minChars = Word(reply, offsetof(R, minChars));
    v.minAlpha = Word(reply, offsetof(R, minAlpha));
    v.minNumeric = Word(reply, offsetof(R, minNumeric));
    v.minSpecial = Word(reply, offsetof(R, minSpecial));
    v.maxSame = Word(reply, offsetof(R, maxSame));
    v.maxSameConsec = Word(reply, offsetof(R, maxSameConsec));
    v.notDictionary = Flag(reply, offsetof(R, notDictionary));
    v.notMatchUser = Flag(reply, offsetof(R, notMatchUser));
    v.subNotMatchUser = Flag(reply, offsetof(R, subNotMatchUser));
    v.subNotDictionary = Flag(reply, offsetof(R, subNotDictionary));
    v.notCurrent = Flag(reply, offsetof(R, notCurrent));
    v.noRepeat = Flag(reply, offsetof(R, noRepeat));
    v.noSequence = Flag(reply, offsetof(R, noSequence));
    constexpr std::size_t kDictionaryAt = offsetof(R, dictionary);
    // Example: a full reply leaves 129 bytes from offset 50, cut to 49, so the field's fiftieth
    // byte is never read; a 60-byte reply gives 10 bytes.
    if (reply.size() > kDictionaryAt) {
        // The field's last byte counts as 0 whatever the host put there.
        const std::size_t length = std::min(reply.size() - kDictionaryAt, kMaxDictionaryChars);
        v.dictionary = session::FieldText(reply, kDictionaryAt, length);
    }
    // The fields after the dictionary sit at fixed offsets from 100, whatever text length the
    // dictionary has.
    v.upLowCase = Flag(reply, offsetof(R, upLowCase));
    v.minUpper = Word(reply, offsetof(R, minUpper));
    v.minLower = Word(reply, offsetof(R, minLower));
    v.minMustChange = Word(reply, offsetof(R, minMustChange));
    return v;
}

std::string ShowQualityNumber(std::uint16_t value)
{
    return value == 0 ? std::string("None") : std::to_string(value);
}

std::optional<TPwdQualityView> RequestPwdQuality(session::HostRequester& session,
                                                 std::string_view node)
{
    // The buffer starts zeroed and is as large as the full reply.
    std::array<std::uint8_t, kPwdQualityReplySize> buffer{};
    // On any failure no view is returned, and the caller leaves the boxes cleared.
    if (!session::SendHostRequest(buffer, session, kMsgPwdQuality, node, kPwdQualityReplySize,
                                  kPwdQualityRequestSize, kPwdQualityReplySize))
        return std::nullopt;
    // The whole buffer is read, so any part of it the request did not fill reads as 0.
    return ReadPwdQualityReply(buffer);
}

} // namespace vek::quality
