// The known-answer file reader.
#include "vector_file.h"

#include "platform/text/text.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace vek::test {
using platform::Trim;

// Looks a value up by name and throws std::runtime_error naming the block's first line when the
// name is absent. A test that asks for a field the file lacks then fails with a message pointing
// into the file.
const std::vector<std::uint8_t>& VectorBlock::At(const std::string& name) const
{
    const auto it = Values.find(name);
    if (it == Values.end()) {
        throw std::runtime_error("block at line " + std::to_string(Line) + " has no " + name);
    }
    return it->second;
}

// Spaces and tabs are skipped anywhere, so "0A 1B" and "0A1B" both give {0x0A, 0x1B}. Every other
// character must be a hex digit, and the digit count must be even; otherwise the function throws.
std::vector<std::uint8_t> FromHex(const std::string& hex)
{
    std::vector<std::uint8_t> out;
    // Holds the first digit of a pair still waiting for its partner, or -1 when no digit is
    // pending.
    int high = -1;
    for (const char ch : hex) {
        if (ch == ' ' || ch == '\t') {
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(ch))) {
            throw std::runtime_error("not a hex digit: " + std::string(1, ch));
        }
        // Upper and lower case give the same value: 'C' lowers to 'c', and 'c' - 'a' + 10 is 12,
        // while '7' gives 7.
        const int v = std::isdigit(static_cast<unsigned char>(ch))
                          ? ch - '0'
                          : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            // The first digit is the high nibble: a pending 0xA followed by 3 makes 0xA3.
            out.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0) {
        throw std::runtime_error("odd number of hex digits");
    }
    return out;
}

// Writes two upper-case digits per byte with no separators, so {0x0F, 0xA0} gives "0FA0". FromHex
// reads that form back.
std::string ToHex(const std::uint8_t* p, std::size_t n)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 0xf];
    }
    return s;
}

std::vector<VectorBlock> ReadVectorFile(const std::string& file_name)
{
    const std::string path = std::string(VEK_VECTORS_DIR) + "/" + file_name;
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<VectorBlock> blocks;
    std::map<std::string, std::string> text;
    std::string section;
    std::string last_name;
    int block_line = 0;
    int line_no = 0;
    // Converts the collected hex text of the current block to bytes and stores it with the section
    // in force and the line of the block's first name. With nothing collected it does nothing, so
    // runs of blank lines, or a header after a blank line, add no empty blocks.
    auto finish = [&] {
        if (text.empty()) {
            return;
        }
        VectorBlock b{section, block_line, {}};
        for (const auto& [name, hex] : text) {
            b.Values[name] = FromHex(hex);
        }
        blocks.push_back(std::move(b));
        text.clear();
    };
    std::string line;
    while (std::getline(in, line)) {
        ++line_no;
        const std::string t = Trim(line);
        // The test runs on the trimmed text, so an indented "#" line is a comment as well.
        if (!t.empty() && t[0] == '#') {
            continue;
        }
        if (t.empty()) {
            finish();
        } else if (t.front() == '[' && t.back() == ']') {
            finish();
            section = t.substr(1, t.size() - 2);
        } else if (line[0] == ' ' || line[0] == '\t') {
            // finish clears the collected text, so a continuation line right after a blank line or
            // a header has no value to join and is refused.
            if (last_name.empty() || !text.count(last_name)) {
                throw std::runtime_error(path + ":" + std::to_string(line_no) + ": stray line");
            }
            text[last_name] += t;
        } else {
            const auto eq = t.find('=');
            if (eq == std::string::npos) {
                throw std::runtime_error(path + ":" + std::to_string(line_no) + ": no '='");
            }
            if (text.empty()) {
                block_line = line_no;
            }
            last_name = Trim(t.substr(0, eq));
            // A name repeated inside one block replaces its earlier value.
            text[last_name] = Trim(t.substr(eq + 1));
        }
    }
    // Stores the last block when the file does not end with a blank line.
    finish();
    return blocks;
}

} // namespace vek::test
