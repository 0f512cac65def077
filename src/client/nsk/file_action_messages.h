// The records of the file actions and name checks: 6013 purge, 6015 rename, 6018 security,
// 6019 program-id flag, 34 identifier lookup, 6020 owner, 6032 name exists.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vek::nsk {

// Fixed layouts of the requests and replies for the file actions and name checks, with the message
// codes sent alongside them. Every record starts with a 22-byte host header, followed by 16-bit
// fields and fixed-width name fields. The code never fills these structs: it writes into a zeroed
// byte buffer at their offsetof positions and reads replies the same way. The static_asserts pin
// each size and offset those reads and writes rely on, so moving a field fails the build instead
// of shifting the bytes sent to the host.
inline constexpr std::uint16_t kMsgPurge = 6013;
inline constexpr std::uint16_t kMsgRename = 6015;
inline constexpr std::uint16_t kMsgSecurity = 6018;
inline constexpr std::uint16_t kMsgProgId = 6019;
inline constexpr std::uint16_t kMsgLookupId = 34;
inline constexpr std::uint16_t kMsgOwner = 6020;
inline constexpr std::uint16_t kMsgNameExists = 6032;
inline constexpr std::uint16_t kMsgNodeInfo = 10;

struct TPurgeRequest {
    std::uint8_t Header[22];
    char Name[50];
};
static_assert(sizeof(TPurgeRequest) == 72);
// The purge reply is shorter than the 72-byte request, so the request buffer is already big enough
// to take the reply.
inline constexpr std::size_t kPurgeReplySize = 42;

struct TRenameRequest {
    std::uint8_t Header[22];
    char OldName[50];
    char NewName[50];
};
static_assert(sizeof(TRenameRequest) == 122);
static_assert(offsetof(TRenameRequest, NewName) == 72);

struct TSecurityRequest {
    std::uint8_t Header[22];
    char Name[50];
    std::uint8_t Read[2];
    std::uint8_t Write[2];
    std::uint8_t Execute[2];
    std::uint8_t Purge[2];
};
static_assert(sizeof(TSecurityRequest) == 80);
static_assert(offsetof(TSecurityRequest, Read) == 72);
static_assert(offsetof(TSecurityRequest, Purge) == 78);

struct TProgIdRequest {
    std::uint8_t Header[22];
    std::uint8_t Zero[2];
    std::uint8_t Flag[2]; // raw 01 00 sets the flag, 00 00 clears it
    char Name[50];
};
static_assert(sizeof(TProgIdRequest) == 76);
static_assert(offsetof(TProgIdRequest, Flag) == 24);
static_assert(offsetof(TProgIdRequest, Name) == 26);

struct TLookupIdRequest {
    std::uint8_t Header[22];
    char Name[46]; // the owner text's first 43 characters, zero-filled
};
static_assert(sizeof(TLookupIdRequest) == 68);
// Writing 43 characters into the 46-byte Name field leaves its last three bytes at the buffer's
// zero.
inline constexpr std::size_t kLookupOwnerLength = 43;

struct TLookupIdReply {
    std::uint8_t Header[22];
    char Name[44];
    std::uint8_t Group;
    std::uint8_t User;
    std::uint8_t Kind[2]; // 0 nothing found, 1 user, 2 alias, 3 group, 4 other
    // Padding to 616 bytes lets one buffer sized for this reply carry the 68-byte request out and
    // take the reply back.
    std::uint8_t Rest[546];
};
static_assert(sizeof(TLookupIdReply) == 616);
static_assert(offsetof(TLookupIdReply, Group) == 66);
static_assert(offsetof(TLookupIdReply, User) == 67);
static_assert(offsetof(TLookupIdReply, Kind) == 68);

struct TOwnerRequest {
    std::uint8_t Header[22];
    std::uint8_t Group[2];
    std::uint8_t User[2];
    char Name[50];
};
static_assert(sizeof(TOwnerRequest) == 76);
static_assert(offsetof(TOwnerRequest, Name) == 26);

struct TNameExistsRequest {
    std::uint8_t Header[22];
    char Name[50];
    std::uint8_t Level[2]; // 0 system, 1 volume, 2 subvolume, 3 file
};
static_assert(sizeof(TNameExistsRequest) == 74);
static_assert(offsetof(TNameExistsRequest, Level) == 72);

struct TNameExistsReply {
    std::uint8_t Header[22];
    // These 52 bytes place Exists at 74, right after the 74-byte request. The 84-byte reply size
    // is the one the name check allocates.
    std::uint8_t Reserved[52];
    std::uint8_t Exists[2]; // not zero when the object exists
    std::uint8_t Rest[8];
};
static_assert(sizeof(TNameExistsReply) == 84);
static_assert(offsetof(TNameExistsReply, Exists) == 74);

// Offset of the default location in the node-info reply. The field ends at byte 256, and
// GetDefaultLocation requires the reply to reach that far.
inline constexpr std::size_t kDefaultLocationAt = 206;
inline constexpr std::size_t kDefaultLocationLength = 50;

} // namespace vek::nsk
