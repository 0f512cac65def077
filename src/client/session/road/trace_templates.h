// The request-trace templates of DavUvavX.cmd: one line per message code, "00001=template",
// the code written with five digits. A template is a text with %s placeholders (and %% for a
// percent sign); it is filled with texts of the request, never handed to printf.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vek::session {

class TraceTemplates {
public:
    // Reads the file's key=template lines (others are skipped); false when it cannot be opened.
    bool Load(const std::filesystem::path& file);

    // The template of a message code, or null.
    const std::string* Find(std::uint16_t code) const;

    // The trimmed trace line of a request: the code-1 logon fills its template with the node
    // field and the logon name at +32 (never a password), every other code with the node field.
    // A template that does not fit its texts is filled again with the node and four empty texts.
    // Empty when there is no template or neither filling fits.
    std::string Render(std::span<const std::uint8_t> message) const;

    // The template with its %s placeholders replaced by `texts` in order; nothing when it holds
    // more placeholders than texts or a conversion other than %s and %%.
    static std::optional<std::string> Fill(std::string_view format,
                                           std::span<const std::string> texts);

    std::size_t Count() const { return templates_.size(); }

private:
    std::map<std::string, std::string, std::less<>> templates_;
};

} // namespace vek::session
