// The 22-byte headers in front of every host request and reply: the request header the client
// writes, the three reply fields it reads, and the reply's error text.
//
//   request  +0 product code "KV"   +2 message code   +4 value (unswapped, 0)
//            +8 node, 10 characters zero-filled      +18 reserved 1   +20 reserved 2
//   reply    +2 echoed message code  +8 text offset  +10 status
//
// Every number but the value at +4 is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vek::session {

inline constexpr std::size_t kHostHeaderSize = 22;
inline constexpr std::uint16_t kProductCode = 0x4B56; // the characters "KV"
inline constexpr std::size_t kHeaderNodeOffset = 8;
inline constexpr std::size_t kHeaderNodeLength = 10;
// The logon request's user name field after the header (the request and its trace).
inline constexpr std::size_t kLogonRequestNameOffset = 32;
inline constexpr std::size_t kLogonRequestNameLength = 61;

// Reply statuses the client acts on.
enum HostStatus : std::uint16_t {
    kStatusOk = 0,
    kStatusLoggedOnWithText = 26, // logon reply only: logged on, with a message
    kStatusPasswordExpired = 86,  // the password has expired on the target node
    kStatusLogonNeeded = 94,      // a logon is needed on the target node
};

// The one rule every reader of a host reply keeps: it reads a field only when the field wholly
// arrived. A reply that ends before its header (echo, text offset, status) or before a field its
// reader takes was cut on its way: the request failed, whatever its status says, and the user is
// told so with this text, never given zeros as the host's values.
inline constexpr std::string_view kIncompleteReplyText =
    "Incomplete reply received from server process.";

// What a reply to another request than the one sent fails with, where its failure is told.
inline constexpr std::string_view kWrongReplyText = "Wrong reply received from server process.";

// Whether a reply of which `received` bytes arrived holds the `length` bytes at `at`.
constexpr bool ReplyHolds(std::size_t received, std::size_t at, std::size_t length)
{
    return at <= received && received - at >= length;
}

// Zeroes the header, writes the product code and the message code big-endian, `value` in this
// machine's byte order and the first min(10, length) characters of `node` at +8. Nothing is
// written into a buffer shorter than the header.
void InitRequestHeader(std::span<std::uint8_t> buffer, std::uint16_t productCode,
                       std::string_view node, std::uint32_t value, std::uint16_t messageCode);

// The message code at +2 (0 for a message shorter than 4 bytes).
std::uint16_t MessageCodeOf(std::span<const std::uint8_t> message);
// The node field at +8 up to its first NUL, at most 10 characters (empty for a short message).
std::string NodeFieldOf(std::span<const std::uint8_t> message);

struct ReplyStatus {
    std::uint16_t status = 0;
    std::uint16_t textOffset = 0;
};
// Status and text offset of a reply header (zero for a header shorter than 12 bytes).
ReplyStatus ParseReplyStatus(std::span<const std::uint8_t> header);

// The host's text of a reply: the bytes from `textOffset` to the end of `reply`, cut at the
// first NUL and trimmed; empty when the offset is not inside the reply.
std::string ReplyText(std::span<const std::uint8_t> reply, std::size_t textOffset);

// The bytes of a record field up to its first NUL, never past the end of `bytes`.
std::string FieldText(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length);

// A text cut at its first NUL and trimmed, as host and library texts are shown.
std::string CutAtNulTrimmed(std::string_view text);

// A host text (8-bit, Latin-1) as UTF-8, the form message boxes take.
std::string HostTextToUtf8(std::string_view text);

} // namespace vek::session
