// FORM.ctx placement: what a section gives back for windows of either border, what is written for
// each state, and saved positions that no longer lie on a screen.
#include "common/window/form_placement.h"

#include <gtest/gtest.h>

namespace {

using vek::common::FormPlacement;
using vek::common::FormRect;
using vek::common::FormWindowState;
using vek::common::MoveOntoScreens;
using vek::common::ReadFormPlacement;
using vek::common::WriteFormPlacement;
using vek::platform::IniDocument;

// Placement the window has before its section is read; every case that finds nothing usable
// expects exactly this back. Rects list left, top, width, height, so Top=5 and Left=6 become {6,
// 5, ...}.
const FormPlacement kCurrent{FormWindowState::Normal, {10, 20, 300, 200}};

TEST(FormPlacement, ReadsTheSectionWithTheCurrentValuesAsDefaults)
{
    struct Case {
        const char* name;
        const char* ini;
        bool sizeable;
        FormPlacement expected;
    };
    // A fixed border takes only the position from the file. A minimized state opens Normal. An
    // unknown state such as 7 also reads as Normal while Top=1 still replaces 20, giving {10, 1,
    // 300, 200}. A width of 0 or a negative height keeps the current size.
    const Case cases[] = {
        {"normal, sizeable",
         "[W]\nWindowState=0\nTop=5\nLeft=6\nWidth=700\nHeight=500\n",
         true,
         {FormWindowState::Normal, {6, 5, 700, 500}}},
        {"fixed border keeps its size",
         "[W]\nWindowState=0\nTop=5\nLeft=6\nWidth=700\nHeight=500\n",
         false,
         {FormWindowState::Normal, {6, 5, 300, 200}}},
        {"maximized keeps the last normal geometry",
         "[W]\nWindowState=2\nTop=5\nLeft=6\nWidth=700\nHeight=500\n",
         true,
         {FormWindowState::Maximized, {6, 5, 700, 500}}},
        {"minimized opens normal",
         "[W]\nWindowState=1\nTop=5\nLeft=6\n",
         true,
         {FormWindowState::Normal, {6, 5, 300, 200}}},
        {"missing section", "[Other]\nTop=1\n", true, kCurrent},
        {"missing keys", "[W]\nWindowState=0\n", true, kCurrent},
        {"values that are no numbers", "[w]\nwindowstate=max\nTop=\nLeft=abc\nWidth=-\n", true,
         kCurrent},
        {"unknown state",
         "[W]\nWindowState=7\nTop=1\n",
         true,
         {FormWindowState::Normal, {10, 1, 300, 200}}},
        {"no size of nothing", "[W]\nWidth=0\nHeight=-40\n", true, kCurrent},
        {"negative positions are kept",
         "[W]\nTop=-30\nLeft=-1200\n",
         true,
         {FormWindowState::Normal, {-1200, -30, 300, 200}}},
    };
    for (const Case& c : cases) {
        const IniDocument ini = IniDocument::Parse(c.ini);
        // Each case parses its own text, so nothing carries over between cases; the name labels a
        // failure.
        EXPECT_EQ(ReadFormPlacement(ini, "W", kCurrent, c.sizeable), c.expected) << c.name;
    }
}

TEST(FormPlacement, WritesTheGeometryOnlyOfTheNormalState)
{
    IniDocument ini;
    WriteFormPlacement(ini, "Korvane Wizard", {FormWindowState::Normal, {6, 5, 700, 500}}, true);
    EXPECT_EQ(ini.Render(),
              "[Korvane Wizard]\nWindowState=0\nTop=5\nLeft=6\nWidth=700\nHeight=500\n");

    // Saved maximized later: the normal geometry stays for the next normal restore.
    WriteFormPlacement(ini, "Korvane Wizard", {FormWindowState::Maximized, {0, 0, 1920, 1080}},
                       true);
    // Only WindowState changed: the maximized rect {0, 0, 1920, 1080} is not written, and the
    // earlier normal Top, Left, Width and Height stay.
    EXPECT_EQ(ini.Render(),
              "[Korvane Wizard]\nWindowState=2\nTop=5\nLeft=6\nWidth=700\nHeight=500\n");
    EXPECT_EQ(ReadFormPlacement(ini, "Korvane Wizard", kCurrent, true),
              (FormPlacement{FormWindowState::Maximized, {6, 5, 700, 500}}));

    IniDocument fixed;
    WriteFormPlacement(fixed, "frmVekPrintDlg", {FormWindowState::Normal, {6, 5, 700, 500}}, false);
    // A window that is not sizeable gets no Width or Height keys at all, only its state and
    // position.
    EXPECT_EQ(fixed.Render(), "[frmVekPrintDlg]\nWindowState=0\nTop=5\nLeft=6\n");
}

TEST(FormPlacement, MovesAWindowOffEveryScreenOntoThePrimaryOne)
{
    // The primary screen spans x 0 to 1920; the second sits to its right, from 1920 to 3200.
    const std::vector<FormRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        FormRect window;
        FormRect expected;
    };
    // At x 3500 the window lies past both screens and is pushed left until its right edge meets
    // the primary's, 1920 - 400 = 1520, keeping its top. A top of -500 moves to 0, and a window
    // larger than the primary is fitted to it exactly. Windows still on a screen stay put, even at
    // x -200 or with a top of 1070 inside 1080.
    const Case cases[] = {
        {"on the primary screen", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"on the second screen", {2000, 50, 400, 300}, {2000, 50, 400, 300}},
        {"partly off, title reachable", {-200, 10, 400, 300}, {-200, 10, 400, 300}},
        {"on a screen that is gone", {3500, 200, 400, 300}, {1520, 200, 400, 300}},
        {"above every screen", {100, -500, 400, 300}, {100, 0, 400, 300}},
        {"title bar below the screens", {100, 1070, 400, 300}, {100, 1070, 400, 300}},
        {"larger than the screen", {-5000, -5000, 3000, 2000}, {0, 0, 1920, 1080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveOntoScreens(c.window, screens), c.expected) << c.name;
    // With no screens to move onto, the window comes back unchanged.
    EXPECT_EQ(MoveOntoScreens({5000, 5000, 10, 10}, {}), (FormRect{5000, 5000, 10, 10}));
}

} // namespace
