// The program's help: the file beside the executable, opened at a context's anchor, and the short
// box when no help is installed, or what it names when the help cannot be shown.
#include "client/korvane/help_file.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <fstream>
#include <gtest/gtest.h>

namespace vek::test {
namespace {

using korvane::FixHelpFilePath;
using korvane::ShowHelpContext;

TEST(HelpFile, LiesBesideTheProgramAsHtml)
{
    const auto file = FixHelpFilePath("/opt/vek/bin", "Korvane.hlp");
    EXPECT_EQ(file, std::filesystem::path("/opt/vek/bin/Korvane.hlp"));
    EXPECT_EQ(korvane::HtmlHelpFile(file), std::filesystem::path("/opt/vek/bin/Korvane.html"));
}

TEST(HelpFile, OpensTheContextOrSaysThatNoHelpIsThere)
{
    TempHome home;
    const auto helpFile = home.dataHome() / "Korvane.hlp";
    std::vector<std::string> opened;
    bool opens = true;
    const korvane::HelpOpener open = [&](const std::filesystem::path& f, const std::string& a) {
        opened.push_back(f.filename().string() + "#" + a);
        return opens;
    };
    RecordingMessages messages;

    ShowHelpContext(helpFile, 12, "VEK Korvane", messages, open);
    EXPECT_TRUE(opened.empty()) << "nothing to open";
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "The help file Korvane.html is not installed.");

    std::filesystem::create_directories(home.dataHome());
    std::ofstream(home.dataHome() / "Korvane.html") << "<html></html>";
    ShowHelpContext(helpFile, 12, "VEK Korvane", messages, open);
    ShowHelpContext(helpFile, 0, "VEK Korvane", messages, open);
    EXPECT_EQ(opened, (std::vector<std::string>{"Korvane.html#context-12", "Korvane.html#"}));
    EXPECT_EQ(messages.boxes.size(), 1u);

    opens = false; // no desktop handler for HTML: the file is there, but not shown
    ShowHelpContext(helpFile, 15, "VEK Korvane", messages, open);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, "The help file " +
                                          (home.dataHome() / "Korvane.html").string() +
                                          " could not be opened: no program to show HTML pages "
                                          "is set up.");
}

} // namespace
} // namespace vek::test
