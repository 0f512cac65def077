// The transfer status window; see transfer_dialog.h.
#include "xfr/ui/transfer_dialog.h"

#include "common/qt/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace vek::xfr {

TransferDialog::TransferDialog(FtpSession& ftp, const UploadPlan& plan, StatusSink mainStatus,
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
    prgrsbrProgress_->setRange(0, static_cast<int>(plan.uploadCount()));
    prgrsbrProgress_->setValue(0);
    auto* lblCurFile = new QLabel(QStringLiteral("Current File Progress:"), this);
    prgrsbrCurFile_ = new QProgressBar(this);
    prgrsbrCurFile_->setObjectName(QStringLiteral("prgrsbrCurFile"));
    lblCurFile->hide();
    prgrsbrCurFile_->hide();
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

    connect(btnCancel_, &QPushButton::clicked, this, &TransferDialog::btnCancelClick);
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setSingleShot(true);
    timer1_.setInterval(startDelayMs);
    connect(&timer1_, &QTimer::timeout, this, &TransferDialog::timer1Timer);
}

TransferDialog::~TransferDialog()
{
    if (worker_.joinable()) {
        ftp_.abort();
        worker_.join();
    }
}

void TransferDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (logic_.state() == TransferDialogLogic::State::Waiting && !timer1_.isActive())
        timer1_.start();
}

void TransferDialog::timer1Timer()
{
    act(logic_.timerFired());
}

void TransferDialog::btnCancelClick()
{
    act(logic_.cancel());
}

void TransferDialog::reject()
{
    btnCancelClick();
}

void TransferDialog::closeEvent(QCloseEvent* event)
{
    // Only the dialog itself ends the run's window; a close from outside counts as Cancel.
    event->ignore();
    if (logic_.state() == TransferDialogLogic::State::Finished)
        done(logic_.result());
    else
        act(logic_.closeRequested());
}

void TransferDialog::act(TransferDialogLogic::Next next)
{
    using Next = TransferDialogLogic::Next;
    if (next == Next::StartRun) {
        startRun();
        return;
    }
    if (next == Next::Nothing)
        return;
    if (logic_.cancelFlag()) {
        timer1_.stop();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ftp_.abort();
        QApplication::restoreOverrideCursor();
        mainStatus_(QString::fromLatin1(kTransferAbortedText));
    }
    if (next == Next::CloseNow)
        done(logic_.result());
}

void TransferDialog::startRun()
{
    worker_ = std::thread([this] {
        const TransferOutcome outcome =
            RunTransfer(ftp_, plan_, *this, logic_.cancelFlag(), relogon_);
        QMetaObject::invokeMethod(
            this, [this, outcome] { runEnded(outcome); }, Qt::QueuedConnection);
    });
}

void TransferDialog::runEnded(const TransferOutcome& outcome)
{
    worker_.join();
    act(logic_.runFinished(outcome));
}

void TransferDialog::statusText(const std::string& text)
{
    const QString t = common::ToQString(text);
    QMetaObject::invokeMethod(
        this, [this, t] { mainStatus_(t); }, Qt::QueuedConnection);
}

void TransferDialog::progress(int done, int /*total*/)
{
    QMetaObject::invokeMethod(
        this, [this, done] { prgrsbrProgress_->setValue(done); }, Qt::QueuedConnection);
}

} // namespace vek::xfr
