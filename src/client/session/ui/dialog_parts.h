// The parts the session's dialogs are made of: named buttons and boxes, the picture on the
// left, and the common arrangement of picture, controls and OK / Cancel.
#pragma once

#include <QString>
#include <string_view>

class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vek::session::ui {

QLabel* Picture(QWidget* owner, std::string_view name);
QPushButton* Button(QWidget* owner, const char* name, const QString& text);
// A box named `name`; `masked` shows one "*" per character.
QLineEdit* Edit(QWidget* owner, const char* name, bool masked);
QLabel* Caption(QWidget* owner, const QString& text, QWidget* buddy);
// The picture on the left, the controls on the right, OK and Cancel at the bottom right; OK is
// the default button and Cancel rejects.
void Arrange(QDialog* dialog, QLabel* picture, QGridLayout* controls, QPushButton* ok,
             QPushButton* cancel);

} // namespace vek::session::ui
