// Values of the settings store as vekreg shows and takes them: type names, the readable form of
// the data, and the bounded parsers of the number and hexadecimal bytes given on a command line.
#pragma once

#include "platform/registry/registry_store.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::vekreg {

// "text", "binary", "dword", or "type N" for a code the store keeps as opaque bytes.
std::string TypeName(std::uint32_t type);

// Bytes as lower-case hexadecimal pairs separated by single spaces ("01 a0 ff").
std::string HexBytes(std::span<const std::uint8_t> bytes);

// The data in readable form: a text as it is, a dword in decimal and hexadecimal
// ("21 (0x00000015)"), anything else (a dword not 4 bytes long included) as hex bytes.
std::string DataText(const platform::RegValue& value);

// The same for one line of a listing: control characters of a text are written as \n, \t, \r or
// \xNN, and hex bytes stop after `maxBytes` with the total size.
std::string DataLine(const platform::RegValue& value, std::size_t maxBytes);

// A name or text with its control characters escaped as DataLine does.
std::string Printable(std::string_view text);

// A decimal number (0 to 4294967295) or a hexadecimal one after "0x" (up to 0xFFFFFFFF); no
// sign, blanks or anything after the digits.
std::optional<std::uint32_t> ParseDword(std::string_view text);

// Hexadecimal byte pairs, either case, optionally separated by blanks, commas or colons
// ("0102ff", "01 02 FF", "01:02:ff"). Nothing for an odd digit, a separator inside a pair or any
// other character. An empty text (or only separators) is no bytes.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text);

} // namespace vek::vekreg
