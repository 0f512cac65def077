// The confirm page's summary; see wizard_summary.h.
#include "client/wizard/wizard_summary.h"

#include "platform/secrets/wipe.h"

namespace vek::wizard {

namespace {

// The blank line that separates the summary's paragraphs.
constexpr const char* kBreak = "\r\n\r\n";

} // namespace

std::vector<SummaryRun> BuildSummary(const SummaryInput& in)
{
    std::vector<SummaryRun> runs;
    const auto plain = [&](std::string text) { runs.push_back({std::move(text), false, false}); };
    const auto bold = [&](std::string text) { runs.push_back({std::move(text), true, false}); };

    plain("You are about to set the password for NSK ");
    plain(in.alias ? "alias " : "user ");
    bold(in.target);
    plain(" on the following systems:");
    // The systems list is one bold run: a blank line, then each system tab-indented on its own
    // line. For example \A and \B give "\r\n\r\n\t\A\r\n\t\B\r\n"; with no systems only the blank
    // line remains.
    std::string list = kBreak;
    for (const std::string& system : in.systems)
        list += "\t" + system + "\r\n";
    bold(list);
    if (in.expire) {
        plain(kBreak);
        bold("Expire password ");
        plain("has been enabled and this will cause the new password to be expired on all "
              "systems that are Safeguard protected.\r\n");
    }
    if (in.verify) {
        plain(kBreak);
        bold("Pre-validate new password ");
        plain("has been enabled and this will provide you with an opportunity to preview the "
              "results of applying the new password without the existing password(s) being "
              "updated.\r\n");
    }
    if (in.suppress) {
        plain(kBreak);
        bold("Suppress user ID mismatch ");
        plain("has been chosen and this will cause VEK Korvane to update the NSK user's password "
              "regardless of their underlying Guardian ID.\r\n");
    }
    if (in.generated != nullptr) {
        plain(kBreak);
        bold("Generate new password ");
        plain("has been selected and you may wish to record this password for future "
              "reference.\r\n\r\nGenerated password: ");
        // This is the only run marked secret, so SummaryText can mask it and WipeSummary wipes it.
        runs.push_back({*in.generated, true, true});
        bold("\r\n");
    }
    plain(kBreak);
    return runs;
}

std::string SummaryText(const std::vector<SummaryRun>& runs, std::string_view secretStandIn)
{
    std::string out;
    for (const SummaryRun& run : runs)
        out += run.secret && !secretStandIn.empty() ? std::string(secretStandIn) : run.text;
    return out;
}

bool HoldsSecret(std::string_view copied, const std::vector<SummaryRun>& runs)
{
    for (const SummaryRun& run : runs)
        if (run.secret && !run.text.empty() && copied.find(run.text) != std::string_view::npos)
            return true;
    return false;
}

void WipeSummary(std::vector<SummaryRun>& runs)
{
    // Each secret is wiped before clear, so the password is overwritten while the strings still
    // own their buffers.
    for (SummaryRun& run : runs)
        if (run.secret)
            platform::WipeSecret(run.text.data(), run.text.size());
    runs.clear();
}

} // namespace vek::wizard
