// Texts of a Guardian file's attribute fields (type, state, owner, time), the session's home
// node and the names qualified with it, a node's information record (host message 10) and the
// user's Documents folder. Numbers come in this machine's order; the readers of the host's
// records convert them.
#pragma once

#include "client/nsk/nsk_codec.h"
#include "client/nsk/nsk_engine.h"
#include "common/nsk/owner_id.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vek::nsk {

using common::FormatOwnerId;
using common::ParseOwnerId;

// The number, signed, then " (unstructured)", " (relative)", " (entry - sequenced)" or
// " (key - sequenced)" for 0 to 3; any other type gives the number alone.
std::string FormatFileType(std::uint16_t fileType);
// "closed" for 0, else "open"; "crash open" (0x4000), "broken" (0x2000) and "corrupt" (0x1000)
// in that order, a later one winning.
std::string FormatFileState(std::uint16_t fileState);
// The Julian timestamp in the session's time base, formatted with `pattern` (common::
// FormatDateTime); a zero timestamp, which stands for no time, gives an empty text.
std::string FormatJulianTimestamp(std::string_view pattern, std::int64_t julian);

// The session's home node, trimmed and upper-cased (such as "\ALPHA").
std::string HomeNodeName(NskEngine& engine);
// The trimmed name, with the home node and a point in front unless it is empty or begins with
// a backslash.
std::string QualifyNskName(NskEngine& engine, std::string_view name);

// The node information record: the 236 bytes after the reply header of message 10.
struct TNskNodeInfo {
    char ServerVersion[12];
    char ServerProcess[36];
    char ServerProgram[36];
    char SystemName[10];
    char LogonName[44];
    std::uint8_t Reserved1[46];
    char DefaultLocation[50];
    std::uint8_t Reserved2[2];
};
static_assert(sizeof(TNskNodeInfo) == 236);
static_assert(offsetof(TNskNodeInfo, ServerProcess) == 12);
static_assert(offsetof(TNskNodeInfo, ServerProgram) == 48);
static_assert(offsetof(TNskNodeInfo, SystemName) == 84);
static_assert(offsetof(TNskNodeInfo, LogonName) == 94);
static_assert(offsetof(TNskNodeInfo, DefaultLocation) == 184);
static_assert(offsetof(TNskNodeInfo, Reserved2) == 234);
inline constexpr std::size_t kNodeInfoReplySize = kHostHeaderSize + sizeof(TNskNodeInfo);

// Asks `node` for its information record (errors shown). The five leading texts end at their
// field's last byte at the latest; on any failure the record is all zero.
void NskNodeInfo(NskEngine& engine, std::string_view node, TNskNodeInfo& info);

// The user's Documents folder, without a trailing separator, made when it is missing; the home
// folder when it cannot be made.
std::string GetDocumentsFolder();

} // namespace vek::nsk
