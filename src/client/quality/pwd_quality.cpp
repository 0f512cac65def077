// The password-quality window's logic; see pwd_quality.h.
#include "client/quality/pwd_quality.h"

#include "client/quality/sample_mask.h"
#include "platform/text/text.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace vek::quality {

namespace {

// Indexed by the QualityBox value, so the entries must stay in the enum's order; each pairs the
// value box's control name with the caption shown beside it and in the copy and print renderings.
constexpr std::array<QualityRow, kQualityBoxCount> kRows{{
    {"txtPwdNotMatchUser", "Password can match user name:"},
    {"txtPwdSubNotMatchUser", "Password sub-strings can exist in user name:"},
    {"txtPwdNotDictionary", "Password can exist in dictionary:"},
    {"txtPwdSubNotDictionary", "Password sub-strings can exist in dictionary:"},
    {"txtNoSequence", "Password can contain sequential sequences:"},
    {"txtNoRepeat", "Password can contain repetitive sequences:"},
    {"txtNotCurrent", "Password can equal current password:"},
    {"txtPasswordUpLowCase", "Password must contain upper and lower case:"},
    {"txtDictionary", "Dictionary:"},
    {"txtMinChar", "Minimum number of characters:"},
    {"txtMinAlphaChar", "Minimum number of alphabetic characters:"},
    {"txtMinNumericChar", "Minimum number of numeric characters:"},
    {"txtMinSpecialChar", "Minimum number of special characters:"},
    {"txtMaxSameChar", "Maximum number of same characters:"},
    {"txtMaxSameConsecChar", "Maximum number of same consecutive characters:"},
    {"txtMinUpperCase", "Minimum UPPER case:"},
    {"txtMinLowerCase", "Minimum lower case:"},
    {"txtMinCharsMustChange", "Minimum characters that must change:"},
    {"txtMask", "Sample Password Mask:"},
}};

// The key under which system names are sorted and matched, so that " beta" and "BETA" count as the
// same name.
std::string Key(std::string_view node)
{
    return platform::UpperCase(platform::Trim(node));
}

} // namespace

// The enum value indexes kRows directly, so `box` must be one of the declared enumerators.
const QualityRow& RowOf(QualityBox box)
{
    return kRows[static_cast<std::size_t>(box)];
}

std::optional<std::size_t>
TPwdQuality::Prepare(bool hasGE, const std::function<std::vector<std::string>()>& readNodes,
                     std::string_view homeNode)
{
    // Everything a previous call left is reset first, so a second Prepare starts from an empty
    // tree with nothing selected.
    hasGE_ = hasGE;
    systems_.clear();
    selected_.reset();
    // An empty `readNodes` function leaves the list empty, just as a throwing one does.
    try {
        if (readNodes)
            systems_ = readNodes();
    } catch (const std::exception&) {
        systems_.clear(); // the window opens with what the cache could give: nothing
    }
    // The stable sort keeps names whose keys are equal in the order `readNodes` gave them.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const std::string& a, const std::string& b) { return Key(a) < Key(b); });
    // With no systems there is nothing to select, and the caller leaves every box as it is.
    if (systems_.empty())
        return std::nullopt;
    // Example: nodes {"gamma", "Alpha", "beta"} with home "BETA " sort to Alpha, beta, gamma, and
    // the result is 1; with home "delta" no key matches and the result is 0, the first system.
    const std::string home = Key(homeNode);
    const auto found = std::find_if(systems_.begin(), systems_.end(),
                                    [&](const std::string& s) { return Key(s) == home; });
    return found == systems_.end() ? 0 : static_cast<std::size_t>(found - systems_.begin());
}

// An index out of range gives an empty string; otherwise the cached host text is converted to
// UTF-8 for display.
std::string TPwdQuality::SystemText(std::size_t system) const
{
    return system < systems_.size() ? session::HostTextToUtf8(systems_[system]) : std::string();
}

// The general boxes are walked in enum order with hidden ones skipped; without "GE" NotCurrent
// drops out, so PasswordUpLowCase and Dictionary take the sixth and seventh places.
std::vector<QualityBox> TPwdQuality::GeneralRows() const
{
    std::vector<QualityBox> rows;
    for (std::size_t i = 0; i < kFirstNumericalBox; ++i)
        if (RowVisible(static_cast<QualityBox>(i)))
            rows.push_back(static_cast<QualityBox>(i));
    return rows;
}

void TPwdQuality::Clear(std::string_view nodeText)
{
    // The label names the node as given, for example "Password Quality for beta is:".
    label_ = "Password Quality for " + std::string(nodeText) + " is:";
    quality_ = "Off";
    for (std::string& text : texts_)
        text.clear();
    // Update stays disabled until Fill has read a reply with checking on.
    updateEnabled_ = false;
}

void TPwdQuality::tvSystemsChange(std::size_t system, const std::function<void()>& cleared)
{
    // An index past the end is ignored and leaves the selection and the boxes unchanged.
    if (system >= systems_.size())
        return;
    selected_ = system;
    // Clearing happens before `cleared` runs, so the window shows the empty boxes while the
    // request is outstanding.
    Clear(SystemText(system));
    if (cleared)
        cleared();
    // Without a request function, or when the request fails, the boxes stay cleared and Update
    // stays disabled.
    if (!env_.requestQuality)
        return;
    const std::optional<TPwdQualityView> view = env_.requestQuality(systems_[system]);
    if (!view)
        return;
    // If Fill throws, the texts it set so far stay shown, but Update is disabled.
    try {
        Fill(*view);
    } catch (const std::exception&) {
        updateEnabled_ = false;
    }
}

// The dictionary is shown whatever the switch says; every other box is filled only when checking
// is on.
void TPwdQuality::Fill(const TPwdQualityView& v)
{
    // The rows ask what a password may do: a rule that is set forbids it.
    static constexpr std::pair<QualityBox, bool TPwdQualityView::*> kForbids[] = {
        {QualityBox::PwdNotMatchUser, &TPwdQualityView::notMatchUser},
        {QualityBox::PwdSubNotMatchUser, &TPwdQualityView::subNotMatchUser},
        {QualityBox::PwdNotDictionary, &TPwdQualityView::notDictionary},
        {QualityBox::PwdSubNotDictionary, &TPwdQualityView::subNotDictionary},
        {QualityBox::NoSequence, &TPwdQualityView::noSequence},
        {QualityBox::NoRepeat, &TPwdQualityView::noRepeat},
        {QualityBox::NotCurrent, &TPwdQualityView::notCurrent},
    };
    // Each number goes through ShowQualityNumber, so 0 shows as "None".
    static constexpr std::pair<QualityBox, std::uint16_t TPwdQualityView::*> kNumbers[] = {
        {QualityBox::MinChar, &TPwdQualityView::minChars},
        {QualityBox::MinAlphaChar, &TPwdQualityView::minAlpha},
        {QualityBox::MinNumericChar, &TPwdQualityView::minNumeric},
        {QualityBox::MinSpecialChar, &TPwdQualityView::minSpecial},
        {QualityBox::MaxSameChar, &TPwdQualityView::maxSame},
        {QualityBox::MaxSameConsecChar, &TPwdQualityView::maxSameConsec},
        {QualityBox::MinUpperCase, &TPwdQualityView::minUpper},
        {QualityBox::MinLowerCase, &TPwdQualityView::minLower},
        {QualityBox::MinCharsMustChange, &TPwdQualityView::minMustChange},
    };
    SetText(QualityBox::Dictionary, session::HostTextToUtf8(v.dictionary));
    // When checking is off, quality_ stays "Off", the other boxes stay empty from Clear, and
    // Update stays disabled.
    if (!v.qualityOn)
        return;
    quality_ = "On";
    // The rows ask whether a password may do something, so a set flag shows "No" and a clear one
    // "Yes".
    for (const auto& [box, flag] : kForbids)
        SetText(box, v.*flag ? "No" : "Yes");
    // This row asks what a password must do, so its flag is shown as it is, not inverted.
    SetText(QualityBox::PasswordUpLowCase, v.upLowCase ? "Yes" : "No");
    for (const auto& [box, number] : kNumbers)
        SetText(box, ShowQualityNumber(v.*number));
    // Example: minNumeric 2, minAlpha 3, minSpecial 1 give "VNSCNvNc"; minimums adding up to more
    // than eight give an empty mask.
    SetText(QualityBox::Mask, BuildSampleMask(v.minNumeric, v.minAlpha, v.minSpecial));
    // Update is enabled only after every box has been set.
    updateEnabled_ = true;
}

bool TPwdQuality::btnUpdateMaskClick()
{
    // When Update is disabled or there is nowhere to store the mask, nothing is asked and nothing
    // is stored.
    if (!updateEnabled_ || !env_.storeMask)
        return false;
    // Any answer other than Yes leaves the stored mask as it was.
    if (env_.messages.Show(common::CaptionOf(common::MessageIcon::Question), kUpdateMaskQuestion,
                           common::MessageIcon::Question,
                           common::MessageButtons::YesNo) != common::MessageAnswer::Yes)
        return false;
    try {
        env_.storeMask(platform::Trim(Text(QualityBox::Mask)));
    } catch (const std::exception& e) {
        // A failed write is shown to the user and reported as not stored.
        common::ShowMessage(env_.messages, common::MessageIcon::Error, e.what());
        return false;
    }
    return true;
}

} // namespace vek::quality
