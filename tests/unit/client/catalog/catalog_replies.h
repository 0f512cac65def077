// Replies of the catalog's host messages for the scripted engine, and readers of the requests a
// test checks, so each test states its host's pages in a line or two.
#pragma once

#include "client/catalog/catalog_messages.h"
#include "fake_nsk_engine.h"
#include "platform/text/byte_order.h"

#include <cstring>
#include <string>
#include <vector>

namespace vek::catalog::test {

using nsk::test::Reply;
using nsk::test::ScriptedReply;
using nsk::test::SentRequest;

// Line i goes into its own kLineSize slot at at + i * kLineSize. A longer line is cut to the slot,
// and nothing is written past a line's end, so the rest of the slot keeps what the reply buffer
// held.
inline void PutLines(std::vector<std::uint8_t>& bytes, std::size_t at,
                     const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        std::memcpy(bytes.data() + at + i * kLineSize, lines[i].data(),
                    std::min(lines[i].size(), kLineSize));
}

// A 23 or 42 page; `count` defaults to the lines given.
inline ScriptedReply CatalogPage(std::uint16_t code, const std::vector<std::string>& lines,
                                 bool more, const std::string& context = {},
                                 const std::string& defaultId = {}, int count = -1)
{
    // Reply layout: line count at 22, more flag at 24, context from 26 (up to 50 bytes) and
    // default id from 76 (up to 10 bytes). The lines start at the struct's lines field, and all
    // words are big-endian.
    auto bytes = Reply(code, sizeof(TCatalogPageReply));
    // An explicit count lets a reply claim more lines than it carries, such as 500 against 60.
    platform::PutBe16(bytes, 22, static_cast<std::uint16_t>(count < 0 ? lines.size() : count));
    platform::PutBe16(bytes, 24, more ? 1 : 0);
    std::memcpy(bytes.data() + 26, context.data(), std::min<std::size_t>(context.size(), 50));
    std::memcpy(bytes.data() + 76, defaultId.data(), std::min<std::size_t>(defaultId.size(), 10));
    PutLines(bytes, offsetof(TCatalogPageReply, lines), lines);
    return {bytes, true};
}

inline ScriptedReply FileReadPage(const std::vector<std::string>& lines, bool more,
                                  std::uint16_t continuation, std::uint64_t stamp)
{
    // Fields: more flag at 22, continuation at 26, line count at 28, and the stamp over 30 to 37.
    auto bytes = Reply(kMsgHostFileRead, sizeof(THostFileReadReply));
    platform::PutBe16(bytes, 22, more ? 1 : 0);
    platform::PutBe16(bytes, 26, continuation);
    platform::PutBe16(bytes, 28, static_cast<std::uint16_t>(lines.size()));
    // The stamp goes most significant byte first: i = 0 takes bits 56 to 63, so 0x0102030405060708
    // lays down bytes 01 to 08.
    for (int i = 0; i < 8; ++i)
        bytes[30 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(stamp >> (56 - 8 * i));
    PutLines(bytes, offsetof(THostFileReadReply, lines), lines);
    return {bytes, true};
}

inline ScriptedReply FileWriteReply(std::uint16_t continuation, bool changed, std::uint64_t stamp)
{
    // Continuation at 22, changed flag byte at 24, stamp big-endian over 34 to 41.
    auto bytes = Reply(kMsgHostFileWrite, sizeof(THostFileWriteReply));
    platform::PutBe16(bytes, 22, continuation);
    bytes[24] = changed ? 1 : 0;
    for (int i = 0; i < 8; ++i)
        bytes[34 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(stamp >> (56 - 8 * i));
    return {bytes, true};
}

inline std::uint16_t Word(const SentRequest& r, std::size_t at)
{
    return platform::GetBe16(r.bytes, at);
}

inline std::string Text(const SentRequest& r, std::size_t at, std::size_t size)
{
    // Reads at most size bytes from at, stopping at the first NUL, so a field filled to its size
    // with no terminator comes back whole.
    const auto* p = reinterpret_cast<const char*>(r.bytes.data() + at);
    return std::string(p, strnlen(p, size));
}

// The lines a write request carries (6011: from +88, count at +26; 24: from +80, count at +28).
inline std::vector<std::string> WrittenLines(const SentRequest& r)
{
    // The message code picks the layout; any code other than the file write is read with the other
    // layout.
    const bool file = r.code == kMsgHostFileWrite;
    const std::size_t count = Word(r, file ? 26 : 28);
    std::vector<std::string> lines;
    // Each line is read from its kLineSize slot up to its first NUL.
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(Text(r, (file ? 88 : 80) + i * kLineSize, kLineSize));
    return lines;
}

inline std::uint64_t StampOf(const SentRequest& r)
{
    // Reads the 8-byte big-endian stamp at 30, the same offset FileReadPage uses in its replies.
    return platform::GetBe64(r.bytes, 30);
}

} // namespace vek::catalog::test
