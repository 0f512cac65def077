// INI files with the classic private-profile rules, kept line by line so that a write changes
// only the lines it must, and saved through a temporary file so a crash never leaves half a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vek::platform {

// Largest INI text read or written. Our INI files hold window placement and a few settings; a
// larger file is not one of them, and refusing it keeps a stray binary from filling memory.
inline constexpr std::size_t kMaxIniFileSize = 4 * 1024 * 1024;
// Most lines an INI text may have, which bounds the memory a parsed text takes.
inline constexpr std::size_t kMaxIniLines = 65536;

// A file that cannot be read or written, a text that is not an INI text, or a name or value
// that cannot be stored. The message names the file where there is one.
class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines of one INI text.
//
// Reading rules:
// - A line is a section header when it starts with '[' (after leading blanks); the name runs to
//   the first ']' (or the line's end) and is trimmed. A line starting with ';' is a comment.
//   A line with '=' and a non-empty trimmed name before it is a key. Every other line (text
//   before the first section, lines without '=') is kept as it stands and never read.
// - Section and key names compare without case (ASCII letters only). The first section of a
//   name is the one read and written, and in it the first key of a name.
// - Values are trimmed; then one pair of matching quotes (" or ') around the whole value is
//   removed, which is how a value keeps blanks at its ends.
// - CR LF and LF line ends are both read; a UTF-8 byte-order mark is skipped. Texts are bytes
//   (UTF-8 on disk) and are not re-encoded.
//
// Writing keeps every other line, its order and its line-end style; a new key goes after the
// last key of its section, a new section at the end of the text.
class IniDocument {
public:
    IniDocument() = default;

    // Throws IniError when the text is larger than kMaxIniFileSize, has more than kMaxIniLines
    // lines, or holds a NUL byte (a binary file, not a text one).
    static IniDocument Parse(std::string_view text);
    // The text, every line ended in the line-end style the parsed text used (LF for a new one).
    std::string Render() const;

    // The value of a key, or nothing when the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // The value's leading decimal digits, after an optional '+' or '-' ("12px" reads 12, "-5"
    // reads -5). A missing key, a value with no leading digit, or a number outside the 32-bit
    // range gives `fallback`. Signs are read because callers clamp values below a minimum.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;

    bool SectionExists(std::string_view section) const;
    // Section names in the order of the text, each once, spelled as first found.
    std::vector<std::string> Sections() const;
    // Key names of a section in the order of the text, each once, spelled as first found.
    std::vector<std::string> Keys(std::string_view section) const;

    // Sets a key, creating its section when missing. Throws IniError for an empty or untrimmed
    // name, a section name with ']', a key name with '=' or starting with '[' or ';', and any
    // name or value with a line break or NUL: those could not be read back as written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // Removes the key from every section of that name (so it reads as missing afterwards).
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines up to the next section.
    void EraseSection(std::string_view section);

private:
    enum class Kind {
        kOther,   // blank, comment, or a line that is neither section nor key
        kSection, // "[name]"
        kKey,     // "name=value"
    };
    struct Line {
        std::string text; // the line as it stands, without its line end
        Kind kind = Kind::kOther;
        std::string name; // trimmed section or key name
    };
    struct Range {
        std::size_t begin; // index of the section header
        std::size_t end;   // index after the section's last line
    };

    std::vector<Range> SectionRanges(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;
    void RemoveLines(const std::vector<bool>& drop);

    std::vector<Line> lines_;
    bool crlf_ = false;
    bool bom_ = false;
};

// Reads an INI file. A missing file is an empty document. Throws IniError naming the file when
// it cannot be read, is not a regular file, or is not an INI text (see IniDocument::Parse).
IniDocument LoadIniFile(const std::filesystem::path& path);

// Replaces the file with the document: written to a new file in the same folder, flushed to
// disk, then renamed over the old one, so readers see the old or the new text and never a part.
// An existing file keeps its permission bits; a new one gets them from the umask. The folder
// must exist. Throws IniError naming the file on failure; the old file is then unchanged.
void SaveIniFile(const std::filesystem::path& path, const IniDocument& document);

} // namespace vek::platform
