// REGEDIT4 text: the lines a key and its values become, and the bounded reader of such a file.
// The session export and vekreg write and read this text through the same code.
#pragma once

#include "platform/registry/registry_store.h"

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vek::session {

inline constexpr std::string_view kRegeditHeader = "REGEDIT4";
inline constexpr std::string_view kRegeditRoot = "HKEY_CURRENT_USER";

// What the writer does with a value that is neither a text nor a 4-byte dword.
enum class OtherValues {
    LeaveOut, // the session export: such values travel only in the clipboard blob
    AsHex,    // hex: for binary, hex(N): for any other type, so nothing of the key is lost
};

// Why a key or a value is not in the text.
enum class LeftOutReason {
    ControlCharacter, // a line break or another character below 0x20 (or ']' in a key path)
    NotInCodePage,    // a character Windows-1252 has no byte for, or bytes that are no UTF-8
};

struct LeftOutItem {
    std::string what; // "key path" or "key path: value name", as RegeditWriter::LeftOut shows it
    LeftOutReason reason = LeftOutReason::ControlCharacter;

    friend bool operator==(const LeftOutItem&, const LeftOutItem&) = default;
};

// The character set of the text a writer builds.
enum class RegeditEncoding {
    Windows1252, // what registry editors read: characters beyond the code page are left out
    Utf8,        // the store's own text, for a receiver that takes Unicode
};

// A key whose own path cannot be written: an export of it would hold the header alone, so it
// is refused. `what()` is "key "<path>" cannot be exported: its path <reason>".
class UnwritableKeyError : public std::runtime_error {
public:
    UnwritableKeyError(std::string_view path, LeftOutReason reason);
    LeftOutReason Reason() const { return reason_; }

private:
    LeftOutReason reason_;
};

// Why a key path cannot be written, as the end of a sentence: "holds a character ...".
std::string_view UnwritableReasonText(LeftOutReason reason);

// Builds REGEDIT4 text with CR LF line ends in Windows-1252, the code page registry editors read
// it in: key paths, names and texts go from the store's UTF-8 into that code page, with every
// backslash and double quote escaped. A key path or a value whose name or text holds a character
// below 0x20 is never written, since it could add lines of its own to the file, nor one holding
// a character the code page cannot hold, which a registry editor would read as another; each is
// named in LeftOut() instead.
// With RegeditEncoding::Utf8 the text stays in UTF-8 and only control characters (and bytes
// that are no UTF-8) leave a value out.
class RegeditWriter {
public:
    explicit RegeditWriter(RegeditEncoding encoding = RegeditEncoding::Windows1252);

    // "[HKEY_CURRENT_USER\path]" after an empty line; false (and the key noted as left out) when
    // the path cannot be written. `path` has no leading backslash.
    bool Key(std::string_view path);
    void Value(const platform::RegValue& value, OtherValues others);

    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }
    // The keys and values left out, each as "key path" or "key path: value name" with control
    // characters and bytes that are no UTF-8 shown as \xNN.
    const std::vector<LeftOutItem>& LeftOut() const { return leftOut_; }

private:
    void LeaveOut(std::string_view name, LeftOutReason reason);
    std::optional<std::string> Encoded(std::string_view utf8) const;

    RegeditEncoding encoding_;
    std::string text_;
    std::string key_; // as the store names it
    std::vector<LeftOutItem> leftOut_;
};

// The key at `key` and every key below it (depth first, subkeys in name order) as REGEDIT4
// text, with the values of other types as hex; what could not be written goes to `leftOut`.
// Password values are never written: each goes to `passwordsLeftOut` as "key path: value name".
// Throws UnwritableKeyError when the path of `key` itself cannot be written.
std::string ExportKeyTree(const platform::RegKey& key, std::vector<LeftOutItem>& leftOut,
                          std::vector<std::string>& passwordsLeftOut);

// True for a value that holds a password (a legacy "Password" value, in any case): no export
// writes it.
bool IsPasswordValueName(std::string_view name);

// True when `text` holds a character below 0x20 (a line break, a tab, NUL, ...).
bool HoldsControlCharacter(std::string_view text);

// A name as a notice shows it on one line: control characters, and bytes that are no UTF-8, as
// \xNN.
std::string NoticeName(std::string_view name);

// A key read from REGEDIT4 text: its path below the root (no leading backslash) and its values
// in file order. Paths, names and texts come in UTF-8, texts without a terminating zero, dwords
// as 4 bytes little-endian.
struct RegeditKey {
    std::string path;
    std::vector<platform::RegValue> values;
};

class RegeditParseError : public std::runtime_error {
public:
    RegeditParseError(std::size_t line, const std::string& message);
    std::size_t Line() const { return line_; }

private:
    std::size_t line_;
};

// Files larger than this are refused before they are read.
inline constexpr std::size_t kMaxRegeditFile = 16u << 20;

// Reads REGEDIT4 text (CR LF or LF line ends, ';' comment lines, hex data continued over lines
// ending in a backslash). The text is Windows-1252, as registry editors write it, unless it
// starts with a UTF-8 byte-order mark; then it must be UTF-8 throughout. Keys must lie below
// HKEY_CURRENT_USER; deleting lines ("[-...]", "name"=-) are refused. Throws RegeditParseError
// naming the first line that does not read.
std::vector<RegeditKey> ParseRegeditText(std::string_view text);

// Writes the keys (created when missing) and their values into `store` in one transaction, so a
// file the store refuses in part changes nothing. Returns the number of values written.
std::size_t ImportRegeditKeys(const platform::RegistryStore& store,
                              const std::vector<RegeditKey>& keys);

} // namespace vek::session
