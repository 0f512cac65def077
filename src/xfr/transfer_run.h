// The upload run of the transfer dialog: every text upload, then every binary upload, each with
// a DELE of the old file once it can follow; failures are collected with their reasons, not fatal,
// and a lost control connection is logged on again for the next file. A file nothing of which
// can have reached the server goes again over a new logon. It runs on a worker thread; the
// observer's calls come from that thread.
#pragma once

#include "xfr/ftp_session.h"
#include "xfr/upload_plan.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vek::xfr {

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    virtual void StatusText(const std::string& text) = 0; // for the main window's status bar
    virtual void Progress(int done, int total) = 0;       // after each successful upload
    // How far the running upload has read its local file: `done` of `size` bytes (size 0: not
    // known), from 0 at its start.
    virtual void FileProgress(std::uint64_t /*done*/, std::uint64_t /*size*/) {}
};

// Logs on again after the control connection was lost: the logon, Guardian mode and the
// subvolume, as before the run. Fails with the step that failed.
using Relogon = std::function<FtpStatus()>;

// An upload that did not arrive whole after its STOR went out, and what the host may hold of it.
struct Leftover {
    PlannedUpload upload;
    HostCopy copy = HostCopy::Partial; // Partial or Unknown
};

// An upload that was tried and failed, and why.
struct FailedUpload {
    std::string guardianName;
    std::string reason; // the server's reply, or what broke
};

struct TransferOutcome {
    std::string transferErr; // failed Guardian names joined by ", "
    int succeeded = 0;
    bool cancelled = false; // stopped by the cancel flag; the run did not complete
    // Failed or cut-off uploads of which the host may hold a truncated copy, in run order.
    std::vector<Leftover> leftovers;
    std::vector<FailedUpload> failures; // the uploads in transferErr, in run order
    // Guardian bases of failed or cut-off uploads whose old copy the server had deleted: the host
    // holds neither the old file nor the new one.
    std::vector<std::string> oldCopiesGone;
    // Uploads never tried, because the connection was lost and could not be made again.
    std::vector<std::string> notTried;
    std::string stopReason; // why the new logon failed, when notTried is not empty
};

inline constexpr const char* kRelogonText = "Connection lost; logging on again.";

TransferOutcome RunTransfer(FtpSession& ftp, const UploadPlan& plan, TransferObserver& observer,
                            const std::atomic<bool>& cancel, const Relogon& relogon = {});

// Why an upload failed, as its line in the result says it: the server's reply when it gave one,
// else what broke.
std::string UploadFailureText(const FtpStatus& status);

} // namespace vek::xfr
