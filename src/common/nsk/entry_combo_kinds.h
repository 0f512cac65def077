// The value kinds of the NonStop entry combo box as one table: for each its prompt and menu of
// allowed values, how it browses, how its text is checked and with what message, and the picture
// of its browse button.
#pragma once

#include "common/nsk/nsk_names.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vek::common {

// The kind of value an entry combo box holds; the order is fixed (ordinals 0 to 55).
enum TVEKComboType : std::uint8_t {
    cctNoEntry,       // no value may be entered
    cctNone,          // any text
    cctEnum,          // one of the combo box's own items
    cctNode,          // a system name
    cctVolume,        // $volume
    cctSubVolume,     // [$volume.]subvolume
    cctFile,          // [$volume.]subvolume.file
    cctOutFile,       // a file, process or spooler location
    cctProcess,       // $process
    cctSubProcess,    // $process.#qualifier
    cctDevice,        // $device
    cctSubDevice,     // $device.#qualifier
    cctObjectType,    // a Safeguard object-type name
    cctObject_Type,   // a Safeguard object-type name
    cctObjectScope,   // an object-type name or ALL
    cctAlias,         // an alias
    cctGroupId,       // a group number
    cctMemberId,      // a member number
    cctUserId,        // group,member numbers
    cctNewUserId,     // user numbers not yet given
    cctGroupName,     // a group name
    cctMemberName,    // a member name
    cctUserName,      // group.member
    cctNewUserName,   // a user name not yet given
    cctUserGroup,     // a user group
    cctAudit,         // ALL, LOCAL, REMOTE, NONE
    cctFreezeorThaw,  // FROZEN, THAWED
    cctG90Security,   // a four-letter Guardian security string
    cctPermissions,   // up to six of R W E P C O
    cctUserOrAlias,   // USER, ALIAS
    cctSet,           // Heading, NoHeading, Single, Double, CSV
    cctOnOff,         // ON, OFF, NONE
    cctUserOrObject,  // USER, OBJECT
    cctYorN,          // Y, N
    cctNorY,          // N, Y
    cctTorF,          // TRUE, FALSE
    cctGrantOrDeny,   // empty (grant), DENY
    cctInteger,       // a number within the limits
    cctString,        // a text whose length is within the limits
    cctDate,          // a date in the short date format, or NONE
    cctDays,          // a number of days within the limits
    cctDateAndDays,   // a date, NONE or a number of days
    cctPool,          // an audit pool (a subvolume)
    cctUserAndAlias,  // a user name or an alias
    cctUserAndId,     // a user name or a user ID
    cctSecurityGroup, // one of the two security groups
    cctTerminal,      // a device or subdevice
    cctSwap,          // a swap volume or file
    cctPoolAndFile,   // an audit pool or a file
    cctBrackmoorU,    // an audit type or Undefined
    cctCpu,           // a CPU number, -1 to 15
    cctPri,           // a priority, -1 to 255 but 0
    cctRO,            // N, Y or *
    cctPolicy,        // a policy subvolume
    cctScript,        // a script file
    cctOSSFile,       // an OSS path, not checked
};
inline constexpr std::size_t kComboTypeCount = cctOSSFile + 1;

// What the right-click menu lists below the prompt.
enum class ComboMenu : std::uint8_t {
    PromptOnly,      // the prompt alone (none when the prompt is empty)
    Values,          // "-" and the values
    ValuesAndItems,  // "-" and the values, which are also put into the items
    ValuesAndStar,   // "-", the values and "*" as a line that is not clickable
    EnumItems,       // the combo box's own items
    ObjectTypes,     // "-" and the 14 object-type names
    ScopeTypes,      // "-", "ALL" and the 14 object-type names
    BrowseUserAlias, // "-", "Browse User..." and "Browse Alias..."
    BrowseUserId,    // "-", "Browse User..." and "Browse User Id ..."
};

enum class ComboBrowse : std::uint8_t {
    Menu,        // the menu opens at the control
    Host,        // the host program browses with the row's browse type
    UserOrAlias, // an alias (6) for a non-empty text without a dot, else a user by name (1)
    UserOrId,    // a user (1), by name when the text has no comma
};

// What is kept of a browsed value.
enum class BrowseAdjust : std::uint8_t {
    None,
    BeforeFirstDot,
    BeforeFirstComma,
    AfterFirstComma,
    AfterFirstDot,
};

enum class ComboCheck : std::uint8_t {
    Always,         // any text
    Menu,           // one of the menu's values
    SystemName,     // IsValidSystemName with \*, and a name at all
    NskName,        // IsValidNskName with either of the row's name kinds
    OutFile,        // IsValidOutFileName
    ObjectTypeName, // exactly the name ObjectTypeFromName finds for it
    Alias,          // IsValidAliasName
    IdNumber,       // IsValidIdNumber
    UserId,         // the host's OnValidID
    NewUserId,      // OnValidID, and OnFindNm finds no user
    GroupName,      // IsValidGroupName
    UserName,       // the host's OnValidNm
    NewUserName,    // OnValidNm, and OnFindID finds no user
    G90Security,    // exactly 4 of "-UCNOGA01234567"
    Permissions,    // up to 6 of RWEPCO, trimmed, any case
    Integer,        // a number within the limits
    NonZeroInteger, // a number within the limits, but not 0
    Text,           // a length within the limits
    Date,           // NONE or a date
    Days,           // a number within the limits
    DateOrDays,     // a number within the limits, NONE or a date
    UserOrAlias,    // OnValidNm, or a valid alias
    UserOrId,       // OnValidNm or OnValidID
};

struct ComboKind {
    std::string_view name;   // the kind's name, "cctNode"
    std::string_view prompt; // first menu line: %L and %U the limits, %D the short date format
    ComboMenu menu = ComboMenu::PromptOnly;
    std::span<const std::string_view> values = {}; // of Values, ValuesAndItems, ValuesAndStar
    ComboBrowse browse = ComboBrowse::Menu;
    int browseType = 0;         // 0 to 7, for Host
    bool byName = false;        // browse by name rather than by number
    int objectType = 0;         // the object kind of browse type 5
    std::string_view what = {}; // the prompt of that object kind
    BrowseAdjust adjust = BrowseAdjust::None;
    ComboCheck check = ComboCheck::Always;
    std::array<NskNameKind, 2> names = {}; // of NskName; a second one 0 when there is none
    std::string_view message = {};         // the check's message, %L and %U as in the prompt
    std::string_view existsMessage = {};   // NewUserId and NewUserName: the value exists
    bool withKindText = false;             // the message goes on with ComboKindText
    std::string_view picture = {};         // the browse button's picture; empty: no button
};

// Every kind, in ordinal order.
std::span<const ComboKind> ComboKinds();
// The row of `type`; a value outside the enumeration reads as cctNone.
const ComboKind& ComboKindOf(TVEKComboType type);

// What a kind of Guardian name permits, as appended to some messages.
std::string_view ComboKindText(tONameType kind);
// The user type handed to OnValidID and OnValidNm for a kind of name.
int ComboUserType(tONameType kind);

} // namespace vek::common
