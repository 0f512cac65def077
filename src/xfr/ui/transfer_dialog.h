// The transfer status window: starts the upload run shortly after it is shown, runs it on a
// worker thread so it repaints and Cancel works, and ends with 1 (all done), 7 (some failed) or
// 2 (cancelled or closed before the run ended).
#pragma once

#include "common/bridge/qt_text.h"
#include "xfr/ftp_session.h"
#include "xfr/transfer_dialog_logic.h"
#include "xfr/upload_plan.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vek::xfr {

class TfrmDlgtransfer : public QDialog, private TransferObserver {
    Q_OBJECT
public:
    using StatusSink = std::function<void(const QString&)>; // the main window's status bar

    TfrmDlgtransfer(FtpSession& ftp, const UploadPlan& plan, StatusSink mainStatus,
                    QWidget* parent = nullptr, int startDelayMs = kTransferStartDelayMs,
                    Relogon relogon = {});
    ~TfrmDlgtransfer() override;

    QString TransferErr() const { return common::ToQString(logic_.TransferErr()); }
    const TransferDialogLogic& Logic() const { return logic_; }

    void reject() override; // Esc
public slots:
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1Timer();
    void Act(TransferDialogLogic::Next next);
    void StartRun();
    void RunEnded(const TransferOutcome& outcome);
    void StatusText(const std::string& text) override;
    void Progress(int done, int total) override;
    void FileProgress(std::uint64_t done, std::uint64_t size) override;

    FtpSession& ftp_;
    const UploadPlan& plan_;
    StatusSink mainStatus_;
    Relogon relogon_;
    TransferDialogLogic logic_;
    QTimer timer1_;
    std::thread worker_;
    QLabel* animCopy_;
    QProgressBar* prgrsbrProgress_;
    QProgressBar* prgrsbrCurFile_;
    int curFilePercent_ = 0; // last sent to prgrsbrCurFile_; the worker's alone
    QLabel* lblStatus_;
    QPushButton* btnCancel_;
};

} // namespace vek::xfr
