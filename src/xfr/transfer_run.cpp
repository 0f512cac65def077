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
    const int total = static_cast<int>(plan.uploadCount());
    bool stopped = false; // the connection is gone for good: the rest is not tried
    // A lost control connection is logged on again once per file that needs it; false when the
    // run cannot go on.
    auto ensureConnected = [&]() {
        if (ftp.connected())
            return true;
        if (!relogon) {
            out.stopReason = "the connection to the server was lost";
            return false;
        }
        observer.statusText(kRelogonText);
        const FtpStatus again = relogon();
        if (again.ok())
            return true;
        out.stopReason = "the connection to the server was lost and the new logon failed (" +
                         UploadFailureText(again) + ")";
        return false;
    };
    auto runAll = [&](const std::vector<PlannedUpload>& uploads, bool binary, const char* kind) {
        if (uploads.empty() || cancel)
            return;
        ftp.setBinaryMode(binary);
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
            observer.statusText("Uploading " + up.guardianName + " as " + kind + ".");
            // The old file is deleted as part of the upload, once the new one can follow; a
            // missing old file is no harm.
            const FtpStatus stored =
                ftp.storeFile(up.localPath, up.guardianName, up.guardianBase,
                              [&observer](std::uint64_t done, std::uint64_t size) {
                                  observer.fileProgress(done, size);
                              });
            if (stored.ok()) {
                ++out.succeeded;
                observer.progress(out.succeeded, total);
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
    out.cancelled = cancel;
    return out;
}

} // namespace vek::xfr
