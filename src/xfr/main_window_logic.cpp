// Main window decisions and the upload road; see main_window_logic.h.
#include "xfr/main_window_logic.h"

#include "common/text/tokens.h"
#include "platform/text.h"
#include "xfr/host_address.h"
#include "xfr/transfer_dialog_logic.h"
#include "xfr/xfr_settings.h"

namespace vek::xfr {
namespace {

bool Blank(std::string_view text)
{
    return platform::Trim(text).empty();
}

std::optional<std::uint16_t> ParsePort(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names)
        common::AppendWithSeparator(out, n, ", ");
    return out;
}

} // namespace

ButtonRule EvaluateButtons(const MainFields& fields, int fileCount, int selectedCount)
{
    ButtonRule rule;
    rule.okEnabled = !Blank(fields.host) && !Blank(fields.port) && !Blank(fields.user) &&
                     !Blank(fields.password.view()) && !Blank(fields.folder) &&
                     !Blank(fields.volSvol) && fileCount > 0 && selectedCount > 0;
    if (fileCount > 0 && selectedCount == 0)
        rule.statusText = text::kNoneSelected;
    else if (fileCount == 0)
        rule.statusText = std::string(text::kNoneFoundPrefix) + kSetupFileMask + ")";
    return rule;
}

MainWindowLogic::MainWindowLogic(FtpSession& ftp, const platform::RegistryStore* store, FtpTls tls,
                                 common::MessageService& messages, MainView& view,
                                 TransferDialogRunner& dialog)
    : ftp_(ftp), recent_(store), tls_(tls), messages_(messages), view_(view), dialog_(dialog)
{}

std::string MainWindowLogic::loginFailureText(const FtpStatus& status) const
{
    std::string out = text::kLoginFailed;
    const std::string where = std::string(" (setting ") + kFtpTlsValue + "=" + FtpTlsText(tls_) +
                              " in " + kXfrRootKey + ")";
    if (status.error == FtpError::TlsFailed) {
        out += "\n\nThe encrypted connection to the server failed: its certificate could not be "
               "verified" +
               where + ". Name the certificate that signed it in " + kFtpTlsCaFileValue +
               ", or set " + kFtpTlsValue + " to off to log on without encryption.";
    } else if (status.error == FtpError::TlsRefused) {
        out += "\n\nThe server does not offer an encrypted connection, and encryption is "
               "required" +
               where + ".";
    }
    return out;
}

void MainWindowLogic::onOk(MainFields& fields, const std::vector<std::string>& selectedNames)
{
    fields.host = platform::Trim(fields.host);
    fields.volSvol = platform::UpperCase(platform::Trim(fields.volSvol));
    fields.user = platform::Trim(fields.user);
    fields.port = platform::Trim(fields.port);

    if (CheckHostAddress(fields.host) == 0) {
        view_.focusHost();
        common::ShowMessage(messages_, common::MessageIcon::Error, text::kBadAddress);
        return;
    }
    // Checked before anything is sent: two files on one Guardian name would overwrite each
    // other while both are reported as transferred.
    const UploadPlan plan = BuildUploadPlan(platform::Trim(fields.folder), selectedNames);
    if (!plan.clashing.empty()) {
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            "These files would be stored as the same Nonstop Server file:\n" +
                                Joined(plan.clashing) + "\nNothing was transferred.");
        return;
    }

    ftp_.logout();
    const auto port = ParsePort(fields.port);
    FtpStatus status{FtpError::Login, "unusable logon text"};
    view_.setBusy(true);
    // Control characters would end the USER or PASS line early and start another command.
    if (port && !HasControlCharacter(fields.user) && !HasControlCharacter(fields.password.view()))
        status = ftp_.login(
            {fields.host, *port, fields.user, platform::SecretString(fields.password.view())});
    view_.setBusy(false);
    if (!status.ok()) {
        common::ShowMessage(messages_, common::MessageIcon::Error, loginFailureText(status));
        return;
    }

    view_.setStatusText(text::kConnectedTo + fields.host);
    recent_.saveHostAndUser(fields.host, fields.user);
    ftp_.command("GUARDIAN");
    if (!IsGuardianSubvolume(fields.volSvol) || !ftp_.changeWorkingDir(fields.volSvol)) {
        common::ShowMessage(messages_, common::MessageIcon::Error, text::kBadLocation);
        ftp_.logout();
        return;
    }
    recent_.saveVolSvol(fields.volSvol);

    const TransferDialogResult done = dialog_.run(ftp_, plan);
    switch (done.result) {
    case kTransferOk:
        common::ShowMessage(messages_, common::MessageIcon::Information, text::kTransferred);
        break;
    case kTransferErrors:
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            std::string(text::kTransferErrors) + "\n" + done.transferErr);
        break;
    case kTransferCancelled:
        common::ShowMessage(messages_, common::MessageIcon::Warning, text::kTransferCancelled);
        break;
    default:
        break;
    }
}

void MainWindowLogic::onExit()
{
    ftp_.abort();
    ftp_.logout();
}

} // namespace vek::xfr
