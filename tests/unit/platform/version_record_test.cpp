// The version record: read back from programs and libraries the build made, and refused, never
// misread, in files that are not ELF, are cut short or point outside themselves.
#include "platform/files/version_record.h"
#include "platform/files/version_record_layout.h"
#include "support/temp_home.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace layout = vek::platform::version_layout;
using vek::platform::ReadOwnVersionRecord;
using vek::platform::ReadVersionRecordFromBytes;
using vek::platform::ReadVersionRecordFromFile;
using vek::platform::VersionRecord;
using Words = std::array<std::uint16_t, 4>;

// Builds a path beside the running test binary, found through the Linux-only /proc/self/exe link;
// the fixtures the build made are looked up there by name.
fs::path BesideTests(const std::string& name)
{
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

// Reads the whole file into bytes; a file that cannot be opened gives an empty vector, not an
// error, and the readers' checks then refuse it.
std::vector<std::uint8_t> FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the file is complete before the
// next line reads it; an existing file is truncated.
void WriteBytes(const fs::path& file, std::span<const std::uint8_t> bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string Dotted(const Words& w)
{
    return std::to_string(w[0]) + "." + std::to_string(w[1]) + "." + std::to_string(w[2]) + "." +
           std::to_string(w[3]);
}

// Uses EXPECT rather than ASSERT, so one wrong field still lets every other field be reported.
void ExpectRecord(const VersionRecord& got, const VersionRecord& want)
{
    EXPECT_EQ(got.company_name, want.company_name);
    EXPECT_EQ(got.file_description, want.file_description);
    EXPECT_EQ(got.file_version, want.file_version);
    EXPECT_EQ(got.internal_name, want.internal_name);
    EXPECT_EQ(got.legal_copyright, want.legal_copyright);
    EXPECT_EQ(got.legal_trademarks, want.legal_trademarks);
    EXPECT_EQ(got.original_file_name, want.original_file_name);
    EXPECT_EQ(got.product_name, want.product_name);
    EXPECT_EQ(got.product_version, want.product_version);
    EXPECT_EQ(got.comments, want.comments);
    EXPECT_EQ(got.private_build, want.private_build);
    EXPECT_EQ(got.special_build, want.special_build);
    EXPECT_EQ(got.file_version_ms, want.file_version_ms);
    EXPECT_EQ(got.file_version_ls, want.file_version_ls);
    EXPECT_EQ(got.product_version_ms, want.product_version_ms);
    EXPECT_EQ(got.product_version_ls, want.product_version_ls);
}

// The values given to vek_version_record() for the fixtures in this folder's CMakeLists.txt.
struct BuiltCase {
    std::string file;
    VersionRecord want;
};

// Lets googletest name a case by its file name in parameter names and failure messages.
void PrintTo(const BuiltCase& c, std::ostream* os)
{
    *os << c.file;
}

const BuiltCase kFixtureProgram{
    "version_fixture_program",
    {"Orvalent Inc.", "Version fixture program", "2.3.0.9", "vekFixture",
     "Copyright \"quoted\" \\ back\\slash", "Caf\xc3\xa9 \xe2\x84\xa2", "version_fixture_program",
     "Orvalent test fixtures", "2.3.0.9",
     // The longest text a field holds: 127 bytes.
     "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567"
     "890123456789012345678901234567890123456",
     "built by; a test", "$<not-a-generator-expression> @ONLY@ ${NOT_A_VARIABLE}", 0x00020003,
     0x00000009, 0x00020003, 0x00000009}};

// "65535.1.2" has no fourth part, which counts as 0, giving 0xFFFF0001 and 0x00020000.
const BuiltCase kFixtureLibrary{
    "libversion_fixture.so",
    // A product version that is not numbers takes the numeric product version from the file's.
    {"Fixture Company", "Version fixture library", "65535.1.2", "version_fixture", "", "",
     "libversion_fixture.so", "", "7.1 beta", "", "", "", 0xFFFF0001, 0x00020000, 0xFFFF0001,
     0x00020000}};

class BuiltRecord : public testing::TestWithParam<BuiltCase> {};

TEST_P(BuiltRecord, ReadsBackWhatTheBuildPutIn)
{
    const auto& c = GetParam();
    const auto path = BesideTests(c.file);
    const auto from_file = ReadVersionRecordFromFile(path);
    ASSERT_TRUE(from_file) << path;
    ExpectRecord(*from_file, c.want);

    // The byte reader must give the same whole record from the file's content as the file reader
    // gave from its path.
    const auto bytes = FileBytes(path);
    const auto from_bytes = ReadVersionRecordFromBytes(bytes);
    ASSERT_TRUE(from_bytes);
    ExpectRecord(*from_bytes, c.want);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BuiltRecord, testing::Values(kFixtureProgram, kFixtureLibrary));

TEST(BuiltRecordWords, SplitIntoFourWords)
{
    // Each word is the high or low half of the ms or ls number: 0x00020003 and 0x00000009 split
    // into 2, 3, 0 and 9.
    EXPECT_EQ(kFixtureProgram.want.FileVersionWords(), (Words{2, 3, 0, 9}));
    EXPECT_EQ(kFixtureLibrary.want.FileVersionWords(), (Words{65535, 1, 2, 0}));
    // The library's product words equal its file words, because its product text "7.1 beta" is not
    // numeric.
    EXPECT_EQ(kFixtureLibrary.want.ProductVersionWords(), (Words{65535, 1, 2, 0}));
}

TEST(OwnRecord, RunningProgramHasTheProjectDefaults)
{
    const auto own = ReadOwnVersionRecord();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->company_name, "Orvalent Inc.");
    EXPECT_EQ(own->file_description, "Platform layer tests");
    EXPECT_EQ(own->internal_name, "platform_tests");
    EXPECT_EQ(own->original_file_name, "platform_tests");
    // Whatever version the build gave the test program, its dotted text must match its own numeric
    // words.
    EXPECT_EQ(own->file_version, Dotted(own->FileVersionWords()));
    EXPECT_EQ(own->product_version, own->file_version);
    EXPECT_EQ(own->ProductVersionWords(), own->FileVersionWords());
    EXPECT_TRUE(own->comments.empty());
}

TEST(CutRecord, EveryCutOfARealProgramIsRefused)
{
    const auto bytes = FileBytes(BesideTests(kFixtureProgram.file));
    // A file over 4096 bytes keeps the cuts below distinct, from nothing up to one byte short.
    ASSERT_GT(bytes.size(), 4096u);
    // The cuts are: nothing, the four magic bytes, part of the identification, exactly 52 and 64
    // bytes (the 32-bit and 64-bit ELF header sizes) and just under 64, half the file, and 64
    // bytes and one byte short of the end; every one must be refused.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{16},
                                  std::size_t{52}, std::size_t{63}, std::size_t{64},
                                  bytes.size() / 2, bytes.size() - 64, bytes.size() - 1}) {
        EXPECT_FALSE(ReadVersionRecordFromBytes(std::span(bytes).first(cut))) << "cut at " << cut;
    }

    vek::test::TempHome home;
    const auto cut_file = home.root() / "cut";
    // A file cut by one byte must be refused by the file reader too, just as the byte reader
    // refuses the cut bytes.
    WriteBytes(cut_file, std::span(bytes).first(bytes.size() - 1));
    EXPECT_FALSE(ReadVersionRecordFromFile(cut_file));
}

TEST(NoRecordFile, OtherFilesHaveNoRecord)
{
    vek::test::TempHome home;
    const auto root = home.root();
    WriteBytes(root / "empty", {});
    std::ofstream(root / "text") << "#!/bin/sh\necho not a program\n";
    // Under POSIX, opening a FIFO for reading blocks while it has no writer, so the fifo case can
    // only return a refusal if the file reader does not wait on it.
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);

    EXPECT_FALSE(ReadVersionRecordFromFile(root / "empty"));
    EXPECT_FALSE(ReadVersionRecordFromFile(root / "text"));
    EXPECT_FALSE(ReadVersionRecordFromFile(root / "missing"));
    // A directory is refused as well.
    EXPECT_FALSE(ReadVersionRecordFromFile(root));
    EXPECT_FALSE(ReadVersionRecordFromFile(root / "fifo"));
    // The refusal's text is pinned exactly.
    EXPECT_EQ(vek::platform::kNoVersionRecord, "no version record");
}

// A minimal ELF image made here, so that single fields can be broken: the section table holds
// the null section, the name table (1) and the record section (2).
struct Flavour {
    const char* name;
    // is64 selects the 64-bit class and its wider fields; big selects big-endian order for every
    // multi-byte value that Put writes.
    bool is64;
    bool big;
};

// Lays out the ELF header, the name table, the record and an 8-aligned section table. It exposes
// each field's offset for the flavour, so a damage can overwrite exactly one field with Put.
class Image {
public:
    Image(Flavour f, const layout::Record& record) : f_(f)
    {
        // 64 and 52 are the ELF header sizes of the two classes, and the name table starts right
        // after the header.
        const std::size_t header = f.is64 ? 64 : 52;
        // sizeof is 19: the empty name at 0, ".shstrtab" at 1 and ".vekver" at 11, which are the
        // name indexes that SetSection is given below.
        static constexpr char kNames[] = "\0.shstrtab\0.vekver"; // with its final NUL
        names_ = header;
        record_ = names_ + sizeof kNames;
        // Adding 7 and clearing the low three bits rounds up to a multiple of 8; in 64-bit the
        // record sits at 64 + 19 = 83, so the table starts at the first multiple of 8 at or above
        // 83 plus the record size.
        shoff_ = (record_ + sizeof record + 7) & ~std::size_t{7};
        // The vector starts zeroed, so section 0 stays all zeros as the null section.
        bytes_.resize(shoff_ + 3 * Entry());

        const std::uint8_t magic[] = {0x7F, 'E', 'L', 'F'};
        std::memcpy(bytes_.data(), magic, sizeof magic);
        // Identification bytes: class 2 for 64-bit and 1 for 32-bit, data 2 for big-endian and 1
        // for little-endian, and ELF version 1; the damages at bytes 4, 5 and 6 break exactly
        // these.
        bytes_[4] = f.is64 ? 2 : 1;
        bytes_[5] = f.big ? 2 : 1;
        bytes_[6] = 1;
        Put(16, 2, 2);  // e_type: executable
        Put(18, 2, 62); // e_machine
        Put(20, 4, 1);  // e_version
        Put(ShOff(), Word(), shoff_);
        Put(ShEntSize(), 2, Entry());
        Put(ShNum(), 2, 3);
        Put(ShStrNdx(), 2, 1);
        std::memcpy(bytes_.data() + names_, kNames, sizeof kNames);
        // The record's raw bytes are copied unchanged. They stay in TestRecord's little-endian
        // form whatever byte order the image itself uses.
        std::memcpy(bytes_.data() + record_, &record, sizeof record);
        // Section 1 is the name table that e_shstrndx points to; section 2 gets name index 11, the
        // record's name, together with the record's offset and size.
        SetSection(1, 1, 3, names_, sizeof kNames);   // SHT_STRTAB
        SetSection(2, 11, 1, record_, sizeof record); // SHT_PROGBITS
    }

    // Stores a value in the image's byte order.
    void Put(std::size_t at, std::size_t width, std::uint64_t v)
    {
        // Byte i is taken from the value's low end and placed at at + i, or at the mirrored place
        // for big-endian, so Put(16, 2, 2) writes 02 00 or 00 02. bytes_.at throws
        // std::out_of_range for a write past the image instead of growing it.
        for (std::size_t i = 0; i < width; ++i)
            bytes_.at(at + (f_.big ? width - 1 - i : i)) = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // sh_name and sh_type sit at 0 and 4 in both classes; the offset and size fields move with the
    // class.
    void SetSection(std::size_t i, std::uint32_t name, std::uint32_t type, std::uint64_t offset,
                    std::uint64_t size)
    {
        Put(Section(i), 4, name);
        Put(Section(i) + 4, 4, type);
        Put(SectionOffset(i), Word(), offset);
        Put(SectionSize(i), Word(), size);
    }

    std::size_t Word() const { return f_.is64 ? 8 : 4; }
    // Section entry sizes: 64 bytes in 64-bit images, 40 in 32-bit ones.
    std::size_t Entry() const { return f_.is64 ? 64 : 40; }
    // The offsets of e_shoff, e_shentsize, e_shnum and e_shstrndx in each class's header.
    std::size_t ShOff() const { return f_.is64 ? 0x28 : 0x20; }
    std::size_t ShEntSize() const { return f_.is64 ? 0x3A : 0x2E; }
    std::size_t ShNum() const { return f_.is64 ? 0x3C : 0x30; }
    std::size_t ShStrNdx() const { return f_.is64 ? 0x3E : 0x32; }
    std::size_t Section(std::size_t i) const { return shoff_ + i * Entry(); }
    // sh_offset and sh_size lie at 0x18 and 0x20 in a 64-bit entry, and at 0x10 and 0x14 in a
    // 32-bit one.
    std::size_t SectionOffset(std::size_t i) const { return Section(i) + (f_.is64 ? 0x18 : 0x10); }
    std::size_t SectionSize(std::size_t i) const { return Section(i) + (f_.is64 ? 0x20 : 0x14); }

    std::vector<std::uint8_t>& bytes() { return bytes_; }
    std::size_t names() const { return names_; }
    std::size_t record() const { return record_; }

private:
    Flavour f_;
    std::vector<std::uint8_t> bytes_;
    std::size_t names_ = 0;
    std::size_t record_ = 0;
    std::size_t shoff_ = 0;
};

// The versions give words 1, 2, 3, 4 for the file and 5, 6, 7, 8 for the product, which every
// surviving damage checks. The zero-initialised record leaves every other text empty.
layout::Record TestRecord()
{
    layout::Record r{};
    std::memcpy(r.magic, VEK_VERSION_RECORD_MAGIC, sizeof r.magic);
    r.format = layout::MakeLe16(layout::kFormat);
    r.text_size = layout::MakeLe16(layout::kTextSize);
    // The record states its own size, and the "record size" damage shows that the reader checks
    // it.
    r.record_size = layout::MakeLe32(sizeof(layout::Record));
    r.file_version_ms = layout::MakeLe32(0x00010002);
    r.file_version_ls = layout::MakeLe32(0x00030004);
    r.product_version_ms = layout::MakeLe32(0x00050006);
    r.product_version_ls = layout::MakeLe32(0x00070008);
    // snprintf keeps each text NUL-terminated inside its field.
    std::snprintf(r.company_name, sizeof r.company_name, "%s", "Builder");
    std::snprintf(r.product_version, sizeof r.product_version, "%s", "5.6.7.8");
    return r;
}

// what names the case, apply breaks the image in place, and record_stays says whether the reader
// must still return the record.
struct Damage {
    const char* what;
    std::function<void(Image&)> apply;
    bool record_stays;
};

void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.what;
}

// Each damage breaks one field of a sound image and runs in all four flavours. The name table is
// 19 bytes long: index 1000 lies past it, index 15 leaves only "ver" and its NUL, and byte 17
// turns the sought name's last letter into 'x'. Section type 8 marks a section with no bytes in
// the file, and ~0 as an offset wraps when a length is added. The last two keep the record: a
// section longer than the record is read from its start, and section 0's offset is never looked
// at.
const Damage kDamages[] = {
    {"intact", [](Image&) {}, true},
    {"ELF magic", [](Image& m) { m.bytes()[1] = 'X'; }, false},
    {"unknown class", [](Image& m) { m.bytes()[4] = 3; }, false},
    {"unknown byte order", [](Image& m) { m.bytes()[5] = 0; }, false},
    {"unknown ELF version", [](Image& m) { m.bytes()[6] = 0; }, false},
    {"section table past the end",
     [](Image& m) { m.Put(m.ShOff(), m.Word(), m.bytes().size() + 1); }, false},
    {"section table cut by the end",
     [](Image& m) { m.Put(m.ShOff(), m.Word(), m.bytes().size() - 10); }, false},
    {"section table offset near the top",
     [](Image& m) { m.Put(m.ShOff(), m.Word(), ~std::uint64_t{0}); }, false},
    {"no section table", [](Image& m) { m.Put(m.ShOff(), m.Word(), 0); }, false},
    {"no sections", [](Image& m) { m.Put(m.ShNum(), 2, 0); }, false},
    {"more sections than the file holds", [](Image& m) { m.Put(m.ShNum(), 2, 0xFFFF); }, false},
    {"section entries too small", [](Image& m) { m.Put(m.ShEntSize(), 2, 8); }, false},
    {"name table index out of range", [](Image& m) { m.Put(m.ShStrNdx(), 2, 3); }, false},
    {"name table index zero", [](Image& m) { m.Put(m.ShStrNdx(), 2, 0); }, false},
    {"name table past the end",
     [](Image& m) { m.Put(m.SectionOffset(1), m.Word(), m.bytes().size()); }, false},
    {"name table longer than the file",
     [](Image& m) { m.Put(m.SectionSize(1), m.Word(), m.bytes().size()); }, false},
    {"name table without bytes", [](Image& m) { m.Put(m.Section(1) + 4, 4, 8); }, false},
    {"name index past the name table", [](Image& m) { m.Put(m.Section(2), 4, 1000); }, false},
    {"name too near the end of the name table", [](Image& m) { m.Put(m.Section(2), 4, 15); },
     false},
    {"no section of that name", [](Image& m) { m.bytes()[m.names() + 17] = 'x'; }, false},
    {"record past the end",
     [](Image& m) { m.Put(m.SectionOffset(2), m.Word(), m.bytes().size() - 100); }, false},
    {"record section too short",
     [](Image& m) { m.Put(m.SectionSize(2), m.Word(), sizeof(layout::Record) - 1); }, false},
    {"record section without bytes", [](Image& m) { m.Put(m.Section(2) + 4, 4, 8); }, false},
    {"record magic", [](Image& m) { m.bytes()[m.record()] ^= 1; }, false},
    {"record format", [](Image& m) { m.bytes()[m.record() + 8] = 2; }, false},
    {"record text size", [](Image& m) { m.bytes()[m.record() + 10] = 64; }, false},
    {"record size", [](Image& m) { m.bytes()[m.record() + 12] ^= 4; }, false},
    {"padded record section",
     [](Image& m) { m.Put(m.SectionSize(2), m.Word(), sizeof(layout::Record) + 4); }, true},
    {"odd section not read",
     [](Image& m) { m.Put(m.SectionOffset(0), m.Word(), ~std::uint64_t{0}); }, true},
};

// Every pairing of class and byte order.
const Flavour kFlavours[] = {
    {"Elf64Little", true, false},
    {"Elf64Big", true, true},
    {"Elf32Little", false, false},
    {"Elf32Big", false, true},
};

class DamagedImage : public testing::TestWithParam<Damage> {};

TEST_P(DamagedImage, GivesTheRecordOnlyWhenItIsSound)
{
    // The flavours loop inside one test, so each damage is named once and SCOPED_TRACE shows which
    // flavour failed.
    for (const auto& flavour : kFlavours) {
        SCOPED_TRACE(flavour.name);
        Image image(flavour, TestRecord());
        GetParam().apply(image);
        const auto got = ReadVersionRecordFromBytes(image.bytes());
        // ASSERT ends the test at the first wrong outcome, before the fields of a record that
        // should not exist are read.
        ASSERT_EQ(got.has_value(), GetParam().record_stays);
        if (got) {
            EXPECT_EQ(got->company_name, "Builder");
            EXPECT_EQ(got->product_version, "5.6.7.8");
            EXPECT_EQ(got->FileVersionWords(), (Words{1, 2, 3, 4}));
            EXPECT_EQ(got->ProductVersionWords(), (Words{5, 6, 7, 8}));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFlavours, DamagedImage, testing::ValuesIn(kDamages));

TEST(RecordTexts, TextWithoutItsNulStopsAtTheFieldEnd)
{
    auto record = TestRecord();
    // Both texts fill their whole field with no NUL; the reader keeps kTextSize - 1 bytes of each,
    // so a field's last byte is never text and neither text runs on past its field.
    std::memset(record.file_description, 'A', sizeof record.file_description);
    std::memset(record.internal_name, 'B', sizeof record.internal_name);
    Image image({"Elf64Little", true, false}, record);
    const auto got = ReadVersionRecordFromBytes(image.bytes());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->file_description, std::string(layout::kTextSize - 1, 'A'));
    EXPECT_EQ(got->internal_name, std::string(layout::kTextSize - 1, 'B'));
    // A field left untouched still reads as empty.
    EXPECT_EQ(got->legal_copyright, "");
}

} // namespace
