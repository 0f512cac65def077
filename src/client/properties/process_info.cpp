// Host message 6040, the information of one process.
#include "client/properties/process_info.h"

#include "client/nsk/nsk_codec.h"
#include "common/nsk/nsk_names.h"

#include <vector>

namespace vek::properties {

// The offsets are reply offsets, so `reply` must start at the header. The signed fields reread the
// 16-bit word as two's complement, so a priority word of 0xFFFF becomes -1.
TProcessInfo ProcessInfoFromReply(std::span<const std::uint8_t> reply)
{
    const auto be16 = [reply](std::size_t at) { return nsk::ReplyBe16(reply, at); };
    const auto text = [reply](std::size_t at, std::size_t width) {
        return nsk::FixedText(reply, at, width, true);
    };
    TProcessInfo info;
    info.Cpu = static_cast<std::int16_t>(be16(kProcessCpuAt));
    info.Pin = static_cast<std::int16_t>(be16(kProcessPinAt));
    info.AccessId = be16(kProcessAccessIdAt);
    info.Priority = static_cast<std::int16_t>(be16(kProcessPriorityAt));
    info.OssFlag = be16(kProcessOssFlagAt);
    info.State = be16(kProcessStateAt);
    // Only the low byte of the wait word is kept; its high byte is dropped.
    info.WaitState = static_cast<std::uint8_t>(be16(kProcessWaitAt) & 0xFF);
    info.OssPid = static_cast<std::int32_t>(nsk::ReplyBe32(reply, kProcessOssPidAt));
    info.CreationTime = static_cast<std::int64_t>(nsk::ReplyBe64(reply, kProcessCreatedAt));
    info.ProcessTime = static_cast<std::int64_t>(nsk::ReplyBe64(reply, kProcessTimeAt));
    info.ProgramFile = text(kProcessProgramAt, kProcessFileSize);
    info.Myterm = text(kProcessMytermAt, kProcessFileSize);
    info.SwapFile = text(kProcessSwapAt, kProcessFileSize);
    info.OssProgram = text(kProcessOssPathAt, kProcessOssPathSize);
    return info;
}

bool ReadProcessInfo(nsk::NskEngine& engine, std::string_view fullName, TProcessInfo& out,
                     bool* cut)
{
    // The request and reply share this buffer. The name goes at offset 22, inside the first
    // kProcessRequestSize bytes that are sent.
    std::vector<std::uint8_t> buffer(kProcessReplySize, 0);
    nsk::PutFixedText(buffer, kProcessNameAt, kProcessNameSize, fullName);
    const nsk::NskReply reply =
        nsk::Request(engine, buffer, kMsgProcessInfo, common::ExtractSystemName(fullName), false,
                     kProcessReplySize, kProcessRequestSize, kProcessReplySize);
    // `cut` is set before the success check, so the caller learns of a cut reply even when the
    // call then returns false.
    if (cut != nullptr)
        *cut = reply.cut;
    if (!reply.ok)
        return false;
    // The span is limited to the bytes received, so fields past a short reply read from no stale
    // buffer bytes.
    out = ProcessInfoFromReply(std::span(buffer).first(reply.received));
    return true;
}

} // namespace vek::properties
