// The logic of korvane's wizard window as one object: the request record, the page flow, the
// systems and switches, the summary and the rows of the verify and progress pages. The window
// copies its controls in, calls the handler of each event and renders what comes back.
#pragma once

#include "client/session/logon/logon_identity.h"
#include "client/wizard/pwd_change_messages.h"
#include "client/wizard/wizard_flow.h"
#include "client/wizard/wizard_loops.h"
#include "client/wizard/wizard_pages.h"
#include "common/window/busy_control.h"
#include "common/window/message_service.h"
#include "platform/secrets/secure_random.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::wizard {

// What the wizard reaches outside itself; none of it is owned.
struct KorvaneWizardEnvironment {
    PwdChangeSender& sender;
    common::BusyControl& busy;
    common::MessageService& messages;
    platform::UniformRandom& random;
    // Message 7006 to the logon system (its failure is shown by the request function).
    std::function<TAdminLevelAnswer(std::string_view node)> adminLevel;
    // The running session's PasswordMask, read when a password is generated.
    std::function<std::string()> passwordMask;
    // Whether a mail program can take the notice, asked as the password page opens.
    std::function<bool()> mailAvailable;
};

// The switches of the password page.
struct WizardSwitches {
    bool expire = false;
    bool verify = true;
    bool suppress = false;
    bool email = false;
    bool generate = true;
};

struct WizardSystem {
    std::string name;
    bool checked = true;
};

class TKorvaneWizard {
public:
    explicit TKorvaneWizard(KorvaneWizardEnvironment env) : env_(std::move(env)) {}
    // The passwords of the record and the summary are wiped.
    ~TKorvaneWizard();

    // The first show: the systems (each checked), the record cleared, then 7006 unless the
    // program is ending.
    void FormShow(const TLogonIdentity& logon, const std::vector<std::string>& nodes,
                  bool quitting);

    void SetSuppress(bool on);
    // The generate switch; the window empties both boxes when it turns on.
    void SetGenerate(bool on) { switches_.generate = on; }
    void SetSwitches(const WizardSwitches& switches);
    // The target picked in "Select ID".
    void ChooseTarget(std::string_view name, std::uint8_t group, std::uint8_t user, bool alias);
    void CheckAll(bool checked);
    void SetChecked(std::size_t system, bool checked);

    // Next on the current page with the password boxes' texts; the page's checks show their
    // boxes. True when another page is current.
    bool Next(std::string_view typedNew = {}, std::string_view typedConfirm = {});
    FlowMove Back();
    FlowMove Cancel();
    FlowMove Finish();
    // The requests of the verify or progress page, once it is shown.
    void wipgVerifyPage(const RowUpdated& updated = {});
    void wipgProgressPage(const RowUpdated& updated = {});

    const TWizardFlow& Flow() const { return flow_; }
    const TFirstShowView& View() const { return view_; }
    const TPasswordPageEntry& PasswordEntry() const { return entry_; }
    const std::vector<SummaryRun>& Summary() const { return summary_; }
    const std::vector<ResultRow>& VerifyRows() const { return verifyRows_; }
    const std::vector<ResultRow>& ProgressRows() const { return progressRows_; }
    const std::vector<WizardSystem>& Systems() const { return systems_; }
    const WizardSwitches& Switches() const { return switches_; }
    const TPwdChangeRecord& Record() const { return record_; }
    const TLogonIdentity& Logon() const { return logon_; }
    // Set when the welcome page was entered again: the window empties the password boxes.
    bool TakeBoxesToEmpty();

private:
    std::vector<std::string> CheckedSystems() const;
    void Entered();

    KorvaneWizardEnvironment env_;
    TWizardFlow flow_;
    TPwdChangeRecord record_;
    TLogonIdentity logon_;
    TFirstShowView view_;
    TPasswordPageEntry entry_;
    WizardSwitches switches_;
    std::vector<WizardSystem> systems_;
    std::vector<SummaryRun> summary_;
    std::vector<ResultRow> verifyRows_;
    std::vector<ResultRow> progressRows_;
    bool emptyBoxes_ = false;
    // The first show's 7006 reply was cut: whom the logon user may change is unknown, so the
    // run never leaves the welcome page.
    bool levelCut_ = false;
};

} // namespace vek::wizard
