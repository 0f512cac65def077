// What the transfer dialog decides: when the run starts, what Cancel and a close do, and the
// result it ends with. The widget forwards its events here and acts on the answers.
#pragma once

#include "xfr/transfer_run.h"

#include <atomic>
#include <string>
#include <vector>

namespace vek::xfr {

// Results the main window turns into its messages.
enum TransferResult : int {
    kTransferOk = 1,        // every upload done
    kTransferCancelled = 2, // the user cancelled, or closed the dialog before the run ended
    kTransferErrors = 7,    // the run completed with failed uploads, or some could not be tried
};

inline constexpr int kTransferStartDelayMs = 600;
inline constexpr const char* kTransferAbortedText = "Transfer Aborted by user.";

class TransferDialogLogic {
public:
    enum class State { Waiting, Running, Finished };
    enum class Next {
        CloseNow,   // close the dialog with Result()
        WaitForRun, // the run is being aborted; close when it reports its end
        StartRun,   // start the run now
        Nothing,
    };

    State CurrentState() const { return state_; }
    const std::string& TransferErr() const { return outcome_.transferErr; }
    // What the run did: its failures with their reasons, what it may have left on the host.
    const TransferOutcome& Outcome() const { return outcome_; }
    const std::atomic<bool>& CancelFlag() const { return cancel_; }

    // The start delay has passed.
    Next TimerFired();
    // Cancel pressed. Also every close of the window that is not the end of a completed run:
    // a dialog closed early has not transferred anything that could be reported as success.
    // The caller aborts the FTP session and shows kTransferAbortedText when this returns other
    // than Nothing.
    Next Cancel();
    // The run ended (on the window thread, with the worker's outcome).
    Next RunFinished(const TransferOutcome& outcome);
    // The window is being closed by the user or the system.
    Next CloseRequested() { return state_ == State::Finished ? Next::CloseNow : Cancel(); }

    int Result() const;

private:
    State state_ = State::Waiting;
    std::atomic<bool> cancel_{false};
    bool completed_ = false;
    TransferOutcome outcome_;
};

} // namespace vek::xfr
