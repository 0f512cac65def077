// Finding and checking the version record in an ELF file; see version_record.h.
#include "platform/files/version_record.h"

#include "platform/files/unique_fd.h"
#include "platform/files/version_record_layout.h"
#include "platform/text/byte_order.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vek::platform {

namespace layout = version_layout;

namespace {

// ELF header fields this reader needs (the generic ELF ABI; no platform header is needed).
constexpr std::uint8_t kElfMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr std::size_t kIdentSize = 16;
constexpr std::uint8_t kClass32 = 1;
constexpr std::uint8_t kClass64 = 2;
constexpr std::uint8_t kDataLittle = 1;
constexpr std::uint8_t kDataBig = 2;
constexpr std::uint8_t kCurrentVersion = 1;
constexpr std::uint32_t kSectionNoBits = 8;         // a section with no bytes in the file
constexpr std::uint16_t kSectionLoReserve = 0xFF00; // section indexes from here are special

// Offsets of the fields that differ between the two classes.
struct ElfClass {
    std::size_t header_size;
    std::size_t shoff, shentsize, shnum, shstrndx; // in the file header
    std::size_t word;                              // size of an address or offset
    std::size_t section_size;                      // smallest section header
    std::size_t sh_offset, sh_size;                // in a section header
};
constexpr ElfClass kElf32{52, 0x20, 0x2E, 0x30, 0x32, 4, 40, 0x10, 0x14};
constexpr ElfClass kElf64{64, 0x28, 0x3A, 0x3C, 0x3E, 8, 64, 0x18, 0x20};
constexpr std::size_t kShName = 0;
constexpr std::size_t kShType = 4;

// Section name tables of real programs are a few hundred bytes; a larger one is not read.
constexpr std::uint64_t kMaxNameTable = 1 << 20;

// Bytes at checked offsets of a file or of a buffer.
class ByteSource {
public:
    explicit ByteSource(std::uint64_t size) : size_(size) {}
    virtual ~ByteSource() = default;

    // False when any part of [offset, offset + out.size()) is outside the source.
    bool Read(std::uint64_t offset, std::span<std::uint8_t> out) const
    {
        if (offset > size_ || out.size() > size_ - offset)
            return false;
        return Fetch(offset, out);
    }
    std::uint64_t size() const { return size_; }

private:
    virtual bool Fetch(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
    std::uint64_t size_;
};

class SpanSource final : public ByteSource {
public:
    explicit SpanSource(std::span<const std::uint8_t> bytes)
        : ByteSource(bytes.size()), bytes_(bytes)
    {}

private:
    bool Fetch(std::uint64_t offset, std::span<std::uint8_t> out) const override
    {
        if (!out.empty())
            std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }
    std::span<const std::uint8_t> bytes_;
};

class FileSource final : public ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : ByteSource(size), fd_(fd) {}

private:
    // A file that shrinks while it is read gives a short read, and so no record.
    bool Fetch(std::uint64_t offset, std::span<std::uint8_t> out) const override
    {
        std::size_t done = 0;
        while (done < out.size()) {
            const auto n = ::pread(fd_, out.data() + done, out.size() - done,
                                   static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    int fd_;
};

// An ELF field of 2, 4 or 8 bytes in the file's byte order.
std::uint64_t Field(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width,
                    bool big_endian)
{
    switch (width) {
    case 2:
        return big_endian ? GetBe16(bytes, at) : GetLe16(bytes, at);
    case 4:
        return big_endian ? GetBe32(bytes, at) : GetLe32(bytes, at);
    default:
        return big_endian ? GetBe64(bytes, at) : GetLe64(bytes, at);
    }
}

std::uint32_t Le32(const layout::Le32& v)
{
    return LoadLe32(v.b);
}

std::uint16_t Le16(const layout::Le16& v)
{
    return LoadLe16(v.b);
}

// A text field up to its first NUL; the last byte is never part of the text.
std::string Text(const char (&field)[layout::kTextSize])
{
    return std::string(field, ::strnlen(field, layout::kTextSize - 1));
}

std::optional<VersionRecord> Decode(const layout::Record& r)
{
    if (std::memcmp(r.magic, VEK_VERSION_RECORD_MAGIC, layout::kMagicSize) != 0 ||
        Le16(r.format) != layout::kFormat || Le16(r.text_size) != layout::kTextSize ||
        Le32(r.record_size) != sizeof(layout::Record))
        return std::nullopt;
    VersionRecord v;
    v.company_name = Text(r.company_name);
    v.file_description = Text(r.file_description);
    v.file_version = Text(r.file_version);
    v.internal_name = Text(r.internal_name);
    v.legal_copyright = Text(r.legal_copyright);
    v.legal_trademarks = Text(r.legal_trademarks);
    v.original_file_name = Text(r.original_file_name);
    v.product_name = Text(r.product_name);
    v.product_version = Text(r.product_version);
    v.comments = Text(r.comments);
    v.private_build = Text(r.private_build);
    v.special_build = Text(r.special_build);
    v.file_version_ms = Le32(r.file_version_ms);
    v.file_version_ls = Le32(r.file_version_ls);
    v.product_version_ms = Le32(r.product_version_ms);
    v.product_version_ls = Le32(r.product_version_ls);
    return v;
}

struct Section {
    std::uint32_t name;
    std::uint32_t type;
    std::uint64_t offset;
    std::uint64_t size;
};

std::optional<VersionRecord> ReadFromSource(const ByteSource& src)
{
    std::uint8_t header[64] = {};
    if (!src.Read(0, std::span(header, kIdentSize)))
        return std::nullopt;
    if (std::memcmp(header, kElfMagic, sizeof kElfMagic) != 0 || header[6] != kCurrentVersion)
        return std::nullopt;
    const ElfClass* cls = header[4] == kClass64   ? &kElf64
                          : header[4] == kClass32 ? &kElf32
                                                  : nullptr;
    if (cls == nullptr || (header[5] != kDataLittle && header[5] != kDataBig))
        return std::nullopt;
    const bool big = header[5] == kDataBig;
    if (!src.Read(0, std::span(header, cls->header_size)))
        return std::nullopt;

    const std::span<const std::uint8_t> head(header, cls->header_size);
    const auto shoff = Field(head, cls->shoff, cls->word, big);
    const auto shentsize = Field(head, cls->shentsize, 2, big);
    const auto shnum = Field(head, cls->shnum, 2, big);
    const auto shstrndx = Field(head, cls->shstrndx, 2, big);
    // shnum 0 means no sections, or more than fit in 16 bits (only ever in object files).
    if (shoff == 0 || shnum == 0 || shentsize < cls->section_size || shstrndx == 0 ||
        shstrndx >= shnum || shstrndx >= kSectionLoReserve)
        return std::nullopt;
    // Both factors are below 2^16, so the product cannot overflow.
    if (shoff > src.size() || shnum * shentsize > src.size() - shoff)
        return std::nullopt;

    auto section = [&](std::uint64_t index) -> std::optional<Section> {
        std::uint8_t raw[64];
        if (!src.Read(shoff + index * shentsize, std::span(raw, cls->section_size)))
            return std::nullopt;
        const std::span<const std::uint8_t> entry(raw, cls->section_size);
        return Section{static_cast<std::uint32_t>(Field(entry, kShName, 4, big)),
                       static_cast<std::uint32_t>(Field(entry, kShType, 4, big)),
                       Field(entry, cls->sh_offset, cls->word, big),
                       Field(entry, cls->sh_size, cls->word, big)};
    };
    // Only the sections read are checked, so one odd section elsewhere does not hide the record.
    auto has_bytes = [&](const Section& s) {
        return s.type != kSectionNoBits && s.offset <= src.size() &&
               s.size <= src.size() - s.offset;
    };

    const auto names_section = section(shstrndx);
    if (!names_section || !has_bytes(*names_section) || names_section->size > kMaxNameTable)
        return std::nullopt;
    std::vector<std::uint8_t> names(static_cast<std::size_t>(names_section->size));
    if (!src.Read(names_section->offset, names))
        return std::nullopt;

    constexpr std::string_view kWanted(VEK_VERSION_RECORD_SECTION,
                                       sizeof VEK_VERSION_RECORD_SECTION);
    for (std::uint64_t i = 1; i < shnum; ++i) {
        const auto s = section(i);
        if (!s)
            return std::nullopt;
        // The wanted name with its NUL, so that ".vekver2" does not match.
        if (s->name > names.size() || names.size() - s->name < kWanted.size() ||
            std::memcmp(names.data() + s->name, kWanted.data(), kWanted.size()) != 0)
            continue;
        if (!has_bytes(*s) || s->size < sizeof(layout::Record))
            return std::nullopt;
        // The section may be longer than one record (a sanitizer pads its objects); the record
        // is at its start.
        layout::Record record;
        if (!src.Read(s->offset,
                      std::span(reinterpret_cast<std::uint8_t*>(&record), sizeof record)))
            return std::nullopt;
        return Decode(record);
    }
    return std::nullopt;
}

std::array<std::uint16_t, 4> Words(std::uint32_t ms, std::uint32_t ls)
{
    return {static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms),
            static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls)};
}

} // namespace

std::array<std::uint16_t, 4> VersionRecord::FileVersionWords() const
{
    return Words(file_version_ms, file_version_ls);
}

std::array<std::uint16_t, 4> VersionRecord::ProductVersionWords() const
{
    return Words(product_version_ms, product_version_ls);
}

std::optional<VersionRecord> ReadVersionRecordFromBytes(std::span<const std::uint8_t> image)
{
    return ReadFromSource(SpanSource(image));
}

std::optional<VersionRecord> ReadVersionRecordFromFile(const std::filesystem::path& file)
{
    // O_NONBLOCK: a FIFO in place of a program must not make the reader wait for a writer.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return std::nullopt;
    return ReadFromSource(FileSource(fd.Get(), static_cast<std::uint64_t>(st.st_size)));
}

std::optional<VersionRecord> ReadOwnVersionRecord()
{
    return ReadVersionRecordFromFile("/proc/self/exe");
}

} // namespace vek::platform
