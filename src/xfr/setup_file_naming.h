// How a local setup file becomes a Guardian upload: text or binary, its Guardian name and file
// code, and the checks that keep outside names from changing what an FTP command line says.
#pragma once

#include <string>
#include <string_view>

namespace vek::xfr {

// The code that marks a Guardian EDIT (text) file; only such files go up in ASCII.
inline constexpr int kTextFileCode = 101;

struct SetupUpload {
    std::string localName;    // the local file name as listed
    std::string guardianName; // BASE or BASE,CODE, as sent with STOR
    std::string guardianBase; // BASE, as sent with DELE
    int code = 0;             // the file code, 0 when the name has none
    bool ascii = false;       // text upload (code 101)
    bool nameValid = false;   // BASE is a Guardian file-name part; only then is it sent
};

// The naming rule. The code is the text after the last dot read as a decimal number (digits
// only), 0 when that text is empty or not a number or the name is a single character. Code 101
// gives a text upload BASE,EXT; any other non-zero code a binary upload BASE,EXT; code 0 a binary
// upload BASE. EXT is kept as written (0101 stays 0101) and the name keeps its case.
SetupUpload ClassifySetupFile(std::string_view localName);

// A Guardian file-name part: 1 to 8 characters, a letter first, then letters and digits.
bool IsGuardianFilePart(std::string_view part);
// Why a text is no Guardian file-name part, as the end of a sentence about a local file ("its
// name does not begin with a letter"); empty when it is one.
std::string GuardianFilePartProblem(std::string_view part);

// A Guardian subvolume as CWD takes it: an optional \SYSTEM. part, an optional $VOLUME. part and
// the subvolume, each part at most 8 characters counting its \ or $, letters and digits after a
// leading letter.
bool IsGuardianSubvolume(std::string_view text);
// Why a text is no such subvolume, as the end of a sentence about it ("the subvolume name
// TOOLONGSUB is longer than 8 characters"); empty when it is one.
std::string GuardianSubvolumeProblem(std::string_view text);

// True when the text holds a control character (below 0x20 or 0x7F); such text never goes into
// an FTP command line.
bool HasControlCharacter(std::string_view text);

// Outside text (a local name, a server's reply) as a message may show it: control characters
// become '?'.
std::string PrintableText(std::string_view text);

} // namespace vek::xfr
