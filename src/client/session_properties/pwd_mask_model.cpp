// The password mask editor's positions; see pwd_mask_model.h.
#include "client/session_properties/pwd_mask_model.h"

#include "common/password/password_mask.h"
#include "platform/text/text.h"

namespace vek::session_properties {
namespace {

// A choice's index is the number stored in Position::choice and returned by MaskChoiceOf; index 0
// is "None", whose code 0 GetMask skips.
constexpr std::array<MaskChoice, 8> kChoices{{
    {"None", 0},
    {"Any Random Character", 'A'},
    {"Consonant - Lowercase", 'c'},
    {"Consonant - Uppercase", 'C'},
    {"Number", 'N'},
    {"Vowel - Lowercase", 'v'},
    {"Vowel - Uppercase", 'V'},
    {"Special", 'S'},
}};

// Lower-case letters that name the same class as a choice's code.
char SameClass(char code)
{
    // Only a, n and s are mapped; c, v, C and V are distinct choices and pass through unchanged.
    switch (code) {
    case 'a':
        return 'A';
    case 'n':
        return 'N';
    case 's':
        return 'S';
    default:
        return code;
    }
}

std::string_view CutMask(std::string_view mask)
{
    const std::string_view trimmed = platform::TrimView(mask);
    // For example, "  AcNvVSAAcc " is trimmed and then cut to its first eight characters,
    // "AcNvVSAA".
    return trimmed.substr(0, std::min<std::size_t>(trimmed.size(), kMaskPositions));
}

} // namespace

const std::array<MaskChoice, 8>& MaskChoices()
{
    return kChoices;
}

int MaskChoiceOf(char code)
{
    if (code == 0)
        return 0;
    const char wanted = SameClass(code);
    // The search starts at 1 so that no code can select "None"; an unknown code such as 'x' also
    // gives 0, which ends the mask at that position.
    for (std::size_t i = 1; i < kChoices.size(); ++i)
        if (kChoices[i].code == wanted)
            return static_cast<int>(i);
    return 0;
}

TPwdMaskModel::TPwdMaskModel()
{
    // Every list starts on "Any Random Character", the last first; then the first list's
    // handler runs.
    for (int i = kMaskPositions; i >= 1; --i)
        positions_[std::size_t(i - 1)].choice = 1;
    // Position 1 holds "Any", so this only enables position 2.
    cboChange(1);
}

void TPwdMaskModel::Load(std::string_view mask)
{
    std::string s(CutMask(mask));
    if (s.empty())
        s = common::kEmptyMaskStandIn;
    // Every position is re-enabled first because an earlier load may have disabled some; with
    // "AcN", setting position 4 to "None" then disables positions 5–8.
    for (int i = 1; i <= kMaskPositions; ++i)
        positions_[std::size_t(i - 1)].enabled = true;
    for (int i = 1; i <= static_cast<int>(s.size()); ++i)
        SetMaskPosition(i, s[std::size_t(i - 1)]);
    for (int i = static_cast<int>(s.size()) + 1; i <= kMaskPositions; ++i)
        SetMaskPosition(i, 0);
    // The load's own cascades are not user edits, so Result keeps returning the given mask until a
    // Pick.
    changed_ = false;
}

void TPwdMaskModel::SetMaskPosition(int position, char code)
{
    if (position < 1 || position > kMaskPositions)
        return;
    positions_[std::size_t(position - 1)].choice = MaskChoiceOf(code);
    cboChange(position);
}

void TPwdMaskModel::Pick(int position, int choice)
{
    if (position < 1 || position > kMaskPositions || choice < 0 ||
        choice >= static_cast<int>(kChoices.size()))
        return;
    Position& p = positions_[std::size_t(position - 1)];
    // Picks on a disabled list, or of the choice already shown, are ignored and do not mark the
    // mask changed.
    if (!p.enabled || p.choice == choice)
        return;
    p.choice = choice;
    changed_ = true;
    cboChange(position);
}

void TPwdMaskModel::cboChange(int position)
{
    // Picking "None" at 3 sets 4–8 to "None" and disables them; picking a code at 3 afterwards
    // only enables 4, and 5–8 stay disabled until 4 gets a code.
    for (int i = position; i < kMaskPositions; ++i) {
        Position& next = positions_[std::size_t(i)];
        if (positions_[std::size_t(i - 1)].choice != 0) {
            next.enabled = true;
            return;
        }
        next.choice = 0;
        next.enabled = false;
    }
}

std::string TPwdMaskModel::GetMask() const
{
    std::string mask;
    for (const Position& p : positions_)
        if (p.choice != 0)
            mask += kChoices[std::size_t(p.choice)].code;
    return mask;
}

bool TPwdMaskModel::CheckOk(common::MessageService& messages) const
{
    // Checking only the first position is enough: if it holds a code, the mask is not empty.
    if (positions_[0].choice != 0)
        return true;
    messages.Show("Password Mask Error",
                  "You have not set any password mask character settings.  At least one character "
                  "set to something other than \"none\".",
                  common::MessageIcon::Error, common::MessageButtons::Ok);
    return false;
}

std::string TPwdMaskModel::Result(std::string_view given) const
{
    // Unchanged, a mask keeps its own letters (n, s and a stay lower-case) and characters the
    // lists cannot show.
    if (!changed_ && !platform::TrimView(given).empty())
        return std::string(platform::TrimView(given));
    return GetMask();
}

} // namespace vek::session_properties
