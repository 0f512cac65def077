// A window built on the base, as the programs build theirs: its Print Window command prints its
// plain-text rendering through the print frame (read back from the PDF), its Copy Window command
// puts the text and the escaped HTML rendering on the clipboard.
#include "common/print/ui/form_printing.h"
#include "common/text/html_format.h"
#include "common/text/ui/html_clipboard.h"
#include "common/window/silent_abort.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/progress_dialog.h"
#include "support/print_fakes.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPageLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::common::ui;
using vek::common::HtmlEscape;

// A status window listing host texts, one per line.
class StatusWindow : public TVekCtxForm {
public:
    // Keeps the lines and a reference to the message service, which must outlive the window; each
    // line becomes a label, and both command handlers are assigned before UpdateSysMenu is called.
    StatusWindow(std::vector<std::string> lines, vek::common::MessageService& messages)
        : lines_(std::move(lines)), messages_(messages)
    {
        setObjectName(QStringLiteral("frmSessionStatus"));
        // The title holds '<' and a backslash: the copy test expects it escaped inside the HTML
        // TITLE, and it is also handed to PrintWithProgress.
        setWindowTitle(QStringLiteral("Session Status <\\PROD>"));
        auto* layout = new QVBoxLayout(this);
        for (const std::string& line : lines_)
            layout->addWidget(new QLabel(QString::fromStdString(line), this));
        // The handlers capture this; the tests' Ctrl+Alt+P and Ctrl+Alt+Insert key clicks are
        // expected to end up running them.
        OnFormPrint = [this](QWidget&) { VekCtxFormFormPrint(); };
        OnFormCopy = [this](QWidget&) { VekCtxFormFormCopy(); };
        UpdateSysMenu();
    }

private:
    static constexpr int kLinesPerPage = 2;

    int PageCount() const
    {
        // Rounds up: the three test lines give (3 + 2 - 1) / 2 = 2 pages, four lines also give 2,
        // and no lines give 0.
        return (static_cast<int>(lines_.size()) + kLinesPerPage - 1) / kLinesPerPage;
    }

    void VekCtxFormFormPrint()
    {
        // The page count becomes the progress maximum, and the callback reads it back through
        // GetProgressMax, so its loop runs exactly PageCount() times.
        PrintWithProgress(
            PageCount(), windowTitle().toStdString(),
            [this](QWidget*, QPrintDialog&, TfrmVekProgress& progress) {
                PrinterJob& printer = CurrentPrinter();
                printer.BeginDoc();
                for (int page = 0; page < progress.GetProgressMax(); ++page) {
                    // A new page only between pages, so the first page is the one BeginDoc opened
                    // and no blank page leads.
                    if (page > 0)
                        printer.NewPage();
                    progress.StepIt();
                    // Cancelling throws out of the callback after the step is counted, so EndDoc
                    // is not reached for that job.
                    if (progress.Cancelled())
                        throw vek::common::SilentAbort();
                    QString text;
                    // Page p takes indices 2p up to but not including min(2p + 2, count); for page
                    // 1 of three lines that is index 2 alone.
                    for (int i = page * kLinesPerPage;
                         i < std::min<int>((page + 1) * kLinesPerPage, lines_.size()); ++i)
                        text += QString::fromStdString(lines_[static_cast<std::size_t>(i)]) + "\n";
                    // The same text box, with all four margins 0.5, on every page, aligned to its
                    // top-left.
                    printer.Canvas().drawText(GetPrintRect(0.5, 0.5, 0.5, 0.5),
                                              Qt::AlignLeft | Qt::AlignTop, text);
                }
                printer.EndDoc();
            },
            this, messages_);
    }

    void VekCtxFormFormCopy()
    {
        QString text;
        std::string html = "<TABLE>";
        for (const std::string& line : lines_) {
            text += QString::fromStdString(line) + "\n";
            // The clipboard text keeps the raw lines, while each HTML cell gets the escaped line,
            // so '<' and '&' from host text cannot turn into markup.
            html += "<TR><TD>" + HtmlEscape(line) + "</TD></TR>";
        }
        html += "</TABLE>";
        CopyTextAndHtmlToClipboard(text, windowTitle().toStdString(), html);
    }

    std::vector<std::string> lines_;
    vek::common::MessageService& messages_;
};

// Three lines fill two pages at two per page; the second line holds '<', '>' and '&' to check
// escaping.
const std::vector<std::string> kLines{"\\PROD: password changed", "\\TEST: <refused> & locked",
                                      "\\DEV: not reached"};

// Waits until the window is active, so the Ctrl+Alt key clicks that follow are delivered to it.
void Activate(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(WindowCommands, PrintWindowPrintsTheWindowsTextPageByPage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("status.pdf"));
    QPrinter& device = CurrentPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(output);
    // Output goes to a PDF in a temporary folder, A4 portrait with zero margins, so its text can
    // be read back page by page.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Inch));

    vek::test::RecordingMessages messages;
    StatusWindow w(kLines, messages);
    Activate(w);
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);

    EXPECT_TRUE(messages.boxes.empty());
    const QStringList pages =
        vek::test::PdfText(output, false).split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("\\PROD: password changed"));
    EXPECT_TRUE(pages[0].contains("\\TEST: <refused> & locked"));
    // The page break must fall after the second line.
    EXPECT_FALSE(pages[0].contains("\\DEV"));
    EXPECT_TRUE(pages[1].contains("\\DEV: not reached"));
}

TEST(WindowCommands, CopyWindowPutsBothRenderingsWithHostTextsEscaped)
{
    vek::test::RecordingMessages messages;
    StatusWindow w(kLines, messages);
    Activate(w);
    QTest::keyClick(&w, Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "\\PROD: password changed\n\\TEST: <refused> & locked\n"
                            "\\DEV: not reached\n");
    const QString html = data->html();
    EXPECT_TRUE(html.contains("<TITLE>Session Status &lt;\\PROD&gt;</TITLE>"));
    EXPECT_TRUE(html.contains("<TD>\\TEST: &lt;refused&gt; &amp; locked</TD>"));
    EXPECT_FALSE(html.contains("<refused>"));
}

} // namespace
