// Transfer dialog decisions; see transfer_dialog_logic.h.
#include "xfr/transfer_dialog_logic.h"

namespace vek::xfr {

TransferDialogLogic::Next TransferDialogLogic::TimerFired()
{
    // Starts the run only from Waiting and only if no Cancel came first. A second firing finds
    // Running and does nothing.
    if (state_ != State::Waiting || cancel_)
        return Next::Nothing;
    state_ = State::Running;
    return Next::StartRun;
}

TransferDialogLogic::Next TransferDialogLogic::Cancel()
{
    if (state_ == State::Finished || cancel_)
        return Next::Nothing;
    cancel_ = true;
    // No run has started, so the dialog closes at once. While Running it stays open until
    // RunFinished.
    if (state_ == State::Waiting) {
        state_ = State::Finished;
        return Next::CloseNow;
    }
    return Next::WaitForRun;
}

TransferDialogLogic::Next TransferDialogLogic::RunFinished(const TransferOutcome& outcome)
{
    state_ = State::Finished;
    outcome_ = outcome;
    // A Cancel that came while Running makes the result cancelled even when every upload finished.
    completed_ = !outcome.cancelled && !cancel_;
    return Next::CloseNow;
}

int TransferDialogLogic::Result() const
{
    if (!completed_)
        return kTransferCancelled;
    // A completed run with transferErr "A, B", or with any name in notTried, gives kTransferErrors
    // (7).
    return outcome_.transferErr.empty() && outcome_.notTried.empty() ? kTransferOk
                                                                     : kTransferErrors;
}

} // namespace vek::xfr
