// The application record that names a program's settings key and its version level, the
// version key derived from it, and the version shown in titles and data folder names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vek::common {

// Fixed layout, zero-filled before use; every text is NUL-terminated inside its field. It also
// names a program's private clipboard format, so its size and offsets are part of that format.
struct AppRecord {
    char FileDescription[128];
    char InternalName[32];
    char ProductVersion[16];
    char SessionName[32];   // filled by the session manager from its command line
    std::uint8_t KeyExists; // set by the session manager when the program's key exists
};
static_assert(sizeof(AppRecord) == 209);
static_assert(offsetof(AppRecord, FileDescription) == 0);
static_assert(offsetof(AppRecord, InternalName) == 128);
static_assert(offsetof(AppRecord, ProductVersion) == 160);
static_assert(offsetof(AppRecord, SessionName) == 176);
static_assert(offsetof(AppRecord, KeyExists) == 208);

// A zero-filled record.
AppRecord EmptyAppRecord();

// The text of a record field (up to its first NUL, never past the field).
template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != '\0')
        ++n;
    return std::string(field, n);
}

// Copies `text` into a field, cut to leave room for the NUL, the rest zero-filled.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text)
{
    std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < n ? text[i] : '\0';
}

// The program's key under the maker key: its InternalName from the fourth character on
// ("vekKorvane" gives "Korvane"); empty for a shorter name.
std::string ApplicationKey(const AppRecord& record);

// The ProductVersion up to, not including, its last dot ("2.3.0.9" gives "2.3.0"); empty when
// the text has no dot.
std::string VersionKey(std::string_view productVersion);

// The version for display and for data folder names, from the four product version words:
// major "." minor-low-byte release, with no dot between minor and release ("2.30" for 2.3.0.9),
// and the build, the low byte of the last word ("9").
struct DisplayVersion {
    std::string version;
    std::string build;
};
DisplayVersion MakeDisplayVersion(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                                  std::uint16_t build);

} // namespace vek::common
