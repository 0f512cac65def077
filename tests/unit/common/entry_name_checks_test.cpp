// The entry fields' name checks: object types, qualified $ names, output files, object names,
// ID numbers, group names and the dispatcher by kind of name.
#include "common/nsk/nsk_names.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vek::common;

// A name gives its type when it matches a type name or begins just one, in any case; a beginning
// shared by several (SUB, U), an unknown word, an empty text, a longer word or a leading blank
// gives 0, ALL gives -1, and DISCFILE and DISKFILE both give 3.
TEST(ObjectTypeFromName, ExactNamesBeginningsAndTheTwoExtras)
{
    const struct {
        const char* name;
        int type;
    } cases[] = {
        {"vol", 1},  {"SUB", 0}, // SUBVOLUME, SUBDEVICE and SUBPROCESS all begin so
        {"SUBV", 2}, {"discfile", 3}, {"all", -1},       {"USER", 11},   {"DISKFILE", 3},
        {"DIS", 3},  {"GROUP", 13},   {"subprocess", 7}, {"U", 0}, // UNKNOWN and USER
        {"US", 11},  {"SE", 9},       {"SY", 10},        {"UNKNOWN", 0}, {"", 0},
        {"XYZ", 0},  {"VOLUMES", 0},  {" VOLUME", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectTypeFromName(c.name), c.type) << c.name;
}

// The limit counts the $: "$SPOOL" has 6 characters and passes, "$SPOOLX" has 7 and fails. Blanks
// around the name are dropped, a qualifier needs # and a letter, and the name kind decides on the
// system prefix and wildcards.
TEST(QualifiedDollarName, ProcessLimitSix)
{
    const struct {
        const char* text;
        tONameType kind;
        bool valid;
    } cases[] = {{"$SPLS.#LP", ONT_NetworkSpecific, true},
                 // the $ part has 8 characters
                 {"$SPOOLER.#LP", ONT_NetworkSpecific, false},
                 {"$SPOOL.#LP", ONT_NetworkSpecific, true},
                 {"\\SYS.$SPLS", ONT_NetworkSpecific, true},
                 {"\\SYS.$SPLS", ONT_SpecificLocal, false},
                 {"\\SYS.$SPOOLX", ONT_NetworkSpecific, false},
                 {"\\*.$S.#LP", ONT_AllNetworkSpecific, true},
                 {"\\SYS.$S.#LP", ONT_AllNetworkSpecific, false},
                 {"$SPLS", ONT_Local, true},
                 {" $SPLS", ONT_Local, true},
                 // a dot after the $ part must bring a qualifier
                 {"$SPLS.", ONT_Local, false},
                 {"$X.#", ONT_Local, true},
                 {"$SPLS.LP", ONT_Local, false},
                 {"$SPLS.#LP  ", ONT_Local, true},
                 {"$SPLS.#L1", ONT_Local, true},
                 {"$SPLS.#1", ONT_Local, false},
                 // the qualifier holds 8 characters with its #
                 {"$S.#ABCDEFG", ONT_Local, true},
                 {"$S.#ABCDEFGH", ONT_Local, false},
                 {"$SP*.#L?", ONT_Local, true},
                 {"$SP*.#L?", ONT_SpecificLocal, false},
                 {"$SPLS.#LP.X", ONT_Local, false},
                 {"$1", ONT_Local, false},
                 {"", ONT_Local, false},
                 {"SPLS", ONT_Local, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidQualifiedDollarName(c.text, c.kind, 6), c.valid)
            << c.text << " kind " << int(c.kind);
}

// Limit 8 lets "$SPOOLER" pass and refuses one more character; name kind 8 refuses even a
// well-formed name.
TEST(QualifiedDollarName, DeviceLimitEightTakesTheLongerDollarPart)
{
    EXPECT_TRUE(IsValidQualifiedDollarName("$SPOOLER.#LP", ONT_Local, 8));
    EXPECT_FALSE(IsValidQualifiedDollarName("$SPOOLERX.#LP", ONT_Local, 8));
    EXPECT_FALSE(IsValidQualifiedDollarName("$SYSTEM.#ZSPI", static_cast<tONameType>(8), 8));
}

// One to three parts with an optional system pass, and a # qualifier may hold 8 characters with
// its #; a fourth part, a $ part of 9 characters, a bare system or a wildcard fails.
TEST(OutFileName, Table)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"$S", true},
        {"$S.#FUN", true},
        {"SUBVOL.FILE", true},
        {"$D1.FUN.RUN", true},
        {"\\SYS.$D1.FUN.RUN", true},
        {"\\SYS.$S.#FUN", true},
        {"$S.FUN", true},
        {"FILE", true},
        {"  $S.#FUN  ", true},
        {"$S.#FUN.X", true},
        {"$S.#FUN1234", true},
        {"$D1.FUN.RUN.X", false},
        {"", false},
        {"   ", false},
        // after the # only a qualifier may follow: no blank, system or second $ part
        {"$S.# FUN", false},
        {"$S.#\\A.$B", false},
        {"$S.#$X", false},
        {"$S.#", false},
        {"$S.#1", false},
        {"$S.#FUN12345", false},
        {"$S.", false},
        {"$S ", false},
        {"$DATA1234.A.B", false},
        {"\\SYS", false},
        {"\\SYS.", false},
        {"$S.*", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidOutFileName(c.text), c.valid) << c.text;
}

// A typed name needs a definite type such as USER or ALL; the untyped check takes names without
// one, like SUB or XYZ, but refuses SECURITYADMIN and SYSOP. Both refuse a leading digit, an empty
// text, and a system prefix the name kind does not allow.
TEST(ObjectNames, TypedAndUntyped)
{
    const struct {
        const char* text;
        tONameType kind;
        bool typed;
        bool untyped; // as SecurityAdminObject
    } cases[] = {
        {"VOLUME", ONT_Local, true, true},
        {"  user  ", ONT_Local, true, true},
        {"\\SYS.VOLUME", ONT_Network, true, true},
        {"\\SYS.VOLUME", ONT_Local, false, false},
        {"\\*.USER", ONT_AllNetwork, true, true},
        {"\\SYS.USER", ONT_AllNetwork, false, false},
        {"ALL", ONT_Local, true, true},
        {"SUB", ONT_Local, false, true}, // ambiguous: no type, but not an administrator one
        {"XYZ", ONT_Local, false, true},
        {"SECURITYADMIN", ONT_Local, true, false},
        {"SYSOP", ONT_Local, true, false},
        {"VOLUMEXXXXXXXXXXXX", ONT_Local, false, true},
        {"\\SYS.1USER", ONT_Network, false, false},
        {"\\?.USER", ONT_AnyNetwork, false, false},
        {"1USER", ONT_Local, false, false},
        {"", ONT_Local, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidTypedObjectName(c.text, c.kind), c.typed) << c.text;
        EXPECT_EQ(IsValidUntypedAdminName(NskNameKind::SecurityAdminObject, c.text, c.kind),
                  c.untyped)
            << c.text;
        EXPECT_EQ(IsValidUntypedAdminName(NskNameKind::SysOperatorObject, c.text, c.kind),
                  c.untyped)
            << c.text;
    }
    // The untyped check refuses every text for the other name kinds.
    EXPECT_FALSE(IsValidUntypedAdminName(NskNameKind::TypedObject, "USER", ONT_Local));
    EXPECT_FALSE(IsValidUntypedAdminName(NskNameKind::Volume, "USER", ONT_Local));
}

TEST(IdNumber, DigitsFromZeroTo65535)
{
    // Only digits pass, leading zeros allowed, up to 65535; signs, blanks, commas and values too
    // large to hold fail.
    for (const char* valid : {"0", "255", "65535", "00255"})
        EXPECT_TRUE(IsValidIdNumber(valid)) << valid;
    for (const char* invalid : {"65536", "-1", "+1", "", " 1", "1 ", "1,1", "99999999999999999999"})
        EXPECT_FALSE(IsValidIdNumber(invalid)) << invalid;
}

TEST(GroupName, FollowsTheAliasRule)
{
    // One to 32 characters with blanks around dropped; an inner blank fails.
    EXPECT_TRUE(IsValidGroupName("SUPER"));
    EXPECT_TRUE(IsValidGroupName(" my-group_1 "));
    EXPECT_TRUE(IsValidGroupName(std::string(32, 'G')));
    EXPECT_FALSE(IsValidGroupName(std::string(33, 'G')));
    EXPECT_FALSE(IsValidGroupName(""));
    EXPECT_FALSE(IsValidGroupName("A B"));
}

TEST(UpperCaseName, AsciiLettersOnly)
{
    EXPECT_EQ(UpperCaseName("\\prod.$data.Sub1"), "\\PROD.$DATA.SUB1");
    // Only ASCII letters are raised; the byte above 127 stays as it was.
    EXPECT_EQ(UpperCaseName("j\xF6rg"), "J\xF6RG");
}

// Each kind of name against a text that only its own checker takes as it does.
TEST(NskNameDispatcher, EveryKindReachesItsChecker)
{
    const struct {
        NskNameKind nameKind;
        const char* accepted;
        const char* refused;
    } cases[] = {
        {NskNameKind::Volume, "$DATA123", "$DATA1234"},
        {NskNameKind::Subvolume, "$D.SUB", "$D.SUB.F"},
        {NskNameKind::File, "$D.SUB.F", "$D.SUB"},
        {NskNameKind::Device, "$TERM123", "NAMED"},
        {NskNameKind::Subdevice, "$SPOOLER.#LP", "$SPOOLER.LP"},
        {NskNameKind::Process, "NAMED", "$SPOOLX"},
        {NskNameKind::Subprocess, "$SPLS.#LP", "$SPOOLER.#LP"},
        {NskNameKind::TypedObject, "USER", "XYZ"},
        {NskNameKind::SecurityAdminObject, "XYZ", "SYSOPERATOR"},
        {NskNameKind::SysOperatorObject, "USER", "SECURITYADMIN"},
    };
    // Rows such as "$SPOOLER.#LP" show the limits apart: the subdevice check takes an 8-character
    // $ part, the subprocess check refuses it.
    for (const auto& c : cases) {
        EXPECT_TRUE(IsValidNskName(c.nameKind, c.accepted, ONT_Local)) << c.accepted;
        EXPECT_FALSE(IsValidNskName(c.nameKind, c.refused, ONT_Local)) << c.refused;
    }
    // A 6-character $ name passes as a process, and a bare $ name as a subdevice.
    EXPECT_TRUE(IsValidNskName(NskNameKind::Process, "$SPOOL", ONT_Local));
    EXPECT_TRUE(IsValidNskName(NskNameKind::Subdevice, "$S", ONT_Local));
    // The values 0, 11 and -1 as a name kind refuse even a well-formed volume name.
    for (const int outside : {0, 11, -1})
        EXPECT_FALSE(IsValidNskName(static_cast<NskNameKind>(outside), "$DATA", ONT_Local))
            << outside;
}

} // namespace
