// The wizard's page flow; see wizard_flow.h.
#include "client/wizard/wizard_flow.h"

namespace vek::wizard {

namespace {

// Holds one entry per page, in WizardPage order, because PageInfo indexes this table by the enum's
// value. The first field of each entry matches the object name the page is given when it is built.
constexpr std::array<WizardPageInfo, kWizardPageCount> kPages{{
    {"wwpgWelcome", "Welcome to VEK Korvane!",
     "The Korvane wizard will assist you with the task of setting your NSK passwords.", 15},
    {"wipgPwd", "Password Maintenance",
     "Here you are provided an opportunity to enter various new password settings.", 12},
    {"wipgConfirm", "Password Change Confirmation",
     "Please review the details below and decide if you want to proceed.", 22},
    {"wipgVerify", "Password Quality Verification",
     "Pre-validate the password change to ensure that it will be accepted by the appropriate "
     "system(s), without any changes actually occurring.",
     24},
    {"wipgProgress", "Password Change Results",
     "You will see VEK Korvane' progress below as it processes your password change request.", 26},
    {"wipgResult", "Email Password Change Notification",
     "You have an opportunity to email a password change notification.", 78},
}};

} // namespace

const WizardPageInfo& PageInfo(WizardPage page)
{
    return kPages[static_cast<std::size_t>(page)];
}

// The Welcome flags differ from those of the three middle pages only in the first flag. The Result
// page, and a Progress page that does not show Next, set only the fourth flag.
WizardButtons TWizardFlow::Buttons() const
{
    switch (current_) {
    case WizardPage::Welcome:
        return {false, true, true, false};
    case WizardPage::Password:
    case WizardPage::Confirm:
    case WizardPage::Verify:
        return {true, true, true, false};
    case WizardPage::Progress:
        return progressShowsNext_ ? WizardButtons{false, true, true, false}
                                  : WizardButtons{false, false, false, true};
    case WizardPage::Result:
        return {false, false, false, true};
    }
    return {};
}

void TWizardFlow::Enter(WizardPage page)
{
    current_ = page;
    // Returning to Welcome starts over: the history is emptied and fileItems_ is reset. Entering
    // Password leaves fileItems_ as it was, so coming back to Password from Confirm keeps it true.
    if (page == WizardPage::Welcome) {
        fileItems_ = false;
        history_.clear();
    } else if (page != WizardPage::Password) {
        fileItems_ = true;
    }
}

// Moves one page forward. Confirm leads to Verify only when verify_ is set, and otherwise goes
// straight to Progress. Progress only moves on to Result once it shows Next, and Result never
// moves.
FlowMove TWizardFlow::Next()
{
    WizardPage to = current_;
    switch (current_) {
    case WizardPage::Welcome:
        to = WizardPage::Password;
        break;
    case WizardPage::Password:
        to = WizardPage::Confirm;
        break;
    case WizardPage::Confirm:
        to = verify_ ? WizardPage::Verify : WizardPage::Progress;
        break;
    case WizardPage::Verify:
        to = WizardPage::Progress;
        break;
    case WizardPage::Progress:
        if (!progressShowsNext_)
            return FlowMove::Stayed;
        to = WizardPage::Result;
        break;
    case WizardPage::Result:
        return FlowMove::Stayed;
    }
    // The changes are made once the progress page is shown: no way leads back past it.
    if (to == WizardPage::Progress || to == WizardPage::Result)
        history_.clear();
    else
        history_.push_back(current_);
    Enter(to);
    return FlowMove::Moved;
}

// Goes back to the page most recently pushed by Next. It stays put when nothing is left in the
// history.
FlowMove TWizardFlow::Back()
{
    if (history_.empty())
        return FlowMove::Stayed;
    const WizardPage to = history_.back();
    history_.pop_back();
    Enter(to);
    return FlowMove::Moved;
}

// Cancel on Welcome asks to close the window. On any other page it returns to Welcome, which also
// empties the history.
FlowMove TWizardFlow::Cancel()
{
    if (current_ == WizardPage::Welcome)
        return FlowMove::CloseWindow;
    Enter(WizardPage::Welcome);
    return FlowMove::Moved;
}

// Finish only acts on Result, or on a Progress page that does not show Next. Both go back to
// Welcome, except that Progress closes the window instead when finishClosesWindow_ is set. On any
// other page Finish stays.
FlowMove TWizardFlow::Finish()
{
    if (current_ == WizardPage::Progress && !progressShowsNext_) {
        if (finishClosesWindow_)
            return FlowMove::CloseWindow;
        Enter(WizardPage::Welcome);
        return FlowMove::Moved;
    }
    if (current_ == WizardPage::Result) {
        Enter(WizardPage::Welcome);
        return FlowMove::Moved;
    }
    return FlowMove::Stayed;
}

} // namespace vek::wizard
