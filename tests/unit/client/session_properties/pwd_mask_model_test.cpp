// The password mask editor's positions: what each mask shows, the "None" cascade, what OK
// returns, and the lower-case class letters that must not be lost.
#include "client/session_properties/pwd_mask_model.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::session_properties;

// The eight positions as their codes, "-" for None; a disabled list shows "#" for a code and
// "_" for None.
std::string Shown(const TPwdMaskModel& m)
{
    std::string s;
    for (int i = 1; i <= kMaskPositions; ++i) {
        const char code = MaskChoices()[std::size_t(m.At(i).choice)].code;
        if (m.At(i).enabled)
            s += code ? code : '-';
        else
            s += code ? '#' : '_';
    }
    return s;
}

TEST(PwdMaskModelTest, WhatEachMaskShowsAndWhatOkReturns)
{
    struct Case {
        const char* mask;
        const char* shown;
        const char* edited; // GetMask
        const char* ok;     // OK without a change
    };
    for (const Case& c : {
             Case{"", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA"},
             Case{"   ", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA"},
             Case{"CVCVCN", "CVCVCN-_", "CVCVCN", "CVCVCN"},
             Case{" cvC ", "cvC-____", "cvC", "cvC"},
             // Lower-case n, s and a mean digit, special and any: shown as those choices.
             Case{"cvcvnn", "cvcvNN-_", "cvcvNN", "cvcvnn"},
             Case{"sa", "SA-_____", "SA", "sa"},
             // A character no choice carries shows None; the cascade disables the next list,
             // which still shows its code.
             Case{"CV#CN", "CV-#N-__", "CVCN", "CV#CN"},
             Case{"ABCDEFGHIJ", "A-#-____", "AC", "ABCDEFGHIJ"},
             Case{"SSSSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSSSS"},
         }) {
        TPwdMaskModel m;
        m.Load(c.mask);
        EXPECT_EQ(Shown(m), c.shown) << c.mask;
        EXPECT_EQ(m.GetMask(), c.edited) << c.mask;
        EXPECT_EQ(m.Result(c.mask), c.ok) << c.mask;
    }
}

TEST(PwdMaskModelTest, PickingNoneCascadesAndAChangeReturnsTheEditedMask)
{
    TPwdMaskModel m;
    m.Load("CVCVCN");
    m.Pick(3, 0);
    EXPECT_EQ(Shown(m), "CV-_____");
    EXPECT_EQ(m.Result("CVCVCN"), "CV");
    // A disabled list cannot be picked.
    m.Pick(5, 1);
    EXPECT_EQ(Shown(m), "CV-_____");
    m.Pick(3, 4);
    EXPECT_EQ(Shown(m), "CVN-____");
    EXPECT_EQ(m.Result("CVCVCN"), "CVN");

    // Once changed, a mask the lists could not show loses what they cannot show.
    TPwdMaskModel longer;
    longer.Load("SSSSSSSSSS");
    longer.Pick(8, 4);
    EXPECT_EQ(longer.Result("SSSSSSSSSS"), "SSSSSSSN");
}

TEST(PwdMaskModelTest, OkRefusesAMaskWithoutCharacters)
{
    vek::test::RecordingMessages messages;
    TPwdMaskModel m;
    m.Load("CV");
    EXPECT_TRUE(m.CheckOk(messages));
    m.Pick(1, 0);
    EXPECT_EQ(Shown(m), "-_______");
    EXPECT_FALSE(m.CheckOk(messages));
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.shown()[0],
              "Password Mask Error: You have not set any password mask character settings.  At "
              "least one character set to something other than \"none\".");
    EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);
}

} // namespace
