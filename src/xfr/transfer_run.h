// The upload run of the transfer dialog: every text upload, then every binary upload, each after
// a DELE of the old file; failures are collected, not fatal. It runs on a worker thread; the
// observer's calls come from that thread.
#pragma once

#include "xfr/ftp_session.h"
#include "xfr/upload_plan.h"

#include <atomic>
#include <string>
#include <vector>

namespace vek::xfr {

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    virtual void statusText(const std::string& text) = 0; // for the main window's status bar
    virtual void progress(int done, int total) = 0;       // after each successful upload
};

// An upload that did not arrive whole after its STOR went out, and what the host may hold of it.
struct Leftover {
    PlannedUpload upload;
    HostCopy copy = HostCopy::Partial; // Partial or Unknown
};

struct TransferOutcome {
    std::string transferErr; // failed Guardian names joined by ", "
    int succeeded = 0;
    bool cancelled = false; // stopped by the cancel flag; the run did not complete
    // Failed or cut-off uploads of which the host may hold a truncated copy, in run order.
    std::vector<Leftover> leftovers;
};

TransferOutcome RunTransfer(FtpSession& ftp, const UploadPlan& plan, TransferObserver& observer,
                            const std::atomic<bool>& cancel);

} // namespace vek::xfr
