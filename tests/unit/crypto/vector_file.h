// Reader of the known-answer files under tests/vectors: "# ..." comments, "[Algorithm/Mode]"
// sections, and blocks of "Name = hex" lines separated by blank lines. A line that starts with
// white space continues the value above it; spaces inside a value are ignored.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vek::test {

struct VectorBlock {
    std::string Section;
    int Line = 0; // where the block starts, for failure messages
    std::map<std::string, std::vector<std::uint8_t>> Values;

    const std::vector<std::uint8_t>& At(const std::string& name) const;
    bool Has(const std::string& name) const { return Values.count(name) != 0; }
};

// Every block of `file_name` (a name inside the vectors folder). Throws std::runtime_error on
// a file that cannot be read or parsed, naming the line.
std::vector<VectorBlock> ReadVectorFile(const std::string& file_name);

std::vector<std::uint8_t> FromHex(const std::string& hex);
std::string ToHex(const std::uint8_t* p, std::size_t n);

} // namespace vek::test
