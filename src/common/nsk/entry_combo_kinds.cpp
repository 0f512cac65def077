// The table of the entry combo box's value kinds; see entry_combo_kinds.h.
#include "common/nsk/entry_combo_kinds.h"

namespace vek::common {

namespace {

using M = ComboMenu;
using B = ComboBrowse;
using C = ComboCheck;
using J = BrowseAdjust;
using K = NskNameKind;

// Picture names for the kinds' picture field: kFilePicture serves volumes, subvolumes, files,
// pools and OSS files, kBrowsePicture processes, devices, terminals and object types, while
// kSystemPicture and kAliasPicture each serve a single kind.
constexpr std::string_view kSystemPicture = "IDB_16_BROWSE_NSKSYSTEM";
constexpr std::string_view kFilePicture = "IDB_16_BROWSE_NSKFILE";
constexpr std::string_view kBrowsePicture = "IDB_16_BROWSE";
constexpr std::string_view kAliasPicture = "IDB_16_BROWSE_ALIAS";
constexpr std::string_view kGroupPicture = "IDB_16_BROWSE_GROUP";
constexpr std::string_view kUserPicture = "IDB_16_BROWSE_USER";

// The value lists live at namespace scope because the table's spans point into them and must stay
// valid for the whole program; kNoEntry holds a single empty value.
constexpr std::string_view kNoEntry[] = {""};
constexpr std::string_view kAudit[] = {"ALL", "LOCAL", "REMOTE", "NONE"};
// The audit values again with "Undefined" first, for cctBrackmoorU; cctAudit uses the list without
// it.
constexpr std::string_view kAuditOrUndefined[] = {"Undefined", "ALL", "LOCAL", "REMOTE", "NONE"};
constexpr std::string_view kFreezeOrThaw[] = {"FROZEN", "THAWED"};
constexpr std::string_view kUserOrAlias[] = {"USER", "ALIAS"};
constexpr std::string_view kSet[] = {"Heading", "NoHeading", "Single", "Double", "CSV"};
constexpr std::string_view kOnOff[] = {"ON", "OFF", "NONE"};
constexpr std::string_view kUserOrObject[] = {"USER", "OBJECT"};
constexpr std::string_view kYesNo[] = {"Y", "N"};
// kYesNo in reverse order, for the two kinds whose prompt names N as the default, cctNorY and
// cctRO.
constexpr std::string_view kNoYes[] = {"N", "Y"};
constexpr std::string_view kTrueFalse[] = {"TRUE", "FALSE"};
// Granting is the empty value, first of the two; the prompt shows it as blanks.
constexpr std::string_view kGrantOrDeny[] = {"", "DENY"};
constexpr std::string_view kSecurityGroups[] = {"SECURITY-ADMINISTRATOR", "SYSTEM-OPERATOR"};

// kFilePrompt is shared by cctFile and cctScript through FileKind, kObjectTypePrompt by
// cctObject_Type and cctObjectScope, and kAuditPrompt by cctAudit and cctBrackmoorU.
constexpr std::string_view kFilePrompt =
    "Enter a File Name (ie $D1.Fun.Run):  Double Click to browse.";
constexpr std::string_view kObjectTypePrompt =
    "Enter an Object Type Name:  Double Click to browse.";
constexpr std::string_view kAuditPrompt = "Enter an Audit Type Name:";
// Shared by cctInteger, cctCpu and cctPri; %L and %U stay in the text as placeholders, as they do
// in the prompts.
constexpr std::string_view kNumberMessage = "Expecting a non-zero number from %L to %U";

// A kind whose text is a Guardian name: browsed by the host with browse type 5.
constexpr ComboKind Guardian(std::string_view name, std::string_view prompt, int objectType,
                             std::string_view what, std::array<NskNameKind, 2> names,
                             std::string_view message, std::string_view picture)
{
    // Every Guardian kind browses the host with browse type 5, is checked as an NSK name of the
    // listed name kinds and sets withKindText; any field not named here keeps ComboKind's default.
    return {.name = name,
            .prompt = prompt,
            .browse = B::Host,
            .browseType = 5,
            .objectType = objectType,
            .what = what,
            .check = C::NskName,
            .names = names,
            .message = message,
            .withKindText = true,
            .picture = picture};
}

// A kind whose text must be one of the values of its menu.
constexpr ComboKind Choice(std::string_view name, std::string_view prompt,
                           std::span<const std::string_view> values, std::string_view message,
                           ComboMenu menu = M::Values)
{
    // The value span may be empty, as for cctEnum, which passes M::EnumItems as its menu instead;
    // a Choice sets no browse unless WithHostBrowse adds one.
    return {.name = name,
            .prompt = prompt,
            .menu = menu,
            .values = values,
            .check = C::Menu,
            .message = message};
}

// A kind checked without a menu of values.
constexpr ComboKind Plain(std::string_view name, std::string_view prompt, ComboCheck check,
                          std::string_view message)
{
    // Only the check and the texts are set; menu, browse and picture keep their defaults, which
    // WithMenuOf can replace afterwards.
    return {.name = name, .prompt = prompt, .check = check, .message = message};
}

// A user, alias or group, browsed by the host.
constexpr ComboKind Person(std::string_view name, std::string_view prompt, int browseType,
                           bool byName, BrowseAdjust adjust, ComboCheck check,
                           std::string_view message, std::string_view picture,
                           bool withKindText = false)
{
    // In the table byName is true only for cctGroupName, cctMemberName, cctUserName and
    // cctNewUserName; adjust is None except for the group and member kinds, and withKindText is
    // set only for the four user id and user name kinds.
    return {.name = name,
            .prompt = prompt,
            .browse = B::Host,
            .browseType = browseType,
            .byName = byName,
            .adjust = adjust,
            .check = check,
            .message = message,
            .withKindText = withKindText,
            .picture = picture};
}

constexpr ComboKind FileKind(std::string_view name)
{
    // Object type 3 with the single name kind File; cctFile and cctScript are both built from it,
    // so the two differ only in their name.
    return Guardian(name, kFilePrompt, 3, "File Name", {K::File}, "Expecting a File Name, ",
                    kFilePicture);
}

constexpr ComboKind ObjectTypeKind(std::string_view name, std::string_view prompt)
{
    // Written out because it joins a menu of object types with a host browse (type 5, object 8);
    // its check is the object-type-name check unless WithMenu replaces it.
    return {.name = name,
            .prompt = prompt,
            .menu = M::ObjectTypes,
            .browse = B::Host,
            .browseType = 5,
            .objectType = 8,
            .what = "Object Type Name",
            .check = C::ObjectTypeName,
            .message = "Expecting an Object Type Name",
            .picture = kBrowsePicture};
}

// Every browse setting of the kind is kept: cctObjectScope still browses object types with type 5
// and object 8 while its menu becomes the scope types and its check the menu check.
constexpr ComboKind WithMenu(ComboKind kind, ComboMenu menu, ComboCheck check)
{
    kind.menu = menu;
    kind.check = check;
    return kind;
}

// Adds a host browse to any kind and leaves its menu, values and check: cctSecurityGroup stays
// checked against its two values while it is browsed with type 5 and object 9.
constexpr ComboKind WithHostBrowse(ComboKind kind, int browseType, int objectType,
                                   std::string_view what, std::string_view picture)
{
    kind.browse = B::Host;
    kind.browseType = browseType;
    kind.objectType = objectType;
    kind.what = what;
    kind.picture = picture;
    return kind;
}

// Also turns withKindText on; the browse here can be any ComboBrowse, such as UserOrAlias or
// UserOrId, not only Host.
constexpr ComboKind WithMenuOf(ComboKind kind, ComboMenu menu, ComboBrowse browse,
                               std::string_view picture)
{
    kind.menu = menu;
    kind.browse = browse;
    kind.picture = picture;
    kind.withKindText = true;
    return kind;
}

// Only the text for a value that already exists is added; everything else comes from the Person
// kind it wraps.
constexpr ComboKind NewUser(ComboKind kind, std::string_view existsMessage)
{
    kind.existsMessage = existsMessage;
    return kind;
}

// One entry per TVEKComboType in the enum's order, because ComboKindOf indexes the table by the
// type; inserting or moving an entry shifts the meaning of every later type. Fewer initializers
// than kComboTypeCount would still compile and leave the rest value-initialized, so the count has
// to be checked by hand. Entries written out in full, such as cctNode, cctOutFile, cctPool,
// cctTerminal and cctPolicy, differ from the helpers in browse type, check, adjust or names;
// cctPool and cctTerminal set no objectType or what, and cctOSSFile sets only its texts and
// picture.
constexpr std::array<ComboKind, kComboTypeCount> kKinds{{
    Choice("cctNoEntry", "No allowable value:", kNoEntry,
           "You must not enter a value for this field"),
    {.name = "cctNone", .prompt = ""},
    Choice("cctEnum", "Enter a value:", {}, "Invalid Entry - right click for valid entries",
           M::EnumItems),
    {.name = "cctNode",
     .prompt = "Enter a System Name (ie \\K2):  Double Click to browse.",
     .browse = B::Host,
     .browseType = 5,
     .objectType = 0,
     .what = "System Name",
     .adjust = J::BeforeFirstDot,
     .check = C::SystemName,
     .message = "Expecting a System Name",
     .picture = kSystemPicture},
    Guardian("cctVolume", "Enter a Volume Name (ie $D1):  Double Click to browse.", 1,
             "Volume Name", {K::Volume}, "Expecting a Volume Name, ", kFilePicture),
    Guardian("cctSubVolume", "Enter a SubVolume Name (ie $D1.Fun):  Double Click to browse.", 2,
             "SubVolume Name", {K::Subvolume}, "Expecting a SubVolume Name, ", kFilePicture),
    FileKind("cctFile"),
    {.name = "cctOutFile",
     .prompt = "Enter an Output File Name (ie $S.#Fun or $D1.Fun.Run):  Double Click to browse.",
     .browse = B::Host,
     .browseType = 5,
     .objectType = 3,
     .what = "File Name",
     .check = C::OutFile,
     .message = "Expecting an Output File Name",
     .picture = kFilePicture},
    Guardian("cctProcess", "Enter a Process Name (ie $S):  Double Click to browse.", 6,
             "Process Name", {K::Process}, "Expecting a Process Name, ", kBrowsePicture),
    Guardian("cctSubProcess", "Enter a SubProcess Name (ie $S.#LP ):  Double Click to browse.", 7,
             "SubProcess Name", {K::Subprocess}, "Expecting a SubProcess Name, ", kBrowsePicture),
    Guardian("cctDevice", "Enter a Device Name (ie $SYSTEM):  Double Click to browse.", 4,
             "Device Name", {K::Device}, "Expecting a Device Name, ", kBrowsePicture),
    Guardian("cctSubDevice", "Enter a Subdevice Name (ie $SYSTEM.#ZSPI):  Double Click to browse.",
             5, "SubDevice Name", {K::Subdevice}, "Expecting a SubDevice Name, ", kBrowsePicture),
    ObjectTypeKind("cctObjectType", "Enter an ObjectType Name:  Double Click to browse."),
    ObjectTypeKind("cctObject_Type", kObjectTypePrompt),
    WithMenu(ObjectTypeKind("cctObjectScope", kObjectTypePrompt), M::ScopeTypes, C::Menu),
    Person("cctAlias", "Enter an Alias:  Double Click to browse.", 6, false, J::None, C::Alias,
           "Expecting an Alias Name", kAliasPicture),
    Person("cctGroupId", "Enter a Group Id (ie 255):  Double Click to browse.", 1, false,
           J::BeforeFirstComma, C::IdNumber, "Expecting a Group Id", kGroupPicture),
    Person("cctMemberId", "Enter a Member Id (ie 255):  Double Click to browse.", 1, false,
           J::AfterFirstComma, C::IdNumber, "Expecting a Member Id", kUserPicture),
    Person("cctUserId", "Enter a User Id (ie 255,255):  Double Click to browse.", 1, false, J::None,
           C::UserId, "Expecting a User Id, ", kUserPicture, true),
    NewUser(Person("cctNewUserId", "Enter a New User Id (ie 255,250):  Double Click to browse.", 2,
                   false, J::None, C::NewUserId, "Expecting a new User Id, ", kUserPicture, true),
            "Expecting a new User Id.  This one exists"),
    Person("cctGroupName", "Enter a Group Name (ie Super):  Double Click to browse.", 1, true,
           J::BeforeFirstDot, C::GroupName, "Expecting a Group Name", kGroupPicture),
    // Browsed by name like the group name: only a name has a part after its dot.
    Person("cctMemberName", "Enter a Member Name (ie Super):  Double Click to browse.", 1, true,
           J::AfterFirstDot, C::GroupName, "Expecting a Member Name", kUserPicture),
    Person("cctUserName", "Enter a User Name (ie Super.Super):  Double Click to browse.", 1, true,
           J::None, C::UserName, "Expecting a User Name, ", kUserPicture, true),
    NewUser(Person("cctNewUserName",
                   "Enter a New User Name (ie Super.Super1):  Double Click to browse existing "
                   "users.",
                   1, true, J::None, C::NewUserName, "Expecting a new User Name, ", kUserPicture,
                   true),
            "Expecting a new User Name.  This one already exists in cache"),
    Person("cctUserGroup",
           "Enter a User Group Name (ie ABC):  Double Click to browse existing user groups.", 0,
           false, J::None, C::Alias, "Expecting a User Group Name", kGroupPicture),
    Choice("cctAudit", kAuditPrompt, kAudit, "Expecting an Audit Type", M::ValuesAndItems),
    Choice("cctFreezeorThaw", "Enter a State:", kFreezeOrThaw, "Expecting FREEZE or THAW"),
    Plain("cctG90Security", "Enter a G90 Security String ( ie NONO ):", C::G90Security,
          "Expecting a G90 Security String - enter 4 of \"-,U,C,N,O,G,A\""),
    Plain("cctPermissions", "Enter a Permission String  ( ie RWEPCO ):", C::Permissions,
          "Expecting a Permission String - enter up to 6 of \"R,W,E,P,C,O\""),
    Choice("cctUserOrAlias", "Enter a User Type:", kUserOrAlias, "Expecting User or Alias"),
    Choice("cctSet", "Enter Heading/NoHeading/Single/Double/CSV:", kSet,
           "Expecting Heading/NoHeading,Single/Double/CSV"),
    Choice("cctOnOff", "Enter ON/OFF/NONE", kOnOff, "Expecting ON/OFF/NONE"),
    Choice("cctUserOrObject", "Enter User/Object:", kUserOrObject, "Expecting User or Object"),
    Choice("cctYorN", "Enter Y/N (default = Y):", kYesNo, "Expecting Y or N"),
    Choice("cctNorY", "Enter Y/N (default = N):", kNoYes, "Expecting N or Y"),
    Choice("cctTorF", "Enter True/False:", kTrueFalse, "Expecting TRUE or FALSE"),
    Choice("cctGrantOrDeny", "Enter \"    \" or DENY):", kGrantOrDeny,
           "Expecting \"    \"  or DENY"),
    Plain("cctInteger", "Enter a Number (%L to %U):", C::Integer, kNumberMessage),
    Plain("cctString", "Enter Text (%L to %U long):", C::Text,
          "Expecting Text - From %L to %U long"),
    Plain("cctDate", "Enter a date ( format = %D or NONE):", C::Date, "Expecting a valid date"),
    Plain("cctDays", "Enter a number of days (%L to %U):", C::Days,
          "Expecting a valid number of days"),
    Plain("cctDateAndDays", "Enter a date ( format = %D or NONE or number of days):", C::DateOrDays,
          "Expecting a valid date or number of days"),
    {.name = "cctPool",
     .prompt = "Enter an Audit Pool Name (ie $SYSTEM.SAFE):  Double Click to browse.",
     .browse = B::Host,
     .browseType = 3,
     .check = C::NskName,
     .names = {K::Subvolume},
     .message = "Expecting an Audit Pool Name, ",
     .withKindText = true,
     .picture = kFilePicture},
    WithMenuOf(Plain("cctUserAndAlias",
                     "Enter a User Name (ie Super.Super) or an Alias:  Double Click to browse.",
                     C::UserOrAlias, "Expecting a User or Alias Name, "),
               M::BrowseUserAlias, B::UserOrAlias, kUserPicture),
    WithMenuOf(Plain("cctUserAndId",
                     "Enter a User Name (ie Super.Super) or an Id (ie 255,255):  Double Click to "
                     "browse.",
                     C::UserOrId, "Expecting a User Name or Id, "),
               M::BrowseUserId, B::UserOrId, kUserPicture),
    WithHostBrowse(Choice("cctSecurityGroup",
                          "Enter a Security Group Name : Double click to browse.", kSecurityGroups,
                          "Expecting a Security Group Name"),
                   5, 9, "Security Group Name", kGroupPicture),
    {.name = "cctTerminal",
     .prompt = "Enter a Terminal Name (ie $Term0.#a) : Double click to browse.",
     .browse = B::Host,
     .browseType = 4,
     .check = C::NskName,
     .names = {K::Device, K::Subdevice},
     .message = "Expecting a Terminal Name",
     .picture = kBrowsePicture},
    Guardian("cctSwap",
             "Enter a Swap Volume Name or a File Name (ie $D1 or $D1.Fun.Run):  Double Click to "
             "browse.",
             3, "Swap File Name", {K::File, K::Volume}, "Expecting a Swap Name, ", kFilePicture),
    Guardian("cctPoolAndFile",
             "Enter an Audit Pool Name or a File Name (ie $SYSTEM.SAFE or $D1.Fun.Run):  Double "
             "Click to browse.",
             3, "Pool or File Name", {K::File, K::Subvolume}, "Expecting a Pool or File Name, ",
             kFilePicture),
    Choice("cctBrackmoorU", kAuditPrompt, kAuditOrUndefined, "Expecting an Audit Type",
           M::ValuesAndItems),
    Plain("cctCpu", "Enter a CPU number (0 to 15):", C::Integer, kNumberMessage),
    Plain("cctPri", "Enter a Priority (1 to 255):", C::NonZeroInteger, kNumberMessage),
    Choice("cctRO", "Enter Y/N (default = N):", kNoYes, "Expecting N or Y", M::ValuesAndStar),
    {.name = "cctPolicy",
     .prompt = "Enter a SubVolume Name (ie $D1.Fun):  Double Click to browse.",
     .browse = B::Host,
     .browseType = 7,
     .objectType = 2,
     .what = "SubVolume Name",
     .check = C::NskName,
     .names = {K::Subvolume},
     .message = "Expecting a SubVolume Name, ",
     .withKindText = true,
     .picture = kFilePicture},
    FileKind("cctScript"),
    {.name = "cctOSSFile",
     .prompt = "Enter an OSS File Name (ie \"/root/mydir/*\").",
     .picture = kFilePicture},
}};

// Indexed by tONameType.
constexpr std::array<std::string_view, 8> kKindTexts{
    "Must be local",
    "Must be local, (?, and * not allowed)",
    "May be remote, \\* not allowed",
    "May be remote, \\*, (? and * not allowed)",
    "May have \\*",
    "May have \\*, (?, and * not allowed)",
    "May be remote",
    "May be remote, (? and * not allowed)",
};
// A number per tONameType, read with the same index as kKindTexts, so both tables keep eight
// entries in the same order.
constexpr std::array<int, 8> kUserTypes{5, 6, 2, 0, 2, 1, 0, 7};

} // namespace

// A view of the whole table; it stays valid for the program's life because the table has static
// storage.
std::span<const ComboKind> ComboKinds()
{
    return kKinds;
}

// An out-of-range type does not fail: it gets the cctNone entry, whose prompt is empty.
const ComboKind& ComboKindOf(TVEKComboType type)
{
    return type < kKinds.size() ? kKinds[type] : kKinds[cctNone];
}

// Kinds past the last text give an empty view; every listed text is non-empty, so an empty result
// means the kind is out of range.
std::string_view ComboKindText(tONameType kind)
{
    return kind < kKindTexts.size() ? kKindTexts[kind] : std::string_view();
}

// Out of range gives 0, which kinds 3 and 6 also map to, so a 0 alone does not mean an unknown
// kind.
int ComboUserType(tONameType kind)
{
    return kind < kUserTypes.size() ? kUserTypes[kind] : 0;
}

} // namespace vek::common
