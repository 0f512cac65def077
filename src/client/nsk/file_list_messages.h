// The host messages that load the file side of the tree, one page at a time: 6003 volumes of a
// system, 6004 subvolumes of a volume, 6021 files of a subvolume, and 6008 the attributes of
// one file. Builders write a request's body; readers take only what arrived.
#pragma once

#include "client/nsk/file_attributes.h"
#include "client/nsk/nsk_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::nsk {

inline constexpr std::uint16_t kMsgVolumes = 6003;
inline constexpr std::uint16_t kMsgSubvolumes = 6004;
inline constexpr std::uint16_t kMsgFiles = 6021;
inline constexpr std::uint16_t kMsgFileAttributes = 6008;
inline constexpr std::uint16_t kPageEntries = 100;
inline constexpr std::uint16_t kAllFileCodes = 0xFFFF;

struct TNamePageRequest { // 6003 ends before Volume, 6004 carries it
    std::uint8_t Header[22];
    std::uint8_t MaxEntries[2];
    std::uint8_t Continuation[2];
    char Volume[10];
};
static_assert(sizeof(TNamePageRequest) == 36);
static_assert(offsetof(TNamePageRequest, MaxEntries) == 22);
static_assert(offsetof(TNamePageRequest, Continuation) == 24);
static_assert(offsetof(TNamePageRequest, Volume) == 26);
inline constexpr std::size_t kVolumesRequestSize = offsetof(TNamePageRequest, Volume);
inline constexpr std::size_t kSubvolumesRequestSize = sizeof(TNamePageRequest);

struct TNamePageReply {
    std::uint8_t Header[22];
    std::uint8_t Count[2];
    std::uint8_t Continuation[2]; // first byte not zero: more pages follow
    char Names[kPageEntries][10];
};
static_assert(sizeof(TNamePageReply) == 1026);
static_assert(offsetof(TNamePageReply, Count) == 22);
static_assert(offsetof(TNamePageReply, Continuation) == 24);
static_assert(offsetof(TNamePageReply, Names) == 26);

struct TFilePageRequest {
    std::uint8_t Header[22];
    std::uint8_t MaxEntries[2];
    std::uint8_t Continuation[2];
    std::uint8_t FileCodeFilter[2];
    char Volume[10];
    char Subvolume[10];
};
static_assert(sizeof(TFilePageRequest) == 48);
static_assert(offsetof(TFilePageRequest, FileCodeFilter) == 26);
static_assert(offsetof(TFilePageRequest, Volume) == 28);
static_assert(offsetof(TFilePageRequest, Subvolume) == 38);

struct TFileEntry {
    TNskFileAttributes Attributes;
    char Name[11];
};
static_assert(sizeof(TFileEntry) == 44);
static_assert(offsetof(TFileEntry, Name) == 33);

struct TFilePageReply {
    std::uint8_t Header[22];
    std::uint8_t Count[2];
    std::uint8_t Continuation[2];
    std::uint8_t Reserved[2];
    TFileEntry Entries[kPageEntries];
};
static_assert(sizeof(TFilePageReply) == 4428);
static_assert(offsetof(TFilePageReply, Entries) == 28);

struct TFileAttributesRequest {
    std::uint8_t Header[22];
    char FullName[50];
};
static_assert(sizeof(TFileAttributesRequest) == 72);

struct TFileAttributesReply {
    std::uint8_t Header[22];
    TNskFileAttributes Attributes;
};
static_assert(sizeof(TFileAttributesReply) == 55);

// One page of names (6003, 6004).
struct NamePage {
    std::vector<std::string> names;
    Continuation continuation{};
    bool more = false; // the continuation's first byte is not zero
    bool cut = false;  // fewer names arrived than it counts: a failed request, none taken
};

// The body of a 6003 request (no volume) or a 6004 request (the volume's caption).
void BuildNamePageRequest(std::span<std::uint8_t> buffer, const Continuation& continuation,
                          std::string_view volume);
NamePage ReadNamePage(std::span<const std::uint8_t> reply);

struct FileEntry {
    std::string name;
    std::array<std::uint8_t, kFileAttributesSize> attributes{};
};
struct FilePage {
    std::vector<FileEntry> files;
    Continuation continuation{};
    bool more = false;
    bool cut = false; // as in NamePage
};

void BuildFilePageRequest(std::span<std::uint8_t> buffer, const Continuation& continuation,
                          std::int16_t fileCodeFilter, std::string_view volume,
                          std::string_view subvolume);
FilePage ReadFilePage(std::span<const std::uint8_t> reply);

void BuildFileAttributesRequest(std::span<std::uint8_t> buffer, std::string_view fullName);
// The record, when the whole of it arrived.
std::optional<std::array<std::uint8_t, kFileAttributesSize>>
ReadFileAttributes(std::span<const std::uint8_t> reply);

} // namespace vek::nsk
