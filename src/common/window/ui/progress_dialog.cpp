// The progress dialog's widgets, showing what its model holds; see progress_dialog.h.
#include "common/window/ui/progress_dialog.h"

#include "common/bridge/qt_text.h"
#include "common/window/ui/dialog_font.h"
#include "common/window/ui/image_library.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace vek::common::ui {
// The child widgets are parented to the dialog, which deletes them. CustomizeWindowHint with only
// WindowTitleHint gives a title bar without the usual window buttons.
TfrmVekProgress::TfrmVekProgress(QWidget* owner, int lastMode)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), model_(lastMode),
      ani_(new QLabel(this)), lblDetail_(new QLabel(this)), pgbProgress_(new QProgressBar(this)),
      lblProgress_(new QLabel(this)), cmdCancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmVekProgress"));
    setModal(false);
    setFont(SmallSansFont());
    // The size is fixed, and the children below are placed at absolute coordinates inside it, with
    // no layout.
    setFixedSize(322, 136);

    ani_->setObjectName(QStringLiteral("ani"));
    ani_->setGeometry(0, 0, 322, 60);
    ani_->setAlignment(Qt::AlignCenter);
    lblDetail_->setObjectName(QStringLiteral("lblDetail"));
    lblDetail_->setGeometry(8, 68, 305, 13);
    pgbProgress_->setObjectName(QStringLiteral("pgbProgress"));
    pgbProgress_->setGeometry(8, 88, 221, 16);
    pgbProgress_->setTextVisible(false);
    lblProgress_->setObjectName(QStringLiteral("lblProgress"));
    lblProgress_->setGeometry(8, 112, 225, 13);
    // Plain text keeps the model's texts from being read as markup.
    for (QLabel* label : {lblDetail_, lblProgress_})
        label->setTextFormat(Qt::PlainText);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setGeometry(240, 103, 75, 25);
    // Without auto-default, a focused Cancel does not become the button that Enter presses.
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, &TfrmVekProgress::reject);

    // Mode 0's animation and texts are in place before the dialog is first shown.
    SetMode(0);
}

// The movie_ member is destroyed before the QDialog base deletes its child ani_. Detaching the
// movie here keeps the label from holding a freed movie.
TfrmVekProgress::~TfrmVekProgress()
{
    if (movie_)
        movie_->stop();
    ani_->setMovie(nullptr);
}

void TfrmVekProgress::SetMode(int mode)
{
    // The animation is only reloaded when none is loaded yet or the new mode names a different
    // one. When the mode has no animation, movie_ stays null and this branch runs again on the
    // next call.
    const std::string before = model_.Animation();
    model_.SetMode(mode);
    if (!movie_ || model_.Animation() != before) {
        ani_->setMovie(nullptr);
        ani_->clear();
        movie_ = model_.Animation().empty() ? nullptr : LoadAnimation(model_.Animation());
        if (movie_) {
            // Played once through per step: it rests on its last frame until the next one.
            connect(movie_.get(), &QMovie::frameChanged, this, [this](int frame) {
                if (movie_ && movie_->frameCount() > 0 && frame >= movie_->frameCount() - 1)
                    movie_->setPaused(true);
            });
            movie_->jumpToFrame(0);
            ani_->setMovie(movie_.get());
        }
    } else if (movie_) {
        movie_->stop();
        movie_->jumpToFrame(0);
    }
    Render();
}

void TfrmVekProgress::SetProgressMin(int n)
{
    model_.SetProgressMin(n);
    Render();
}

void TfrmVekProgress::SetProgressMax(int n)
{
    model_.SetProgressMax(n);
    Render();
}

void TfrmVekProgress::SetPosition(int n)
{
    model_.SetPosition(n);
    Render();
    PlayOnce();
}

void TfrmVekProgress::StepIt()
{
    model_.StepIt();
    Render();
    PlayOnce();
}

void TfrmVekProgress::PlayOnce()
{
    // A running animation is not restarted, so quick steps do not keep rewinding it. A paused one,
    // resting on its last frame, or a stopped one starts again from the beginning.
    if (!movie_ || movie_->state() == QMovie::Running)
        return;
    movie_->stop();
    movie_->start();
}

void TfrmVekProgress::Render()
{
    setWindowTitle(ToQString(model_.Caption()));
    lblProgress_->setText(ToQString(model_.CountLine()));
    pgbProgress_->setVisible(model_.BarVisible());
    // An empty range would turn the bar into a busy indicator; it shows empty instead.
    if (model_.GetProgressMax() > model_.GetProgressMin()) {
        pgbProgress_->setRange(model_.GetProgressMin(), model_.GetProgressMax());
        pgbProgress_->setValue(model_.Position());
    } else {
        pgbProgress_->setRange(0, 1);
        pgbProgress_->setValue(0);
    }
}

void TfrmVekProgress::reject()
{
    // The flag is set before closing, so closeEvent lets this close through.
    model_.Cancel();
    QDialog::reject();
}

void TfrmVekProgress::closeEvent(QCloseEvent* event)
{
    // The title bar and window-manager close requests are ignored until Cancel has set the flag.
    if (!model_.Cancelled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmVekProgress::showEvent(QShowEvent* event)
{
    // The dialog is centred on the owner's top-level window frame. Without one, it is centred on
    // its screen's available area. With neither, it stays where it is. This runs on every show.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = owner ? owner->frameGeometry() : QRect();
    if (!area.isValid() && screen())
        area = screen()->availableGeometry();
    if (area.isValid()) {
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace vek::common::ui
