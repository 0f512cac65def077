// The ASCII line-end reader.
#include "support/temp_home.h"
#include "xfr/line_end_reader.h"

#include <fstream>
#include <gtest/gtest.h>

namespace vek::xfr {
namespace {

std::string ReadAll(const std::filesystem::path& p, bool text, std::size_t chunk,
                    std::size_t ahead = 0)
{
    LineEndReader r(p, text);
    if (ahead) {
        EXPECT_TRUE(r.ReadAhead(ahead));
    }
    std::string out;
    std::string buf(chunk, '\0');
    while (const std::size_t n = r.Read(buf.data(), buf.size()))
        out.append(buf.data(), n);
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(r.Consumed(), r.Size()) << "the whole file handed on";
    return out;
}

TEST(LineEndReader, HandsLibcurlLfOnlyLinesWhateverTheChunkSize)
{
    test::TempHome home;
    const auto path = home.root() / "in.txt";
    const std::string input = std::string("a\r\nb\nc\rd\r\r\ne\r", 13);
    std::ofstream(path, std::ios::binary) << input;
    // The bytes read ahead (before the upload starts) are handed on first, as if read then.
    for (const std::size_t ahead : {0u, 1u, 4u, 4096u}) {
        for (const std::size_t chunk : {1u, 2u, 3u, 4096u}) {
            SCOPED_TRACE(std::to_string(ahead) + " ahead, chunks of " + std::to_string(chunk));
            EXPECT_EQ(ReadAll(path, true, chunk, ahead), "a\nb\nc\rd\r\ne\r");
            EXPECT_EQ(ReadAll(path, false, chunk, ahead), input);
        }
    }
    EXPECT_FALSE(LineEndReader(home.root() / "missing", true).IsOpen());
    // A folder opens, and its first read fails.
    LineEndReader folder(home.root(), false);
    ASSERT_TRUE(folder.IsOpen());
    EXPECT_FALSE(folder.ReadAhead(4096));
    EXPECT_EQ(folder.Error(), EISDIR);
}

} // namespace
} // namespace vek::xfr
