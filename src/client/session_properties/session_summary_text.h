// The printable summary of the session properties dialog: what every shown page holds, as plain
// text with tabs and CR LF line ends, with the check-box lists laid out by a small formatter.
#pragma once

#include "client/session_properties/session_form_state.h"
#include "client/session_properties/session_profile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vek::session_properties {

// Captions of the groups and boxes the summary names, as the pages show them.
inline constexpr const char* kFeatureGroupCaption = " Tarnock Feature Selection ";
inline constexpr const char* kConfirmGroupCaption = " Command Confirmations ";
inline constexpr const char* kDeletionGroupCaption = " Deletion ";
inline constexpr const char* kMultiObjectCaption = " Multiple Object Processing ";
inline constexpr const char* kMultiAclCaption = " Multiple ACL Processing ";
inline constexpr const char* kBroadcastGroupCaption = " Broadcast ";
inline constexpr const char* kAclGroupCaption = " Guardian Default Subvolume Protection Template ";
const std::array<const char*, kFeatures>& FeatureCaptions();
const std::array<const char*, kConfirmations>& ConfirmationCaptions();
// The deletion boxes: chkDisUserDel, chkDisObjectDel, chkDelFromSfg.
const std::array<const char*, 3>& DeletionCaptions();
// rbAdd, rbAlter, rbBoth; rbAclAdd, rbAclReplace.
const std::array<const char*, 3>& MultiCommandCaptions();
const std::array<const char*, 2>& MultiAclCaptions();
inline constexpr const char* kPromptOptionsCaption = "Prompt for multiple object options";
inline constexpr const char* kPromptBroadcastCaption = "Prompt for Broadcast Systems";

// Lays out lists of check boxes: in two columns (selected and unselected) or as a check list.
class TPrintEngine {
public:
    struct TPrnRec {
        std::string text;
        bool checked = false;
    };

    void Add(std::string_view text, bool checked);
    // The text of the first record with that flag whose text is not empty, which is then
    // emptied; empty when none is left.
    std::string Take(bool checked);
    // Header and rows, A tabs before each, B tabs between the columns; takes every record.
    std::string FormatColumns(int a, int b);
    // Every checked record, then every unchecked one, A tabs before each.
    std::string FormatChecklist(int a) const;

private:
    std::vector<TPrnRec> records_;
};

// What the summary needs besides the controls' values.
struct SummaryInput {
    std::string sessionName;
    PageSet pages;
    SummaryVariant variant = SummaryVariant::Korvane;
};

std::string BuildSummaryText(const SummaryInput& input, const SessionFormState& state);

} // namespace vek::session_properties
