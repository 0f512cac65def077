// What the main window decides: the OK button and status rule, the recent lists it shows, and the
// upload road of OK (address check, logon, Guardian mode, subvolume, naming, transfer, message).
// The widget forwards to it and renders what it says.
#pragma once

#include "common/window/message_service.h"
#include "platform/secret_string.h"
#include "xfr/ftp_session.h"
#include "xfr/recent_lists.h"
#include "xfr/upload_plan.h"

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
    std::string statusText; // empty: leave the status bar as it is
};

// OK is enabled when host, port, user, password, folder and subvolume are not blank and at least
// one listed file is selected.
ButtonRule EvaluateButtons(const MainFields& fields, int fileCount, int selectedCount);

class MainView {
public:
    virtual ~MainView() = default;
    virtual void setStatusText(const std::string& text) = 0;
    virtual void focusHost() = 0;
    virtual void setBusy(bool busy) = 0; // the hourglass while the logon blocks
};

struct TransferDialogResult {
    int result = 0;
    std::string transferErr;
};

// Shows the modal transfer dialog over the logged-on session.
class TransferDialogRunner {
public:
    virtual ~TransferDialogRunner() = default;
    virtual TransferDialogResult run(FtpSession& ftp, const UploadPlan& plan) = 0;
};

class MainWindowLogic {
public:
    MainWindowLogic(FtpSession& ftp, const platform::RegistryStore* store, FtpTls tls,
                    common::MessageService& messages, MainView& view, TransferDialogRunner& dialog);

    RecentLists& recent() { return recent_; }

    // OK. Writes the trimmed texts back into `fields` (the subvolume in upper case).
    void onOk(MainFields& fields, const std::vector<std::string>& selectedNames);
    // Exit: ends the connections at once.
    void onExit();

private:
    std::string loginFailureText(const FtpStatus& status) const;

    FtpSession& ftp_;
    RecentLists recent_;
    FtpTls tls_;
    common::MessageService& messages_;
    MainView& view_;
    TransferDialogRunner& dialog_;
};

} // namespace vek::xfr
