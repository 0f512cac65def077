#include "client/korvane/help_file.h"

#include <system_error>

namespace vek::korvane {

std::filesystem::path FixHelpFilePath(const std::filesystem::path& executableFolder,
                                      std::string_view name)
{
    return executableFolder / std::filesystem::path(name);
}

std::filesystem::path HtmlHelpFile(const std::filesystem::path& helpFile)
{
    std::filesystem::path html = helpFile;
    html.replace_extension(".html");
    return html;
}

void ShowHelpContext(const std::filesystem::path& helpFile, int context, std::string_view title,
                     common::MessageService& messages, const HelpOpener& open)
{
    const std::filesystem::path html = HtmlHelpFile(helpFile);
    std::error_code ec;
    const std::string anchor = context > 0 ? "context-" + std::to_string(context) : "";
    const bool installed = std::filesystem::is_regular_file(html, ec);
    if (installed && open && open(html, anchor))
        return;
    // A file that is there but cannot be shown is named in full, so it can be opened by hand.
    std::string text(installed ? kHelpNotOpenedText : kNoHelpText);
    text.replace(text.find("%s"), 2, installed ? html.string() : html.filename().string());
    messages.Show(title, text, common::MessageIcon::Information, common::MessageButtons::Ok);
}

} // namespace vek::korvane
