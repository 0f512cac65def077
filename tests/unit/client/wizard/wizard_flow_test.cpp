// The wizard's page flow: every road through the pages, the buttons of each, what Back, Cancel
// and Finish do where, and the File items' state.
#include "client/wizard/wizard_flow.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vek::wizard;

std::string Name(const TWizardFlow& flow)
{
    return PageInfo(flow.Current()).name;
}

// Encodes the buttons in the order Back, Next, Cancel, Finish, a letter when set and '-'
// otherwise; for example "-NC-" is Next and Cancel only.
std::string ButtonsOf(const TWizardFlow& flow)
{
    const WizardButtons b = flow.Buttons();
    std::string out;
    out += b.back ? "B" : "-";
    out += b.next ? "N" : "-";
    out += b.cancel ? "C" : "-";
    out += b.finish ? "F" : "-";
    return out;
}

TEST(WizardFlow, TheRoadsThroughThePages)
{
    // Steps: N next, B back, C cancel, F finish; each followed by the page, buttons and File state.
    const struct {
        // `email` feeds SetProgressShowsNext: with it the progress page offers Next and a result
        // page follows, without it the progress page offers only Finish.
        const char* name;
        bool verify, email, finishCloses;
        std::vector<std::pair<char, std::string>> steps;
        // The FlowMove returned by the row's last step, the only move checked.
        FlowMove last;
    } rows[] = {
        {"verify, no mail, administrator",
         true,
         false,
         false,
         {{'N', "wipgPwd BNC- file off"},
          {'N', "wipgConfirm BNC- file on"},
          {'B', "wipgPwd BNC- file on"}, // the password page leaves them as they were
          {'N', "wipgConfirm BNC- file on"},
          {'N', "wipgVerify BNC- file on"},
          {'B', "wipgConfirm BNC- file on"},
          {'N', "wipgVerify BNC- file on"},
          {'N', "wipgProgress ---F file on"},
          {'B', "wipgProgress ---F file on"}, // no way back past the changes
          {'F', "wwpgWelcome -NC- file off"}},
         FlowMove::Moved},
        {"no verify, mail",
         false,
         true,
         false,
         {{'N', "wipgPwd BNC- file off"},
          {'N', "wipgConfirm BNC- file on"},
          {'N', "wipgProgress -NC- file on"},
          {'N', "wipgResult ---F file on"},
          {'F', "wwpgWelcome -NC- file off"}},
         FlowMove::Moved},
        {"a normal user's Finish ends the program",
         false,
         false,
         true,
         {{'N', "wipgPwd BNC- file off"},
          {'N', "wipgConfirm BNC- file on"},
          {'N', "wipgProgress ---F file on"},
          {'F', "wipgProgress ---F file on"}},
         FlowMove::CloseWindow},
        {"cancel on the verify page, then on the welcome page",
         true,
         false,
         false,
         {{'N', "wipgPwd BNC- file off"},
          {'N', "wipgConfirm BNC- file on"},
          {'N', "wipgVerify BNC- file on"},
          {'C', "wwpgWelcome -NC- file off"},
          {'B', "wwpgWelcome -NC- file off"},
          {'C', "wwpgWelcome -NC- file off"}},
         FlowMove::CloseWindow},
    };
    for (const auto& row : rows) {
        // Each row gets a fresh flow, configured before its first step.
        TWizardFlow flow;
        flow.SetVerify(row.verify);
        flow.SetProgressShowsNext(row.email);
        flow.SetFinishClosesWindow(row.finishCloses);
        // Every flow starts on the welcome page with Next and Cancel, whatever its settings.
        EXPECT_EQ(Name(flow) + " " + ButtonsOf(flow), "wwpgWelcome -NC-");
        FlowMove move = FlowMove::Stayed;
        for (const auto& [step, expected] : row.steps) {
            switch (step) {
            case 'N':
                move = flow.Next();
                break;
            case 'B':
                move = flow.Back();
                break;
            case 'C':
                move = flow.Cancel();
                break;
            // Any step letter other than N, B or C is taken as Finish.
            default:
                move = flow.Finish();
                break;
            }
            EXPECT_EQ(Name(flow) + " " + ButtonsOf(flow) + " file " +
                          (flow.FileItemsEnabled() ? "on" : "off"),
                      expected)
                << row.name << " after " << step;
        }
        // In the first two rows Finish returns to the welcome page as Moved; with finishCloses it
        // stays on the progress page and reports CloseWindow, and Cancel on the welcome page does
        // the same.
        EXPECT_EQ(move, row.last) << row.name;
    }
}

TEST(WizardFlow, EveryPageHasItsHeaderAndHelpContext)
{
    // One help context per page in WizardPage order; the six values must keep pace with
    // kWizardPageCount.
    const int help[] = {15, 12, 22, 24, 26, 78};
    for (int i = 0; i < kWizardPageCount; ++i) {
        const WizardPageInfo& info = PageInfo(static_cast<WizardPage>(i));
        EXPECT_EQ(info.helpContext, help[i]);
        EXPECT_NE(std::string(info.title), "");
    }
    EXPECT_EQ(std::string(PageInfo(WizardPage::Progress).subtitle),
              "You will see VEK Korvane' progress below as it processes your password change "
              "request.");
}

} // namespace
