// The upload run of the transfer dialog: every text upload, then every binary upload, each after
// a DELE of the old file; failures are collected, not fatal. It runs on a worker thread; the
// observer's calls come from that thread.
#pragma once

#include "xfr/ftp_session.h"
#include "xfr/upload_plan.h"

#include <atomic>
#include <optional>
#include <string>

namespace vek::xfr {

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    virtual void statusText(const std::string& text) = 0; // for the main window's status bar
    virtual void progress(int done, int total) = 0;       // after each successful upload
};

struct TransferOutcome {
    std::string transferErr; // failed Guardian names joined by ", "
    int succeeded = 0;
    bool cancelled = false; // stopped by the cancel flag; the run did not complete
    // The upload the cancel cut off, with whether the server had begun to store it; the host may
    // hold a truncated copy of it.
    std::optional<PlannedUpload> interrupted;
    bool interruptedPartial = false;
};

TransferOutcome RunTransfer(FtpSession& ftp, const UploadPlan& plan, TransferObserver& observer,
                            const std::atomic<bool>& cancel);

} // namespace vek::xfr
