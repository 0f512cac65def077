// The one way the suite builds a window's widgets: controls made with their names (the names
// the window's logic, its saved state and the tests know them by), captions tied to the control
// they label, plain-text labels, and the arrangements that recur. Every window builds with
// these, so a control is made one way wherever it appears.
#pragma once

#include "common/bridge/qt_text.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string_view>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace vek::common::ui {

// Gives `control` its object name and hands it back, for controls made in place.
template <class Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A picture of the bundle, aligned to the top; `objectName` names the label.
QLabel* Picture(QWidget* owner, std::string_view picture, const char* objectName = "imgPicture");
// Shows another picture of the bundle in `label` and remembers its name in the property
// "picture", so a test can ask which picture is shown.
void ShowPicture(QLabel* label, std::string_view picture);

QPushButton* Button(QWidget* owner, const char* name, const QString& text);
// A one-line box; `masked` shows one "*" per character and keeps the text off the clipboard.
QLineEdit* Edit(QWidget* owner, const char* name, bool masked = false);
QCheckBox* Check(QWidget* owner, const char* name, const QString& text);
// A box that only shows a value: read only, drawn on the window's colour so it looks so, and out
// of the tab order (a click still selects its text).
void SetReadOnlyLook(QLineEdit& box);
// Widens `box` at least so far that `longest` shows whole in it, in its font and style.
void FitToText(QLineEdit& box, const QString& longest);
// A new row of `grid`: the caption (ReadOnlyCaption), then a box named `name` that only shows a
// value.
QLineEdit* ReadOnlyRow(QGridLayout& grid, QWidget* owner, const char* name, const QString& caption);
QSpinBox* Spin(QWidget* owner, const char* name, int low, int high);
QComboBox* Choices(QWidget* owner, const char* name, const QStringList& items);

// A caption whose mnemonic moves the focus to `buddy`.
QLabel* Caption(QWidget* owner, const QString& text, QWidget* buddy);
// The caption of a box that only shows a value (SetReadOnlyLook): the box is out of the tab
// order, so the caption carries no mnemonic ("&Name:" shows as "Name:").
QLabel* ReadOnlyCaption(QWidget* owner, const QString& text, QWidget* buddy);
// A label that shows `text` as it stands: never rich text, wrapped at the label's width.
QLabel* Text(QWidget* owner, const QString& text);

// A tooltip that shows `text` as it stands: a tooltip that looks like markup would otherwise be
// drawn as rich text, and a host's or a file's text must never load an image or a link.
QString PlainToolTip(const QString& text);

// Shows or hides a page of a tab widget. A hidden page is also disabled: Qt's Ctrl+Tab passes
// over disabled pages only, and would otherwise walk into a hidden one.
void ShowPage(QTabWidget& pages, int index, bool shown);

// The buttons in a row at the right.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

// The common dialog: the picture on the left, the controls on the right, OK and Cancel at the
// bottom right; OK is the default button and Cancel rejects.
void ArrangeWithPicture(QDialog* dialog, QLabel* picture, QLayout* controls, QPushButton* ok,
                        QPushButton* cancel);

} // namespace vek::common::ui
