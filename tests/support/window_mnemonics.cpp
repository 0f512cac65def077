// The mnemonic check of a window; see window_mnemonics.h.
#include "support/window_mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <map>
#include <utility>

namespace vek::test {
namespace {

// The page of each stacked widget a command lies on.
using Pages = std::vector<std::pair<const QWidget*, const QWidget*>>;

// One command of the window: its mnemonic letter (lower case), the "objectName: text" used in
// reports, and the stacked-widget pages it lies on.
struct Command {
    QChar letter;
    QString name;
    Pages pages;
};

// Walks up from w to the window. Whenever a widget's parent is a QStackedWidget, that widget is
// the page, so the pair (stack, page) is recorded. A button on page P of stack S, inside page Q of
// an outer stack T, gives {(S,P),(T,Q)}.
Pages PagesOf(const QWidget* w, const QWidget& window)
{
    Pages pages;
    for (const QWidget* at = w; at && at != &window; at = at->parentWidget())
        if (const auto* stack = qobject_cast<const QStackedWidget*>(at->parentWidget()))
            pages.emplace_back(stack, at);
    return pages;
}

// Two commands are on the screen together unless one stacked widget shows them on two pages.
bool Together(const Pages& a, const Pages& b)
{
    // Only a stack the two commands share can hide one of them. A stack that appears in one list
    // alone says nothing, so it is skipped.
    for (const auto& [stack, page] : a)
        for (const auto& [otherStack, otherPage] : b)
            if (stack == otherStack && page != otherPage)
                return false;
    return true;
}

QString NameOf(const QObject* o)
{
    // Falls back to the class name, so a widget without an objectName is still named in a failure
    // message.
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

void Add(std::vector<Command>& commands, const QString& text, const QString& name, Pages pages)
{
    // Text without a mnemonic adds nothing, so such widgets never take part in a clash.
    const QChar letter = MnemonicOf(text);
    if (!letter.isNull())
        commands.push_back({letter, name + ": " + text, std::move(pages)});
}

std::vector<Command> CommandsOf(QWidget& window)
{
    std::vector<Command> commands;
    // findChildren searches the whole subtree, so widgets nested in layouts and pages are all
    // seen.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window)
            continue; // a window of its own, checked when it opens
        const Pages pages = PagesOf(w, window);
        // QAbstractButton comes first and covers push buttons, check boxes, radio buttons and tool
        // buttons alike.
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            Add(commands, button->text(), NameOf(w), pages);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // A label's mnemonic only moves focus when it has a buddy, so a label without one is
            // no command.
            if (label->buddy())
                Add(commands, label->text(), NameOf(w), pages);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            Add(commands, group->title(), NameOf(w), pages);
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                Add(commands, tabs->tabText(i), NameOf(w), pages);
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            // Each top-level menu-bar action is named after its menu when it has one, so the
            // report names the menu it opens.
            for (QAction* a : bar->actions())
                Add(commands, a->text(), a->menu() ? NameOf(a->menu()) : NameOf(a), pages);
        }
    }
    return commands;
}

} // namespace

QChar MnemonicOf(const QString& text)
{
    // Stopping at i + 1 < size means a trailing "&" has no letter after it and is ignored. For
    // example, "A&" gives null.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // For "Save && &Quit" the "&&" is stepped over and the letter found is 'q'.
        if (text[i + 1] == '&') {
            ++i; // a literal ampersand
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

std::vector<MnemonicClash> FindMnemonicClashes(QWidget& window)
{
    std::vector<MnemonicClash> clashes;
    const std::vector<Command> commands = CommandsOf(window);
    // Each unordered pair is compared once, so three commands sharing a letter give three clashes,
    // one for each pair.
    for (std::size_t i = 0; i < commands.size(); ++i)
        for (std::size_t j = i + 1; j < commands.size(); ++j)
            if (commands[j].letter == commands[i].letter &&
                Together(commands[i].pages, commands[j].pages))
                clashes.push_back(
                    {commands[i].letter, {commands[i].name, commands[j].name}, NameOf(&window)});
    // Menu items are compared only with the items of their own menu, never with the window's other
    // commands. Each letter used by more than one item gives a single clash that lists all of
    // those items.
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        std::map<QChar, QStringList> items;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                if (const QChar letter = MnemonicOf(a->text()); !letter.isNull())
                    items[letter] << a->text();
        for (const auto& [letter, texts] : items)
            if (texts.size() > 1)
                clashes.push_back({letter, texts, NameOf(&window) + " > " + NameOf(menu)});
    }
    return clashes;
}

QString DescribeClashes(const std::vector<MnemonicClash>& clashes)
{
    QStringList lines;
    for (const MnemonicClash& c : clashes)
        lines << QStringLiteral("%1: Alt+%2 for %3")
                     .arg(c.scope, c.letter.toUpper(), c.commands.join(QStringLiteral(", ")));
    // The lines are joined without a final line end. For example, "Main > fileMenu: Alt+S for
    // Save, Send".
    return lines.join('\n');
}

} // namespace vek::test
