// The version record of an executable or shared library (the texts and numeric versions that
// vek_version_record() builds into it), read from the file without loading or running it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vek::platform {

struct VersionRecord {
    std::string company_name;
    std::string file_description;
    std::string file_version;
    std::string internal_name;
    std::string legal_copyright;
    std::string legal_trademarks;
    std::string original_file_name;
    std::string product_name;
    std::string product_version;
    std::string comments;
    std::string private_build;
    std::string special_build;
    // Four 16-bit words each, as first << 16 | second and third << 16 | fourth.
    std::uint32_t file_version_ms = 0;
    std::uint32_t file_version_ls = 0;
    std::uint32_t product_version_ms = 0;
    std::uint32_t product_version_ls = 0;

    // The four words in order: 2.3.0.9 gives {2, 3, 0, 9}.
    std::array<std::uint16_t, 4> FileVersionWords() const;
    std::array<std::uint16_t, 4> ProductVersionWords() const;
};

// What to show or log when a file has no readable version record.
inline constexpr std::string_view kNoVersionRecord = "no version record";

// The record in an ELF image (32- or 64-bit, either byte order). Nothing when the bytes are not
// ELF, are cut short, have a section table or names that point outside them, or lack a valid
// record. Every offset and size is checked against the bytes given.
std::optional<VersionRecord> ReadVersionRecordFromBytes(std::span<const std::uint8_t> image);

// The record of any file, read piecewise from disk (the file is never mapped, loaded or run).
// Nothing when the file is missing, unreadable, not a regular file, or has no valid record.
std::optional<VersionRecord> ReadVersionRecordFromFile(const std::filesystem::path& file);

// The record of the running program.
std::optional<VersionRecord> ReadOwnVersionRecord();

} // namespace vek::platform
