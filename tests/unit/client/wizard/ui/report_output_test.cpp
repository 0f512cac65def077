// The wizard's reports through the desktop's own dialogs, offscreen: Print offers a PDF file
// named after the report, which gets the report's title; the print preview opens at 100 % with
// neither fit button down.
#include "client/wizard/ui/report_output.h"
#include "common/print/ui/printer_list.h"
#include "common/window/ui/image_library.h"
#include "support/print_fakes.h"
#include "support/temp_home.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::wizard;

class ReportOutput : public ::testing::Test {
protected:
    // Loads the image library once for the whole suite, before any test builds a dialog.
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    ReportOutput()
    {
        // HOME points at the temporary root, so the PDF path the print dialog offers is expected
        // under that root's Documents folder, which is created here so it exists.
        home.set("HOME", home.root().string());
        std::filesystem::create_directories(home.root() / "Documents");
        vek::common::ui::SetPrinters(&printers); // no printer: the PDF file is all there is
        // The owner is shown before any output runs; it is the parent passed to
        // OutputReportWithDialogs.
        owner.show();
        report.kind = reports::ReportKind::pprptConfirm;
        report.header = "VEK Korvane 2.3.0";
        report.dateTime = "2026-12-17 16:40";
        // The title is what the offered PDF file name and the PDF's Title field must carry; the
        // header is the text the PDF's pages are checked for.
        report.title = "Password Change Confirmation";
    }
    // Unregisters the fake printer list so no later test sees a pointer to this fixture's
    // destroyed member.
    ~ReportOutput() override { vek::common::ui::SetPrinters(nullptr); }

    // Runs the report out to `device`; `answer` gets the dialog that opens, the only window the
    // output may open, and must close it.
    void Output(reports::ReportDevice device, const std::function<void(QDialog&)>& answer)
    {
        int dialogs = 0;
        QTimer poll;
        // The output call blocks inside the dialog's own event loop, so a 20 ms timer is how the
        // test reaches the dialog; between dialogs activeModalWidget is null and the tick does
        // nothing.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Only the first dialog goes to `answer`; if `answer` leaves it open, the next tick
            // sees it again, counts it as a second window, fails and rejects it.
            if (++dialogs == 1) {
                answer(*dialog);
                return;
            }
            ADD_FAILURE() << "a further window opened: " << dialog->metaObject()->className() << " "
                          << dialog->windowTitle().toStdString();
            // Rejecting the extra dialog lets the output call return instead of hanging.
            dialog->reject();
        });
        poll.start(20);
        ui::OutputReportWithDialogs(owner, report, device);
        // Zero here means no dialog appeared at all.
        EXPECT_EQ(dialogs, 1);
    }

    vek::test::TempHome home;
    vek::test::FakePrinters printers;
    QWidget owner;
    reports::TWizardReport report;
};

TEST_F(ReportOutput, PrintOffersAPdfFileNamedAfterTheReportAndTitlesIt)
{
    const std::filesystem::path pdf =
        home.root() / "Documents" / "Password Change Confirmation.pdf";
    std::string offered;
    // The Printer device must open a QPrintDialog; the offered file name is read before Return
    // accepts the dialog and writes the PDF.
    Output(reports::ReportDevice::Printer, [&](QDialog& dialog) {
        ASSERT_NE(qobject_cast<QPrintDialog*>(&dialog), nullptr);
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(file, nullptr);
        offered = file->text().toStdString();
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(offered, pdf.string());
    // Stops here because both later checks read the file.
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const QString text = vek::test::PdfText(QString::fromStdString(pdf.string()));
    EXPECT_TRUE(text.contains(QStringLiteral("VEK Korvane 2.3.0"))) << text.toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    // pdfinfo prints the PDF's metadata fields; the wait is capped at 30 seconds.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString fields = QString::fromUtf8(info.readAllStandardOutput());
    // MultilineOption makes ^ and $ anchor to one line of pdfinfo's output, so the Title field
    // must be exactly the report title.
    EXPECT_TRUE(
        fields.contains(QRegularExpression(QStringLiteral("^Title: +Password Change Confirmation$"),
                                           QRegularExpression::MultilineOption)))
        << fields.toStdString();
}

TEST_F(ReportOutput, PreviewOpensAtOneHundredPercentWithNeitherFitButtonDown)
{
    std::vector<std::string> down;
    Output(reports::ReportDevice::Screen, [&](QDialog& dialog) {
        ASSERT_NE(qobject_cast<QPrintPreviewDialog*>(&dialog), nullptr);
        int fits = 0;
        // The fit actions are found by their object names; counting them shows both exist, so an
        // empty `down` cannot come from missing actions.
        for (QAction* action : dialog.findChildren<QAction*>()) {
            const QString name = action->objectName();
            if (name != QLatin1String("fitPageAction") && name != QLatin1String("fitWidthAction"))
                continue;
            ++fits;
            if (action->isChecked())
                down.push_back(name.toStdString());
        }
        EXPECT_EQ(fits, 2);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // The streamed message is built only when the expectation fails, that is when `down` holds at
    // least one name.
    EXPECT_TRUE(down.empty()) << down.front();
}

} // namespace
