// Host message 75, the personnel record.
#include "client/properties/personnel_record.h"

#include "client/nsk/nsk_codec.h"
#include "platform/text/byte_order.h"

#include <vector>

namespace vek::properties {

// The offsets read here count from the record's first byte, not from the reply's, so a caller
// holding the whole reply must pass it from kPersonnelRecordAt on. Texts[i] is filled from
// kPersonnelFields[i], so a text and its control share an index.
TPersonnelRecord NormalizePersonnelRecord(std::span<const std::uint8_t> record)
{
    TPersonnelRecord out;
    out.Kind = nsk::ReplyBe16(record, kPersonnelRecordKindAt);
    out.Name = nsk::FixedText(record, kPersonnelRecordNameAt, kPersonnelRecordNameSize, true);
    out.LastUpdate = static_cast<std::int64_t>(nsk::ReplyBe64(record, kPersonnelUpdatedAt));
    for (std::size_t i = 0; i < kPersonnelFieldCount; ++i)
        out.Texts[i] =
            nsk::FixedText(record, kPersonnelFields[i].at, kPersonnelFields[i].width, true);
    return out;
}

bool ReadPersonnelRecord(nsk::NskEngine& engine, std::string_view system, std::string_view name,
                         bool alias, TPersonnelRecord& out)
{
    // One buffer carries both the request (its first kPersonnelRequestSize bytes) and the reply,
    // so it is sized for the reply.
    std::vector<std::uint8_t> buffer(kPersonnelReplySize, 0);
    platform::PutBe16(buffer, kPersonnelKindAt, alias ? 1 : 0);
    nsk::PutFixedText(buffer, kPersonnelNameAt, kPersonnelNameSize, name);
    const nsk::NskReply reply =
        nsk::Request(engine, buffer, kMsgPersonnelRecord, system, false, kPersonnelReplySize,
                     kPersonnelRequestSize, kPersonnelReplySize);
    if (!reply.ok)
        return false;
    // Only the bytes that arrived are read. A reply of 22 bytes or fewer gives an empty span, and
    // so a record of zeros and empty texts, yet the call still reports success.
    const auto received = std::span<const std::uint8_t>(buffer).first(reply.received);
    out = NormalizePersonnelRecord(received.size() > kPersonnelRecordAt
                                       ? received.subspan(kPersonnelRecordAt)
                                       : std::span<const std::uint8_t>());
    return true;
}

} // namespace vek::properties
