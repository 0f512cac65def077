// The wizard's pages and how Next, Back, Cancel and Finish move between them: welcome, password,
// confirm, then verify when pre-validation is on, progress, and the e-mail page when the notice
// is wanted; the header texts, help contexts and buttons of each page, and the File items' state.
#pragma once

#include <array>
#include <vector>

namespace vek::wizard {

enum class WizardPage { Welcome, Password, Confirm, Verify, Progress, Result };
inline constexpr int kWizardPageCount = 6;

struct WizardPageInfo {
    const char* name; // the page's control name
    const char* title;
    const char* subtitle;
    int helpContext;
};
const WizardPageInfo& PageInfo(WizardPage page);

struct WizardButtons {
    bool back = false;
    bool next = false;
    bool cancel = false;
    bool finish = false;
};

// What a button did.
enum class FlowMove {
    Stayed,      // nothing to do on this page
    Moved,       // another page is current
    CloseWindow, // the window closes, and the program ends
};

class TWizardFlow {
public:
    WizardPage Current() const { return current_; }
    WizardButtons Buttons() const;
    // Disabled on entering the welcome page, enabled on entering confirm, verify, progress or
    // result; the password page leaves them as they were.
    bool FileItemsEnabled() const { return fileItems_; }

    // Set by the password page: the progress page offers Next (to the e-mail page) and Cancel,
    // or Finish alone; and whether its Finish ends the program (a normal user changes once).
    void SetProgressShowsNext(bool on) { progressShowsNext_ = on; }
    void SetFinishClosesWindow(bool on) { finishClosesWindow_ = on; }
    void SetVerify(bool on) { verify_ = on; }

    // Next after the page's own checks passed.
    FlowMove Next();
    FlowMove Back();
    FlowMove Cancel();
    FlowMove Finish();

private:
    void Enter(WizardPage page);

    WizardPage current_ = WizardPage::Welcome;
    std::vector<WizardPage> history_; // the pages Back returns to
    bool fileItems_ = false;
    bool progressShowsNext_ = false;
    bool finishClosesWindow_ = false;
    bool verify_ = true;
};

} // namespace vek::wizard
