// The printable session summary as golden text in both programs' variants, and the check-box
// formatter's columns and lists.
#include "client/session_properties/session_summary_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::session_properties;

// The expected text written with "\n" line ends, as the summary ends its lines.
std::string Crlf(std::string_view text)
{
    std::string out;
    // Each '\n' gets a '\r' put before it, so "a\nb" becomes "a\r\nb"; the golden texts below can
    // be written with bare newlines and still match the CRLF line ends the summary produces.
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Fills the General and TCP/IP values the first two tests share; the vekConfig test copies it and
// adds the email, memory and spooler values on top. A gateTimeout position of 18 prints as "180
// sec.", ten seconds a step, and autoLogoff 30 prints as "30 minutes of inactivity".
SessionFormState GeneralState()
{
    SessionFormState s;
    s.appName = "Korvane";
    s.appVersion = "2.3.0";
    s.user = "SUPER.OPER";
    s.passwordMask = "CVCVCN";
    s.comment = "Production";
    s.zoneName = "(UTC+01:00) Europe/Berlin";
    s.server = "$KV";
    s.hostAddress = "10.1.2.3";
    s.port = 10240;
    s.gateTimeout.position = 18;
    s.autoLogoff = 30;
    s.emailProvider = "Thunderbird";
    return s;
}

// The Korvane variant ends its TCP/IP block with the automatic logoff and the mail provider and
// prints no encryption line; the vekConfig test below shows the reverse. Page headings sit one tab
// in and values two, with blank lines framing each heading.
TEST(SessionSummaryTextTest, KorvaneSummary)
{
    // The first argument is brace-built from the session name, the set of pages to print and the
    // variant.
    const std::string text = BuildSummaryText(
        {"Prod", {Page::General, Page::TcpIp}, SummaryVariant::Korvane}, GeneralState());
    EXPECT_EQ(text, Crlf("Session: Prod\n"
                         "\n"
                         "\tGeneral\n"
                         "\n"
                         "\t\tApplication Name = Korvane\n"
                         "\t\tVersion = 2.3.0\n"
                         "\t\tUser Id = SUPER.OPER\n"
                         "\t\tMask = CVCVCN\n"
                         "\t\tComment = Production\n"
                         "\t\tTime Zone = (UTC+01:00) Europe/Berlin\n"
                         "\n"
                         "\tTCP/IP\n"
                         "\n"
                         "\t\tServer = $KV\n"
                         "\t\tHosting Address = 10.1.2.3\n"
                         "\t\tPort = 10240\n"
                         "\t\tTimeout = 180 sec.\n"
                         "\t\tAutomatic logoff after = 30 minutes of inactivity\n"
                         "\t\tE-Mail Provider = Thunderbird\n"));
}

TEST(SessionSummaryTextTest, VekConfigSummaryWithEmailMemoryAndSpooler)
{
    SessionFormState s = GeneralState();
    s.encryption = true;
    s.emailEnabled = true;
    s.transportMapi = false;
    s.smtpAddress = "mail.example.com";
    s.smtpPort = 25;
    s.smtpTimeout.position = 18;
    s.emailName = "Ops";
    s.emailAddress = "ops@example.com";
    s.replyAddress = "noreply@example.com";
    s.memoryLoad = "42%";
    s.availPhys = "100 MB";
    s.availPageFile = "50 MB";
    s.availTotal = "150 MB";
    s.totalPhys = "200 MB";
    s.totalPageFile = "100 MB";
    s.totalTotal = "300 MB";
    s.memoryEntries = 2500;
    s.memAlloc = "7 MB";
    s.jobAttachment = JobAttachmentChoice::RichText;
    // The Tarnock pages are never part of vekConfig's summary.
    const PageSet pages{Page::General, Page::TcpIp,      Page::Email,     Page::QylMemory,
                        Page::Spooler, Page::TarnockOpt, Page::TarnockAcl};
    // Only the part from TCP/IP's time-out on is compared, since the first test already pins
    // General. find takes the first "\t\tTimeout = ", which is TCP/IP's, because it comes before
    // the SMTP time-out, three tabs in, that also holds that text.
    const std::string text = BuildSummaryText({"Q1", pages, SummaryVariant::VekConfig}, s);
    const std::string tail = text.substr(text.find("\t\tTimeout = "));
    // Server Information and User Information nest their values a third tab deep. The memory block
    // ends with two blank lines before Spooler, the spooler block with one, and the attachment
    // choice prints after a colon rather than " = ", RichText as "Rich Text Format".
    EXPECT_EQ(tail, Crlf("\t\tTimeout = 180 sec.\n"
                         "\t\tEncrypt Messages = On\n"
                         "\n"
                         "\tEmail Configuration\n"
                         "\n"
                         "\t\tTransport = Simple Mail Transfer Protocol (SMTP)\n"
                         "\n"
                         "\t\tServer Information\n"
                         "\n"
                         "\t\t\tSMTP Address = mail.example.com\n"
                         "\t\t\tPort = 25\n"
                         "\t\t\tTimeout = 180 sec.\n"
                         "\n"
                         "\t\tUser Information\n"
                         "\n"
                         "\t\t\tName = Ops\n"
                         "\t\t\tEmail Address = ops@example.com\n"
                         "\t\t\tReply Address = noreply@example.com\n"
                         "\n"
                         "\tQYL Memory Pool\n"
                         "\n"
                         "\t\tCurrent Memory = 42%\n"
                         "\n"
                         "\t\tAvailable Physical Memory = 100 MB\n"
                         "\t\tAvailable Page File = 50 MB\n"
                         "\t\tTotal Available Memory = 150 MB\n"
                         "\n"
                         "\t\tTotal Physical Memory = 200 MB\n"
                         "\t\tTotal Page File = 100 MB\n"
                         "\t\tTotal Memory = 300 MB\n"
                         "\n"
                         "\t\tBuffer Size (Event Entries) = 2500\n"
                         "\t\tApproximate Memory Allocation = 7 MB\n"
                         "\n"
                         "\n"
                         "\tSpooler\n"
                         "\n"
                         "\t\tEmail Spooler Jobs Attachments As: Rich Text Format\n"
                         "\n"));

    // MAPI names no server and no reply address; a disabled feature says so.
    s.transportMapi = true;
    // Printed on its own, the Email page follows the session line without the blank line that
    // precedes General in the full summary, and it ends without a blank line.
    const std::string mapi = BuildSummaryText({"Q1", {Page::Email}, SummaryVariant::VekConfig}, s);
    EXPECT_EQ(mapi, Crlf("Session: Q1\n"
                         "\tEmail Configuration\n"
                         "\n"
                         "\t\tTransport = Windows Messaging System (MAPI)\n"
                         "\n"
                         "\t\tUser Information\n"
                         "\n"
                         "\t\t\tName = Ops\n"
                         "\t\t\tEmail Address = ops@example.com\n"));
    // A disabled email feature replaces the whole block, transport and user information included,
    // with one line and one blank line.
    s.emailEnabled = false;
    EXPECT_EQ(BuildSummaryText({"Q1", {Page::Email}, SummaryVariant::VekConfig}, s),
              Crlf("Session: Q1\n\tEmail Feature Is Disabled\n\n"));
}

// The confirmations are in Options-page order (Add, Alter, Delete, Next File, Release, Freeze,
// Thaw, Restore, List, Submit), so indexes 0, 3 and 9 put Add, Next File and Submit in the
// selected column and the other seven in the unselected one. multiCommand 1 prints as Alter and
// multiAcl 0 as Add.
TEST(SessionSummaryTextTest, TarnockBlocks)
{
    SessionFormState s;
    s.features = {true, true, true, true, true};
    s.confirmations = {true, false, false, true, false, false, false, false, false, true};
    s.disableObjectDeletes = true;
    s.multiCommand = 1;
    s.multiAcl = 0;
    s.confirmMulti = true;
    // The owner is printed with its surrounding spaces trimmed.
    s.owner = " 255,001 ";
    s.acls = {{"SUPER.OPER", "ALLOW", "RWEP"}};
    const std::string text =
        BuildSummaryText({"T",
                          {Page::TarnockOpt, Page::TarnockBroadcast, Page::TarnockAcl},
                          SummaryVariant::Korvane},
                         s);
    // Fifty spaces stand in for an empty selected cell once the shorter selected column has run
    // out.
    const std::string pad50 = std::string(50, ' ');
    // Pads a caption out to the fifty-character column width.
    const auto pad = [](std::string t) { return t + std::string(50 - t.size(), ' '); };
    // Both list blocks begin with this same header row, with each title padded to the column
    // width.
    const std::string header =
        "\t\t" + pad("SELECTED FEATURES") + "\t\t" + pad("UNSELECTED FEATURES") + "\n";
    // Nothing is unselected in the features block, so each of its lines is the caption alone,
    // without padding or a second column. In the confirmations block the nth selected entry pairs
    // with the nth unselected one: three rows of "\t\t-", a padded caption, "\t\t\t-" and the
    // other caption, then four rows whose left cell is blank. ACL rows pad each field to a fixed
    // width and keep the trailing spaces.
    EXPECT_EQ(text,
              Crlf("Session: T\n"
                   "\n"
                   "\tTarnock Options\n"
                   "\n"
                   "\t\tTarnock Feature Selection\n"
                   "\n" +
                   header +
                   "\t\t-Safeguard Management\n"
                   "\t\t-Policy Management\n"
                   "\t\t-Cinderley (Safeguard Audit)\n"
                   "\t\t-QRM (Compliance)\n"
                   "\t\t-Holmgrave\n"
                   "\n"
                   "\t\tCommand Confirmations\n"
                   "\n" +
                   header + "\t\t-" + pad("Add") + "\t\t\t-Alter\n" + "\t\t-" + pad("Next File") +
                   "\t\t\t-Delete\n" + "\t\t-" + pad("Submit") + "\t\t\t-Release\n" + "\t\t" +
                   pad50 + "\t\t\t-Freeze\n" + "\t\t" + pad50 + "\t\t\t-Thaw\n" + "\t\t" + pad50 +
                   "\t\t\t-Restore\n" + "\t\t" + pad50 + "\t\t\t-List\n" +
                   "\n"
                   "\t\tDeletion\n"
                   "\n"
                   "\t\t[CHECKED] Disable Object Deletes\n"
                   "\t\t[UNCHECKED] Disable User and Alias Deletes\n"
                   "\t\t[UNCHECKED] Complete Deletion from Safeguard\n"
                   "\n"
                   "\tBroadcast\n"
                   "\n"
                   "\t\tMultiple Object Processing - Alter\n"
                   "\t\tMultiple ACL Processing - Add\n"
                   "\n"
                   "\t\t[CHECKED] Prompt for multiple object options\n"
                   "\t\t[UNCHECKED] Prompt for Broadcast Systems\n"
                   "\n"
                   "\tGuardian Default Subvolume Protection Template\n"
                   "\n"
                   "\t\tOWNER ID: 255,001\n"
                   "\n"
                   "\tDefault Subvolume Access Control List\n"
                   "\n"
                   "\t\tSUPER.OPER           ALLOW    RWEP            \n"));
}

TEST(SessionSummaryTextTest, PrintEngineColumnsAndTake)
{
    TPrintEngine e;
    // The first caption is longer than the fifty-character column; the other two records are an
    // unchecked caption and an empty checked one.
    e.Add(std::string(60, 'x'), true);
    e.Add("right", false);
    e.Add("", true);
    const std::string cols = e.FormatColumns(1, 1);
    // A caption longer than 50 characters pushes the second column on, never cut.
    EXPECT_NE(cols.find("\t-" + std::string(60, 'x') + "\t-right\r\n"), std::string::npos);
    // Everything was taken.
    EXPECT_EQ(e.Take(true), "");
    // Neither the checked side nor the unchecked side has anything left. The check list below
    // still gives one line for each of the three records, each with an empty caption after the
    // taking.
    EXPECT_EQ(e.Take(false), "");
    // The check list still lists every record.
    EXPECT_EQ(e.FormatChecklist(0), "[CHECKED] \r\n[CHECKED] \r\n[UNCHECKED] \r\n");
}

} // namespace
