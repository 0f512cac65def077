// What the main window decides: the OK button and status rule, the recent lists it shows, and the
// upload road of OK (address check, logon, Guardian mode, subvolume, naming, transfer, message).
// The widget forwards to it and renders what it says.
#pragma once

#include "common/window/message_service.h"
#include "platform/secrets/secret_string.h"
#include "xfr/ftp_session.h"
#include "xfr/recent_lists.h"
#include "xfr/transfer_run.h"
#include "xfr/upload_plan.h"
#include "xfr/xfr_settings.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vek::xfr {

inline constexpr const char* kSetupFileMask = "*.101;*.100;*.500;*.700;*.800;*.1729";

namespace text {
inline constexpr const char* kBadAddress = "Please provide a valid IPv4 or IPv6 address.";
inline constexpr const char* kLoginFailed = "Unable to login";
inline constexpr const char* kBadLocation = "Invalid Nonstop Server Location selected.($VOL.SVOL)";
inline constexpr const char* kTransferred = "File(s) transferred successfully";
inline constexpr const char* kTransferErrors = "Error while transferring File(s) ";
inline constexpr const char* kTransferCancelled = "Cancel File transferring";
inline constexpr const char* kNoneSelected = "No Nonstop Server Files were selected.)";
inline constexpr const char* kNoneFoundPrefix = "No Nonstop Server Files were found. (";
inline constexpr const char* kConnectedTo = "Connected to";
inline constexpr const char* kNotEncrypted = "Logon not encrypted: the server offers no TLS";
inline constexpr const char* kLoggingOn = "Logging on to ";
inline constexpr const char* kClearLogonRefused = "Not logged on: the server offers no encryption";
} // namespace text

// The texts of the window's fields as the user typed them.
struct MainFields {
    std::string folder;
    std::string host;
    std::string port;
    std::string volSvol;
    std::string user;
    platform::SecretString password;
};

struct ButtonRule {
    bool okEnabled = false;
    std::optional<std::string> statusText; // nothing: leave the status bar as it is
};

// OK is enabled when host, port, user, password, folder and subvolume are not blank and at least
// one listed file is selected. A text that no listed or no selected file was found is cleared
// once files are listed and selected again (`currentStatus` is the status bar's text).
ButtonRule EvaluateButtons(const MainFields& fields, int fileCount, int selectedCount,
                           const std::string& currentStatus = {});

class MainView {
public:
    virtual ~MainView() = default;
    virtual void SetStatusText(const std::string& text) = 0;
    // The status bar's note that the logon went without encryption; empty: no note.
    virtual void SetEncryptionNote(const std::string& text) = 0;
    virtual void FocusHost() = 0;
    // Runs one FTP step that may block (a logon, commands, the logout) away from the window
    // thread, with the hourglass, and returns when it has ended; the window stays live meanwhile,
    // so Exit can end the step.
    virtual void RunStep(const std::function<void()>& step) = 0;
};

struct TransferDialogResult {
    int result = 0;
    TransferOutcome outcome; // the failures with their reasons, what the host may hold of them
};

// Shows the modal transfer dialog over the logged-on session; `relogon` logs on again when the
// run loses the control connection.
class TransferDialogRunner {
public:
    virtual ~TransferDialogRunner() = default;
    virtual TransferDialogResult Run(FtpSession& ftp, const UploadPlan& plan,
                                     const Relogon& relogon) = 0;
};

class MainWindowLogic {
public:
    MainWindowLogic(FtpSession& ftp, const platform::RegistryStore* store, FtpSettings settings,
                    common::MessageService& messages, MainView& view, TransferDialogRunner& dialog);

    RecentLists& Recent() { return recent_; }

    // OK. Writes the trimmed texts back into `fields` (the subvolume in upper case). Does nothing
    // while an earlier OK still runs.
    void OnOk(MainFields& fields, const std::vector<std::string>& selectedNames);
    // Exit: ends a running step at once; otherwise ends the FTP session with QUIT.
    void OnExit();
    // True while an FTP step of OK or of the exit runs.
    bool Busy() const { return busy_; }

private:
    bool RefusedBeforeSending(const MainFields& fields, const UploadPlan& plan);
    std::string LogonProblem(const MainFields& fields) const;
    // Why a logon failed, as the sentence below "Unable to login".
    std::string LoginFailureReason(const FtpStatus& status, const MainFields& fields) const;
    // The logon, Guardian mode and the subvolume; fails with the first step that failed.
    FtpStatus EnterSubvolume(const MainFields& fields);
    // After a run: what the host kept of failed or cut-off uploads is deleted, once the sessions
    // that were cut off have ended (or their time to end is up), over the run's session when it
    // still stands, else over a new logon; the status bar says which of these it is doing. The
    // text that says how that went, for the end of the result's message; empty when nothing was
    // left.
    struct LeftoverRemoval {
        std::string text;
        std::vector<std::string> notRemoved; // Guardian bases whose leftover may still be there
    };
    LeftoverRemoval RemoveLeftovers(const MainFields& fields, const TransferDialogResult& done);
    void ShowResult(const TransferDialogResult& done, const std::string& removal);
    FtpLogin LoginOf(const MainFields& fields) const;
    // The logon of OK; under `try` a server that refuses encryption gets the logon in the clear
    // only when the user says so. False when the user said No (then nothing was sent).
    bool LogOn(const MainFields& fields, FtpStatus& status);
    void Step(const std::function<void()>& work);

    FtpSession& ftp_;
    RecentLists recent_;
    FtpSettings settings_;
    common::MessageService& messages_;
    MainView& view_;
    TransferDialogRunner& dialog_;
    bool busy_ = false;
    bool clearAllowed_ = false; // the user agreed to this OK's logons going unencrypted
    std::atomic<bool> exitRequested_{false}; // read by the steps on their thread
};

} // namespace vek::xfr
