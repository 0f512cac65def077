// The upload run; see transfer_run.h.
#include "xfr/transfer_run.h"

#include "common/text/tokens.h"

namespace vek::xfr {

TransferOutcome RunTransfer(FtpSession& ftp, const UploadPlan& plan, TransferObserver& observer,
                            const std::atomic<bool>& cancel)
{
    TransferOutcome out;
    const int total = static_cast<int>(plan.uploadCount());
    auto runAll = [&](const std::vector<PlannedUpload>& uploads, bool binary, const char* kind) {
        if (uploads.empty() || cancel)
            return;
        ftp.setBinaryMode(binary);
        for (const auto& up : uploads) {
            if (cancel)
                return;
            observer.statusText("Uploading " + up.guardianName + " as " + kind + ".");
            // A missing old file is no harm, so the reply is not looked at.
            ftp.command("DELE " + up.guardianBase);
            if (cancel)
                return;
            const FtpStatus stored = ftp.storeFile(up.localPath, up.guardianName);
            if (stored.ok()) {
                ++out.succeeded;
                observer.progress(out.succeeded, total);
                continue;
            }
            if (stored.left != HostCopy::None)
                out.leftovers.push_back({up, stored.left});
            if (cancel)
                return; // cut off by the user, not failed
            common::AppendWithSeparator(out.transferErr, up.guardianName, ", ");
        }
    };
    runAll(plan.ascii, false, "ASCII");
    runAll(plan.binary, true, "Binary");
    out.cancelled = cancel;
    return out;
}

} // namespace vek::xfr
