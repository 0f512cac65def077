// The mnemonics of a window's commands (Alt+letter): no two commands that can be on the screen
// together share a letter, nor two items of one menu. Every window of the suite that a Qt test
// shows is checked as it opens (qt_app_environment.cpp).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace vek::test {

struct MnemonicClash {
    QChar letter;         // lower case
    QStringList commands; // "objectName: text" of the commands (two, or the items of a menu)
    QString scope;        // the window or the menu they share
};

// The letter a command's text is reached by, lower case; null when it has none ("&&" is an
// ampersand, not a mnemonic).
QChar MnemonicOf(const QString& text);

// The clashes in `window`: among its buttons, check boxes, labels with a buddy, group boxes, tabs
// and menu-bar titles (pages of a stacked widget are never shown together, so each page is
// checked with what lies outside the stack), and among the items of each of its menus.
std::vector<MnemonicClash> FindMnemonicClashes(QWidget& window);

// The clashes as one line each, for a test's failure message.
QString DescribeClashes(const std::vector<MnemonicClash>& clashes);

} // namespace vek::test
