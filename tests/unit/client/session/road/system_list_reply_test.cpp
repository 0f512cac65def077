// The names of a system list reply (12, 6002): the counted names, and none of a list cut on its
// way, so a part of the network never passes for the whole of it.
#include "client/session/road/system_list_reply.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using vek::session::SystemNamesOfReply;
using Names = std::vector<std::string>;

// A reply: the count at +22, then the names, each ended by a NUL.
std::vector<std::uint8_t> Reply(std::uint16_t count, const Names& names)
{
    std::vector<std::uint8_t> out(24, 0);
    out[22] = static_cast<std::uint8_t>(count >> 8);
    out[23] = static_cast<std::uint8_t>(count);
    for (const std::string& n : names) {
        out.insert(out.end(), n.begin(), n.end());
        out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> reply, std::size_t drop)
{
    reply.resize(reply.size() - drop);
    return reply;
}

TEST(SystemNamesOfReply, TakesTheCountedNamesAndNoneOfACutList)
{
    const struct {
        const char* what;
        std::vector<std::uint8_t> reply;
        std::optional<Names> names;
    } rows[] = {
        {"the counted names", Reply(2, {"\\HOME", "\\SYS2", "\\EXTRA"}), Names{"\\HOME", "\\SYS2"}},
        {"no systems", Reply(0, {"\\HOME"}), Names{}},
        {"a name as the host wrote it", Reply(1, {" \\sys2 "}), Names{" \\sys2 "}},
        {"cut before the count", std::vector<std::uint8_t>(23, 0), std::nullopt},
        {"cut inside the header", std::vector<std::uint8_t>(10, 0), std::nullopt},
        {"the last name without its NUL", Cut(Reply(2, {"\\HOME", "\\SYS2"}), 1), std::nullopt},
        {"a count larger than what came", Reply(5, {"\\HOME"}), std::nullopt},
        {"nothing after the count", Reply(3, {}), std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SystemNamesOfReply(row.reply), row.names) << row.what;
}

TEST(SystemNamesOfReply, NamesPastTheListsRoomAreNotRead)
{
    // 24,001 bytes of names at most: a NUL beyond them does not end a name.
    std::vector<std::uint8_t> reply = Reply(1, {});
    reply.insert(reply.end(), 24001, 'A');
    reply.push_back(0);
    EXPECT_EQ(SystemNamesOfReply(reply), std::nullopt);
    reply[24 + 24000] = 0;
    ASSERT_TRUE(SystemNamesOfReply(reply).has_value());
    EXPECT_EQ(SystemNamesOfReply(reply)->front().size(), 24000u);
}

} // namespace
