// The confirm page's summary of a password change: plain and bold runs of text, as the rich-text
// box shows them and the confirmation report renders them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vek::wizard {

struct SummaryRun {
    std::string text;
    bool bold = false;
    bool secret = false; // the generated password: shown on screen, masked in every report

    bool operator==(const SummaryRun&) const = default;
};

struct SummaryInput {
    bool alias = false;               // the record's alias flag
    std::string target;               // the target user's name as the welcome page shows it
    std::vector<std::string> systems; // the checked systems, in list order
    bool expire = false;
    bool verify = false;
    bool suppress = false;
    const std::string* generated = nullptr; // the generated password, when generation is on
};

std::vector<SummaryRun> BuildSummary(const SummaryInput& in);

// Wipes the secret runs' text (the generated password) and empties the summary.
void WipeSummary(std::vector<SummaryRun>& runs);

// The runs as one text, the secret ones as `secretStandIn` (the password itself when empty).
std::string SummaryText(const std::vector<SummaryRun>& runs, std::string_view secretStandIn);

// Whether a text copied from the summary holds its generated password, so the clipboard can
// mark it as a secret for clipboard managers.
bool HoldsSecret(std::string_view copied, const std::vector<SummaryRun>& runs);

} // namespace vek::wizard
