// The N-up printer on the current printer, written to a PDF file and read back with pdftotext:
// a file two-up with its furniture, the clipboard's text, and a clipboard without text.
#include "common/print/ui/nup_printer.h"
#include "common/print/ui/printer_job.h"
#include "support/print_fakes.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace vek::common;
using namespace vek::common::ui;
using vek::test::PdfText;

class NUpPdf : public testing::Test {
protected:
    // Every test prints into a fresh temporary PDF through the shared current printer, so the
    // output can be read back as text.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        output = folder.filePath(QStringLiteral("listing.pdf"));
        vek::test::SendToPdf(CurrentPrinter().Device(), output);
        // The copy count is reset to 1, so a count left by another test cannot repeat sheets.
        CurrentPrinter().Device().setCopyCount(1);
        // DateText is replaced, so the header's date is a fixed text the checks can search for.
        nup.DateText = [] { return std::string("12/15/26"); };
    }

    QTemporaryDir folder;
    QString output;
    TManyUp nup;
    // Members start in declaration order, so nup exists before services is built on it.
    QtNUpServices services{nup};
};

TEST_F(NUpPdf, AFilePrintsTwoUpWithItsFurniture)
{
    const QString file = folder.filePath(QStringLiteral("source.txt"));
    QFile source(file);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 150; ++i)
        source.write(QStringLiteral("listing line %1\n").arg(i).toLatin1());
    // The form feed forces a new page, and the tab-started line must land on the last sheet.
    source.write("\f\tlast page\n");
    source.close();

    nup.SetFont({"DejaVu Sans Mono", 8, false});
    nup.SetTitle("Catalog listing");
    ASSERT_TRUE(nup.Print(file.toStdString()));

    // Landscape letter sheets; the printer keeps its own orientation for what it prints next.
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {output});
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    // 792 by 612 points is a landscape letter sheet, set for this job only; the next line checks
    // that the printer itself stays portrait.
    EXPECT_TRUE(pdfinfo.readAllStandardOutput().contains("Page size:       792 x 612 pts"));
    EXPECT_EQ(CurrentPrinter().Device().pageLayout().orientation(), QPageLayout::Portrait);
    const QString text = PdfText(output, false);
    // Sheets are split at form feeds, and SkipEmptyParts drops the empty piece after the last one.
    const QStringList sheets = text.split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(sheets.size(), 2) << text.toStdString();
    EXPECT_TRUE(sheets[0].contains(QStringLiteral("Catalog listing")));
    EXPECT_TRUE(sheets[0].contains(QStringLiteral("12/15/26 Page: 1")));
    EXPECT_TRUE(sheets[0].contains(QStringLiteral("listing line 1\n")));
    EXPECT_TRUE(sheets[0].contains(QStringLiteral("listing line 80")));
    EXPECT_TRUE(text.contains(QStringLiteral("listing line 150")));
    EXPECT_TRUE(sheets.back().contains(QStringLiteral("last page")));
    // The last sheet's footer number equals the number of sheets.
    EXPECT_TRUE(sheets.back().contains(QStringLiteral("12/15/26 Page: %1").arg(sheets.size())));
    EXPECT_FALSE(CurrentPrinter().Printing());
}

TEST_F(NUpPdf, TheClipboardPrintsItsText)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("from the clipboard\nsecond line"));
    nup.SetColumns(1);
    // The clipboard is printed in a single column, under the title CLIPBOARD.
    ASSERT_TRUE(nup.Print(kNUpClipboard));
    const QString text = PdfText(output, false);
    EXPECT_TRUE(text.contains(QStringLiteral("from the clipboard"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("second line")));
    EXPECT_TRUE(text.contains(QStringLiteral("CLIPBOARD")));

    // The old output is removed first, so the exists check shows whether the failed print wrote
    // anything.
    QFile::remove(output);
    // An empty QMimeData holds no text, so Print refuses and returns false.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    EXPECT_FALSE(nup.Print(kNUpClipboard));
    EXPECT_FALSE(QFile::exists(output));
}

} // namespace
