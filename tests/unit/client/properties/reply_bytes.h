// Writing reply byte tables for the property windows' tests: texts and big-endian numbers at
// their offsets.
#pragma once

#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vek::properties::test {

inline void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view text)
{
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

inline void PutBe64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value)
{
    platform::PutBe32(bytes, at, static_cast<std::uint32_t>(value >> 32));
    platform::PutBe32(bytes, at + 4, static_cast<std::uint32_t>(value));
}

} // namespace vek::properties::test
