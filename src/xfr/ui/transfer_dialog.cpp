// The transfer status window; see transfer_dialog.h.
#include "xfr/ui/transfer_dialog.h"

#include "common/bridge/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace vek::xfr {

// Both the session and the plan are held by reference, so each must outlive the dialog and its
// worker thread. The Qt::Tool flag gives a tool window, and setModal blocks the main window while
// it is up.
TfrmDlgtransfer::TfrmDlgtransfer(FtpSession& ftp, const UploadPlan& plan, StatusSink mainStatus,
                                 QWidget* parent, int startDelayMs, Relogon relogon)
    : QDialog(parent, Qt::Tool), ftp_(ftp), plan_(plan), mainStatus_(std::move(mainStatus)),
      relogon_(std::move(relogon))
{
    setObjectName(QStringLiteral("frmDlgtransfer"));
    setWindowTitle(QStringLiteral("VEKXFR - Transfer Status"));
    setModal(true);

    animCopy_ = new QLabel(this);
    animCopy_->setObjectName(QStringLiteral("animCopy"));
    animCopy_->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    auto* lblProgress = new QLabel(QStringLiteral("Total File Progress:"), this);
    prgrsbrProgress_ = new QProgressBar(this);
    prgrsbrProgress_->setObjectName(QStringLiteral("prgrsbrProgress"));
    // One step per planned upload. An empty plan gives the range 0 to 0, which QProgressBar shows
    // as a busy indicator instead of a percentage.
    prgrsbrProgress_->setRange(0, static_cast<int>(plan.UploadCount()));
    prgrsbrProgress_->setValue(0);
    auto* lblCurFile = new QLabel(QStringLiteral("Current File Progress:"), this);
    lblCurFile->setObjectName(QStringLiteral("lblCurFile"));
    prgrsbrCurFile_ = new QProgressBar(this);
    prgrsbrCurFile_->setObjectName(QStringLiteral("prgrsbrCurFile"));
    prgrsbrCurFile_->setRange(0, 100);
    prgrsbrCurFile_->setValue(0);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(animCopy_, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(lblProgress, 1, 0, 1, 2);
    grid->addWidget(prgrsbrProgress_, 2, 0, 1, 2);
    grid->addWidget(lblCurFile, 3, 0, 1, 2);
    grid->addWidget(prgrsbrCurFile_, 4, 0, 1, 2);
    grid->addWidget(lblStatus_, 5, 0);
    grid->addWidget(btnCancel_, 5, 1, Qt::AlignRight);
    setMinimumWidth(360);

    connect(btnCancel_, &QPushButton::clicked, this, &TfrmDlgtransfer::btnCancelClick);
    timer1_.setObjectName(QStringLiteral("Timer1"));
    // Single-shot, so the run starts once, startDelayMs after the first show, and the dialog can
    // paint before the upload begins.
    timer1_.setSingleShot(true);
    timer1_.setInterval(startDelayMs);
    connect(&timer1_, &QTimer::timeout, this, &TfrmDlgtransfer::Timer1Timer);
}

TfrmDlgtransfer::~TfrmDlgtransfer()
{
    // Abort is called before join, so the worker is asked to stop before the destructor waits on
    // it.
    if (worker_.joinable()) {
        ftp_.Abort();
        worker_.join();
    }
}

void TfrmDlgtransfer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The timer starts only while the logic is still Waiting and the timer is not already running.
    // A second show neither restarts the delay nor starts a second run.
    if (logic_.CurrentState() == TransferDialogLogic::State::Waiting && !timer1_.isActive())
        timer1_.start();
}

void TfrmDlgtransfer::Timer1Timer()
{
    Act(logic_.TimerFired());
}

void TfrmDlgtransfer::btnCancelClick()
{
    Act(logic_.Cancel());
}

// Esc goes through the same path as the Cancel button. QDialog's own reject would close the dialog
// in the middle of a run.
void TfrmDlgtransfer::reject()
{
    btnCancelClick();
}

void TfrmDlgtransfer::closeEvent(QCloseEvent* event)
{
    // Only the dialog itself ends the run's window; a close from outside counts as Cancel.
    event->ignore();
    // After the run has finished, closing ends the dialog with the logic's result. Before that,
    // the logic decides what a close means.
    if (logic_.CurrentState() == TransferDialogLogic::State::Finished)
        done(logic_.Result());
    else
        Act(logic_.CloseRequested());
}

// Next::StartRun and Next::Nothing return at once. Every other answer first handles a set cancel
// flag: the timer is stopped so a pending start cannot fire, the session is aborted under a wait
// cursor, and the aborted text goes to the main status bar. Only then may CloseNow end the dialog.
void TfrmDlgtransfer::Act(TransferDialogLogic::Next next)
{
    using Next = TransferDialogLogic::Next;
    if (next == Next::StartRun) {
        StartRun();
        return;
    }
    if (next == Next::Nothing)
        return;
    if (logic_.CancelFlag()) {
        timer1_.stop();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ftp_.Abort();
        QApplication::restoreOverrideCursor();
        mainStatus_(QString::fromLatin1(kTransferAbortedText));
    }
    if (next == Next::CloseNow)
        done(logic_.Result());
}

void TfrmDlgtransfer::StartRun()
{
    // The worker reports to this dialog as its observer and watches the logic's cancel flag. It
    // posts its outcome back as a queued call, so RunEnded runs on the dialog's thread.
    worker_ = std::thread([this] {
        const TransferOutcome outcome =
            RunTransfer(ftp_, plan_, *this, logic_.CancelFlag(), relogon_);
        QMetaObject::invokeMethod(
            this, [this, outcome] { RunEnded(outcome); }, Qt::QueuedConnection);
    });
}

void TfrmDlgtransfer::RunEnded(const TransferOutcome& outcome)
{
    // The post is the worker's last step, so this join only waits for that thread to return.
    worker_.join();
    Act(logic_.RunFinished(outcome));
}

void TfrmDlgtransfer::StatusText(const std::string& text)
{
    // This runs on the worker thread. The text is converted here and copied into the queued call,
    // because widgets may only be touched on the GUI thread.
    const QString t = common::ToQString(text);
    QMetaObject::invokeMethod(
        this, [this, t] { mainStatus_(t); }, Qt::QueuedConnection);
}

void TfrmDlgtransfer::Progress(int done, int /*total*/)
{
    QMetaObject::invokeMethod(
        this, [this, done] { prgrsbrProgress_->setValue(done); }, Qt::QueuedConnection);
}

void TfrmDlgtransfer::FileProgress(std::uint64_t done, std::uint64_t size)
{
    // Only a change goes to the window: a large file is read in many blocks.
    const int percent =
        size == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(done, size) * 100 / size);
    if (percent == curFilePercent_)
        return;
    curFilePercent_ = percent;
    QMetaObject::invokeMethod(
        this, [this, percent] { prgrsbrCurFile_->setValue(percent); }, Qt::QueuedConnection);
}

} // namespace vek::xfr
