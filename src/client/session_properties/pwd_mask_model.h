// The password mask editor's eight positions: one choice of character class each, a "None" that
// ends the mask and empties every later position, and the OK check.
#pragma once

#include "common/window/message_service.h"

#include <array>
#include <string>
#include <string_view>

namespace vek::session_properties {

inline constexpr int kMaskPositions = 8;

struct MaskChoice {
    const char* caption;
    char code; // 0 for "None"
};
// The choices of every list, in order: None, A, c, C, N, v, V, S.
const std::array<MaskChoice, 8>& MaskChoices();
// The choice showing `code`: exact codes first; the lower-case letters that mean the same class
// (n digit, s special, a any) show that class's choice. "None" (0) for anything else.
int MaskChoiceOf(char code);

class TPwdMaskModel {
public:
    struct Position {
        int choice = 1; // "Any Random Character"
        bool enabled = true;
    };

    TPwdMaskModel();

    // Loads the mask (trimmed, cut to 8, empty meaning "AAAAAAAA") into the positions.
    void Load(std::string_view mask);
    // Selects `code`'s choice at position 1..8 and runs the cascade from it.
    void SetMaskPosition(int position, char code);
    // A choice picked by the user at position 1..8.
    void Pick(int position, int choice);
    // The codes of the positions in order; "None" gives nothing.
    std::string GetMask() const;
    const Position& At(int position) const { return positions_[std::size_t(position - 1)]; }
    bool Changed() const { return changed_; }

    // OK: false with the error when the first position is "None".
    bool CheckOk(common::MessageService& messages) const;
    // What EditMask returns after OK for the mask it was given: the edited mask; when the user
    // changed nothing, the given mask (trimmed), whose letters and whose characters the lists
    // cannot show (past the eighth, or without a choice) are then kept as they are.
    std::string Result(std::string_view given) const;

private:
    // The change handler of a list: a code enables the next list; "None" sets it to "None",
    // disables it and runs its handler, so every later list follows.
    void cboChange(int position);

    std::array<Position, kMaskPositions> positions_{};
    bool changed_ = false;
};

} // namespace vek::session_properties
