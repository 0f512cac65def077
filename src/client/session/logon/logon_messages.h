// The host messages of a logon: the logon request and reply (1), the encryption parameters (67),
// the public-key exchange (68) and the head of a system list (12, 6002). Every record is bytes
// only (no padding), read and written through the byte-order codec; numbers are big-endian.
#pragma once

#include "client/session/road/host_header.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vek::session {

struct TLogonRequest {
    std::uint8_t header[kHostHeaderSize]; // code 1; node empty for the session's own logon
    char targetNode[10];                  // zero for the own logon
    char logonName[61];                   // as typed, zero-padded
    char password[65];                    // blank-padded; "**NONE**" sends blanks
    char policyName[29];                  // upper-cased, zero-padded
    char newPassword[65];                 // blank-padded when changing, else zero
    std::uint8_t changeFlag[2];           // FF 00 with a new password
    std::uint8_t reserved[8];
};
static_assert(sizeof(TLogonRequest) == 262);
static_assert(offsetof(TLogonRequest, targetNode) == 22);
static_assert(offsetof(TLogonRequest, logonName) == 32);
static_assert(offsetof(TLogonRequest, password) == 93);
static_assert(offsetof(TLogonRequest, policyName) == 158);
static_assert(offsetof(TLogonRequest, newPassword) == 187);
static_assert(offsetof(TLogonRequest, changeFlag) == 252);
static_assert(offsetof(TLogonRequest, reserved) == 254);

struct TLogonReply {
    std::uint8_t header[kHostHeaderSize]; // 0 logged on, 26 with a message, 86 expired
    std::uint8_t unused1[10];
    char homeNode[10];         // \SYS1
    std::uint8_t aliasFlag[2]; // not zero for an alias
    std::uint8_t unused2[22];
    std::uint8_t featureCount[2]; // two-letter codes that follow
    char features[20];
    std::uint8_t groupNumber[2];
    std::uint8_t userNumber[2];
    char userName[44];
    std::uint8_t unused3[50];
};
static_assert(sizeof(TLogonReply) == 186);
static_assert(offsetof(TLogonReply, homeNode) == 32);
static_assert(offsetof(TLogonReply, aliasFlag) == 42);
static_assert(offsetof(TLogonReply, featureCount) == 66);
static_assert(offsetof(TLogonReply, features) == 68);
static_assert(offsetof(TLogonReply, groupNumber) == 88);
static_assert(offsetof(TLogonReply, userNumber) == 90);
static_assert(offsetof(TLogonReply, userName) == 92);
// The bytes of a logon reply that a logon reads: up to the end of the user's name.
inline constexpr std::size_t kLogonReplyReadSize = offsetof(TLogonReply, unused3);

struct TEncryptionRequest { // 67; the seed goes in the header's first reserved word (+18)
    std::uint8_t header[kHostHeaderSize];
    std::uint8_t zero[2];
};
static_assert(sizeof(TEncryptionRequest) == 24);
inline constexpr std::size_t kSeedOffset = 18;

struct TEncryptionReply {
    std::uint8_t header[kHostHeaderSize];
    std::uint8_t cipher[2];          // 0 none, 1 DES, 2 triple DES, 3 AES
    std::uint8_t keyLength[2];       // bytes
    std::uint8_t publicKeyLength[2]; // bytes; 0: the client makes the key from the seed
    std::uint8_t unused[14];
};
static_assert(sizeof(TEncryptionReply) == 42);
static_assert(offsetof(TEncryptionReply, cipher) == 22);
static_assert(offsetof(TEncryptionReply, keyLength) == 24);
static_assert(offsetof(TEncryptionReply, publicKeyLength) == 26);

struct TPublicKeyMessage { // 68, both ways
    std::uint8_t header[kHostHeaderSize];
    std::uint8_t key[64]; // public-key length bytes, the rest zero
};
static_assert(sizeof(TPublicKeyMessage) == 86);
static_assert(offsetof(TPublicKeyMessage, key) == 22);

struct TSystemListHead { // 12 and 6002: the names follow, each ended by a NUL
    std::uint8_t header[kHostHeaderSize];
    std::uint8_t count[2];
};
static_assert(sizeof(TSystemListHead) == 24);

inline constexpr std::size_t kNodeInfoReplySize = 258; // message 10

// A record's bytes, for the request functions and the byte-order codec.
template <class Record>
std::span<std::uint8_t> BytesOf(Record& record)
{
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof record};
}

} // namespace vek::session
