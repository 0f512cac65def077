// Small text and number helpers: decimal and hexadecimal texts, bounded copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vek::comm {

std::string IntToStr(std::int32_t value);

// The decimal text of value with a leading "0" when it has one digit.
std::string TwoDigits(int value);

// The first 120 bytes as upper-case hexadecimal, two characters a byte, no separators.
std::string HexDump(std::span<const std::uint8_t> bytes);

// A random value in 1..32767 that is never 0x2020 (two blanks when read as bytes).
std::uint16_t RandomPacketWord();
// The value RandomPacketWord gives for one draw of its generator: consecutive draws walk the
// 32766 allowed values in order, so draws spread evenly over them.
std::uint16_t PacketWordFrom(std::uint32_t draw);

// Copies text into dest cut to room - 1 characters and a NUL; true when all of it fitted.
// Nothing is written when room is 0.
bool CopyCut(char* dest, std::size_t room, std::string_view text);

// The text of a fixed field: up to its first NUL, never past the field.
std::string FieldText(std::span<const std::uint8_t> field);

// The first n characters of text.
inline std::string_view Left(std::string_view text, std::size_t n)
{
    return text.substr(0, n);
}

} // namespace vek::comm
