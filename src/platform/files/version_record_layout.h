// The fixed layout of the version record that CMake's vek_version_record() places into an ELF
// section of its own in an executable or shared library; shared by that generated record and
// the reader, so the two cannot drift apart.
#pragma once

#include "platform/text/byte_order.h"

#include <cstddef>
#include <cstdint>

// Used inside attributes and initialisers of the generated record, where only literals fit.
#define VEK_VERSION_RECORD_SECTION ".vekver"
#define VEK_VERSION_RECORD_MAGIC "VEKVERS"

namespace vek::platform::version_layout {

inline constexpr std::uint16_t kFormat = 1;   // bumped when the layout changes
inline constexpr std::size_t kTextSize = 128; // bytes of each text field, NUL included
inline constexpr std::size_t kMagicSize = 8;  // VEK_VERSION_RECORD_MAGIC and its NUL

// Integers are stored as little-endian bytes whatever the build machine, so the record has no
// padding, no alignment needs and one meaning on every host.
struct Le16 {
    std::uint8_t b[2];
};
struct Le32 {
    std::uint8_t b[4];
};
constexpr Le16 MakeLe16(std::uint16_t v)
{
    Le16 out{};
    StoreLe16(out.b, v);
    return out;
}
constexpr Le32 MakeLe32(std::uint32_t v)
{
    Le32 out{};
    StoreLe32(out.b, v);
    return out;
}

// Texts are UTF-8 and NUL-terminated within their field. The numeric versions are four 16-bit
// words packed into two 32-bit words each: most significant = first << 16 | second, least
// significant = third << 16 | fourth.
struct Record {
    char magic[kMagicSize]; // VEK_VERSION_RECORD_MAGIC
    Le16 format;            // kFormat
    Le16 text_size;         // kTextSize
    Le32 record_size;       // sizeof(Record)
    Le32 file_version_ms;
    Le32 file_version_ls;
    Le32 product_version_ms;
    Le32 product_version_ls;
    char company_name[kTextSize];
    char file_description[kTextSize];
    char file_version[kTextSize];
    char internal_name[kTextSize];
    char legal_copyright[kTextSize];
    char legal_trademarks[kTextSize];
    char original_file_name[kTextSize];
    char product_name[kTextSize];
    char product_version[kTextSize];
    char comments[kTextSize];
    char private_build[kTextSize];
    char special_build[kTextSize];
};

static_assert(sizeof(VEK_VERSION_RECORD_MAGIC) == kMagicSize);
static_assert(alignof(Record) == 1);
static_assert(offsetof(Record, format) == 8);
static_assert(offsetof(Record, text_size) == 10);
static_assert(offsetof(Record, record_size) == 12);
static_assert(offsetof(Record, file_version_ms) == 16);
static_assert(offsetof(Record, file_version_ls) == 20);
static_assert(offsetof(Record, product_version_ms) == 24);
static_assert(offsetof(Record, product_version_ls) == 28);
static_assert(offsetof(Record, company_name) == 32);
static_assert(offsetof(Record, file_description) == 32 + 1 * kTextSize);
static_assert(offsetof(Record, product_version) == 32 + 8 * kTextSize);
static_assert(offsetof(Record, special_build) == 32 + 11 * kTextSize);
static_assert(sizeof(Record) == 32 + 12 * kTextSize);

} // namespace vek::platform::version_layout
