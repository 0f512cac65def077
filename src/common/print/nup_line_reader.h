// The N-up printer's line reader: cuts a text source into printable lines, interpreting
// backspace, tab and form feed when asked, and leaving nothing but printable ASCII.
#pragma once

#include <istream>
#include <optional>
#include <string>

namespace vek::common {

inline constexpr std::size_t kNUpMaxLine = 240; // longest line read; the rest is the next line

struct NUpReaderOptions {
    bool backspace = true; // a backspace removes the character before it
    bool formFeed = true;  // a form feed ends the logical page
    bool tab = true;       // a tab adds blanks up to the next tab stop
    int tabStop = 8;       // a stop below 1 counts as 1 (each tab one blank)
};

struct NUpLine {
    std::string text;
    bool pageBreak = false; // the line ended at an interpreted form feed
};

class NUpLineReader {
public:
    NUpLineReader(std::istream& source, const NUpReaderOptions& options);

    // The next line, or nothing at the end of the source. A line ends at a line feed, a form
    // feed, kNUpMaxLine characters or the end of the source; carriage returns are skipped;
    // bytes outside 32..126 (uninterpreted controls too) become '.'. A line cut at kNUpMaxLine
    // that a line feed follows takes that line feed, so it yields no empty line after it.
    std::optional<NUpLine> Next();

private:
    std::istream& source_;
    NUpReaderOptions options_;
};

// "%5d " in front of the line, as line numbers are printed.
std::string NumberedLine(int number, const std::string& text);

} // namespace vek::common
