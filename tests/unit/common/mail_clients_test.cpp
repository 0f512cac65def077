// The desktop's mail programs: which desktop entries count, which folder wins, and reading and
// setting the default through the xdg-mime stand-in.
#include "common/mail/mail_clients.h"
#include "mail_standins.h"

#include <gtest/gtest.h>

namespace vek::common {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The entry also holds a German Name and a Compose action with its own Name, so the listed name
// must come from the plain Name key of the [Desktop Entry] group; an empty name leaves out the
// Name= line entirely.
std::string Entry(const std::string& name, const std::string& mime, const std::string& extra = "")
{
    return "[Desktop Entry]\nType=Application\n" + (name.empty() ? "" : "Name=" + name + "\n") +
           "Name[de]=Lokal\nMimeType=" + mime + "\n" + extra +
           "\n[Desktop Action compose]\nName=Compose\n";
}

class MailClientsTest : public test::MailStandInTest {
protected:
    MailClientsTest()
    {
        Install({"xdg-mime"});
        // The search path mixes an empty and a relative entry between the two folders, with one
        // ahead of two.
        home.set("XDG_DATA_DIRS",
                 (sharedData() / "one").string() + "::relative:" + (sharedData() / "two").string());
    }
    fs::path User() const { return home.dataHome() / "applications"; }
    fs::path One() const { return sharedData() / "one" / "applications"; }
    fs::path Two() const { return sharedData() / "two" / "applications"; }
};

TEST_F(MailClientsTest, MailtoHandlersFirstFolderWins)
{
    // Spaces around the types and a trailing semicolon still count as offering mailto.
    const std::string mailto = "text/plain; x-scheme-handler/mailto ;";
    WriteFile(User() / "thunderbird.desktop", Entry("Thunderbird Mail", mailto));
    // The user's hidden copy takes the id, so the same id in One is not listed either.
    WriteFile(User() / "evolution.desktop", Entry("Evolution", mailto, "Hidden=true\n"));
    WriteFile(One() / "evolution.desktop", Entry("Evolution", mailto)); // deleted by the user's
    WriteFile(One() / "firefox.desktop", Entry("Firefox", "text/html;x-scheme-handler/http;"));
    // A file in a subfolder is listed under the id kde4-kmail.desktop.
    WriteFile(One() / "kde4" / "kmail.desktop", Entry("KMail", mailto));
    // NoDisplay does not remove an entry: Web Mail is expected in the list.
    WriteFile(One() / "userapp-webmail.desktop", Entry("Web Mail", mailto, "NoDisplay=true\n"));
    WriteFile(One() / "big.desktop", Entry("Big", mailto, std::string(70000, '#') + "\n"));
    WriteFile(One() / "link.desktop",
              "[Desktop Entry]\nType=Link\nName=Link\nMimeType=x-scheme-handler/mailto;\n");
    WriteFile(One() / "notes.txt", Entry("Notes", mailto));
    // The user's thunderbird.desktop shadows this one, so the expected name is the user's.
    WriteFile(Two() / "thunderbird.desktop", Entry("Other Thunderbird", mailto));
    // Without a Name, the id stands in as the displayed name.
    WriteFile(Two() / "mutt.desktop", Entry("", "x-scheme-handler/mailto"));

    Strings got;
    for (const auto& c : ListMailClients())
        got.push_back(c.id + "=" + c.name);
    // The order follows the names byte by byte: KMail, Thunderbird Mail and Web Mail sort before
    // the lowercase mutt.desktop.
    EXPECT_EQ(got, (Strings{"kde4-kmail.desktop=KMail", "thunderbird.desktop=Thunderbird Mail",
                            "userapp-webmail.desktop=Web Mail", "mutt.desktop=mutt.desktop"}));
    EXPECT_EQ(MailClientName(ListMailClients(), "kde4-kmail.desktop"), "KMail");
    // An id not in the list returns the id itself.
    EXPECT_EQ(MailClientName(ListMailClients(), "gone.desktop"), "gone.desktop");
}

TEST_F(MailClientsTest, HasMailClientOnlyForOneThatWouldBeListed)
{
    EXPECT_TRUE(ListMailClients().empty()); // no folders at all
    EXPECT_FALSE(HasMailClient());
    WriteFile(User() / "evolution.desktop",
              Entry("Evolution", "x-scheme-handler/mailto;", "Hidden=true\n"));
    WriteFile(One() / "evolution.desktop", Entry("Evolution", "x-scheme-handler/mailto;"));
    WriteFile(One() / "firefox.desktop", Entry("Firefox", "text/html;"));
    // The only mailto entry is hidden by the user's copy, so there is still none.
    EXPECT_FALSE(HasMailClient());
    WriteFile(Two() / "mutt.desktop", Entry("Mutt", "x-scheme-handler/mailto;"));
    EXPECT_TRUE(HasMailClient());
}

TEST_F(MailClientsTest, ReadTheDefault)
{
    // Only the first line of output is taken as the id.
    SetOutput("xdg-mime", "thunderbird.desktop\nsecond line\n");
    std::string id = "before";
    EXPECT_TRUE(DefaultMailClient(id, false));
    EXPECT_EQ(id, "thunderbird.desktop");
    EXPECT_EQ(Argv("xdg-mime"),
              (Strings{"xdg-mime", "query", "default", "x-scheme-handler/mailto"}));

    SetOutput("xdg-mime", "");
    // Empty output is still a success and clears the id.
    EXPECT_TRUE(DefaultMailClient(id, false));
    EXPECT_EQ(id, "");

    id = "before";
    SetExit("xdg-mime", 4);
    // A non-zero exit, like a missing program, leaves id untouched.
    EXPECT_FALSE(DefaultMailClient(id, false));
    EXPECT_EQ(id, "before");
    fs::remove(bin() / "xdg-mime");
    EXPECT_FALSE(DefaultMailClient(id, false));
    EXPECT_EQ(id, "before");
}

TEST_F(MailClientsTest, WriteTheDefault)
{
    std::string id = "kde4-kmail.desktop";
    EXPECT_TRUE(DefaultMailClient(id, true));
    EXPECT_EQ(Argv("xdg-mime"),
              (Strings{"xdg-mime", "default", "kde4-kmail.desktop", "x-scheme-handler/mailto"}));
    SetExit("xdg-mime", 4);
    EXPECT_FALSE(DefaultMailClient(id, true));
}

TEST_F(MailClientsTest, WriteRefusesWhatIsNotADesktopId)
{
    for (std::string id : {"", "thunderbird", "--help.desktop", "../x.desktop", "a b.desktop",
                           "a/b.desktop", ".desktop"}) {
        EXPECT_FALSE(DefaultMailClient(id, true)) << id;
    }
    EXPECT_FALSE(Argv("xdg-mime"));
}

} // namespace
} // namespace vek::common
