// Password generation from a mask; see password_mask.h.
#include "common/password/password_mask.h"

#include "common/text/text_utils.h"

#include <cstring>
#include <vector>

namespace vek::common {

namespace {

constexpr int kFirstCandidate = 33;
// Candidates are 33 '!' to 126 '~'. IsCandidate also drops the comma.
constexpr int kLastCandidate = 126; // DEL (127) is no printable character

bool IsCandidate(int c)
{
    return c >= kFirstCandidate && c <= kLastCandidate && c != ',';
}

bool IsVowel(int c)
{
    // The zero test is needed because strchr with 0 would match the string's terminator and call
    // it a vowel.
    return c != 0 && std::strchr("AEIOUaeiou", c) != nullptr;
}

bool IsPunctuation(int c)
{
    // These ranges are the printable characters that are neither digits nor letters. The comma
    // (44) falls inside the first range, but each caller tests IsCandidate first, which filters it
    // out.
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
           (c >= 123 && c <= 126);
}

// Class test of a mask letter on a candidate already known to be one.
bool InClass(char mask, int c)
{
    switch (mask) {
    case 'A':
    case 'a':
        return true;
    case 'N':
    case 'n':
        return c >= '0' && c <= '9';
    case 'C':
        return c >= 'A' && c <= 'Z' && !IsVowel(c);
    case 'c':
        return c >= 'a' && c <= 'z' && !IsVowel(c);
    case 'V':
        return c >= 'A' && c <= 'Z' && IsVowel(c);
    case 'v':
        return c >= 'a' && c <= 'z' && IsVowel(c);
    case 'S':
    case 's':
        return IsPunctuation(c);
    default:
        return false;
    }
}

} // namespace

bool IsMaskLetter(char mask)
{
    // As in IsVowel, a zero byte must not match the terminator.
    return mask != 0 && std::strchr("AaNnCcVvSs", mask) != nullptr;
}

bool MaskCharAccepts(char mask, char candidate, std::string& text)
{
    // A literal is appended whatever the candidate is, so it always accepts.
    if (!IsMaskLetter(mask)) {
        text.push_back(mask);
        return true;
    }
    // Going through unsigned char keeps bytes above 127 positive, so they fail the candidate range
    // instead of becoming negative.
    const int c = static_cast<unsigned char>(candidate);
    if (!IsCandidate(c) || !InClass(mask, c))
        return false;
    text.push_back(candidate);
    return true;
}

std::string GeneratePassword(std::string_view mask, platform::UniformRandom& random)
{
    std::string m = Trim(mask);
    // An empty or blank mask gives eight characters drawn from all candidates.
    if (m.empty())
        m = kEmptyMaskStandIn;
    std::string result;
    std::vector<char> members;
    for (const char letter : m) {
        if (!IsMaskLetter(letter)) {
            result.push_back(letter);
            continue;
        }
        // The class list is rebuilt for each class position. Every class letter has members
        // between 33 and 126, so Below never gets 0. For example, 'N' gives the ten digits and
        // Below(10).
        members.clear();
        for (int c = kFirstCandidate; c <= kLastCandidate; ++c)
            if (IsCandidate(c) && InClass(letter, c))
                members.push_back(static_cast<char>(c));
        result.push_back(members[random.Below(static_cast<std::uint32_t>(members.size()))]);
    }
    return result;
}

std::string GeneratePassword(std::string_view mask)
{
    // This overload draws from platform::SecureRandom; the other takes any UniformRandom.
    platform::SecureRandom random;
    return GeneratePassword(mask, random);
}

} // namespace vek::common
