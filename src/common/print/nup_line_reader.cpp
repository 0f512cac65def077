// The N-up line reader; see nup_line_reader.h.
#include "common/print/nup_line_reader.h"

#include <algorithm>
#include <cstdio>

namespace vek::common {
namespace {

constexpr int kBackspace = 0x08;
constexpr int kTab = 0x09;
constexpr int kLineFeed = 0x0A;
constexpr int kFormFeed = 0x0C;
constexpr int kReturn = 0x0D;

} // namespace

NUpLineReader::NUpLineReader(std::istream& source, const NUpReaderOptions& options)
    : source_(source), options_(options)
{}

std::optional<NUpLine> NUpLineReader::Next()
{
    using Traits = std::istream::traits_type;
    NUpLine line;
    // Input ending in a line feed yields no extra empty line, while a last line without one is
    // still returned.
    bool any = false; // something of this line was read, even if nothing is left of it
    for (;;) {
        const int c = source_.get();
        if (c == Traits::eof())
            return any ? std::optional(line) : std::nullopt;
        any = true;
        if (c == kLineFeed)
            return line;
        if (c == kFormFeed) {
            // A form feed always ends the line, but it marks a page break only when form feeds are
            // interpreted.
            line.pageBreak = options_.formFeed;
            return line;
        }
        if (c == kReturn)
            continue;
        if (c == kBackspace && options_.backspace) {
            if (!line.text.empty())
                line.text.pop_back();
            continue;
        }
        if (c == kTab && options_.tab) {
            const std::size_t stop = static_cast<std::size_t>(std::max(options_.tabStop, 1));
            // Pads to the next multiple of the tab stop, capped at kNUpMaxLine: 3 characters with
            // stop 8 get 5 spaces, and 8 characters go on to 16. An uninterpreted tab becomes '.'.
            const std::size_t next = (line.text.size() / stop + 1) * stop;
            line.text.append(std::min(next, kNUpMaxLine) - line.text.size(), ' ');
        } else {
            line.text.push_back(c >= 32 && c <= 126 ? static_cast<char>(c) : '.');
        }
        // A line reaching kNUpMaxLine is cut there, and the rest of the source line becomes the
        // next line.
        if (line.text.size() >= kNUpMaxLine) {
            // A line feed right after a full line belongs to it.
            while (source_.peek() == kReturn)
                source_.get();
            if (source_.peek() == kLineFeed)
                source_.get();
            return line;
        }
    }
}

std::string NumberedLine(int number, const std::string& text)
{
    char prefix[16];
    // Right-aligned in five columns plus a space: 42 gives "   42 ", and a wider number pushes the
    // text right.
    std::snprintf(prefix, sizeof prefix, "%5d ", number);
    return prefix + text;
}

} // namespace vek::common
