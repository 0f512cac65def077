// The 33-byte attribute record of a Guardian file, kept per file node exactly as the host sent
// it (big-endian); the file actions patch its security, program-id and owner fields in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vek::nsk {

struct TNskFileAttributes {
    std::uint8_t Modified[8]; // Julian timestamp, microseconds
    std::uint8_t FileType[2]; // 0 unstructured, 1 relative, 2 entry-, 3 key-sequenced
    std::uint8_t FileCode[2];
    std::uint8_t Security[2]; // security and flags; 0x2000 the program-id flag
    std::uint8_t FileState[2];
    std::uint8_t Eof[4];   // end-of-file position, signed
    std::uint8_t Owner[2]; // group, user
    std::uint8_t PrimaryExtent[2];
    std::uint8_t SecondaryExtent[2];
    std::uint8_t MaxExtents[2]; // 0xFFFF: not applicable
    char Vector[4];             // read, write, execute and purge letters
    char VectorNul;
};
static_assert(sizeof(TNskFileAttributes) == 33);
static_assert(offsetof(TNskFileAttributes, FileType) == 8);
static_assert(offsetof(TNskFileAttributes, FileCode) == 10);
static_assert(offsetof(TNskFileAttributes, Security) == 12);
static_assert(offsetof(TNskFileAttributes, FileState) == 14);
static_assert(offsetof(TNskFileAttributes, Eof) == 16);
static_assert(offsetof(TNskFileAttributes, Owner) == 20);
static_assert(offsetof(TNskFileAttributes, PrimaryExtent) == 22);
static_assert(offsetof(TNskFileAttributes, SecondaryExtent) == 24);
static_assert(offsetof(TNskFileAttributes, MaxExtents) == 26);
static_assert(offsetof(TNskFileAttributes, Vector) == 28);
static_assert(offsetof(TNskFileAttributes, VectorNul) == 32);

inline constexpr std::size_t kFileAttributesSize = sizeof(TNskFileAttributes);
inline constexpr std::uint16_t kProgIdFlag = 0x2000;

// The fields of a record, in this machine's order. A record of another size reads as zeros.
class FileAttributesView {
public:
    explicit FileAttributesView(std::span<const std::uint8_t> record) : record_(record) {}

    bool Present() const { return record_.size() == kFileAttributesSize; }
    std::int64_t ModifiedTime() const;
    std::uint16_t FileType() const { return Word(offsetof(TNskFileAttributes, FileType)); }
    std::uint16_t FileCode() const { return Word(offsetof(TNskFileAttributes, FileCode)); }
    std::uint16_t Security() const { return Word(offsetof(TNskFileAttributes, Security)); }
    std::uint16_t FileState() const { return Word(offsetof(TNskFileAttributes, FileState)); }
    std::int32_t Eof() const;
    std::uint16_t Owner() const { return Word(offsetof(TNskFileAttributes, Owner)); }
    std::uint16_t PrimaryExtent() const
    {
        return Word(offsetof(TNskFileAttributes, PrimaryExtent));
    }
    std::uint16_t SecondaryExtent() const
    {
        return Word(offsetof(TNskFileAttributes, SecondaryExtent));
    }
    std::uint16_t MaxExtents() const { return Word(offsetof(TNskFileAttributes, MaxExtents)); }
    // The security vector's letters, up to its NUL.
    std::string Vector() const;

private:
    std::uint16_t Word(std::size_t at) const;
    std::span<const std::uint8_t> record_;
};

} // namespace vek::nsk
