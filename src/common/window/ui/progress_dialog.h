// The small modeless progress dialog shown while the programs print, copy or retrieve in steps:
// an animation, a bar, a count line such as "Printing page 2 of 5", and a Cancel button.
#pragma once

#include "common/window/progress_model.h"

#include <QDialog>
#include <memory>

class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;

namespace vek::common::ui {

class TfrmVekProgress : public QDialog {
    Q_OBJECT

public:
    // `lastMode`: the highest mode this program's dialog knows (see ProgressModel).
    explicit TfrmVekProgress(QWidget* owner = nullptr, int lastMode = kProgressModeCount - 1);
    ~TfrmVekProgress() override;

    void SetMode(int mode);
    void SetProgressMin(int n);
    void SetProgressMax(int n);
    int GetProgressMax() const { return model_.GetProgressMax(); }
    // Shows step `n` and plays the animation once through when it is not playing.
    void SetPosition(int n);
    void StepIt();

    // True once the user pressed Cancel; callers read it between steps.
    bool Cancelled() const { return model_.Cancelled(); }
    const ProgressModel& Model() const { return model_; }
    // The animation of the current mode; null when the mode has none or the bundle lacks it.
    QMovie* Animation() const { return movie_.get(); }

    // Cancel: sets the cancelled flag and closes the window (also the Escape key).
    void reject() override;

protected:
    // The window stays until Cancel has been pressed; the owner deletes it when the work ends.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Render();
    void PlayOnce();

    ProgressModel model_;
    QLabel* ani_;
    QLabel* lblDetail_;
    QProgressBar* pgbProgress_;
    QLabel* lblProgress_;
    QPushButton* cmdCancel_;
    std::unique_ptr<QMovie> movie_;
};

} // namespace vek::common::ui
