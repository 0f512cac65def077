// The progress dialog of a long Guardian read; see transfer_progress_dialog.h.
#include "client/nsk/ui/transfer_progress_dialog.h"

#include "client/nsk/session_nsk_engine.h"
#include "common/window/ui/progress_dialog.h"
#include "common/window/ui/vek_app.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <climits>

namespace vek::nsk::ui {

namespace {

constexpr int kRetrievingMode = 13; // "Retrieving page N of M"

class DialogTransferProgress final : public TransferProgress {
public:
    DialogTransferProgress() = default;
    ~DialogTransferProgress() override
    {
        if (dialog_) {
            dialog_->hide();
            dialog_->deleteLater();
        }
    }
    DialogTransferProgress(const DialogTransferProgress&) = delete;
    DialogTransferProgress& operator=(const DialogTransferProgress&) = delete;

    bool Step(std::size_t page, std::size_t pages) override
    {
        if (cancelled_)
            return false;
        const int last = static_cast<int>(std::min<std::size_t>(pages, INT_MAX));
        if (!dialog_) {
            // The window the user works in owns it, so it opens over that window; it takes
            // input while the read keeps the program busy, or its Cancel could not be pressed.
            dialog_ = new common::ui::TfrmVekProgress(QApplication::activeWindow());
            dialog_->setProperty(common::kTakesInputWhileBusy, true);
            dialog_->SetMode(kRetrievingMode);
            dialog_->SetProgressMin(1);
            dialog_->SetProgressMax(last);
            dialog_->show();
            dialog_->raise();
            dialog_->activateWindow();
        }
        dialog_->SetPosition(static_cast<int>(std::min<std::size_t>(page, INT_MAX)));
        QCoreApplication::processEvents();
        // A dialog closed under it (its owner went) counts as a Cancel too.
        cancelled_ = !dialog_ || dialog_->Cancelled();
        return !cancelled_;
    }

private:
    QPointer<common::ui::TfrmVekProgress> dialog_;
    bool cancelled_ = false;
};

} // namespace

std::unique_ptr<TransferProgress> MakeTransferProgressDialog()
{
    return std::make_unique<DialogTransferProgress>();
}

void UseTransferProgressDialog()
{
    SetTransferProgressFactory(&MakeTransferProgressDialog);
}

} // namespace vek::nsk::ui
