// Main window decisions and the upload road; see main_window_logic.h.
#include "xfr/main_window_logic.h"

#include "common/text/tokens.h"
#include "platform/text.h"
#include "xfr/host_address.h"
#include "xfr/transfer_dialog_logic.h"
#include "xfr/xfr_settings.h"

#include <algorithm>
#include <chrono>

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

// What the result says of one leftover after its DELE; empty when there was nothing to remove.
std::string RemovalText(const std::string& volSvol, const Leftover& left, const FtpStatus& removed)
{
    const std::string file = volSvol + "." + left.upload.guardianBase;
    if (removed.ok())
        return "The partly transferred file " + file + " was removed from the Nonstop Server.";
    // The server may never have made the file of a STOR it did not answer; that it has no such
    // file then says that nothing is left.
    if (left.copy == HostCopy::Unknown && removed.error == FtpError::Refused &&
        removed.reply.rfind("550", 0) == 0)
        return {};
    const std::string said = !removed.reply.empty() ? removed.reply : removed.detail;
    return "The partly transferred file " + file +
           " could not be removed from the Nonstop Server (" + PrintableText(said) +
           "). Remove it there before the product is installed.";
}

} // namespace

ButtonRule EvaluateButtons(const MainFields& fields, int fileCount, int selectedCount,
                           const std::string& currentStatus)
{
    ButtonRule rule;
    rule.okEnabled = !Blank(fields.host) && !Blank(fields.port) && !Blank(fields.user) &&
                     !Blank(fields.password.view()) && !Blank(fields.folder) &&
                     !Blank(fields.volSvol) && fileCount > 0 && selectedCount > 0;
    const std::string noneFound = std::string(text::kNoneFoundPrefix) + kSetupFileMask + ")";
    if (fileCount > 0 && selectedCount == 0)
        rule.statusText = text::kNoneSelected;
    else if (fileCount == 0)
        rule.statusText = noneFound;
    else if (currentStatus == text::kNoneSelected || currentStatus == noneFound)
        rule.statusText = ""; // files are listed and selected now: the text no longer holds
    return rule;
}

MainWindowLogic::MainWindowLogic(FtpSession& ftp, const platform::RegistryStore* store,
                                 FtpSettings settings, common::MessageService& messages,
                                 MainView& view, TransferDialogRunner& dialog)
    : ftp_(ftp), recent_(store), settings_(std::move(settings)), messages_(messages), view_(view),
      dialog_(dialog)
{}

void MainWindowLogic::step(const std::function<void()>& work)
{
    busy_ = true;
    view_.runStep(work);
    busy_ = false;
}

FtpLogin MainWindowLogic::loginOf(const MainFields& fields) const
{
    return {fields.host, ParsePort(fields.port).value_or(0), fields.user,
            platform::SecretString(fields.password.view())};
}

std::string MainWindowLogic::logonProblem(const MainFields& fields) const
{
    if (!settings_.error.empty())
        return settings_.error;
    if (std::string ca = CaFileProblem(settings_.options); !ca.empty())
        return ca;
    if (!ParsePort(fields.port))
        return "The FTP port is not a number from 0 to 65535.";
    // Control characters would end the USER or PASS line early and start another command.
    if (HasControlCharacter(fields.user) || HasControlCharacter(fields.password.view()))
        return "The logon name or the password holds a control character.";
    return {};
}

std::string MainWindowLogic::loginFailureText(const FtpStatus& status,
                                              const MainFields& fields) const
{
    const FtpTls tls = settings_.options.tls;
    const std::string where = std::string(" (setting ") + kFtpTlsValue + "=" + FtpTlsText(tls) +
                              " in " + kXfrRootKey + ")";
    const std::string server = fields.host + " port " + fields.port;
    const std::string said = !status.reply.empty() ? status.reply : status.detail;
    std::string reason;
    switch (status.error) {
    case FtpError::TlsFailed:
        reason = "The encrypted connection to the server failed: its certificate could not be "
                 "verified" +
                 where + ". Name the certificate that signed it in " + kFtpTlsCaFileValue +
                 ", or set " + kFtpTlsValue + " to off to log on without encryption.";
        break;
    case FtpError::TlsRefused:
        reason = "The server does not offer an encrypted connection, and encryption is required" +
                 where + ".";
        break;
    case FtpError::Login:
        reason = "The server refused the logon: " + said;
        break;
    case FtpError::Connect:
        reason = "No connection to " + server + ": " + said;
        break;
    case FtpError::Timeout: {
        const auto seconds = std::max<long long>(
            1, std::chrono::duration_cast<std::chrono::seconds>(settings_.options.responseTimeout)
                   .count());
        reason = "The server at " + server + " did not answer within " + std::to_string(seconds) +
                 (seconds == 1 ? " second." : " seconds.");
        break;
    }
    default:
        reason = "The logon to " + server + " failed: " + said;
        break;
    }
    return std::string(text::kLoginFailed) + "\n\n" + PrintableText(reason);
}

bool MainWindowLogic::refusedBeforeSending(const MainFields& fields, const UploadPlan& plan)
{
    if (CheckHostAddress(fields.host) == 0) {
        view_.focusHost();
        common::ShowMessage(messages_, common::MessageIcon::Error, text::kBadAddress);
        return true;
    }
    // The host would refuse these after the files before them had replaced the old ones.
    if (!plan.refused.empty()) {
        std::string list;
        for (const auto& file : plan.refused)
            list += file.name + ": " + file.reason + "\n";
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            "These files cannot have a Nonstop Server file name (a letter, then "
                            "up to 7 letters or digits):\n" +
                                list + "Nothing was transferred.");
        return true;
    }
    // Two files on one Guardian name would overwrite each other while both are reported as
    // transferred.
    if (!plan.clashing.empty()) {
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            "These files would be stored as the same Nonstop Server file:\n" +
                                Joined(plan.clashing) + "\nNothing was transferred.");
        return true;
    }
    if (const std::string problem = logonProblem(fields); !problem.empty()) {
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            std::string(text::kLoginFailed) + "\n\n" + problem);
        return true;
    }
    return false;
}

void MainWindowLogic::onOk(MainFields& fields, const std::vector<std::string>& selectedNames)
{
    if (busy_ || exitRequested_)
        return;
    fields.host = platform::Trim(fields.host);
    fields.volSvol = platform::UpperCase(platform::Trim(fields.volSvol));
    fields.user = platform::Trim(fields.user);
    fields.port = platform::Trim(fields.port);

    // Checked before anything is sent.
    const UploadPlan plan = BuildUploadPlan(platform::Trim(fields.folder), selectedNames);
    if (refusedBeforeSending(fields, plan))
        return;

    view_.setEncryptionNote("");
    FtpStatus status{FtpError::Aborted, "exit"};
    step([&] {
        ftp_.logout(); // the session of an earlier OK
        if (!exitRequested_)
            status = ftp_.login(loginOf(fields));
    });
    if (exitRequested_)
        return;
    if (!status.ok()) {
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            loginFailureText(status, fields));
        return;
    }

    view_.setStatusText(text::kConnectedTo + fields.host);
    if (settings_.options.tls == FtpTls::Try && !ftp_.encrypted())
        view_.setEncryptionNote(text::kNotEncrypted);
    recent_.saveHostAndUser(fields.host, fields.user);
    bool entered = false;
    step([&] {
        ftp_.command("GUARDIAN");
        entered = IsGuardianSubvolume(fields.volSvol) && ftp_.changeWorkingDir(fields.volSvol);
    });
    if (exitRequested_)
        return;
    if (!entered) {
        common::ShowMessage(messages_, common::MessageIcon::Error, text::kBadLocation);
        step([this] { ftp_.logout(); });
        return;
    }
    recent_.saveVolSvol(fields.volSvol);

    const TransferDialogResult done = dialog_.run(ftp_, plan);
    const std::string removal = removeLeftovers(fields, done.leftovers);
    if (!done.leftovers.empty() && exitRequested_)
        return;
    switch (done.result) {
    case kTransferOk:
        common::ShowMessage(messages_, common::MessageIcon::Information, text::kTransferred);
        break;
    case kTransferErrors:
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            std::string(text::kTransferErrors) + "\n" + done.transferErr + removal);
        break;
    case kTransferCancelled:
        common::ShowMessage(messages_, common::MessageIcon::Warning,
                            std::string(text::kTransferCancelled) + removal);
        break;
    default:
        break;
    }
}

std::string MainWindowLogic::removeLeftovers(const MainFields& fields,
                                             const std::vector<Leftover>& leftovers)
{
    if (leftovers.empty())
        return {};
    // A cancel closed the run's connections and a failure may have broken them, so the files
    // are deleted over a new logon.
    std::vector<FtpStatus> removed(leftovers.size(), FtpStatus{FtpError::Aborted, "exit"});
    step([&] {
        ftp_.logout();
        if (exitRequested_)
            return;
        FtpStatus session = ftp_.login(loginOf(fields));
        if (session.ok()) {
            ftp_.command("GUARDIAN");
            if (!ftp_.changeWorkingDir(fields.volSvol))
                session = {FtpError::Refused, "the subvolume could not be entered again"};
        }
        for (std::size_t i = 0; i < leftovers.size(); ++i)
            removed[i] = session.ok() ? ftp_.deleteFile(leftovers[i].upload.guardianBase) : session;
    });
    std::string said;
    for (std::size_t i = 0; i < leftovers.size(); ++i)
        if (const std::string line = RemovalText(fields.volSvol, leftovers[i], removed[i]);
            !line.empty())
            said += (said.empty() ? "\n\n" : "\n") + line;
    return said;
}

void MainWindowLogic::onExit()
{
    exitRequested_ = true;
    if (busy_) {
        ftp_.abort(); // the running step ends at once, and OK goes no further
        return;
    }
    step([this] { ftp_.logout(); });
}

} // namespace vek::xfr
