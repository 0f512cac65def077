// The upload run; see transfer_run.h.
#include "xfr/transfer_run.h"

#include "common/text/tokens.h"
#include "xfr/setup_file_naming.h"

namespace vek::xfr {
namespace {

// What the server said, else what the client library or the system said.
std::string Said(const FtpStatus& status)
{
    return PrintableText(!status.reply.empty() ? status.reply : status.detail);
}

// True when nothing of a failed upload can have reached the server, so that it is worth sending
// again over a new logon: the control connection was found lost before its STOR went out, or the
// server refused its data connection's TLS session (once: the second try goes at TLS 1.2).
bool SendAgain(const FtpStatus& stored, const FtpSession& ftp, bool tlsCapped)
{
    if (stored.error == FtpError::DataTlsRefused)
        return !tlsCapped;
    return stored.error == FtpError::Connect && !stored.storeSent && !ftp.Connected();
}

// What the host may hold after two tries of one upload to the same name.
HostCopy Worse(HostCopy a, HostCopy b)
{
    if (a == HostCopy::Partial || b == HostCopy::Partial)
        return HostCopy::Partial;
    return a == HostCopy::Unknown || b == HostCopy::Unknown ? HostCopy::Unknown : HostCopy::None;
}

} // namespace

std::string UploadFailureText(const FtpStatus& status)
{
    switch (status.error) {
    case FtpError::Passive:
        return "the server refused passive mode (" + Said(status) + ")";
    case FtpError::DataLost:
        return "the data connection broke (" + Said(status) + ")";
    case FtpError::Timeout:
        return "the server stopped answering (" + PrintableText(status.detail) + ")";
    case FtpError::LocalFile:
        return PrintableText(status.detail);
    case FtpError::Connect:
        return "the connection to the server was lost (" + Said(status) + ")";
    default:
        return Said(status);
    }
}

TransferOutcome RunTransfer(FtpSession& ftp, const UploadPlan& plan, TransferObserver& observer,
                            const std::atomic<bool>& cancel, const Relogon& relogon)
{
    TransferOutcome out;
    const int total = static_cast<int>(plan.UploadCount());
    bool stopped = false; // the connection is gone for good: the rest is not tried
    // A lost control connection is logged on again once per file that needs it; false when the
    // run cannot go on.
    auto ensureConnected = [&]() {
        if (ftp.Connected())
            return true;
        if (!relogon) {
            out.stopReason = "the connection to the server was lost";
            return false;
        }
        observer.StatusText(kRelogonText);
        const FtpStatus again = relogon();
        if (again.Ok())
            return true;
        out.stopReason = "the connection to the server was lost and the new logon failed (" +
                         UploadFailureText(again) + ")";
        return false;
    };
    // The old file is deleted as part of the upload, once the new one can follow; a missing old
    // file is no harm.
    auto send = [&](const PlannedUpload& up) {
        return ftp.StoreFile(up.localPath, up.guardianName, up.guardianBase,
                             [&observer](std::uint64_t done, std::uint64_t size) {
                                 observer.FileProgress(done, size);
                             });
    };
    bool tlsCapped = false; // for the rest of the run, after a refused TLS data connection
    auto runAll = [&](const std::vector<PlannedUpload>& uploads, bool binary, const char* kind) {
        if (uploads.empty() || cancel)
            return;
        ftp.SetBinaryMode(binary);
        for (const auto& up : uploads) {
            if (cancel)
                return;
            if (!stopped && !ensureConnected())
                stopped = !cancel;
            if (cancel)
                return;
            if (stopped) {
                out.notTried.push_back(up.guardianName);
                continue;
            }
            observer.StatusText("Uploading " + up.guardianName + " as " + kind + ".");
            FtpStatus stored = send(up);
            if (!stored.Ok() && !cancel && SendAgain(stored, ftp, tlsCapped)) {
                if (stored.error == FtpError::DataTlsRefused) {
                    ftp.CapTlsAt12(true);
                    tlsCapped = true;
                }
                ftp.Logout(); // the server may have ended the session without our noticing yet
                if (!ensureConnected()) {
                    stopped = !cancel;
                    if (!stored.storeSent && !cancel) {
                        if (stored.oldCopyDeleted)
                            out.oldCopiesGone.push_back(up.guardianBase);
                        out.notTried.push_back(up.guardianName);
                        continue;
                    }
                } else {
                    observer.StatusText("Uploading " + up.guardianName + " as " + kind + ".");
                    FtpStatus again = send(up);
                    again.oldCopyDeleted = again.oldCopyDeleted || stored.oldCopyDeleted;
                    again.left = Worse(again.left, stored.left);
                    stored = again;
                }
            }
            if (stored.Ok()) {
                ++out.succeeded;
                observer.Progress(out.succeeded, total);
                continue;
            }
            if (stored.oldCopyDeleted)
                out.oldCopiesGone.push_back(up.guardianBase);
            if (stored.left != HostCopy::None)
                out.leftovers.push_back({up, stored.left});
            if (cancel)
                return; // cut off by the user, not failed
            common::AppendWithSeparator(out.transferErr, up.guardianName, ", ");
            out.failures.push_back({up.guardianName, UploadFailureText(stored)});
        }
    };
    runAll(plan.ascii, false, "ASCII");
    runAll(plan.binary, true, "Binary");
    if (tlsCapped)
        ftp.CapTlsAt12(false);
    out.cancelled = cancel;
    return out;
}

} // namespace vek::xfr
