// Password masks: each class, literals, the empty and default masks, and the randomness of the
// choice within a class.
#include "common/password/password_mask.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using namespace vek::common;

// Members of a mask letter's class, found through the public class test.
std::string ClassOf(char mask)
{
    std::string members;
    for (int c = 0; c < 256; ++c) {
        std::string out;
        if (MaskCharAccepts(mask, static_cast<char>(c), out))
            members += out;
    }
    return members;
}

// Yields 0, 1, 2, ... modulo n: walks every member of each class in turn.
class CountingRandom : public vek::platform::UniformRandom {
public:
    std::uint32_t Below(std::uint32_t n) override { return next_++ % n; }

private:
    std::uint32_t next_ = 0;
};

TEST(MaskClasses, EachLetterAcceptsExactlyItsClass)
{
    EXPECT_EQ(ClassOf('N'), "0123456789");
    EXPECT_EQ(ClassOf('n'), ClassOf('N'));
    EXPECT_EQ(ClassOf('C'), "BCDFGHJKLMNPQRSTVWXYZ");
    EXPECT_EQ(ClassOf('c'), "bcdfghjklmnpqrstvwxyz");
    EXPECT_EQ(ClassOf('V'), "AEIOU");
    EXPECT_EQ(ClassOf('v'), "aeiou");
    EXPECT_EQ(ClassOf('S'), "!\"#$%&'()*+-./:;<=>?@[\\]^_`{|}~");
    EXPECT_EQ(ClassOf('s'), ClassOf('S'));
    const std::string any = ClassOf('A');
    EXPECT_EQ(any.size(), 93u); // 33..126 without the comma
    EXPECT_EQ(any.find(','), std::string::npos);
    EXPECT_EQ(any.find('\x7f'), std::string::npos); // DEL is no printable character
    EXPECT_EQ(ClassOf('a'), any);
}

TEST(MaskClasses, OtherCharactersStandForThemselves)
{
    std::string out;
    EXPECT_TRUE(MaskCharAccepts('x', 'Q', out));
    EXPECT_TRUE(MaskCharAccepts('-', 'Q', out));
    EXPECT_EQ(out, "x-");
}

TEST(GeneratePassword, FollowsTheMaskPositionByPosition)
{
    for (int round = 0; round < 200; ++round) {
        const std::string p = GeneratePassword("CVCVCN");
        ASSERT_EQ(p.size(), 6u);
        const std::string consonants = ClassOf('C'), vowels = ClassOf('V');
        EXPECT_NE(consonants.find(p[0]), std::string::npos) << p;
        EXPECT_NE(vowels.find(p[1]), std::string::npos) << p;
        EXPECT_NE(consonants.find(p[2]), std::string::npos) << p;
        EXPECT_NE(vowels.find(p[3]), std::string::npos) << p;
        EXPECT_NE(consonants.find(p[4]), std::string::npos) << p;
        EXPECT_TRUE(p[5] >= '0' && p[5] <= '9') << p;

        const std::string q = GeneratePassword("x-Nn");
        ASSERT_EQ(q.size(), 4u);
        EXPECT_EQ(q.substr(0, 2), "x-");
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(q[2])) &&
                    std::isdigit(static_cast<unsigned char>(q[3])))
            << q;
    }
}

TEST(GeneratePassword, EmptyMaskMeansEightOfAnything)
{
    for (const char* mask : {"", "   ", "\t"}) {
        const std::string p = GeneratePassword(mask);
        ASSERT_EQ(p.size(), 8u) << '"' << mask << '"';
        for (const char c : p) {
            EXPECT_GE(static_cast<unsigned char>(c), 33);
            EXPECT_NE(c, ',');
        }
    }
    // The mask is trimmed at its ends only; an inner blank is a literal.
    EXPECT_EQ(GeneratePassword(" N N ").size(), 3u);
    EXPECT_EQ(GeneratePassword(" N N ")[1], ' ');
}

TEST(GeneratePassword, EveryClassMemberCanBeChosen)
{
    // With a source that walks 0, 1, 2, ..., a mask of k copies of a letter whose class has k
    // members must yield each member once: the choice covers the class, nothing more.
    for (const char letter : {'A', 'N', 'C', 'c', 'V', 'v', 'S'}) {
        const std::string members = ClassOf(letter);
        CountingRandom walk;
        const std::string p = GeneratePassword(std::string(members.size(), letter), walk);
        EXPECT_EQ(std::set<char>(p.begin(), p.end()),
                  std::set<char>(members.begin(), members.end()))
            << letter;
    }
}

TEST(GeneratePassword, ChoiceWithinAClassIsEven)
{
    // 50,000 draws from the 93 candidates of 'A': a chi-square statistic far above its 92
    // degrees of freedom would show a favoured range (such as the characters after a gap).
    constexpr int kDraws = 50000;
    const std::string p = GeneratePassword(std::string(kDraws, 'A'));
    std::map<char, int> counts;
    for (const char c : p)
        ++counts[c];
    EXPECT_EQ(counts.size(), 93u);
    const double expected = kDraws / 93.0;
    double chi2 = 0;
    for (const auto& [c, n] : counts)
        chi2 += (n - expected) * (n - expected) / expected;
    // The 99.999th percentile of chi-square with 92 degrees of freedom is about 159.
    EXPECT_LT(chi2, 159.0);
}

} // namespace
