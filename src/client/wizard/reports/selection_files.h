// The system selection file (the checked systems' names, one a line) and the custom node-list
// file KVCSTM that the wizard stores on a host for the host's own password changes.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/wizard/korvane_wizard.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::wizard::reports {

// The checked systems' names in list order, each followed by CR LF.
std::string SelectionFileText(const std::vector<WizardSystem>& systems);
// Every row unchecked, then each trimmed line checks the row of that name (without regard to
// case). Names not listed and blank lines are skipped.
void ApplySelectionFile(std::vector<WizardSystem>& systems, const std::vector<std::string>& lines);

// The text of KVCSTM: its eight comment lines, then "MYNODE=" and the name of each checked
// system in list order; every line ended by CR LF.
std::string KvcstmText(const std::vector<WizardSystem>& systems);

// What the save dialog for KVCSTM is asked for.
struct KvcstmSaveAs {
    std::string defaultName; // the user's default subvolume on the home node + ".KVCSTM"
    std::string fileType = "Korvane Custom File (101)";
    int fileCode = 101;
    // Hide the read-only box (0x04) and ask before replacing an existing file (0x02).
    int options = 0x06;
};
// The host file name the user chose, nothing when the dialog was cancelled. A chooser asks
// before it names an existing file.
using ChooseHostFileName = std::function<std::optional<std::string>(const KvcstmSaveAs&)>;

// The default name: the default location + ".KVCSTM" (".KVCSTM" alone without one).
std::string KvcstmDefaultName(std::string_view defaultLocation);

// Asks the home node for the default location, lets `choose` name the file, builds the text
// from the systems checked now and writes it with message 6035, asking for no stamp check,
// inside a busy period. False when cancelled or when the write failed (the host's error has
// been shown by then).
bool CreateKvcstmFile(nsk::NskEngine& engine, const std::vector<WizardSystem>& systems,
                      const ChooseHostFileName& choose);

// The question before an existing file is replaced, and whether `name` may be written: true when
// it does not exist or the user said Yes (No is the default answer).
inline constexpr std::string_view kReplaceCaption = "NSK File Save As Error";
std::string ReplaceQuestion(std::string_view name);
bool MayReplaceHostFile(nsk::NskEngine& engine, std::string_view name);

} // namespace vek::wizard::reports
