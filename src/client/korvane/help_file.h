// The program's help: its help file lies beside the executable. The help is HTML; a help context
// opens that file at the context's anchor, or says that no help is installed.
#pragma once

#include "common/window/message_service.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vek::korvane {

// The program's help file by its classic name; HtmlHelpFile gives the file that ships.
inline constexpr std::string_view kKorvaneHelpFile = "Korvane.hlp";

// The help file `name` made absolute: the executable's folder in front of it.
std::filesystem::path FixHelpFilePath(const std::filesystem::path& executableFolder,
                                      std::string_view name);

// The HTML file that stands for `helpFile` ("Korvane.hlp" gives "Korvane.html").
std::filesystem::path HtmlHelpFile(const std::filesystem::path& helpFile);

// What opens a local file at an anchor ("" for the top). It calls `failed` when the file could
// not be shown, at once or later: the desktop's opener may only tell when it ends.
using HelpFailed = std::function<void()>;
using HelpOpener = std::function<void(const std::filesystem::path& file, const std::string& anchor,
                                      const HelpFailed& failed)>;

// Opens the help at `context` (0: the contents, anchor "context-<n>" otherwise); without the
// file a short box says so, and one names the file when nothing could open it. `messages` must
// outlive what `open` keeps running.
void ShowHelpContext(const std::filesystem::path& helpFile, int context, std::string_view title,
                     common::MessageService& messages, const HelpOpener& open);

inline constexpr std::string_view kNoHelpText = "The help file %s is not installed.";
inline constexpr std::string_view kHelpNotOpenedText =
    "The help file %s could not be opened: no program to show HTML pages is set up.";

} // namespace vek::korvane
