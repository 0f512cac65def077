// Reading a transcript line; see json_line.h. A small recursive reader that never looks past the
// end of the text and refuses nesting deeper than a transcript ever needs.
#include "support/json_line.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace vek::test {
namespace {

// An object or array opened at depth 16 or more is refused, which bounds the recursion.
constexpr int kMaxDepth = 16;

// Flattens one object into leaf members named by their dotted path; objects and arrays themselves
// add no member.
class Reader {
public:
    Reader(std::string_view text, std::vector<JsonLine::Member>& out) : s_(text), out_(out) {}

    bool document()
    {
        blanks();
        // The top must be an object, read at depth 0.
        if (peek() != '{' || !object("", 0))
            return false;
        blanks();
        // Any non-blank text after the object fails the whole line.
        return at_ == s_.size();
    }

private:
    // Past the end, peek gives '\0', which matches no expected character, so no caller reads
    // beyond the text.
    char peek() const { return at_ < s_.size() ? s_[at_] : '\0'; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++at_;
        return true;
    }
    void blanks()
    {
        while (at_ < s_.size() &&
               (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
            ++at_;
    }
    // At the top the name stands alone; below it, "faults", index 0 and "service" make
    // "faults.0.service".
    static std::string join(const std::string& prefix, std::string_view name)
    {
        return prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
    }

    // The items of an object or an array between `open` and `close`, separated by commas.
    template <typename Item>
    bool items(char open, char close, int depth, Item item)
    {
        // The depth is checked before the opening character is taken.
        if (depth >= kMaxDepth || !take(open))
            return false;
        blanks();
        // An empty container is accepted. A trailing comma, as in [1,], fails because the item
        // reader then meets the close.
        if (take(close))
            return true;
        for (int index = 0;; ++index) {
            blanks();
            if (!item(index))
                return false;
            blanks();
            if (take(close))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool object(const std::string& prefix, int depth)
    {
        // A repeated name adds a second member; text() finds only the first.
        return items('{', '}', depth, [&](int) {
            std::string name;
            if (!string(name))
                return false;
            blanks();
            // The member's value keeps this depth; value adds one only when it opens a nested
            // container.
            return take(':') && value(join(prefix, name), depth);
        });
    }

    bool array(const std::string& prefix, int depth)
    {
        return items('[', ']', depth,
                     [&](int index) { return value(join(prefix, std::to_string(index)), depth); });
    }

    bool value(const std::string& name, int depth)
    {
        blanks();
        switch (peek()) {
        case '{':
            return object(name, depth + 1);
        case '[':
            return array(name, depth + 1);
        case '"': {
            std::string text;
            if (!string(text))
                return false;
            // Strings are stored decoded, while scalars are stored as written.
            out_.push_back({name, std::move(text)});
            return true;
        }
        default:
            return scalar(name);
        }
    }

    // A number, true, false or null, kept as written.
    bool scalar(const std::string& name)
    {
        const std::size_t start = at_;
        // Only the first character, or the whole word for the three literals, is checked here; the
        // word is stored unconverted and number() converts it later.
        while (at_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[at_])) ||
                                   s_[at_] == '-' || s_[at_] == '+' || s_[at_] == '.'))
            ++at_;
        const std::string_view word = s_.substr(start, at_ - start);
        if (word.empty())
            return false;
        const char first = word.front();
        if (!(first == '-' || std::isdigit(static_cast<unsigned char>(first)) || word == "true" ||
              word == "false" || word == "null"))
            return false;
        out_.push_back({name, std::string(word)});
        return true;
    }

    bool hex4(std::uint32_t& out)
    {
        // Fewer than four characters left fails; at_ never exceeds the size, so the subtraction
        // cannot wrap.
        if (s_.size() - at_ < 4)
            return false;
        out = 0;
        // All four characters must be hex digits, of either case: "12g4" stops at g and is
        // refused.
        const auto r = std::from_chars(s_.data() + at_, s_.data() + at_ + 4, out, 16);
        if (r.ec != std::errc() || r.ptr != s_.data() + at_ + 4)
            return false;
        at_ += 4;
        return true;
    }

    static void utf8(std::uint32_t cp, std::string& out)
    {
        // Standard UTF-8: U+00E9 becomes C3 A9. A surrogate pair can give at most 0x10FFFF, so
        // four bytes are always enough.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool escape(std::string& out)
    {
        if (at_ >= s_.size())
            return false;
        const char c = s_[at_++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u': {
            std::uint32_t cp = 0;
            if (!hex4(cp))
                return false;
            if (cp >= 0xD800 && cp < 0xDC00) { // a surrogate pair
                std::uint32_t low = 0;
                if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low >= 0xE000)
                    return false;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp < 0xE000) {
                return false;
            }
            utf8(cp, out);
            return true;
        }
        default:
            return false;
        }
    }

    bool string(std::string& out)
    {
        if (!take('"'))
            return false;
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"')
                return true;
            // Raw control characters are refused; they must be written as escapes.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c == '\\') {
                if (!escape(out))
                    return false;
            } else {
                out += c;
            }
        }
        // Reaching the end without a closing quote fails.
        return false;
    }

    std::string_view s_;
    std::size_t at_ = 0;
    std::vector<JsonLine::Member>& out_;
};

} // namespace

std::optional<JsonLine> JsonLine::Parse(std::string_view text)
{
    JsonLine line;
    // The Reader fills the members directly; on failure the partly filled line is thrown away.
    if (!Reader(text, line.members_).document())
        return std::nullopt;
    return line;
}

std::optional<std::string> JsonLine::text(std::string_view name) const
{
    // A linear search by the full dotted name; the first match wins.
    for (const Member& m : members_)
        if (m.name == name)
            return m.value;
    return std::nullopt;
}

std::optional<long long> JsonLine::number(std::string_view name) const
{
    // Works on the stored text, so a string "12" reads as 12 too. "1.5", "true", trailing
    // characters and values out of range all give nullopt.
    const auto value = text(name);
    if (!value)
        return std::nullopt;
    long long n = 0;
    const auto r = std::from_chars(value->data(), value->data() + value->size(), n);
    if (r.ec != std::errc() || r.ptr != value->data() + value->size())
        return std::nullopt;
    return n;
}

} // namespace vek::test
