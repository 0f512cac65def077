// Security combo boxes; see security_combo.h.
#include "common/nsk/ui/security_combo.h"

#include "common/nsk/security_vector.h"

#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

namespace vek::common::ui {
namespace {

// Copies each QString as UTF-8 so the list can go to SecurityDisplayText.
std::vector<std::string> ToStd(const QStringList& list)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

QStringList SecurityChoiceTexts()
{
    // The texts and their order come from common::FillSecurityChoices.
    std::vector<std::string> texts;
    common::FillSecurityChoices(texts);
    QStringList list;
    for (const std::string& t : texts)
        list << QString::fromStdString(t);
    return list;
}

void FillSecurityChoices(QComboBox& combo)
{
    // Clearing first stops a refill from appending a second set of choices.
    combo.clear();
    combo.addItems(SecurityChoiceTexts());
}

void ShowSecurityCode(QLineEdit& edit, const QStringList& list, char letter)
{
    edit.setText(QString::fromStdString(SecurityDisplayText(ToStd(list), letter)));
}

void SelectSecurityCode(QComboBox& combo, char letter)
{
    const SecuritySelection selection = SecuritySelectionFor(letter);
    const QString text = QString::fromStdString(selection.text);
    // Needs an exact text match; with none and no special selection, index stays -1 and
    // setCurrentIndex(-1) leaves nothing selected.
    int index = combo.findText(text, Qt::MatchExactly);
    if (index < 0 && selection.special) {
        combo.addItem(text);
        index = combo.count() - 1;
    }
    combo.setCurrentIndex(index);
    // The tag keeps the index just chosen, -1 when nothing matched.
    combo.setProperty(kSecurityTagProperty, index);
    // Only a special selection disables the combo; nothing here enables it again.
    if (selection.special)
        combo.setEnabled(false);
}

std::uint8_t SecurityComboToCode(const QComboBox& combo)
{
    // Reads the shown text rather than the item index, so edited text maps through
    // SecurityTextToCode too.
    return SecurityTextToCode(combo.currentText().toStdString());
}

} // namespace vek::common::ui
