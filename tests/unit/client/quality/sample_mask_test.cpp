// The sample mask: the worked examples, and for every combination of minimums that fits, a mask
// of eight letters that holds at least what the minimums ask.
#include "client/quality/sample_mask.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using vek::quality::BuildSampleMask;

TEST(SampleMask, TheWorkedExamples)
{
    const struct {
        int numeric, alphabetic, special;
        const char* mask;
    } rows[] = {
        {0, 0, 0, "VNCNvNcN"}, {1, 1, 1, "VNSCNvNc"}, {4, 2, 2, "vNScNSNN"},
        {8, 0, 0, "NNNNNNNN"}, {0, 8, 0, "VCvcVCvc"}, {0, 6, 0, "vNcNVCvc"},
        {5, 4, 0, ""},         {0, 0, 9, ""},         {3, 3, 3, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BuildSampleMask(row.numeric, row.alphabetic, row.special), row.mask)
            << row.numeric << " " << row.alphabetic << " " << row.special;
}

TEST(SampleMask, EveryFittingCombinationMeetsItsMinimums)
{
    for (int n = 0; n <= 8; ++n)
        for (int a = 0; n + a <= 8; ++a)
            for (int s = 0; n + a + s <= 8; ++s) {
                const std::string mask = BuildSampleMask(n, a, s);
                ASSERT_EQ(mask.size(), 8u) << n << a << s;
                const auto count = [&](std::string_view of) {
                    return std::count_if(mask.begin(), mask.end(), [&](char c) {
                        return of.find(c) != std::string_view::npos;
                    });
                };
                EXPECT_GE(count("N"), n) << mask;
                EXPECT_GE(count("cvCV"), a) << mask;
                EXPECT_EQ(count("S"), s) << mask; // free places never go to specials
                EXPECT_EQ(count("NcvCVS"), 8) << mask;
            }
}

} // namespace
