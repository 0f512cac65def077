/*
 * Finds the HTML help beside the executable and opens it at a help context's anchor.
 * ShowHelpContext turns the help path into its .html twin and tells the user through the message
 * service when that file is missing. Otherwise it hands the file to the opener, with a callback
 * that names the file in full when it cannot be shown.
 */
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
    // Context 12 gives the anchor "context-12"; zero or a negative context gives the empty anchor,
    // the top of the file.
    const std::string anchor = context > 0 ? "context-" + std::to_string(context) : "";
    const auto say = [&messages, caption = std::string(title)](std::string_view format,
                                                               const std::string& file) {
        std::string text(format);
        text.replace(text.find("%s"), 2, file);
        messages.Show(caption, text, common::MessageIcon::Information, common::MessageButtons::Ok);
    };
    if (!std::filesystem::is_regular_file(html, ec)) {
        say(kNoHelpText, html.filename().string());
        return;
    }
    // A file that is there but cannot be shown is named in full, so it can be opened by hand.
    const HelpFailed failed = [say, file = html.string()] { say(kHelpNotOpenedText, file); };
    // Without an opener, the box that names the file comes at once.
    if (open)
        open(html, anchor, failed);
    else
        failed();
}

} // namespace vek::korvane
