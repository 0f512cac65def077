// INI documents and their atomic file storage; see ini_file.h.
#include "platform/files/ini_file.h"

#include "platform/files/read_to_end.h"
#include "platform/files/replace_file.h"
#include "platform/files/unique_fd.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace vek::platform {

namespace {

// The INI rules trim white space only: any other control character is part of a name or value,
// as it was written (NUL and line breaks cannot occur in a line).
constexpr std::string_view kBlanks = " \t\r\f\v";
// Stripped by Parse and written again by Render when the parsed text began with it.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view TrimIni(std::string_view s)
{
    return TrimView(s, kBlanks);
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// The value part of a key line as read: trimmed, one pair of enclosing quotes removed.
std::string_view ValueOf(std::string_view line)
{
    // A key line always holds '='. The value is everything after its first '=', so "a=b=c" gives
    // "b=c".
    auto value = TrimIni(line.substr(line.find('=') + 1));
    // Only a matching pair is removed. "\" a \"" gives " a ", while "\"x'" and a lone quote stay
    // as they are.
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// A value as written so that ValueOf gives it back unchanged.
std::string StoredValue(std::string_view value)
{
    // Quotes are added when the value has a blank at either end or already looks quoted. " x" is
    // stored as "\" x\"", and "'a'" as "\"'a'\"", which ValueOf turns back into 'a'. An empty
    // value is stored empty.
    const bool needs_quotes =
        !value.empty() &&
        (kBlanks.find(value.front()) != std::string_view::npos ||
         kBlanks.find(value.back()) != std::string_view::npos ||
         (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
    if (!needs_quotes)
        return std::string(value);
    return '"' + std::string(value) + '"';
}

bool HasLineBreakOrNul(std::string_view s)
{
    // The length 3 keeps the NUL in the set; a plain literal would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void CheckName(std::string_view name, std::string_view what, std::string_view forbidden)
{
    // An untrimmed name is refused because Parse trims names, so it could not be found again as
    // written.
    if (name.empty() || TrimIni(name) != name || HasLineBreakOrNul(name) ||
        name.find_first_of(forbidden) != std::string_view::npos)
        throw IniError("cannot store the " + std::string(what) + " name \"" + std::string(name) +
                       "\" in an INI file");
}

// The limits of what is parsed and saved, so that a saved text can always be read back.
void CheckLimits(std::string_view text)
{
    if (text.size() > kMaxIniFileSize)
        throw IniError("larger than " + std::to_string(kMaxIniFileSize) + " bytes");
    if (text.find('\0') != std::string_view::npos)
        throw IniError("holds a NUL byte, so it is not a text file");
    // A final line without a line break still counts: "a\nb" has 2 lines, "a\n" has 1.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                       (!text.empty() && text.back() != '\n' ? 1 : 0);
    if (lines > kMaxIniLines)
        throw IniError("has more than " + std::to_string(kMaxIniLines) + " lines");
}

// Names in first-seen order, each once without regard to case.
struct UniqueNames {
    std::vector<std::string> list;
    std::unordered_set<std::string> seen; // upper-cased

    void Add(const std::string& name)
    {
        // insert reports false for a name already seen in any case, so only the first spelling is
        // listed.
        if (seen.insert(UpperCase(name)).second)
            list.push_back(name);
    }
};

} // namespace

IniDocument IniDocument::Parse(std::string_view text)
{
    CheckLimits(text);

    IniDocument doc;
    if (text.substr(0, kBom.size()) == kBom) {
        doc.bom_ = true;
        text.remove_prefix(kBom.size());
    }
    const auto first_break = text.find('\n');
    // Only the first line break decides the style. A text with no LF at all renders with LF.
    doc.crlf_ =
        first_break != std::string_view::npos && first_break > 0 && text[first_break - 1] == '\r';

    while (!text.empty()) {
        const auto end = text.find('\n');
        auto raw = text.substr(0, end);
        // The last line may lack an LF; then the whole rest of the text is taken.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Every CR before the LF belongs to the line end, so that a rendered text parses back
        // to the same lines in either line-end style.
        while (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        Line line{std::string(raw), Kind::kOther, {}};
        const auto t = TrimIni(raw);
        if (!t.empty() && t.front() == '[') {
            // Without ']' the name runs to the end of the line, and "[ a ]" gives "a". "[]" gives
            // an empty name that no valid write can match.
            const auto close = t.find(']');
            line.kind = Kind::kSection;
            line.name = std::string(TrimIni(
                t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
        } else if (!t.empty() && t.front() != ';') {
            const auto eq = t.find('=');
            // A line like "=x" has no name and stays kOther.
            if (eq != std::string_view::npos && !TrimIni(t.substr(0, eq)).empty()) {
                line.kind = Kind::kKey;
                line.name = std::string(TrimIni(t.substr(0, eq)));
            }
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

std::string IniDocument::Render() const
{
    const std::string_view eol = crlf_ ? "\r\n" : "\n";
    std::string out(bom_ ? kBom : std::string_view{});
    for (const auto& line : lines_) {
        out += line.text;
        // Every line gets a line end, so a text whose last line had none gains one when rendered.
        out += eol;
    }
    return out;
}

std::vector<IniDocument::Range> IniDocument::SectionRanges(std::string_view section) const
{
    std::vector<Range> ranges;
    // Each matching header opens a range running to the end, which the next header of any name
    // closes. With headers [a] at 0, [b] at 3 and [a] at 5 in 8 lines, the ranges are {0,3} and
    // {5,8}.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::kSection)
            continue;
        if (!ranges.empty() && ranges.back().end == lines_.size())
            ranges.back().end = i;
        if (SameText(lines_[i].name, section))
            ranges.push_back({i, lines_.size()});
    }
    return ranges;
}

std::optional<std::size_t> IniDocument::FindKey(std::string_view section,
                                                std::string_view key) const
{
    const auto ranges = SectionRanges(section);
    if (ranges.empty())
        return std::nullopt;
    // Only the first range is searched; keys in a later section of the same name are never read.
    for (std::size_t i = ranges.front().begin + 1; i < ranges.front().end; ++i)
        if (lines_[i].kind == Kind::kKey && SameText(lines_[i].name, key))
            return i;
    return std::nullopt;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const
{
    const auto i = FindKey(section, key);
    if (!i)
        return std::nullopt;
    return std::string(ValueOf(lines_[*i].text));
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const
{
    auto value = Value(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

std::int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const
{
    const auto value = Value(section, key);
    if (!value)
        return fallback;
    std::string_view digits = *value;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // One more than INT32_MAX, so that INT32_MIN can be read.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t n = 0;
    std::size_t count = 0;
    // Reading stops at the first non-digit, so "12px" gives 12.
    for (; count < digits.size() && digits[count] >= '0' && digits[count] <= '9'; ++count) {
        n = n * 10 + (digits[count] - '0');
        // Stopping once n passes kLimit keeps n small and int64 safe however long the digit string
        // is.
        if (n > kLimit)
            return fallback;
    }
    if (count == 0)
        return fallback;
    if (negative)
        n = -n;
    // Only the upper bound needs a check: a negative n is at least -kLimit, which is INT32_MIN. So
    // "2147483648" gives the fallback, while "-2147483648" is read.
    if (n > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return static_cast<std::int32_t>(n);
}

bool IniDocument::SectionExists(std::string_view section) const
{
    return !SectionRanges(section).empty();
}

std::vector<std::string> IniDocument::Sections() const
{
    UniqueNames names;
    for (const auto& line : lines_)
        if (line.kind == Kind::kSection)
            names.Add(line.name);
    return std::move(names.list);
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const
{
    UniqueNames names;
    const auto ranges = SectionRanges(section);
    if (!ranges.empty())
        for (std::size_t i = ranges.front().begin + 1; i < ranges.front().end; ++i)
            if (lines_[i].kind == Kind::kKey)
                names.Add(lines_[i].name);
    return std::move(names.list);
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value)
{
    CheckName(section, "section", "]");
    CheckName(key, "key", "=");
    // A key line starting with '[' would parse as a section header, and one starting with ';' as a
    // comment.
    if (key.front() == '[' || key.front() == ';')
        throw IniError("cannot store the key name \"" + std::string(key) + "\" in an INI file");
    if (HasLineBreakOrNul(value))
        throw IniError("cannot store a value with a line break or NUL in an INI file");

    const auto stored = StoredValue(value);
    if (const auto i = FindKey(section, key)) {
        // The whole line is rewritten as name=value in the spelling the file already had. Its
        // original spacing and quoting are lost.
        lines_[*i].text = lines_[*i].name + '=' + stored;
        return;
    }
    Line line{std::string(key) + '=' + stored, Kind::kKey, std::string(key)};
    const auto ranges = SectionRanges(section);
    if (!ranges.empty()) {
        // Goes after the last key line of the first range, or right after the header when there is
        // none. Blank or comment lines after the keys stay after the new key.
        std::size_t at = ranges.front().begin + 1;
        for (std::size_t i = at; i < ranges.front().end; ++i)
            if (lines_[i].kind == Kind::kKey)
                at = i + 1;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        return;
    }
    // A blank line separates the new section, unless the text is empty or already ends in a blank
    // line.
    if (!lines_.empty() && !TrimIni(lines_.back().text).empty())
        lines_.push_back(Line{});
    lines_.push_back(Line{'[' + std::string(section) + ']', Kind::kSection, std::string(section)});
    lines_.push_back(std::move(line));
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    std::vector<bool> drop(lines_.size());
    // Header lines are never marked, since each range is scanned from begin + 1.
    for (const auto& r : SectionRanges(section))
        for (std::size_t i = r.begin + 1; i < r.end; ++i)
            drop[i] = lines_[i].kind == Kind::kKey && SameText(lines_[i].name, key);
    RemoveLines(drop);
}

void IniDocument::EraseSection(std::string_view section)
{
    std::vector<bool> drop(lines_.size());
    for (const auto& r : SectionRanges(section))
        std::fill(drop.begin() + static_cast<std::ptrdiff_t>(r.begin),
                  drop.begin() + static_cast<std::ptrdiff_t>(r.end), true);
    RemoveLines(drop);
}

// One pass, so that removing many lines of a large text stays linear.
void IniDocument::RemoveLines(const std::vector<bool>& drop)
{
    // Moves each kept line down to the next free slot and then cuts the tail, keeping the order.
    // `drop` must have one entry per line.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (drop[i])
            continue;
        if (kept != i)
            lines_[kept] = std::move(lines_[i]);
        ++kept;
    }
    lines_.resize(kept);
}

namespace {

[[noreturn]] void FailOnFile(const std::filesystem::path& path, std::string_view what, int error)
{
    throw IniError(path.string() + ": " + std::string(what) + ": " + std::strerror(error));
}

} // namespace

IniDocument LoadIniFile(const std::filesystem::path& path)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        // Only a missing file reads as empty; any other open failure, such as a denied permission,
        // throws.
        if (errno == ENOENT)
            return {};
        FailOnFile(path, "cannot open", errno);
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        FailOnFile(path, "cannot read", errno);
    // Refuses FIFOs, devices and folders alike.
    if (!S_ISREG(st.st_mode))
        throw IniError(path.string() + ": not a regular file");

    // Read to the end instead of trusting st_size, one byte past the limit to see a larger file.
    std::string text;
    if (const int error = ReadToEnd(fd.Get(), kMaxIniFileSize, text); error != 0)
        FailOnFile(path, "cannot read", error);
    try {
        // Parse errors are thrown again with the path in front.
        return IniDocument::Parse(text);
    } catch (const IniError& e) {
        throw IniError(path.string() + ": " + e.what());
    }
}

void SaveIniFile(const std::filesystem::path& path, const IniDocument& document)
{
    const auto text = document.Render();
    try {
        // The rendered text is checked with the same limits Parse uses. A document within them can
        // still exceed them once a BOM and line ends are added, and such a text would not load
        // again.
        CheckLimits(text);
    } catch (const IniError& e) {
        throw IniError(path.string() + ": " + e.what());
    }

    try {
        ReplaceFile(path, text);
    } catch (const ReplaceFileError& e) {
        // ReplaceFile's error is thrown again as an IniError with its message unchanged.
        throw IniError(e.what());
    }
}

} // namespace vek::platform
