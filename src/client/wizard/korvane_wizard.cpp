// The wizard window's logic; see korvane_wizard.h.
#include "client/wizard/korvane_wizard.h"

#include "client/session/road/host_header.h"

namespace vek::wizard {

void TKorvaneWizard::FormShow(const TLogonIdentity& logon, const std::vector<std::string>& nodes,
                              bool quitting)
{
    // Busy is cleared only at the end, after the admin-level request that may go to the host.
    env_.busy.BeginBusy();
    logon_ = logon;
    systems_.clear();
    // When quitting, the system list stays empty and no request is made, so `level` keeps its
    // default values.
    if (!quitting)
        for (const std::string& node : nodes)
            systems_.push_back({node, true});
    TAdminLevelAnswer level;
    if (!quitting && env_.adminLevel)
        level = env_.adminLevel(logon.System());
    // A cut reply is remembered so that Next refuses to leave the welcome page for the whole run.
    levelCut_ = level.cut;
    view_ = ApplyFirstShow(logon, level.level, switches_.suppress, record_);
    // The generate switch follows what the first-show view decided, overriding any earlier
    // SetGenerate.
    switches_.generate = view_.generateChecked;
    env_.busy.ClearBusy();
}

void TKorvaneWizard::SetSuppress(bool on)
{
    switches_.suppress = on;
    // The switch and the record's suppress flag are set together so the page and the outgoing
    // request agree.
    record_.SetSuppress(on);
}

void TKorvaneWizard::SetSwitches(const WizardSwitches& switches)
{
    switches_ = switches;
    record_.SetSuppress(switches.suppress);
}

void TKorvaneWizard::ChooseTarget(std::string_view name, std::uint8_t group, std::uint8_t user,
                                  bool alias)
{
    view_.lblUserID = ApplyTargetChoice(record_, name, group, user, alias);
    view_.txtUser = std::string(name);
}

void TKorvaneWizard::CheckAll(bool checked)
{
    for (WizardSystem& system : systems_)
        system.checked = checked;
}

void TKorvaneWizard::SetChecked(std::size_t system, bool checked)
{
    // An index past the list is ignored rather than growing it.
    if (system < systems_.size())
        systems_[system].checked = checked;
}

std::vector<std::string> TKorvaneWizard::CheckedSystems() const
{
    std::vector<std::string> out;
    for (const WizardSystem& system : systems_)
        if (system.checked)
            out.push_back(system.name);
    return out;
}

TKorvaneWizard::~TKorvaneWizard()
{
    ReturnToWelcome(record_);
    WipeSummary(summary_);
}

bool TKorvaneWizard::Next(std::string_view typedNew, std::string_view typedConfirm)
{
    // Each page's checks run before the flow moves; any refusal returns false with the current
    // page and the Entered state unchanged.
    switch (flow_.Current()) {
    case WizardPage::Welcome:
        if (levelCut_) {
            common::ShowMessage(env_.messages, common::MessageIcon::Error,
                                session::kIncompleteReplyText);
            return false;
        }
        if (!WelcomeNext(CheckedSystems().size(), env_.messages))
            return false;
        // Passing the welcome page asks the window to empty the password boxes on its next
        // TakeBoxesToEmpty.
        emptyBoxes_ = true;
        break;
    case WizardPage::Password: {
        TPasswordPageInput in;
        in.generate = switches_.generate;
        in.typedNew = typedNew;
        in.typedConfirm = typedConfirm;
        // Without a mask callback the mask is empty.
        const std::string mask = env_.passwordMask ? env_.passwordMask() : std::string();
        in.mask = mask;
        // Expire and email go out only when both the switch and the password page's entry allow
        // them.
        in.expire = switches_.expire && entry_.expireEnabled;
        in.verify = switches_.verify;
        in.suppress = switches_.suppress;
        in.email = switches_.email && entry_.emailEnabled;
        in.target = view_.txtUser;
        in.systems = CheckedSystems();
        TPasswordPageResult result = PasswordPageNext(in, record_, env_.messages, env_.random);
        if (!result.proceed) {
            // The flag is only ever raised here, never lowered, so an earlier request to empty the
            // boxes survives a later failure.
            emptyBoxes_ = emptyBoxes_ || result.focus == PasswordFocus::BothCleared;
            return false;
        }
        // The old summary is wiped before it is replaced, so its passwords do not linger in the
        // moved-from storage.
        WipeSummary(summary_);
        summary_ = std::move(result.summary);
        flow_.SetProgressShowsNext(result.progressShowsNext);
        flow_.SetVerify(switches_.verify);
        break;
    }
    case WizardPage::Confirm:
        progressRows_ = FillSystemList(CheckedSystems());
        // Verify rows copy the progress rows only when verify is on; otherwise the verify page has
        // nothing to run.
        verifyRows_ = switches_.verify ? progressRows_ : std::vector<ResultRow>{};
        break;
    default:
        break;
    }
    // Entered runs only after a real move, so the new page's set-up happens once per arrival.
    if (flow_.Next() != FlowMove::Moved)
        return false;
    Entered();
    return true;
}

void TKorvaneWizard::Entered()
{
    switch (flow_.Current()) {
    case WizardPage::Welcome:
        // The passwords leave the record and the boxes once a run is over or abandoned.
        ReturnToWelcome(record_);
        WipeSummary(summary_);
        emptyBoxes_ = true;
        break;
    case WizardPage::Password:
        // The mail callback is called only when it is set; a missing one counts as no mail
        // program.
        entry_ = EnterPasswordPage(logon_, record_, view_.cmdUserEnabled,
                                   env_.mailAvailable && env_.mailAvailable());
        flow_.SetFinishClosesWindow(entry_.finishClosesWindow);
        // Switches the entry disables are turned off, so a disabled expire or email can never
        // reach the next Next.
        if (!entry_.expireEnabled)
            switches_.expire = false;
        if (!entry_.emailEnabled)
            switches_.email = false;
        break;
    case WizardPage::Verify:
        PrepareVerifyRows(verifyRows_);
        break;
    case WizardPage::Progress:
        PrepareProgressRows(progressRows_);
        break;
    default:
        break;
    }
}

FlowMove TKorvaneWizard::Back()
{
    // Back, Cancel and Finish share one pattern: the flow decides, and only a real move runs the
    // new page's set-up.
    const FlowMove move = flow_.Back();
    if (move == FlowMove::Moved)
        Entered();
    return move;
}

FlowMove TKorvaneWizard::Cancel()
{
    const FlowMove move = flow_.Cancel();
    if (move == FlowMove::Moved)
        Entered();
    return move;
}

FlowMove TKorvaneWizard::Finish()
{
    const FlowMove move = flow_.Finish();
    if (move == FlowMove::Moved)
        Entered();
    return move;
}

void TKorvaneWizard::wipgVerifyPage(const RowUpdated& updated)
{
    RunVerify(verifyRows_, env_.sender, record_, view_.validateCode, env_.busy, updated);
}

void TKorvaneWizard::wipgProgressPage(const RowUpdated& updated)
{
    RunProgress(progressRows_, env_.sender, record_, view_.changeCode, env_.busy, env_.messages,
                updated);
}

bool TKorvaneWizard::TakeBoxesToEmpty()
{
    // The flag is read and cleared together, so each request to empty the boxes is answered true
    // exactly once.
    const bool empty = emptyBoxes_;
    emptyBoxes_ = false;
    return empty;
}

} // namespace vek::wizard
