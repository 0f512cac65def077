// The program's help: the file beside the executable, opened at a context's anchor, and the short
// box when no help is installed, or what it names when the help cannot be shown, also when the
// desktop's opener says so only as it ends.
#include "client/korvane/help_file.h"
#include "client/korvane/help_opener.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "unit/common/mail_standins.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <unistd.h>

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
    const korvane::HelpOpener open = [&](const std::filesystem::path& f, const std::string& a,
                                         const korvane::HelpFailed& failed) {
        opened.push_back(f.filename().string() + "#" + a);
        if (!opens)
            failed();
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

// This process's standard output and error, which a child inherits, sent to a file while the
// object lives.
class HelpTerminalCapture {
public:
    explicit HelpTerminalCapture(const std::filesystem::path& file)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        const int to = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (to < 0)
            return;
        for (int fd : {1, 2}) {
            saved_[fd - 1] = ::dup(fd);
            ::dup2(to, fd);
        }
        ::close(to);
    }
    ~HelpTerminalCapture()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd : {1, 2})
            if (saved_[fd - 1] >= 0) {
                ::dup2(saved_[fd - 1], fd);
                ::close(saved_[fd - 1]);
            }
    }
    HelpTerminalCapture(const HelpTerminalCapture&) = delete;
    HelpTerminalCapture& operator=(const HelpTerminalCapture&) = delete;

private:
    int saved_[2] = {-1, -1};
};

// The desktop's opener, a stand-in on PATH: its failure, or its absence, gives the box naming the
// file once it has ended; its success none. Nothing is called once the opener's context is gone.
class DesktopHelp : public MailStandInTest {
protected:
    DesktopHelp()
    {
        helpFile = home.root() / "bin" / "Korvane.hlp";
        WriteFile(home.root() / "bin" / "Korvane.html", "<html></html>");
    }
    // Shows the help at context 12 and waits for the opener to end.
    void ShowAndWait()
    {
        ShowHelpContext(helpFile, 12, "VEK Korvane", messages,
                        korvane::DesktopHelpOpener(*context));
        QElapsedTimer waited;
        waited.start();
        while (!context->findChildren<QObject*>().isEmpty() && waited.elapsed() < 30000)
            QTest::qWait(10);
    }

    std::filesystem::path helpFile;
    RecordingMessages messages;
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
};

TEST_F(DesktopHelp, AFailingOpenerGivesTheBoxNamingTheFile)
{
    const std::string notOpened = "The help file " +
                                  (home.root() / "bin" / "Korvane.html").string() +
                                  " could not be opened: no program to show HTML pages is set up.";
    ShowAndWait(); // no opener on PATH
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, notOpened);

    Install({"xdg-open"});
    ShowAndWait();
    EXPECT_EQ(messages.boxes.size(), 1u) << "an opener that succeeds says nothing";
    const auto argv = Argv("xdg-open");
    ASSERT_TRUE(argv);
    EXPECT_EQ(*argv, (std::vector<std::string>{
                         "xdg-open", "file://" + (home.root() / "bin" / "Korvane.html").string() +
                                         "#context-12"}));

    SetExit("xdg-open", 3); // xdg-open: no program for the file
    ShowAndWait();
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, notOpened);
    EXPECT_EQ(messages.boxes[1].caption, "VEK Korvane");
}

// What the opener prints (xdg-open and the programs it tries tell much of why a file did not
// open) stays out of the program's terminal; the box says what the user needs.
TEST_F(DesktopHelp, TheOpenersOutputStaysOutOfTheProgramsTerminal)
{
    Install({"xdg-open"});
    SetOutput("xdg-open", "xdg-open: opening the file\n");
    SetErrorOutput("xdg-open", "gio: file:///Korvane.html: no application\n");
    SetExit("xdg-open", 4);
    const std::filesystem::path captured = home.root() / "terminal.txt";
    {
        const HelpTerminalCapture terminal(captured);
        ShowAndWait();
    }
    ASSERT_EQ(messages.boxes.size(), 1u) << "the failure is told in its box";
    std::ifstream in(captured);
    const std::string printed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(printed.find("xdg-open:"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("gio:"), std::string::npos) << printed;
}

TEST_F(DesktopHelp, AnOpenerStillRunningWhenItsContextGoesCallsNothing)
{
    Install({"xdg-open"});
    SetExit("xdg-open", 3);
    ShowHelpContext(helpFile, 12, "VEK Korvane", messages, korvane::DesktopHelpOpener(*context));
    context.reset();
    QTest::qWait(50);
    EXPECT_TRUE(messages.boxes.empty());
}

} // namespace
} // namespace vek::test
