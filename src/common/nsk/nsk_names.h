// Syntax of the names of the NonStop world: Guardian file, subvolume and $ names with an optional
// system prefix, system names, aliases, user names and numbers, and the file dialog's pattern
// match. Every check is a pure function over single-byte text; letter tests are ASCII only.
#pragma once

#include "platform/text/text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vek::common {

// The kind of name a check accepts; each kind sets the four permissions of TNameKindRules.
enum tONameType : std::uint8_t {
    ONT_Local,              // no system prefix, wildcards allowed
    ONT_SpecificLocal,      // no system prefix, no wildcards
    ONT_Network,            // named system prefix, wildcards allowed
    ONT_NetworkSpecific,    // named system prefix, no wildcards
    ONT_AllNetwork,         // only \* as system prefix, wildcards allowed
    ONT_AllNetworkSpecific, // only \* as system prefix, no wildcards
    ONT_AnyNetwork,         // named system or \*, wildcards allowed
    ONT_AnyNetworkSpecific, // named system or \*, no wildcards
};

struct TNameKindRules {
    bool systemPrefix;       // a \system part may lead the name
    bool wildcards;          // '*' and '?' may stand in name parts
    bool allSystems;         // "\*." may stand for every system
    bool namedSystemRefused; // a system part, when present, must be \*
};

// The permissions of a kind; a value outside the enumeration permits nothing.
TNameKindRules NameKindRules(tONameType kind);

using platform::IsAlnum;
using platform::IsAlpha;
using platform::IsDigit;

// Safeguard object-type name used in traces: -1 "ALL", 0 to 13 the table, anything else empty.
std::string_view ObjectTypeToStr(int index);
// The object-type index of a name, in any case: an exact table name, "DISCFILE" (3), "ALL" (-1),
// or the beginning of exactly one table name; 0 for anything else, the empty text included.
int ObjectTypeFromName(std::string_view name);

// Backslash, a letter (or '*' with allowStar), then letters and digits, at most 8 characters with
// the backslash; blanks may lead and trail. An empty text and a lone backslash pass, so a caller
// that needs a name must check that it is not empty.
bool IsValidSystemName(std::string_view text, bool allowStar);

// [\system.][$volume.]subvolume.file, each part at most 8 characters counting its \ or $.
bool IsValidFileName(std::string_view text, tONameType kind);
// [\system.][$volume.]subvolume.
bool IsValidSubvolName(std::string_view text, tONameType kind);
// [\system.]$name, the $ part at most `limit` characters counting the $; with allowKeywords also
// "NAMED" or "UNNAMED" (any case) alone or after a system part.
bool IsValidDollarName(std::string_view text, tONameType kind, bool allowKeywords, int limit);
bool IsValidCollectorName(std::string_view text, tONameType kind);
bool IsValidDollarName8(std::string_view text, tONameType kind);

// 1 to 32 characters after trimming, each a letter, a digit or one of . - _ * ?
bool IsValidAliasName(std::string_view text);

// The upper-cased system part of a name ("\prod.$data.x" gives "\PROD"), or empty when the name
// has none.
std::string ExtractSystemName(std::string_view name);

// '*' matches any run of characters, '?' any one character. An empty pattern or text never
// matches. At most 16 backtrack points are kept; a pattern that needs more does not match.
bool WildcardMatch(std::string_view pattern, std::string_view text, bool ignoreCase);

// The entry fields' checks.
std::string UpperCaseName(std::string_view text);

// [\system.]$name[.#qualifier]: the $ part at most `limit` characters counting the $ (8 for a
// device, 6 for a process), the qualifier at most 8 counting the #.
bool IsValidQualifiedDollarName(std::string_view text, tONameType kind, int limit);
// [\system.]objecttype, where the type is a name ObjectTypeFromName knows (or "ALL").
bool IsValidTypedObjectName(std::string_view text, tONameType kind);
// A spooler or output name: $name, $name.#qualifier[.part], [$volume.]subvolume.file, each
// optionally behind a system; every part at most 8 characters counting its \, $ or #.
bool IsValidOutFileName(std::string_view text);
// The group name of a user: the alias rule.
bool IsValidGroupName(std::string_view text);
// A decimal number from 0 to 65535, digits only.
bool IsValidIdNumber(std::string_view text);

// The kinds of name the entry fields ask IsValidNskName for.
enum class NskNameKind : int {
    Volume = 1,              // $name, limit 8
    Subvolume = 2,           // [$volume.]subvolume
    File = 3,                // [$volume.]subvolume.file
    Device = 4,              // $name, limit 8
    Subdevice = 5,           // $name[.#qualifier], limit 8
    Process = 6,             // $name, limit 6, or NAMED / UNNAMED
    Subprocess = 7,          // $name[.#qualifier], limit 6
    TypedObject = 8,         // an object type after an optional system
    SecurityAdminObject = 9, // an object type other than SECURITYADMIN and SYSOPERATOR
    SysOperatorObject = 10,  // the same check
};
// An object type after an optional system, other than the two administrator types; false for
// any name kind but SecurityAdminObject and SysOperatorObject.
bool IsValidUntypedAdminName(NskNameKind nameKind, std::string_view text, tONameType kind);
// The check of `nameKind` over `text`; false for a name kind outside the enumeration.
bool IsValidNskName(NskNameKind nameKind, std::string_view text, tONameType kind);

// A user given as [\system.]group.user, group,user (numbers), or with '*' for group or user.
struct TParsedUserName {
    std::string system;   // "\NAME", upper case, empty when not given
    std::string group;    // name, "*", or the number as 3 digits (5 above 255)
    std::string user;     // name, "*", or the number as 3 digits
    bool numeric = false; // given as numbers (group,user)
    bool operator==(const TParsedUserName&) const = default;
};
// The parts of a user name, or nothing when the text does not have that form.
std::optional<TParsedUserName> ParseUserName(std::string_view text);

// A logon name: at most its first 30 characters (after trimming) are looked at, a group number
// is never above 255, and a group '*' may be followed by a named or numbered user ("*.USER",
// "*,20") as well as by '*'. The parts go to the outputs (upper-cased, numbers as three digits)
// only when the text parses.
bool ParseUserSpec(std::string_view text, std::string& node, std::string& group, bool& numeric,
                   std::string& user);

// What a logon name is: a local GROUP.USER name, one with a node, or anything else (numbers,
// or text that does not parse).
inline constexpr int kUserSpecLocal = 0;
inline constexpr int kUserSpecOther = 2;
inline constexpr int kUserSpecNetwork = 10;
int UserSpecKind(std::string_view text);

} // namespace vek::common
