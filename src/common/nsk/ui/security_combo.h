// The security combo boxes and edit boxes of the property windows: Guardian access letters shown
// as their combo texts, and the two protections the vector does not govern.
#pragma once

#include <QStringList>
#include <cstdint>

class QComboBox;
class QLineEdit;

namespace vek::common::ui {

// The combo's property that keeps the index a vector letter selected.
inline constexpr const char* kSecurityTagProperty = "tag";

// Clears `combo` and adds the seven choices in combo order (A, G, O, N, C, U, -).
void FillSecurityChoices(QComboBox& combo);
QStringList SecurityChoiceTexts();

// Shows in `edit` the text `list` has for `letter` (an unknown letter counts as O); for '*' or
// '#' the special text when the list has it, else "****" or "####".
void ShowSecurityCode(QLineEdit& edit, const QStringList& list, char letter);

// Selects the item for `letter` (an unknown letter counts as O) and keeps its index in the
// combo's tag. For '*' and '#' the special item is added when missing, selected, and the combo
// is disabled: such a file's access is not set through the vector.
void SelectSecurityCode(QComboBox& combo, char letter);

// The code (0..7) of the combo's text; 255 for any other text, the specials included.
std::uint8_t SecurityComboToCode(const QComboBox& combo);

} // namespace vek::common::ui
