// The N-up line reader: line ends, control characters interpreted or not, the 240-character
// cut, tab stops, and line numbers.
#include "common/print/nup_line_reader.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vek::common::NumberedLine;
using vek::common::NUpLine;
using vek::common::NUpLineReader;
using vek::common::NUpReaderOptions;

// Each line as its text, with "<FF>" after it when it ended the logical page.
std::vector<std::string> Read(const std::string& source, NUpReaderOptions options = {})
{
    std::istringstream in(source);
    NUpLineReader reader(in, options);
    std::vector<std::string> lines;
    while (const auto line = reader.Next())
        lines.push_back(line->text + (line->pageBreak ? "<FF>" : ""));
    return lines;
}

NUpReaderOptions Uninterpreted()
{
    NUpReaderOptions o;
    o.backspace = o.formFeed = o.tab = false;
    return o;
}

NUpReaderOptions TabStop(int stop)
{
    NUpReaderOptions o;
    o.tabStop = stop;
    return o;
}

struct ReaderCase {
    const char* name;
    std::string source;
    NUpReaderOptions options;
    std::vector<std::string> lines;
};

TEST(NUpLineReader, CutsTheSourceIntoPrintableLines)
{
    const std::vector<ReaderCase> cases = {
        {"empty source", "", {}, {}},
        {"one line break", "\n", {}, {""}},
        {"CR LF and a last line without end", "one\r\ntwo\r\nthree", {}, {"one", "two", "three"}},
        {"blank lines kept", "a\n\nb\n", {}, {"a", "", "b"}},
        {"backspace removes", "abx\bc\b\bd", {}, {"ad"}},
        {"backspace at the start", "\bx", {}, {"x"}},
        {"tab to the next stop", "a\tb\tc", {}, {"a       b       c"}},
        {"tab on a stop", "12345678\tx", {}, {"12345678        x"}},
        {"tab stop of 4", "ab\tc", TabStop(4), {"ab  c"}},
        {"tab stop of 0 is one blank", "a\t\tb", TabStop(0), {"a  b"}},
        {"form feed ends the page", "one\ftwo\f", {}, {"one<FF>", "two<FF>"}},
        {"controls left as dots", "a\bb\tc\fd", Uninterpreted(), {"a.b.c", "d"}},
        {"other bytes become dots", "caf\xC3\xA9 \x7F\x01~", {}, {"caf.. ..~"}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.source, c.options), c.lines);
    }
}

TEST(NUpLineReader, LongLinesAreCutAt240Characters)
{
    const std::string x300(300, 'x');
    EXPECT_EQ(Read(x300 + "\nnext"),
              (std::vector<std::string>{std::string(240, 'x'), std::string(60, 'x'), "next"}));
    // A full line's own line end does not make an empty line after it.
    const std::string x240(240, 'y');
    EXPECT_EQ(Read(x240 + "\r\nnext"), (std::vector<std::string>{x240, "next"}));
    EXPECT_EQ(Read(x240 + "\n\nnext"), (std::vector<std::string>{x240, "", "next"}));
    // A tab that would run past the cut fills the line to it.
    const std::string x237(237, 'z');
    EXPECT_EQ(Read(x237 + "\tq"), (std::vector<std::string>{x237 + "   ", "q"}));
}

TEST(NUpLineReader, LineNumbersTakeFivePlacesAndABlank)
{
    EXPECT_EQ(NumberedLine(7, "text"), "    7 text");
    EXPECT_EQ(NumberedLine(12345, ""), "12345 ");
    EXPECT_EQ(NumberedLine(123456, "x"), "123456 x");
}

} // namespace
