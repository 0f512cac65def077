// Message 7010: the password-quality rules that one system enforces. The request is the 22-byte
// header and four zero bytes; the 179-byte reply is read field by field into the view the
// window shows. Numbers are big-endian; a flag is set when its word is not 0.
#pragma once

#include "client/session/road/host_header.h"
#include "client/session/road/host_requester.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::quality {

inline constexpr std::uint16_t kMsgPwdQuality = 7010;
inline constexpr std::size_t kPwdQualityRequestSize = 26;
inline constexpr std::size_t kPwdQualityReplySize = 179;

struct TPwdQualityReply {
    std::uint8_t header[session::kHostHeaderSize];
    std::uint8_t qualityOn[2];        // checking on (not 0) or off
    std::uint8_t minChars[2];         // minimum number of characters
    std::uint8_t minAlpha[2];         // ... alphabetic characters
    std::uint8_t minNumeric[2];       // ... numeric characters
    std::uint8_t minSpecial[2];       // ... special characters
    std::uint8_t maxSame[2];          // maximum number of same characters
    std::uint8_t maxSameConsec[2];    // ... same consecutive characters
    std::uint8_t notDictionary[2];    // set: the password must not be in the dictionary
    std::uint8_t notMatchUser[2];     // set: it must not match the user name
    std::uint8_t subNotMatchUser[2];  // set: no sub-string of it in the user name
    std::uint8_t subNotDictionary[2]; // set: no sub-string of it in the dictionary
    std::uint8_t notCurrent[2];       // set: it must not equal the current one
    std::uint8_t noRepeat[2];         // set: no repetitive sequences
    std::uint8_t noSequence[2];       // set: no sequential sequences
    char dictionary[50];              // NUL-terminated; the last byte is forced to 0
    std::uint8_t upLowCase[2];        // set: upper and lower case required
    std::uint8_t minUpper[2];         // minimum upper-case characters
    std::uint8_t minLower[2];         // minimum lower-case characters
    std::uint8_t minMustChange[2];    // minimum characters that must change
    std::uint8_t notRead[71];
};
static_assert(sizeof(TPwdQualityReply) == kPwdQualityReplySize);
static_assert(offsetof(TPwdQualityReply, qualityOn) == 22);
static_assert(offsetof(TPwdQualityReply, minChars) == 24);
static_assert(offsetof(TPwdQualityReply, minAlpha) == 26);
static_assert(offsetof(TPwdQualityReply, minNumeric) == 28);
static_assert(offsetof(TPwdQualityReply, minSpecial) == 30);
static_assert(offsetof(TPwdQualityReply, maxSame) == 32);
static_assert(offsetof(TPwdQualityReply, maxSameConsec) == 34);
static_assert(offsetof(TPwdQualityReply, notDictionary) == 36);
static_assert(offsetof(TPwdQualityReply, notMatchUser) == 38);
static_assert(offsetof(TPwdQualityReply, subNotMatchUser) == 40);
static_assert(offsetof(TPwdQualityReply, subNotDictionary) == 42);
static_assert(offsetof(TPwdQualityReply, notCurrent) == 44);
static_assert(offsetof(TPwdQualityReply, noRepeat) == 46);
static_assert(offsetof(TPwdQualityReply, noSequence) == 48);
static_assert(offsetof(TPwdQualityReply, dictionary) == 50);
static_assert(offsetof(TPwdQualityReply, upLowCase) == 100);
static_assert(offsetof(TPwdQualityReply, minUpper) == 102);
static_assert(offsetof(TPwdQualityReply, minLower) == 104);
static_assert(offsetof(TPwdQualityReply, minMustChange) == 106);
static_assert(offsetof(TPwdQualityReply, notRead) == 108);

inline constexpr std::size_t kMaxDictionaryChars = sizeof(TPwdQualityReply::dictionary) - 1;

// The reply as the window reads it.
struct TPwdQualityView {
    bool qualityOn = false;
    std::uint16_t minChars = 0;
    std::uint16_t minAlpha = 0;
    std::uint16_t minNumeric = 0;
    std::uint16_t minSpecial = 0;
    std::uint16_t maxSame = 0;
    std::uint16_t maxSameConsec = 0;
    bool notDictionary = false;
    bool notMatchUser = false;
    bool subNotMatchUser = false;
    bool subNotDictionary = false;
    bool notCurrent = false;
    bool noRepeat = false;
    bool noSequence = false;
    std::string dictionary; // at most kMaxDictionaryChars, as the host sent it (Latin-1)
    bool upLowCase = false;
    std::uint16_t minUpper = 0;
    std::uint16_t minLower = 0;
    std::uint16_t minMustChange = 0;
};

// The fields of `reply`, bounded by what arrived: a field the reply does not reach reads as 0,
// a text as empty (or cut where the reply ends).
TPwdQualityView ReadPwdQualityReply(std::span<const std::uint8_t> reply);

// "None" for 0, else the decimal value.
std::string ShowQualityNumber(std::uint16_t value);

// Sends 7010 to `node` through the session's request functions (their errors are shown there);
// the reply's view on success.
std::optional<TPwdQualityView> RequestPwdQuality(session::HostRequester& session,
                                                 std::string_view node);

} // namespace vek::quality
