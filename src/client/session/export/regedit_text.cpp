// REGEDIT4 text; see regedit_text.h.
#include "client/session/export/regedit_text.h"

#include "client/session/export/windows_1252.h"
#include "platform/text/byte_order.h"
#include "platform/text/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace vek::session {
namespace {

// Every line written ends in CR LF; the reader further down accepts LF alone as well.
constexpr std::string_view kEol = "\r\n";

// Prefixes each backslash and double quote with a backslash, the only two escapes that Quoted
// further down reads back: a"b becomes a\"b. Every other byte passes through unchanged, non-ASCII
// ones too.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// Lowers ASCII letters only, byte by byte, so UTF-8 and code-page bytes from 0x80 up stay as they
// are.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// An empty name is the key's default value, written as a bare @ the way ValueLine reads it back;
// any other name is quoted and escaped.
std::string QuotedName(std::string_view name)
{
    return name.empty() ? std::string("@") : "\"" + Escaped(name) + "\"";
}

// hex bytes as regedit writes them: pairs separated by commas, lines continued after 76
// characters with a backslash and two blanks.
std::string HexData(std::string prefix, std::span<const std::uint8_t> bytes)
{
    // column counts the characters on the current physical line, starting after the prefix, e.g. 8
    // for "x"=hex: .
    std::string out = std::move(prefix);
    std::size_t column = out.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::array<char, 3> pair{};
        std::snprintf(pair.data(), pair.size(), "%02x", bytes[i]);
        out += pair.data();
        column += 2;
        // A comma, and perhaps a line break, comes only between bytes, so the last byte ends the
        // text without either; a value with no bytes is the prefix alone.
        if (i + 1 < bytes.size()) {
            out += ',';
            ++column;
            // Breaks after the comma once the line has passed 76 characters; the next line starts
            // with two blanks, so its column restarts at 2. SplitLines joins such lines again by
            // dropping the backslash and the leading blanks.
            if (column > 76) {
                out += "\\";
                out += kEol;
                out += "  ";
                column = 2;
            }
        }
    }
    return out;
}

} // namespace

// Walks the text one UTF-8 step at a time; a step that is not valid UTF-8 or is a control
// character is shown by its first byte as \xNN in upper-case hex, so a tab appears as \x09 and the
// notice stays on one line.
std::string NoticeName(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = NextUtf8(text, at);
        if (!step.valid || step.code < 0x20) {
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", static_cast<unsigned char>(text[at]));
            out += hex.data();
        } else {
            out += text.substr(at, step.length);
        }
        at += step.length;
    }
    return out;
}

// Bytes are compared as unsigned, so the bytes of UTF-8 or code-page characters (0x80 and up)
// never count; only 0x00 to 0x1F do.
bool HoldsControlCharacter(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

// The path goes through NoticeName, so a path holding a line break still gives a one-line message.
UnwritableKeyError::UnwritableKeyError(std::string_view path, LeftOutReason reason)
    : std::runtime_error("key \"" + NoticeName(path) + "\" cannot be exported: its path " +
                         std::string(UnwritableReasonText(reason))),
      reason_(reason)
{}

// Only ControlCharacter has its own wording; any other reason gets the code-page sentence.
std::string_view UnwritableReasonText(LeftOutReason reason)
{
    return reason == LeftOutReason::ControlCharacter
               ? "holds a line break, another control character or a ']', which would end its "
                 "line in the file"
               : "holds characters that the Windows code page 1252 cannot hold";
}

// The text starts with the header line; each Key call adds an empty line before its own key line.
RegeditWriter::RegeditWriter(RegeditEncoding encoding)
    : encoding_(encoding), text_(std::string(kRegeditHeader) + std::string(kEol))
{}

// In Windows-1252 mode the result of Utf8ToWindows1252 is returned as it is; in UTF-8 mode the
// bytes are only checked and copied, nullopt when they are not UTF-8. Callers treat nullopt as
// NotInCodePage in both modes.
std::optional<std::string> RegeditWriter::Encoded(std::string_view utf8) const
{
    if (encoding_ == RegeditEncoding::Windows1252)
        return Utf8ToWindows1252(utf8);
    if (!IsUtf8(utf8))
        return std::nullopt;
    return std::string(utf8);
}

// Values are named under the path of the last key given to Key, which is why Key keeps it in key_.
void RegeditWriter::LeaveOut(std::string_view name, LeftOutReason reason)
{
    leftOut_.push_back({NoticeName(key_) + ": " + NoticeName(name), reason});
}

bool RegeditWriter::Key(std::string_view path)
{
    // key_ is set before the checks so later values can be named under it, and cleared again when
    // the key is refused.
    key_ = std::string(path);
    // A ']' ends the key line where a reader looks for its end, so it is refused as well.
    const bool breaksLine = HoldsControlCharacter(path) || path.find(']') != std::string_view::npos;
    // A path that would break its line is never encoded, so its reason stays ControlCharacter even
    // when it also holds characters outside the code page.
    const auto encoded = breaksLine ? std::nullopt : Encoded(path);
    if (!encoded) {
        leftOut_.push_back({NoticeName(path), breaksLine ? LeftOutReason::ControlCharacter
                                                         : LeftOutReason::NotInCodePage});
        key_.clear();
        return false;
    }
    text_ += kEol;
    text_ += "[";
    text_ += kRegeditRoot;
    // The empty path is the root itself, [HKEY_CURRENT_USER] with no trailing backslash; the path
    // a\b gives [HKEY_CURRENT_USER\a\b].
    if (!path.empty())
        text_ += "\\";
    text_ += *encoded;
    text_ += "]";
    text_ += kEol;
    return true;
}

void RegeditWriter::Value(const platform::RegValue& value, OtherValues others)
{
    const std::string_view data(reinterpret_cast<const char*>(value.data.data()),
                                value.data.size());
    const bool text = value.type == platform::kRegText;
    // The name is always checked for control characters, the data only for texts, since dword and
    // hex data are written as digits.
    if (HoldsControlCharacter(value.name) || (text && HoldsControlCharacter(data))) {
        LeaveOut(value.name, LeftOutReason::ControlCharacter);
        return;
    }
    // Past this line a value is a text, a number from DwordOf, or other data that goes on only
    // under AsHex; under LeaveOut such a value is dropped without any LeftOut() entry.
    const auto number = text ? std::nullopt : platform::DwordOf(value);
    if (!text && !number && others == OtherValues::LeaveOut)
        return;
    const auto name = Encoded(value.name);
    // Only a text's data goes through the code page; dword and hex data are written as digits, so
    // for them only the name can fail here.
    const auto content = text ? Encoded(data) : std::optional<std::string>(std::string());
    if (!name || !content) {
        LeaveOut(value.name, LeftOutReason::NotInCodePage);
        return;
    }
    std::string line;
    if (text) {
        line = QuotedName(*name) + "=\"" + Escaped(*content) + "\"";
    } else if (number) {
        std::array<char, 9> hex{};
        std::snprintf(hex.data(), hex.size(), "%08x", *number);
        // The whole line in lower case, as the registry editor writes it.
        line = Lower(QuotedName(*name) + "=dword:" + hex.data());
    } else {
        std::string prefix = QuotedName(*name) + "=hex";
        // Plain binary is written as hex:, every other type as hex(N): with N in lower-case hex,
        // so type 7 gives hex(7): and type 11 gives hex(b):.
        if (value.type != platform::kRegBinary) {
            // The type number is hexadecimal in hex(N), as the reader takes it.
            std::array<char, 9> type{};
            std::snprintf(type.data(), type.size(), "%x", static_cast<unsigned>(value.type));
            prefix += "(" + std::string(type.data()) + ")";
        }
        line = HexData(prefix + ":", value.data);
    }
    text_ += line;
    text_ += kEol;
}

namespace {

// False when the key's own line could not be written; its subkeys are tried all the same.
bool AppendTree(RegeditWriter& writer, const platform::RegKey& key,
                std::vector<std::string>& passwords)
{
    // The key line is tried first; when it fails no values are written, since without their key
    // line they would land under the previous key in the text.
    const bool written = writer.Key(key.Path());
    if (written)
        for (const auto& value : key.Values()) {
            // A password value goes to the caller's list instead of the writer, in the same "key
            // path: value name" form that LeftOut() uses.
            if (IsPasswordValueName(value.name))
                passwords.push_back(NoticeName(key.Path()) + ": " + NoticeName(value.name));
            else
                writer.Value(value, OtherValues::AsHex);
        }
    // Subkeys follow in the order SubKeyNames gives them; one that cannot be opened is skipped
    // along with its whole subtree.
    for (const auto& name : key.SubKeyNames())
        if (const auto child = key.OpenSubKey(name))
            AppendTree(writer, *child, passwords);
    return written;
}

} // namespace

bool IsPasswordValueName(std::string_view name)
{
    return platform::SameText(platform::TrimView(name), "Password");
}

std::string ExportKeyTree(const platform::RegKey& key, std::vector<LeftOutItem>& leftOut,
                          std::vector<std::string>& passwordsLeftOut)
{
    // The writer keeps its default encoding, Windows-1252.
    RegeditWriter writer;
    passwordsLeftOut.clear();
    // AppendTree's first Key call is for this root, so when it returns false the first LeftOut()
    // entry is the root's own.
    if (!AppendTree(writer, key, passwordsLeftOut))
        throw UnwritableKeyError(key.Path(), writer.LeftOut().front().reason);
    // Both output vectors are replaced, not appended to.
    leftOut = writer.LeftOut();
    return writer.Take();
}

std::size_t ImportRegeditKeys(const platform::RegistryStore& store,
                              const std::vector<RegeditKey>& keys)
{
    std::size_t written = 0;
    // Every key and every value is written inside the one Transaction call; written counts values
    // as the loop writes them.
    store.Transaction([&] {
        for (const auto& key : keys) {
            // CreateKey runs for each parsed key, one with no values included, so an empty section
            // still creates its key.
            const platform::RegKey target = store.CreateKey(key.path);
            for (const auto& value : key.values) {
                target.WriteValue(value.name, value.type, value.data);
                ++written;
            }
        }
    });
    return written;
}

RegeditParseError::RegeditParseError(std::size_t line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line)
{}

namespace {

// A quoted text starting at `at` (the opening quote): the unescaped text, and `at` moved past
// the closing quote.
std::optional<std::string> Quoted(std::string_view line, std::size_t& at)
{
    // Fails unless `at` is on a double quote; `at` is moved only on success.
    if (at >= line.size() || line[at] != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            at = i + 1;
            return out;
        }
        if (c == '\\') {
            // Any other escape, or a backslash as the last character, makes the whole text
            // unreadable instead of being taken literally.
            if (i + 1 >= line.size() || (line[i + 1] != '\\' && line[i + 1] != '"'))
                return std::nullopt;
            out += line[++i];
            continue;
        }
        out += c;
    }
    // The line ended before a closing quote.
    return std::nullopt;
}

// True for a value line whose data is hex bytes, the only data continued over lines.
bool IsHexLine(std::string_view line)
{
    std::size_t at = 0;
    // A line starting with @ is the default value; otherwise the quoted name must read in full, so
    // an escaped quote inside it does not end the name early.
    if (line.starts_with('@'))
        at = 1;
    else if (!Quoted(line, at))
        return false;
    // Also true for hex(N):, since that starts with =hex as well.
    return line.substr(at).starts_with("=hex");
}

// One logical line of the file with the number of its first physical line.
struct Line {
    std::string text;
    std::size_t number = 0;
};

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    // number counts physical lines from 1, so an error can name the line where a continued value
    // began.
    std::size_t number = 0;
    bool continued = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view physical = text.substr(0, end);
        // A last line without a newline still counts, and a newline at the very end adds no empty
        // line after it.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        // Removes the CR of a CR LF end, so both kinds of line end read alike.
        if (!physical.empty() && physical.back() == '\r')
            physical.remove_suffix(1);
        if (continued) {
            while (!physical.empty() && (physical.front() == ' ' || physical.front() == '\t'))
                physical.remove_prefix(1);
            lines.back().text += physical;
        } else {
            lines.push_back({std::string(physical), number});
        }
        // Only hex data is continued; a text value ending in an escaped backslash is complete.
        std::string& last = lines.back().text;
        // The backslash is removed before the next line is appended, and the check runs on the
        // joined text every time, so hex data can go on over any number of lines; at the end of
        // the file a pending continuation simply stops.
        continued = !last.empty() && last.back() == '\\' && IsHexLine(last);
        if (continued)
            last.pop_back();
    }
    return lines;
}

// Comma-separated hex bytes of one or two digits each, with blanks and tabs allowed around them: "
// 01, ff" gives 01 ff. Blanks alone give no bytes; a trailing comma, three digits or any other
// character gives nullopt.
std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipBlanks();
    if (i == text.size())
        return bytes;
    for (;;) {
        skipBlanks();
        unsigned value = 0;
        const auto [end, ec] =
            std::from_chars(text.data() + i, text.data() + text.size(), value, 16);
        // digits counts what from_chars consumed, so 123 (3 digits) is refused instead of being
        // read as one byte.
        const auto digits = static_cast<std::size_t>(end - (text.data() + i));
        if (ec != std::errc() || digits == 0 || digits > 2)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(value));
        i += digits;
        skipBlanks();
        if (i == text.size())
            return bytes;
        if (text[i] != ',')
            return std::nullopt;
        ++i;
    }
}

platform::RegValue ValueLine(const Line& line)
{
    const std::string_view text = line.text;
    // Each error names the first physical line of this logical line.
    const auto fail = [&](const std::string& why) -> RegeditParseError {
        return RegeditParseError(line.number, why);
    };
    platform::RegValue value;
    std::size_t at = 0;
    // @ leaves the name empty, the key's default value.
    if (text.starts_with('@')) {
        at = 1;
    } else {
        auto name = Quoted(text, at);
        if (!name)
            throw fail("a value line must start with a quoted name or @");
        value.name = std::move(*name);
    }
    // No blanks are allowed before '=', so "a" = "b" is refused.
    if (at >= text.size() || text[at] != '=')
        throw fail("'=' expected after the value name");
    const std::string_view data = text.substr(at + 1);
    if (data.starts_with('"')) {
        std::size_t pos = 0;
        auto content = Quoted(data, pos);
        // The quoted string must end the line; anything after its closing quote is refused.
        if (!content || pos != data.size())
            throw fail("the text is not one quoted string with \\\\ and \\\" escapes");
        value.type = platform::kRegText;
        // Texts are stored without a terminating zero.
        value.data.assign(content->begin(), content->end());
    } else if (data.starts_with("dword:")) {
        const std::string_view digits = data.substr(6);
        std::uint32_t number = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
        // Exactly eight digits: dword:0000002a gives 42, stored as the bytes 2a 00 00 00, while
        // dword:2a is refused.
        if (digits.size() != 8 || ec != std::errc() || end != digits.data() + digits.size())
            throw fail("dword: needs exactly 8 hexadecimal digits");
        value.type = platform::kRegDword;
        value.data.resize(4);
        platform::PutLe32(value.data, 0, number);
    } else if (data.starts_with("hex")) {
        std::string_view rest = data.substr(3);
        value.type = platform::kRegBinary;
        // hex(N) takes the type from N in hexadecimal, so hex(7): gives type 7; without a ')' the
        // result's null end never matches the ')' position, so that case and an empty N both fail
        // here.
        if (rest.starts_with('(')) {
            const std::size_t close = rest.find(')');
            std::uint32_t type = 0;
            const auto [end, ec] =
                close == std::string_view::npos
                    ? std::from_chars_result{nullptr, std::errc::invalid_argument}
                    : std::from_chars(rest.data() + 1, rest.data() + close, type, 16);
            if (ec != std::errc() || end != rest.data() + close)
                throw fail("hex(N): needs a hexadecimal type number");
            value.type = type;
            rest = rest.substr(close + 1);
        }
        if (!rest.starts_with(':'))
            throw fail("':' expected after hex");
        auto bytes = HexBytes(rest.substr(1));
        if (!bytes)
            throw fail("hex data must be byte pairs separated by commas");
        value.data = std::move(*bytes);
    } else if (data == "-") {
        throw fail("deleting a value is not supported");
    } else {
        throw fail("the data must be a quoted text, dword:, hex: or hex(N):");
    }
    return value;
}

} // namespace

std::vector<RegeditKey> ParseRegeditText(std::string_view file)
{
    if (file.size() > kMaxRegeditFile)
        throw RegeditParseError(0, "the file is larger than " +
                                       std::to_string(kMaxRegeditFile >> 20) + " MiB");
    // Every structural character is ASCII, the same in both code pages, so the whole file is
    // brought into UTF-8 before its lines are read.
    std::string text;
    // With a byte-order mark the rest must be valid UTF-8 throughout; the error names the line of
    // the first bad byte by counting the newlines before it, after the mark is removed.
    if (file.starts_with("\xEF\xBB\xBF")) {
        file.remove_prefix(3);
        for (std::size_t at = 0; at < file.size();) {
            const Utf8Step step = NextUtf8(file, at);
            if (!step.valid) {
                const auto line = std::count(file.begin(), file.begin() + at, '\n') + 1;
                throw RegeditParseError(static_cast<std::size_t>(line),
                                        "the file is marked as UTF-8 but holds bytes that are not");
            }
            at += step.length;
        }
        text = file;
    } else {
        // Without a mark every byte is read as Windows-1252.
        text = Windows1252ToUtf8(file);
    }
    const std::vector<Line> lines = SplitLines(text);
    // The header must be the whole first logical line, exactly REGEDIT4 in upper case; an empty
    // file fails here too.
    if (lines.empty() || lines.front().text != kRegeditHeader)
        throw RegeditParseError(1, "the file does not start with REGEDIT4");
    std::vector<RegeditKey> keys;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::string_view t = line.text;
        // Empty and ';' lines are skipped anywhere, also between a key line and its values.
        if (t.empty() || t.starts_with(';'))
            continue;
        if (t.starts_with('[')) {
            if (!t.ends_with(']'))
                throw RegeditParseError(line.number, "a key line must end with ']'");
            // The text between the brackets.
            std::string_view path = t.substr(1, t.size() - 2);
            if (path.starts_with('-'))
                throw RegeditParseError(line.number, "deleting a key is not supported");
            // The root must be followed by a backslash or by nothing, compared case-sensitively:
            // HKEY_CURRENT_USERX\a is refused, HKEY_CURRENT_USER gives the empty path and
            // HKEY_CURRENT_USER\a\b gives a\b.
            if (!path.starts_with(kRegeditRoot) ||
                (path.size() > kRegeditRoot.size() && path[kRegeditRoot.size()] != '\\'))
                throw RegeditParseError(line.number, "only keys below " +
                                                         std::string(kRegeditRoot) +
                                                         " can be imported");
            path.remove_prefix(kRegeditRoot.size());
            if (path.starts_with('\\'))
                path.remove_prefix(1);
            // The value lines that follow go to this key until the next key line.
            keys.push_back({std::string(path), {}});
            continue;
        }
        if (keys.empty())
            throw RegeditParseError(line.number, "a value line before the first key line");
        keys.back().values.push_back(ValueLine(line));
    }
    return keys;
}

} // namespace vek::session
