// Host message 53, the user record.
#include "client/properties/user_record.h"

#include "client/nsk/nsk_codec.h"

#include <vector>

namespace vek::properties {

TUserRecord UserRecordFromReply(std::span<const std::uint8_t> reply)
{
    // All offsets are relative to the record, which starts at reply offset 32.
    const auto field = [reply](std::size_t at, std::size_t width) {
        return nsk::FixedText(reply, kUserRecordAt + at, width, true);
    };
    TUserRecord record;
    record.LogonName = field(kLogonNameAt, kLogonNameSize);
    record.UserId = field(kUserIdAt, kUserIdSize);
    record.DefaultSubvol = field(kDefaultSubvolAt, kDefaultSubvolSize);
    // There are four big-endian 16-bit codes, two bytes apart. The last one, purge, is at reply
    // offset 32 + 82 + 6 = 120.
    for (std::size_t i = 0; i < record.DefaultSecurity.size(); ++i)
        record.DefaultSecurity[i] =
            nsk::ReplyBe16(reply, kUserRecordAt + kDefaultSecurityAt + 2 * i);
    record.OssProgram = field(kOssProgramAt, kOssProgramSize);
    record.OssDirectory = field(kOssDirectoryAt, kOssDirectorySize);
    return record;
}

bool ReadUserRecord(nsk::NskEngine& engine, std::string_view system, std::string_view name,
                    TUserRecord& out, bool showErrors)
{
    // One buffer, sized for the full reply, carries the request. Only its first 66 bytes are sent,
    // with the name at offset 22. The reply is then read back from the same buffer.
    std::vector<std::uint8_t> buffer(kUserRecordReplySize, 0);
    nsk::PutFixedText(buffer, kUserRecordNameAt, kUserRecordNameSize, name);
    const nsk::NskReply reply =
        nsk::Request(engine, buffer, kMsgUserRecord, system, showErrors, kUserRecordReplySize,
                     kUserRecordRequestSize, kUserRecordReplySize);
    if (!reply.ok)
        return false;
    // Only the bytes that arrived are parsed, so a short reply leaves its later fields empty. On
    // failure the function returns before this line, and `out` is untouched.
    out = UserRecordFromReply(std::span(buffer).first(reply.received));
    return true;
}

} // namespace vek::properties
