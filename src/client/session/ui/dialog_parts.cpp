// The parts of the session's dialogs; see dialog_parts.h.
#include "client/session/ui/dialog_parts.h"

#include "common/ui/dialog_font.h"
#include "common/ui/image_library.h"
#include "common/ui/password_edit.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vek::session::ui {

// A label holding the named picture, top-centred and at least 40 pixels wide.
QLabel* Picture(QWidget* owner, std::string_view name)
{
    auto* picture = new QLabel(owner);
    picture->setObjectName(QStringLiteral("imgPicture"));
    picture->setPixmap(common::ui::LoadPicture(name));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setMinimumWidth(40);
    return picture;
}

QPushButton* Button(QWidget* owner, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, owner);
    // The object name is taken from `name` as Latin-1.
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLineEdit* Edit(QWidget* owner, const char* name, bool masked)
{
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    if (masked)
        common::ui::SetPasswordMasked(*edit);
    return edit;
}

QLabel* Caption(QWidget* owner, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, owner);
    // The buddy is the control that the caption's "&" letter focuses.
    label->setBuddy(buddy);
    return label;
}

// The picture on the left, the controls on the right, OK and Cancel at the bottom right.
void Arrange(QDialog* dialog, QLabel* picture, QGridLayout* controls, QPushButton* ok,
             QPushButton* cancel)
{
    // A stretch pushes OK and Cancel to the right; a second stretch keeps them at the bottom under
    // the controls.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* right = new QVBoxLayout;
    right->addLayout(controls);
    right->addStretch();
    right->addLayout(buttons);
    // Parented to the dialog, this becomes the dialog's own layout; the right column gets all
    // extra width through stretch factor 1.
    auto* top = new QHBoxLayout(dialog);
    top->addWidget(picture);
    top->addLayout(right, 1);
    ok->setDefault(true);
    // Only Cancel is connected here; what OK does is left to each dialog.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Set on the dialog, the font applies to every control in it.
    dialog->setFont(common::ui::SmallSansFont());
    dialog->setMinimumWidth(380);
}

} // namespace vek::session::ui
