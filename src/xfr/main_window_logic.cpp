// Main window decisions and the upload road; see main_window_logic.h.
#include "xfr/main_window_logic.h"

#include "common/text/tokens.h"
#include "platform/text/text.h"
#include "xfr/host_address.h"
#include "xfr/transfer_dialog_logic.h"
#include "xfr/xfr_settings.h"

#include <algorithm>
#include <chrono>

namespace vek::xfr {
namespace {

// A view, never a copy: the password goes through here too.
bool Blank(std::string_view text)
{
    // Whitespace-only text counts as blank, so a field of spaces does not enable OK.
    return platform::TrimView(text).empty();
}

std::optional<std::uint16_t> ParsePort(std::string_view text)
{
    // Five digits at most keeps the value within 99999, so the unsigned sum cannot overflow.
    // Signs, spaces and empty text are refused. "0" parses as port 0.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // Example: "65535" gives 65535; "65536" passes the digit check but is refused here.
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
    // The name is shown as the subvolume and the base joined by a dot.
    const std::string file = volSvol + "." + left.upload.guardianBase;
    if (removed.Ok())
        return "The partly transferred file " + file + " was removed from the Nonstop Server.";
    // The server may never have made the file of a STOR it did not answer; that it has no such
    // file then says that nothing is left.
    if (left.copy == HostCopy::Unknown && removed.error == FtpError::Refused &&
        removed.reply.rfind("550", 0) == 0)
        return {};
    // The server's reply line is preferred; the library's detail is used only when there is no
    // reply.
    const std::string said = !removed.reply.empty() ? removed.reply : removed.detail;
    return "The partly transferred file " + file +
           " could not be removed from the Nonstop Server (" + PrintableText(said) +
           "). Remove it there before the product is installed.";
}

// The host files that lost their old copy to a failed upload, for the end of the result; empty
// when none did. Those in `notRemoved` may still hold what came of the new file.
std::string OldCopiesText(const std::string& volSvol, const std::vector<std::string>& bases,
                          const std::vector<std::string>& notRemoved)
{
    std::string gone;
    std::string partial;
    int goneCount = 0;
    int partialCount = 0;
    for (const auto& base : bases) {
        // Bases that could not be removed go to the "did not arrive whole" list, all others to the
        // "no such file" list.
        const bool left = std::find(notRemoved.begin(), notRemoved.end(), base) != notRemoved.end();
        std::string name = volSvol;
        name += '.';
        name += base;
        common::AppendWithSeparator(left ? partial : gone, name, ", ");
        ++(left ? partialCount : goneCount);
    }
    std::string said;
    // Each list gets its own paragraph with singular or plural wording. Example: one gone and two
    // partial give two paragraphs.
    if (goneCount == 1)
        said += "\n\nThe old copy of " + gone +
                " was deleted from the Nonstop Server, and the new one did not arrive: the "
                "server has no such file now.";
    else if (goneCount > 1)
        said += "\n\nThe old copies of " + gone +
                " were deleted from the Nonstop Server, and the new ones did not arrive: the "
                "server has no such files now.";
    if (partialCount == 1)
        said += "\n\nThe old copy of " + partial +
                " was deleted from the Nonstop Server, and the new one did not arrive whole.";
    else if (partialCount > 1)
        said += "\n\nThe old copies of " + partial +
                " were deleted from the Nonstop Server, and the new ones did not arrive whole.";
    return said;
}

// Why the server's certificate did not verify, with what fits each reason; `where` names the
// encryption setting.
std::string CertificateFailureText(const FtpStatus& status, const std::string& host,
                                   const std::string& where)
{
    const std::string failed = "The encrypted connection to the server failed";
    // Without a classified certificate problem, only the general failure and the library's detail
    // are shown.
    if (status.certificate == CertificateProblem::None)
        return failed + where + ": " + status.detail + ".";
    const std::string head =
        failed + ": its certificate could not be verified" + where + ": " + status.detail + ". ";
    switch (status.certificate) {
    case CertificateProblem::Expired:
        return head + "The server's administrator must renew the certificate.";
    case CertificateProblem::NotYetValid:
        return head + "The certificate is not valid yet; check the date and time of this "
                      "workstation and of the server.";
    case CertificateProblem::HostMismatch:
        return head + "The certificate does not name the address " + host +
               "; connect to an address it names, or have the server's administrator issue one "
               "that names " +
               host + ".";
    case CertificateProblem::UnknownIssuer:
        return head +
               "No authority this workstation trusts has signed it; name the certificate "
               "of the authority that signed it (a PEM file) in " +
               kFtpTlsCaFileValue + " in " + kXfrRootKey + ".";
    // Reached for CertificateProblem::Other; None returned earlier.
    default:
        return head + "Name the certificate that signed it in " + kFtpTlsCaFileValue + ", or set " +
               kFtpTlsValue + " to off to log on without encryption.";
    }
}

} // namespace

ButtonRule EvaluateButtons(const MainFields& fields, int fileCount, int selectedCount,
                           const std::string& currentStatus)
{
    ButtonRule rule;
    // OK needs every field non-blank, at least one file listed and at least one selected.
    rule.okEnabled = !Blank(fields.host) && !Blank(fields.port) && !Blank(fields.user) &&
                     !Blank(fields.password.View()) && !Blank(fields.folder) &&
                     !Blank(fields.volSvol) && fileCount > 0 && selectedCount > 0;
    const std::string noneFound = std::string(text::kNoneFoundPrefix) + kSetupFileMask + ")";
    // "None selected" wins over "none found". A status is cleared only when it is one of these two
    // texts, so other messages stay.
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

void MainWindowLogic::Step(const std::function<void()>& work)
{
    // busy_ marks a running step: OnOk refuses to start again, and OnExit aborts instead of
    // logging out.
    busy_ = true;
    view_.RunStep(work);
    busy_ = false;
}

FtpLogin MainWindowLogic::LoginOf(const MainFields& fields) const
{
    // An unparsable port becomes 0; OnOk has already refused such a port through LogonProblem
    // before any login. The password is handed on only inside a SecretString.
    return {fields.host, ParsePort(fields.port).value_or(0), fields.user,
            platform::SecretString(fields.password.View()), clearAllowed_};
}

bool MainWindowLogic::LogOn(const MainFields& fields, FtpStatus& status)
{
    // Consent to a clear logon is reset on each OK, so an earlier yes never carries over to
    // another logon.
    clearAllowed_ = false;
    Step([&] {
        ftp_.Logout(); // the session of an earlier OK
        if (!exitRequested_)
            status = ftp_.Login(LoginOf(fields));
    });
    // True means "go on with status": only a refused AUTH under FtpTls::Try stops to ask. An exit
    // during the step also returns true, and OnOk then checks exitRequested_.
    if (exitRequested_ || status.error != FtpError::TlsRefused ||
        settings_.options.tls != FtpTls::Try)
        return true;
    // Nothing but AUTH went out: the user decides whether the logon goes readable on the path.
    const common::MessageAnswer answer = messages_.Show(
        common::CaptionOf(common::MessageIcon::Question),
        PrintableText("The server does not offer an encrypted logon: it refused AUTH TLS and "
                      "AUTH SSL. The logon name and the password would go to " +
                      fields.host + " port " + fields.port +
                      " unencrypted, readable by anyone on the network path to it. Send the logon "
                      "unencrypted?"),
        common::MessageIcon::Question, common::MessageButtons::YesNoDefaultNo);
    // A no returns false; OnOk then shows that the clear logon was refused, and nothing has been
    // sent but AUTH.
    if (answer != common::MessageAnswer::Yes)
        return false;
    // The second login sends USER and PASS in plain FTP, because LoginOf now carries
    // clearAllowed_.
    clearAllowed_ = true;
    Step([&] {
        if (!exitRequested_)
            status = ftp_.Login(LoginOf(fields));
    });
    return true;
}

std::string MainWindowLogic::LogonProblem(const MainFields& fields) const
{
    // The checks run in a fixed order and the first problem found is the one reported: settings,
    // CA file, port, then control characters.
    if (!settings_.error.empty())
        return settings_.error;
    if (std::string ca = CaFileProblem(settings_.options); !ca.empty())
        return ca;
    if (!ParsePort(fields.port))
        return "The FTP port is not a number from 0 to 65535.";
    // Control characters would end the USER or PASS line early and start another command.
    if (HasControlCharacter(fields.user) || HasControlCharacter(fields.password.View()))
        return "The logon name or the password holds a control character.";
    return {};
}

std::string MainWindowLogic::LoginFailureReason(const FtpStatus& status,
                                                const MainFields& fields) const
{
    const FtpTls tls = settings_.options.tls;
    // This setting note is appended to the TLS messages so the user can see which registry value
    // chose the behaviour.
    const std::string where = std::string(" (setting ") + kFtpTlsValue + "=" + FtpTlsText(tls) +
                              " in " + kXfrRootKey + ")";
    const std::string server = fields.host + " port " + fields.port;
    const std::string said = !status.reply.empty() ? status.reply : status.detail;
    std::string reason;
    switch (status.error) {
    case FtpError::TlsFailed:
        reason = CertificateFailureText(status, fields.host, where);
        break;
    case FtpError::TlsRefused:
        reason = "The server does not offer an encrypted connection, and encryption is required" +
                 where + ".";
        break;
    case FtpError::Login:
        reason = "The server refused the logon: " + said;
        break;
    case FtpError::Connect:
        reason = "No connection to " + server + ": " + said +
                 ". Check the host address and the FTP port, and that an FTP server runs there.";
        break;
    case FtpError::Timeout: {
        // The time-out is shown in whole seconds, never below 1. Example: 60000 ms reads "60
        // seconds"; 500 ms reads "1 second".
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
    // The whole reason is passed through PrintableText, because it may hold server text.
    return PrintableText(reason);
}

bool MainWindowLogic::RefusedBeforeSending(const MainFields& fields, const UploadPlan& plan)
{
    // Each check shows one message and returns true, so OnOk stops before anything is sent. Host,
    // file names, name clashes, subvolume and logon fields are checked in that order.
    if (CheckHostAddress(fields.host) == 0) {
        view_.FocusHost();
        common::ShowMessage(messages_, common::MessageIcon::Error, text::kBadAddress);
        return true;
    }
    // The host would refuse these after the files before them had replaced the old ones.
    if (!plan.refused.empty()) {
        std::string list;
        for (const auto& file : plan.refused)
            list += file.name + ": " + file.reason + "\n";
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            "These files cannot have a Nonstop Server file name (a letter from A "
                            "to Z, then up to 7 letters or digits):\n" +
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
    // The host would refuse it only after the logon; a CWD line must not carry what it holds.
    if (const std::string problem = GuardianSubvolumeProblem(fields.volSvol); !problem.empty()) {
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            std::string(text::kBadLocation) + "\n\n" +
                                PrintableText(fields.volSvol) + ": " + problem + ".");
        return true;
    }
    if (const std::string problem = LogonProblem(fields); !problem.empty()) {
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            std::string(text::kLoginFailed) + "\n\n" + problem);
        return true;
    }
    return false;
}

void MainWindowLogic::OnOk(MainFields& fields, const std::vector<std::string>& selectedNames)
{
    if (busy_ || exitRequested_)
        return;
    // The fields are trimmed in place, so the caller and EnterSubvolume see the same values;
    // volSvol is also upper-cased.
    fields.host = platform::Trim(fields.host);
    fields.volSvol = platform::UpperCase(platform::Trim(fields.volSvol));
    fields.user = platform::Trim(fields.user);
    fields.port = platform::Trim(fields.port);

    // Checked before anything is sent.
    const UploadPlan plan = BuildUploadPlan(platform::Trim(fields.folder), selectedNames);
    if (RefusedBeforeSending(fields, plan))
        return;

    view_.SetEncryptionNote("");
    view_.SetStatusText(text::kLoggingOn + fields.host + " port " + fields.port + "...");
    // The preset status stands for the case where an exit skipped the login inside the step.
    FtpStatus status{FtpError::Aborted, "exit"};
    if (!LogOn(fields, status)) {
        view_.SetStatusText(text::kClearLogonRefused);
        return;
    }
    // After an exit request no result is shown, because the window is closing.
    if (exitRequested_)
        return;
    if (!status.Ok()) {
        view_.SetStatusText(text::kLoginFailed);
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            std::string(text::kLoginFailed) + "\n\n" +
                                LoginFailureReason(status, fields));
        return;
    }

    view_.SetStatusText(text::kConnectedTo + fields.host);
    // Under FtpTls::Try the logon may have fallen back to plain FTP, and the note says so.
    if (settings_.options.tls == FtpTls::Try && !ftp_.Encrypted())
        view_.SetEncryptionNote(text::kNotEncrypted);
    recent_.SaveHostAndUser(fields.host, fields.user);
    FtpStatus entered;
    Step([&] {
        // The GUARDIAN reply is not examined; only the CWD result decides whether the upload goes
        // ahead.
        ftp_.Command("GUARDIAN");
        entered = ftp_.ChangeWorkingDir(fields.volSvol);
    });
    if (exitRequested_)
        return;
    if (!entered.Ok()) {
        const std::string said = !entered.reply.empty() ? entered.reply : entered.detail;
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            std::string(text::kBadLocation) + "\n\n" + PrintableText(said));
        // A subvolume the server refuses ends the session, so no logon lingers.
        Step([this] { ftp_.Logout(); });
        return;
    }
    recent_.SaveVolSvol(fields.volSvol);

    // The run's own logon when it has lost the connection, on the run's thread.
    const Relogon relogon = [this, &fields] { return EnterSubvolume(fields); };
    const TransferDialogResult done = dialog_.Run(ftp_, plan, relogon);
    const LeftoverRemoval removal = RemoveLeftovers(fields, done);
    // When an exit cut the removal of partial files short, the statuses are incomplete, so no
    // result is shown.
    if (!done.outcome.leftovers.empty() && exitRequested_)
        return;
    // The result message gets the removal lines, then the old-copy paragraphs.
    ShowResult(done, removal.text + OldCopiesText(fields.volSvol, done.outcome.oldCopiesGone,
                                                  removal.notRemoved));
}

FtpStatus MainWindowLogic::EnterSubvolume(const MainFields& fields)
{
    // Checking for an exit first makes a relogon that comes after an exit fail at once, without
    // connecting.
    if (exitRequested_)
        return {FtpError::Aborted, "exit"};
    FtpStatus status = ftp_.Login(LoginOf(fields));
    if (!status.Ok())
        return status;
    // GUARDIAN and CWD follow in the same order as in OnOk; only the CWD status is returned.
    ftp_.Command("GUARDIAN");
    return ftp_.ChangeWorkingDir(fields.volSvol);
}

void MainWindowLogic::ShowResult(const TransferDialogResult& done, const std::string& removal)
{
    const TransferOutcome& out = done.outcome;
    switch (done.result) {
    case kTransferOk:
        view_.SetStatusText(text::kTransferred);
        common::ShowMessage(messages_, common::MessageIcon::Information, text::kTransferred);
        break;
    case kTransferErrors: {
        std::string lines;
        for (const auto& failed : out.failures)
            lines += "\n" + failed.guardianName + ": " + failed.reason;
        if (!out.notTried.empty())
            lines += std::string(lines.empty() ? "\n" : "\n\n") + "Not tried, as " +
                     out.stopReason + ":\n" + Joined(out.notTried);
        std::string summary = out.transferErr;
        if (!out.notTried.empty())
            common::AppendWithSeparator(summary, "not tried: " + Joined(out.notTried), "; ");
        view_.SetStatusText(text::kTransferErrors + summary);
        common::ShowMessage(messages_, common::MessageIcon::Error,
                            std::string(text::kTransferErrors) + lines + removal);
        break;
    }
    case kTransferCancelled:
        view_.SetStatusText(kTransferAbortedText);
        common::ShowMessage(messages_, common::MessageIcon::Warning,
                            std::string(text::kTransferCancelled) + removal);
        break;
    // Any other result shows no message and leaves the status bar as it is.
    default:
        break;
    }
}

MainWindowLogic::LeftoverRemoval MainWindowLogic::RemoveLeftovers(const MainFields& fields,
                                                                  const TransferDialogResult& done)
{
    const std::vector<Leftover>& leftovers = done.outcome.leftovers;
    if (leftovers.empty())
        return {};
    const bool several = leftovers.size() > 1;
    // A cancel closed the run's connections and a failure may have broken them; then the files
    // are deleted over a new logon.
    const bool standing = done.result != kTransferCancelled && ftp_.Connected();
    FtpStatus session;
    if (!standing) {
        view_.SetStatusText(text::kLoggingOn + fields.host + " port " + fields.port + "...");
        Step([&] {
            ftp_.Logout();
            if (!exitRequested_)
                session = EnterSubvolume(fields);
        });
        if (exitRequested_)
            return {};
    }
    // Each entry starts as the session status. A failed fresh logon is thus reported for every
    // file. With a standing connection the entry is Ok until its DELE result replaces it.
    std::vector<FtpStatus> removed(leftovers.size(), session);
    if (session.Ok()) {
        // The host holds the file of a cut-off upload until it has ended that session.
        if (const auto wait = ftp_.EndingWait(); wait.count() > 0) {
            const auto seconds =
                std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(wait).count());
            // Short: the status bar shows about 55 characters beside the encryption note.
            view_.SetStatusText("Waiting up to " + std::to_string(seconds) +
                                " s for the server to free the " +
                                (several ? "files..." : "file..."));
        }
        // The wait's result is not checked: a host still holding a file refuses the DELE, and that
        // refusal is reported for that file.
        Step([&] { ftp_.AwaitEndedSessions(); });
        if (exitRequested_)
            return {};
        view_.SetStatusText(std::string("Removing the partial ") + (several ? "files" : "file") +
                            " from the Nonstop Server...");
        Step([&] {
            // The loop stops on an exit; the entries it did not reach keep their starting status,
            // and OnOk then shows no result.
            for (std::size_t i = 0; i < leftovers.size() && !exitRequested_; ++i)
                removed[i] = ftp_.DeleteFile(leftovers[i].upload.guardianBase);
        });
    }
    LeftoverRemoval said;
    for (std::size_t i = 0; i < leftovers.size(); ++i) {
        const std::string line = RemovalText(fields.volSvol, leftovers[i], removed[i]);
        // Empty text (an unanswered STOR whose file the server does not have) is neither reported
        // nor counted as not removed.
        if (line.empty())
            continue;
        // A blank line separates the first removal line from the result text above it.
        said.text += (said.text.empty() ? "\n\n" : "\n") + line;
        if (!removed[i].Ok())
            said.notRemoved.push_back(leftovers[i].upload.guardianBase);
    }
    return said;
}

void MainWindowLogic::OnExit()
{
    // The flag is set first, so a running step and the code after it see the exit and go no
    // further.
    exitRequested_ = true;
    if (busy_) {
        ftp_.Abort(); // the running step ends at once, and OK goes no further
        return;
    }
    // When no step is running, the session is ended with a normal logout.
    Step([this] { ftp_.Logout(); });
}

} // namespace vek::xfr
