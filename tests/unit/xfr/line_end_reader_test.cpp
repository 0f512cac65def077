// The ASCII line-end reader.
#include "support/temp_home.h"
#include "xfr/line_end_reader.h"

#include <fstream>
#include <gtest/gtest.h>

namespace vek::xfr {
namespace {

std::string ReadAll(const std::filesystem::path& p, bool text, std::size_t chunk)
{
    LineEndReader r(p, text);
    std::string out;
    std::string buf(chunk, '\0');
    while (const std::size_t n = r.read(buf.data(), buf.size()))
        out.append(buf.data(), n);
    EXPECT_FALSE(r.failed());
    return out;
}

TEST(LineEndReader, HandsLibcurlLfOnlyLinesWhateverTheChunkSize)
{
    test::TempHome home;
    const auto path = home.root() / "in.txt";
    const std::string input = std::string("a\r\nb\nc\rd\r\r\ne\r", 13);
    std::ofstream(path, std::ios::binary) << input;
    for (const std::size_t chunk : {1u, 2u, 3u, 4096u}) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(ReadAll(path, true, chunk), "a\nb\nc\rd\r\ne\r");
        EXPECT_EQ(ReadAll(path, false, chunk), input);
    }
    EXPECT_FALSE(LineEndReader(home.root() / "missing", true).isOpen());
}

} // namespace
} // namespace vek::xfr
