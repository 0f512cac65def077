// The property-window base offscreen: edits by the user mark it modified and enable Apply, values
// the window sets itself do not; OK closes only after a completed write; Copy Window puts the
// report's text and HTML on the clipboard; Print Window prints a long report on further pages
// instead of cutting it.
#include "common/print/ui/printer_job.h"
#include "common/window/ui/property_window.h"
#include "support/print_fakes.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

namespace {

using vek::common::ui::CurrentPrinter;
using vek::common::ui::TVekPropertyWindow;
using vek::common::window::PropertyReport;
using vek::common::window::ReportAsText;
using vek::common::window::ReportSection;

// A window of two pages with an edit and a check box, and a write whose outcome the test sets.
class PropertyWindow : public testing::Test {
protected:
    // SetUp builds two pages, an edit and a check box on General, and OK, Cancel and Apply. Calls
    // to OnApply are counted in writes, and its result comes from writeCompletes, so each test
    // chooses whether a write completes.
    void SetUp() override
    {
        QWidget* general = window.AddPage("tbsGeneral", QStringLiteral("General"));
        window.AddPage("tbsSecurity", QStringLiteral("Security"));
        owner = new QLineEdit(general);
        owner->setObjectName(QStringLiteral("txtOwner"));
        audited = new QCheckBox(QStringLiteral("Audited"), general);
        ok = window.AddOkButton("cmdOk", QStringLiteral("OK"));
        window.AddCancelButton("cmdCancel", QStringLiteral("Cancel"));
        apply = window.AddApplyButton("cmdApply", QStringLiteral("&Apply"));
        // WatchEdits is given the whole window after the edit and check box exist. The tests show
        // both controls are watched.
        window.WatchEdits(&window);
        // Returning false stands for a write that did not complete.
        window.Sheet().OnApply = [this] {
            ++writes;
            return writeCompletes;
        };
        // Message boxes go to the recorder, so tests can read their text instead of a box
        // appearing.
        window.SetMessages(messages);
    }

    TVekPropertyWindow window;
    QLineEdit* owner = nullptr;
    QCheckBox* audited = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* apply = nullptr;
    vek::test::RecordingMessages messages;
    int writes = 0;
    bool writeCompletes = true;
};

TEST_F(PropertyWindow, UserEditsEnableApplyAndValuesTheWindowSetsDoNot)
{
    // The page control is named pgcMain and holds one tab per AddPage call.
    EXPECT_EQ(window.Pages()->objectName(), QStringLiteral("pgcMain"));
    EXPECT_EQ(window.Pages()->count(), 2);
    {
        // Changes made while this QuietEdits object lives, up to the closing brace, are not
        // counted as user edits.
        TVekPropertyWindow::QuietEdits filling(window);
        owner->setText(QStringLiteral("SUPER.SUPER"));
        audited->setChecked(true);
    }
    EXPECT_FALSE(window.Sheet().Modified());
    EXPECT_FALSE(apply->isEnabled());

    window.show();
    // One typed key is enough to mark the sheet modified.
    QTest::keyClicks(owner, QStringLiteral("X"));
    EXPECT_TRUE(window.Sheet().Modified());
    EXPECT_TRUE(apply->isEnabled());

    writeCompletes = false;
    // A write that does not complete leaves Apply enabled.
    apply->click();
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(apply->isEnabled()) << "a write that did not complete can be tried again";

    writeCompletes = true;
    // A completed write disables Apply until the next user edit, here a click on the check box.
    apply->click();
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(apply->isEnabled());
    audited->click();
    EXPECT_TRUE(apply->isEnabled());
}

TEST_F(PropertyWindow, OkClosesOnlyAfterTheWriteCompleted)
{
    window.show();
    QTest::keyClicks(owner, QStringLiteral("SUPER.OPER"));
    writeCompletes = false;
    // OK with an incomplete write calls OnApply but keeps the window open.
    ok->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(writes, 1);

    writeCompletes = true;
    QTest::keyClick(owner, Qt::Key_Return); // OK is the default button
    EXPECT_FALSE(window.isVisible());
    // A completed write through OK closes the window with the Accepted result.
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(writes, 2);
}

TEST_F(PropertyWindow, CopyWindowPutsTheReportAsTextAndHtml)
{
    // The window has no context commands until a report is set.
    EXPECT_TRUE(window.CtxCommands().empty());
    window.SetReport([] {
        // The report has a title and one untitled section with one row. The row's value holds <, &
        // and > to test escaping.
        return PropertyReport{"$DATA Properties", {{"", {{"Owner: ", "<R&D>"}}}}};
    });
    ASSERT_EQ(window.CtxCommands().size(), 3U); // Print Window, Copy Window, separator
    window.OnFormCopy(window);

    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // The plain text has the title, a blank line, then the row indented by a tab. Every line ends
    // in CRLF.
    EXPECT_EQ(copied->text(), QStringLiteral("$DATA Properties\r\n\r\n\tOwner: <R&D>\r\n"));
    // The HTML carries the value escaped and never raw.
    EXPECT_TRUE(copied->html().contains(QStringLiteral("&lt;R&amp;D&gt;")));
    EXPECT_FALSE(copied->html().contains(QStringLiteral("<R&D>")));
}

TEST_F(PropertyWindow, PrintWindowGoesOnToFurtherPagesInsteadOfCuttingTheReport)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("report.pdf"));
    // The current printer's device is pointed at a PDF file in a temporary folder, so the printed
    // text can be read back.
    vek::test::SendToPdf(CurrentPrinter().Device(), output);

    // 150 rows are more than one page can hold.
    ReportSection rows{"Files", {}};
    for (int i = 1; i <= 150; ++i)
        rows.rows.push_back(
            {"File " + std::to_string(i) + ": ", "$DATA.SUB.F" + std::to_string(i)});
    window.SetReport([rows] { return PropertyReport{"Long Report", {rows}}; });
    window.printSteps.pause = 0;
    // The zero timer fires inside the print dialog's own event loop and accepts the dialog, so
    // printing goes on without a user.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    window.OnFormPrint(window);

    // No message box was shown while printing.
    EXPECT_TRUE(messages.boxes.empty());
    const QString printed = vek::test::PdfText(output, false);
    // The trailing "\n" makes F1 match only its own line, not the start of F10 or F150.
    EXPECT_TRUE(printed.contains(QStringLiteral("$DATA.SUB.F1\n")));
    EXPECT_TRUE(printed.contains(QStringLiteral("$DATA.SUB.F150"))) << "nothing is cut";
    // PdfText separates pages with form feeds, so at least two mean the rows ran past the first
    // page.
    EXPECT_GE(printed.count(QLatin1Char('\f')), 2) << "the rows go on to a second page";
}

TEST(PlainTextPages, SplitsByLinesAndKeepsEveryLine)
{
    using vek::common::ui::PlainTextPages;
    // Lines are split on CRLF, two per page: "a\nb", then "c". The trailing line end adds no empty
    // page.
    EXPECT_EQ(PlainTextPages(QStringLiteral("a\r\nb\r\nc\r\n"), 2),
              (QStringList{QStringLiteral("a\nb"), QStringLiteral("c")}));
    EXPECT_EQ(PlainTextPages(QStringLiteral("a\nb"), 5), QStringList{QStringLiteral("a\nb")});
    // A page too small for one line still takes one, so the text ends.
    EXPECT_EQ(PlainTextPages(QStringLiteral("a\nb"), 0),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Empty text still gives one empty page.
    EXPECT_EQ(PlainTextPages(QString(), 3), QStringList{QString()});
}

} // namespace
