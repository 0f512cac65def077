// The page reports: which page gives which report with which texts, what each may show of the
// new password on each device, and the reports written as HTML and as PDF, read back.
#include "client/wizard/reports/report_renderer.h"
#include "client/wizard/reports/wizard_reports.h"
#include "support/temp_home.h"

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace vek::wizard;
using namespace vek::wizard::reports;

// Builds the wizard's page reports from one shared set of sources and checks their kinds, texts
// and password masking, then renders them as HTML and as PDF. Sources owns the summary runs and
// result rows, and For copies their addresses into a ReportSources for one page, so a Sources must
// outlive any report built from it. ReportForPage turns those sources into a TWizardReport for a
// device; Joined flattens its text for searching and PdfText draws it with RenderReport and reads
// it back through pdftotext. The two distinct passwords let each test tell whether the generated
// or the typed one appeared.
constexpr const char* kGenerated = "Xq7#Pw";
constexpr const char* kTyped = "Ty9ped";

// Rows are marked started, with the given state and description.
ResultRow Row(std::string system, RowState state, std::string description)
{
    ResultRow row;
    row.system = std::move(system);
    row.state = state;
    row.description = std::move(description);
    row.started = true;
    return row;
}

struct Sources {
    // Each run is text, bold, masked: the target name is bold and the generated password is
    // masked, which the HTML and confirm checks rely on.
    std::vector<SummaryRun> summary = {{"You are about to set the password for NSK ", false, false},
                                       {"G<R>P.USR", true, false},
                                       {"\r\n\r\nGenerated password: ", false, false},
                                       {kGenerated, true, true},
                                       {"\r\n", false, false}};
    std::vector<ResultRow> verify = {Row("\\HOME", RowState::Success, "Would be changed.")};
    std::vector<ResultRow> progress = {Row("\\HOME", RowState::Success, "Changed <b>now</b>"),
                                       Row("\\SYS2", RowState::Failure, "Refused & logged")};

    // Rows are passed by pointer, so the returned sources point into this object. IDs 3 and 7 come
    // out as [003,007], padded to three digits.
    ReportSources For(WizardPage page, bool include = false) const
    {
        ReportSources s;
        s.page = page;
        s.version = "2.30";
        s.dateTime = "12/16/26 9:00 AM";
        s.summary = &summary;
        s.verifyRows = &verify;
        s.progressRows = &progress;
        s.logonName = "SUPER.OPER";
        s.logonGroup = 255;
        s.logonUser = 255;
        s.targetName = "GRP.USR";
        s.targetGroup = 3;
        s.targetUser = 7;
        s.subject = "Password Change Notification";
        s.userCaption = "User:";
        s.password = kTyped;
        s.includePassword = include;
        s.text = "Regards";
        return s;
    }
};

std::string Joined(const TWizardReport& r)
{
    // Header, title and user lines are joined with bars, then every body run and field, so one
    // find covers all the text a report holds.
    std::string all = r.header + "|" + r.title + "|" + r.forUser + "|" + r.byUser + "|";
    for (const SummaryRun& run : r.body)
        all += run.text;
    for (const auto& [caption, value] : r.fields)
        all += caption + value + "|";
    return all;
}

std::string PdfText(const TWizardReport& report, int* pages = nullptr)
{
    vek::test::TempHome home;
    const QString file = QString::fromStdString((home.root() / "report.pdf").string());
    {
        // The writer is closed at the end of this scope, before pdftotext reads the file.
        QPdfWriter writer(file);
        QImage logo(32, 32, QImage::Format_ARGB32);
        logo.fill(Qt::darkBlue); // a new image's pixels are undefined
        const int n = RenderReport(report, writer, logo);
        if (pages)
            *pages = n;
    }
    QProcess pdftotext;
    // -layout keeps the page layout and - sends the text to standard output; the wait is capped at
    // 30 seconds.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, "-"});
    pdftotext.waitForFinished(30000);
    // The PDF keeps the font's ligatures: "fi" comes back as one character.
    return QString::fromUtf8(pdftotext.readAllStandardOutput())
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"))
        .toStdString();
}

TEST(PageReports, EachPageHasItsReportAndThePagesWithoutOneNone)
{
    const Sources src;
    // The Welcome and Password pages have no report.
    for (const WizardPage page : {WizardPage::Welcome, WizardPage::Password})
        EXPECT_FALSE(ReportForPage(src.For(page), ReportDevice::HTMLFile)) << PageInfo(page).name;

    const auto confirm = ReportForPage(src.For(WizardPage::Confirm), ReportDevice::Printer);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->kind, ReportKind::pprptConfirm);
    // The header joins "VEK Korvane Version " with s.version.
    EXPECT_EQ(confirm->header, "VEK Korvane Version 2.30");
    EXPECT_EQ(confirm->title, "Password Change Confirmation");

    // Verify and Progress both give a results report titled as their page, listing their own rows
    // with each row's status text and description.
    for (const WizardPage page : {WizardPage::Verify, WizardPage::Progress}) {
        const auto r = ReportForPage(src.For(page), ReportDevice::Screen);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->kind, ReportKind::pprptResults);
        EXPECT_EQ(r->title, PageInfo(page).title);
        EXPECT_EQ(r->forUser, "Change requested for: GRP.USR [003,007]");
        EXPECT_EQ(r->byUser, "While logged on as: SUPER.OPER [255,255]");
        const auto& rows = page == WizardPage::Verify ? src.verify : src.progress;
        ASSERT_EQ(r->rows.size(), rows.size());
        EXPECT_EQ(r->rows.back().system, rows.back().system);
        EXPECT_EQ(r->rows.back().status, rows.back().StatusText());
        EXPECT_EQ(r->rows.back().message, rows.back().description);
    }

    const auto email = ReportForPage(src.For(WizardPage::Result), ReportDevice::Screen);
    ASSERT_TRUE(email);
    EXPECT_EQ(email->kind, ReportKind::pprptEmail);
    EXPECT_EQ(email->title, "Email Password Change Notification");
    // With includePassword off the password field shows eight asterisks.
    EXPECT_EQ(email->fields, (std::vector<std::pair<std::string, std::string>>{
                                 {"Subject:", "Password Change Notification"},
                                 {"User:", "GRP.USR"},
                                 {"New Password:", "********"},
                                 {"Text:", "Regards"}}));
}

TEST(PageReports, TheNewPasswordAppearsOnlyInTheNoticeItIsIncludedInAndNeverInAFile)
{
    const Sources src;
    // The confirm report masks the generated run on every device, and the typed password shows
    // only when included and never in the HTML file.
    for (const ReportDevice device :
         {ReportDevice::Screen, ReportDevice::Printer, ReportDevice::HTMLFile}) {
        const std::string confirm = Joined(*ReportForPage(src.For(WizardPage::Confirm), device));
        EXPECT_EQ(confirm.find(kGenerated), std::string::npos);
        EXPECT_NE(confirm.find("Generated password: ********"), std::string::npos);
        EXPECT_EQ(Joined(*ReportForPage(src.For(WizardPage::Result, false), device)).find(kTyped),
                  std::string::npos);
        const bool shown =
            Joined(*ReportForPage(src.For(WizardPage::Result, true), device)).find(kTyped) !=
            std::string::npos;
        EXPECT_EQ(shown, device != ReportDevice::HTMLFile);
    }
}

TEST(ReportHtml, OneFileWithEveryValueEscapedAndTheLogoEmbedded)
{
    const Sources src;
    // The six logo bytes are embedded in base64 as a data URI; the expected prefix is their
    // encoding.
    const std::string results =
        ReportHtml(*ReportForPage(src.For(WizardPage::Progress), ReportDevice::HTMLFile),
                   std::string("\x89PNG\r\n", 6));
    EXPECT_NE(results.find("<img class=\"logo\" alt=\"\" src=\"data:image/png;base64,iVBORw0K\">"),
              std::string::npos);
    EXPECT_NE(results.find("<title>Password Change Results</title>"), std::string::npos);
    // Row descriptions are escaped, so their markup never reaches the page.
    EXPECT_NE(results.find("Changed &lt;b&gt;now&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(results.find("Refused &amp; logged"), std::string::npos);
    EXPECT_EQ(results.find("<b>now"), std::string::npos);
    // Rows keep their order.
    EXPECT_LT(results.find("\\HOME"), results.find("\\SYS2"));
    EXPECT_NE(results.find("<th>System</th><th>Status</th><th>Message</th>"), std::string::npos);
    EXPECT_NE(results.find("Change requested for: GRP.USR [003,007]"), std::string::npos);

    const std::string confirm =
        ReportHtml(*ReportForPage(src.For(WizardPage::Confirm), ReportDevice::HTMLFile), "");
    // An empty logo gives no img element.
    EXPECT_EQ(confirm.find("<img"), std::string::npos);
    // The bold run keeps its markup while its text is escaped.
    EXPECT_NE(confirm.find("<b>G&lt;R&gt;P.USR</b>"), std::string::npos);
    EXPECT_EQ(confirm.find(kGenerated), std::string::npos);
    const std::string email =
        ReportHtml(*ReportForPage(src.For(WizardPage::Result, true), ReportDevice::HTMLFile), "");
    // Even with the password included, the HTML file leaves it out.
    EXPECT_EQ(email.find(kTyped), std::string::npos);
}

TEST(ReportPdf, EachReportDrawnOnLetterPagesAndReadBack)
{
    const Sources src;
    int pages = 0;
    const std::string confirm =
        PdfText(*ReportForPage(src.For(WizardPage::Confirm), ReportDevice::Printer), &pages);
    // The confirm report fits on one page.
    EXPECT_EQ(pages, 1);
    EXPECT_NE(confirm.find("VEK Korvane Version 2.30"), std::string::npos);
    EXPECT_NE(confirm.find("Password Change Confirmation"), std::string::npos);
    EXPECT_NE(confirm.find("G<R>P.USR"), std::string::npos);
    EXPECT_NE(confirm.find("********"), std::string::npos);
    EXPECT_EQ(confirm.find(kGenerated), std::string::npos);

    const std::string email =
        PdfText(*ReportForPage(src.For(WizardPage::Result, false), ReportDevice::Printer));
    EXPECT_NE(email.find("New Password:"), std::string::npos);
    EXPECT_EQ(email.find(kTyped), std::string::npos);
    EXPECT_NE(PdfText(*ReportForPage(src.For(WizardPage::Result, true), ReportDevice::Printer))
                  .find(kTyped),
              std::string::npos);
}

TEST(ReportPdf, AHundredRowsRunOverPagesEachWithItsColumnTitlesAndPageNOfM)
{
    Sources src;
    src.progress.clear();
    // 100 rows cannot fit on one page, so the report must break.
    for (int i = 0; i < 100; ++i)
        src.progress.push_back(Row("\\S" + std::to_string(1000 + i), RowState::Success,
                                   "Password changed on row " + std::to_string(i)));
    int pages = 0;
    const std::string text =
        PdfText(*ReportForPage(src.For(WizardPage::Progress), ReportDevice::Printer), &pages);
    ASSERT_GE(pages, 2);
    const std::string last = "Page " + std::to_string(pages) + " of " + std::to_string(pages);
    EXPECT_NE(text.find("Page 1 of " + std::to_string(pages)), std::string::npos);
    EXPECT_NE(text.find(last), std::string::npos);
    // Row messages read "Password changed on row", never "Message", so each hit is the column
    // title, which must appear once per page.
    std::size_t titles = 0;
    for (std::size_t at = 0; (at = text.find("Message", at)) != std::string::npos; ++at)
        ++titles;
    EXPECT_EQ(titles, static_cast<std::size_t>(pages));
    // The first, middle and last rows must all appear, whatever page they fall on.
    for (const char* row : {"\\S1000", "\\S1050", "\\S1099", "row 99"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    EXPECT_EQ(text.find("\\S1099"), text.rfind("\\S1099")); // every row once
}

TEST(ReportPage, LetterWithHalfInchMargins)
{
    const QPageLayout layout = ReportPageLayout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    // 12.7 mm is half an inch on each side.
    EXPECT_EQ(layout.margins(QPageLayout::Millimeter), QMarginsF(12.7, 12.7, 12.7, 12.7));
    // Pages are described as "Page n of m", counting from 1 as the PDF test reads them.
    EXPECT_EQ(PageDescription(2, 7), "Page 2 of 7");
}

} // namespace
