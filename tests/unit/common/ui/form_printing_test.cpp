// Printing a window's pages through the print frame to a PDF file, read back with pdftotext:
// the steps the callback sees, Cancel, printer errors, the print rectangle, choosing a printer.
#include "common/print/ui/form_printing.h"
#include "common/print/ui/printer_job.h"
#include "common/print/ui/printer_list.h"
#include "common/window/silent_abort.h"
#include "common/window/ui/progress_dialog.h"
#include "support/manual_clock.h"
#include "support/print_fakes.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPalette>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using vek::common::MessageButtons;
using vek::common::MessageIcon;
using vek::common::PrinterDescription;
using vek::common::SilentAbort;
using vek::test::FakePrinters;
using vek::test::PdfText;
using vek::test::RecordingMessages;
using namespace vek::common::ui;

// Every test prints on the current printer, set to write a PDF file into a folder of its own.
class FormPrinting : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        output = folder.filePath(QStringLiteral("window.pdf"));
        vek::test::SendToPdf(CurrentPrinter().Device(), output);
    }

    // A window's callback: pages as the progress dialog counts them, each with its step line.
    PagePrinter PrintPages(int cancelAt = 0)
    {
        return [this, cancelAt](QWidget*, QPrintDialog& dialog, TfrmVekProgress& progress) {
            // The print dialog would be shown here; the tests print with its defaults.
            EXPECT_EQ(dialog.printer(), &CurrentPrinter().Device());
            fromTo = {dialog.fromPage(), dialog.toPage()};
            mode = progress.Model().Mode();
            progress.show();
            PrinterJob& printer = CurrentPrinter();
            printer.BeginDoc();
            canvasFont = printer.Canvas().font();
            for (int page = 1; page <= progress.GetProgressMax(); ++page) {
                if (page > 1)
                    printer.NewPage();
                progress.StepIt();
                steps.push_back(progress.Model().CountLine());
                if (page == cancelAt)
                    progress.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                if (progress.Cancelled())
                    throw SilentAbort();
                const QRect r = GetPrintRect(0.5, 0.5, 0.5, 0.5);
                printer.Canvas().drawText(r, Qt::AlignLeft | Qt::AlignTop,
                                          QString::fromStdString(steps.back()));
            }
            printer.EndDoc();
        };
    }

    QStringList FolderEntries() const
    {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
    QString output;
    RecordingMessages messages;
    std::vector<std::string> steps;
    std::pair<int, int> fromTo;
    int mode = -1;
    QFont canvasFont;
};

TEST_F(FormPrinting, PrintsEveryPageAndStepsOncePerPage)
{
    const PrintFont before{QFont(QStringLiteral("Serif"), 20), Qt::red};
    CurrentPrinter().SetCanvasFont(before);

    PrintWithProgress(5, "Session status", PrintPages(), nullptr, messages);

    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(fromTo, std::make_pair(1, 5));
    EXPECT_EQ(mode, 9);
    EXPECT_EQ(steps, (std::vector<std::string>{"Printing page 1 of 5", "Printing page 2 of 5",
                                               "Printing page 3 of 5", "Printing page 4 of 5",
                                               "Printing page 5 of 5"}));
    EXPECT_EQ(canvasFont.pointSize(), 8);
    EXPECT_EQ(CurrentPrinter().Device().docName(), "Session status");
    // The canvas has its own font back.
    EXPECT_EQ(CurrentPrinter().CanvasFont().font, before.font);
    EXPECT_EQ(CurrentPrinter().CanvasFont().color, before.color);

    const QString text = PdfText(output);
    EXPECT_EQ(text.count(QChar('\f')), 5) << text.toStdString();
    const QStringList pages = text.split(QChar('\f'));
    for (int page = 1; page <= 5; ++page)
        EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Printing page %1 of 5").arg(page)))
            << pages[page - 1].toStdString();
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("window.pdf")}); // no spool left
}

// What is printed to a file may be a report with a new password in it: the file is its owner's
// alone whatever the umask and the file there before, through the print frame and through
// PrintPrivately alike; a print that fails leaves the earlier file and no spool.
TEST_F(FormPrinting, PrintedFilesAreTheirOwnersAlone)
{
    const auto modeOf = [](const QString& file) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        return st.st_mode & 07777;
    };
    QFile earlier(output);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    ASSERT_TRUE(earlier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const mode_t oldMask = ::umask(0);
    PrintWithProgress(1, "Session status", PrintPages(), nullptr, messages);
    EXPECT_EQ(modeOf(output), 0600u);

    const QString report = folder.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    vek::test::SendToPdf(printer, report);
    const auto paint = [](QPrinter& to) {
        QPainter painter;
        if (!painter.begin(&to))
            return false;
        painter.drawText(100, 100, QStringLiteral("New Password: SECRET"));
        return painter.end();
    };
    EXPECT_TRUE(PrintPrivately(printer, paint));
    EXPECT_EQ(modeOf(report), 0600u);
    EXPECT_TRUE(PdfText(report).contains(QStringLiteral("SECRET")));
    EXPECT_EQ(printer.outputFileName(), report);
    ::umask(oldMask);

    EXPECT_FALSE(PrintPrivately(printer, [](QPrinter&) { return false; }));
    EXPECT_TRUE(PdfText(report).contains(QStringLiteral("SECRET")));
    EXPECT_EQ(FolderEntries(),
              (QStringList{QStringLiteral("report.pdf"), QStringLiteral("window.pdf")}));
}

TEST_F(FormPrinting, CancelDuringAPageAbortsTheJobWithoutAMessage)
{
    PrintWithProgress(5, "Session status", PrintPages(2), nullptr, messages);

    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_FALSE(CurrentPrinter().Printing());
    EXPECT_TRUE(FolderEntries().isEmpty()); // neither a half document nor its spool
}

TEST_F(FormPrinting, ACancelledJobLeavesAnEarlierOutputAsItWas)
{
    QFile earlier(output);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the listing printed yesterday");
    earlier.close();

    PrintWithProgress(5, "Session status", PrintPages(3), nullptr, messages);

    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "the listing printed yesterday");
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("window.pdf")});
}

// A plain-text window printed with the print dialog first and a pause after the page: the
// dialog's Cancel prints nothing, Cancel in the progress dialog during the pause aborts the job,
// and otherwise the text is on the page.
TEST_F(FormPrinting, APlainTextWindowAsksForThePrinterAndCanBeCancelledDuringItsPause)
{
    const QString text = QStringLiteral("Password Quality Settings\n\tOn");
    vek::test::ManualClock clock;
    const auto answerDialog = [](bool accept) {
        QTimer::singleShot(0, [accept] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                accept ? dialog->accept() : dialog->reject();
        });
    };
    const PlainTextPrintSteps asking{1500, &clock};

    answerDialog(false);
    PrintPlainTextWindow("Password Quality Settings", text, nullptr, messages, asking);
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_TRUE(FolderEntries().isEmpty());

    answerDialog(true);
    clock.duringSleep = [&clock](auto until) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<TfrmVekProgress*>(w))
                progress->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        clock.Advance(until - clock.Now());
    };
    PrintPlainTextWindow("Password Quality Settings", text, nullptr, messages, asking);
    EXPECT_GT(clock.sleeps, 0);
    EXPECT_FALSE(CurrentPrinter().Printing());
    EXPECT_TRUE(FolderEntries().isEmpty());

    answerDialog(true);
    clock.duringSleep = nullptr;
    PrintPlainTextWindow("Password Quality Settings", text, nullptr, messages, asking);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(PdfText(output).contains(QStringLiteral("Password Quality Settings")));
}

TEST_F(FormPrinting, APrinterErrorShowsItsBoxAndAbortsTheJob)
{
    PrintWithProgress(
        3, "Status",
        [](QWidget*, QPrintDialog&, TfrmVekProgress&) {
            CurrentPrinter().BeginDoc();
            throw PrinterError("Paper jam in tray 2");
        },
        nullptr, messages);

    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Printer Error");
    EXPECT_EQ(messages.boxes[0].text,
              "Cannot successfully print document.  Error: Paper jam in tray 2");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::Ok);
    EXPECT_FALSE(CurrentPrinter().Printing());
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(FormPrinting, AnOutputThatCannotBeWrittenIsAPrinterError)
{
    CurrentPrinter().Device().setOutputFileName(folder.filePath(QStringLiteral("gone/window.pdf")));
    PrintWithProgress(2, "Status", PrintPages(), nullptr, messages);

    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Printer Error");
    const std::string prefix = "Cannot successfully print document.  Error: ";
    EXPECT_EQ(messages.boxes[0].text.substr(0, prefix.size()), prefix);
    EXPECT_GT(messages.boxes[0].text.size(), prefix.size());
    EXPECT_TRUE(steps.empty());
}

TEST_F(FormPrinting, OtherErrorsGoOnToTheCallerAfterTheJobIsAborted)
{
    EXPECT_THROW(PrintWithProgress(
                     2, "Status",
                     [](QWidget*, QPrintDialog&, TfrmVekProgress&) {
                         CurrentPrinter().BeginDoc();
                         throw std::logic_error("window gone");
                     },
                     nullptr, messages),
                 std::logic_error);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(CurrentPrinter().Printing());
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(FormPrinting, ThePrintFontIsTheSmallSansSerifInWindowTextColour)
{
    const PrintFont font = CreatePrintFont();
    EXPECT_EQ(font.font.pointSize(), 8);
    EXPECT_EQ(font.font.weight(), QFont::Normal);
    EXPECT_FALSE(font.font.italic());
    EXPECT_EQ(font.color, QGuiApplication::palette().color(QPalette::WindowText));
}

TEST_F(FormPrinting, ThePrintRectangleLiesInsideTheMarginsLessTheUnprintableBorder)
{
    QPrinter& device = CurrentPrinter().Device();
    // Letter at 300 dpi is 2550 x 3300 pixels; 0.5 inch is 150 pixels.
    EXPECT_EQ(GetPrintRect(device, 0.5, 0.5, 0.5, 0.5), QRect(150, 150, 2250, 3000));
    // An unprintable border of 0.25 inch: the canvas starts there, the margins count from the
    // paper's edge.
    device.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    EXPECT_EQ(GetPrintRect(device, 0.5, 0.5, 0.5, 0.5), QRect(75, 75, 2250, 3000));
    // A margin inside that border leaves the canvas's edge.
    EXPECT_EQ(GetPrintRect(device, 0.1, 0.1, 0.1, 0.1), QRect(0, 0, 2400, 3150));
    device.setFullPage(true);
    EXPECT_EQ(GetPrintRect(device, 0.5, 0.5, 0.5, 0.5), QRect(150, 150, 2250, 3000));
}

TEST_F(FormPrinting, APrinterMissingFromTheListCannotBeChosen)
{
    FakePrinters fake;
    fake.names = {"P2"};
    SetPrinters(&fake);
    PrinterDescription p1;
    p1.name = "P1";
    p1.port = "LPT1:";
    EXPECT_EQ(PrinterDisplayName(p1), "P1 on LPT1:");
    EXPECT_THROW(SelectPrinterDevMode(p1, messages), SilentAbort);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Invalid Printer");
    EXPECT_EQ(messages.boxes[0].text, "Sorry, but I cannot print on that device.");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::Ok);
    // The current printer is untouched.
    EXPECT_EQ(CurrentPrinter().Device().outputFileName(), output);

    // Listed, but unknown to the print system: refused without a box of its own.
    fake.names = {"P1"};
    EXPECT_EQ(PrinterDisplayName(p1), "P1");
    messages.boxes.clear();
    EXPECT_THROW(SelectPrinterDevMode(p1, messages), SilentAbort);
    EXPECT_TRUE(messages.boxes.empty());
    SetPrinters(nullptr);
}

// Print Window: the print dialog comes first, and where there is no printer it offers a PDF
// file in the documents folder; Cancel there prints nothing.
class PrintWindowDialog : public FormPrinting {
protected:
    void SetUp() override
    {
        FormPrinting::SetUp();
        home.set("HOME", home.root().string());
        std::filesystem::create_directories(home.root() / "Documents");
        // No printer, and nothing chosen yet: the device's state on a fresh start.
        SetPrinters(&none);
        CurrentPrinter().Device().setOutputFileName(QString());
    }
    void TearDown() override { SetPrinters(nullptr); }

    // Prints a window's text, answering the print dialog as `accept` says.
    void PrintAnswering(bool accept)
    {
        QTimer::singleShot(0, [this, accept] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "the print dialog opens first";
            offered = dialog->printer()->outputFileName();
            offeredFormat = dialog->printer()->outputFormat();
            accept ? dialog->accept() : dialog->reject();
        });
        PrintPlainTextWindow("Active Servers", "Active Servers\n\n\t$KV\n", nullptr, messages);
    }

    vek::test::TempHome home;
    FakePrinters none;
    QString offered;
    QPrinter::OutputFormat offeredFormat = QPrinter::NativeFormat;
};

TEST_F(PrintWindowDialog, WithoutAPrinterItOffersAPdfFileInTheDocumentsFolder)
{
    PrintAnswering(true);
    const QString expected =
        QString::fromStdString((home.root() / "Documents" / "Active Servers.pdf").string());
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(offeredFormat, QPrinter::PdfFormat);
    EXPECT_TRUE(messages.boxes.empty())
        << messages.shown().front() << CurrentPrinter().Device().outputFileName().toStdString();
    EXPECT_TRUE(PdfText(expected).contains("$KV"));
}

TEST_F(PrintWindowDialog, CancelInTheDialogPrintsNothing)
{
    PrintAnswering(false);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(std::filesystem::is_empty(home.root() / "Documents"));
    EXPECT_FALSE(CurrentPrinter().Printing());
}

} // namespace
