// Request-trace templates; see trace_templates.h.
#include "client/session/road/trace_templates.h"

#include "client/session/road/host_header.h"
#include "platform/text/text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

namespace vek::session {

namespace {

constexpr std::size_t kMaxLineLength = 4096;

// Zero-padded to five digits, so 1 becomes "00001" and 6002 becomes "06002". Eight bytes hold the
// digits and the NUL.
std::string CodeKey(std::uint16_t code)
{
    char key[8];
    std::snprintf(key, sizeof key, "%5.5d", static_cast<int>(code));
    return key;
}

} // namespace

bool TraceTemplates::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    // Cleared only after the file opened, so a failed load keeps the earlier templates.
    templates_.clear();
    for (std::string line; std::getline(in, line);) {
        // Drops the CR of CRLF line ends, so it never ends up in a template.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto eq = line.find('=');
        // Lines without '=', with an empty key, or longer than 4096 characters are skipped.
        if (eq == std::string::npos || eq == 0 || line.size() > kMaxLineLength)
            continue;
        // The key is trimmed but the template is kept as written. With duplicate keys, `emplace`
        // keeps the first.
        templates_.emplace(platform::Trim(line.substr(0, eq)), line.substr(eq + 1));
    }
    return true;
}

const std::string* TraceTemplates::Find(std::uint16_t code) const
{
    const auto it = templates_.find(CodeKey(code));
    return it == templates_.end() ? nullptr : &it->second;
}

std::optional<std::string> TraceTemplates::Fill(std::string_view format,
                                                std::span<const std::string> texts)
{
    std::string out;
    std::size_t next = 0;
    // For example, "%s logs on %s" with texts {"N1", "AB"} gives "N1 logs on AB". Texts beyond the
    // placeholders go unused.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        // A lone '%' at the end has no conversion and fails the filling.
        if (i + 1 >= format.size())
            return std::nullopt;
        const char conversion = format[++i];
        if (conversion == '%') {
            out += '%';
        } else if (conversion == 's' && next < texts.size()) {
            out += texts[next++];
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string TraceTemplates::Render(std::span<const std::uint8_t> message) const
{
    const std::uint16_t code = MessageCodeOf(message);
    const std::string* format = Find(code);
    if (format == nullptr)
        return {};
    const std::string node = NodeFieldOf(message);
    std::optional<std::string> line;
    if (code == 1) {
        const std::array<std::string, 2> texts{
            node, FieldText(message, kLogonRequestNameOffset, kLogonRequestNameLength)};
        line = Fill(*format, texts);
    } else {
        const std::array<std::string, 1> texts{node};
        line = Fill(*format, texts);
    }
    if (!line) {
        // The second try fits templates with up to five %s, the first filled with the node and the
        // rest left empty.
        const std::array<std::string, 5> texts{node, "", "", "", ""};
        line = Fill(*format, texts);
    }
    return line ? platform::Trim(*line) : std::string{};
}

} // namespace vek::session
