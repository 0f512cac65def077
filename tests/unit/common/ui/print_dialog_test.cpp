// The suite's print dialog offscreen, clicked as a user would: the printers and their texts, the
// page checks with their boxes, the range and option controls, copies and collation, the layout
// page handed to the N-up component, and the layout kept in FORM.ctx.
#include "common/print/ui/print_dialog.h"
#include "common/print/ui/printer_job.h"
#include "common/print/ui/printer_list.h"
#include "common/window/ui/image_library.h"
#include "support/print_fakes.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "support/widget_clicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

using namespace vek::common;
using namespace vek::common::ui;
using vek::test::FakePrinters;
using vek::test::RecordingMessages;

using vek::test::Tick;

class PrintDialog : public testing::Test {
protected:
    // Each test gets the picture bundle, a temporary data home for FORM.ctx, two fake printers and
    // a fresh dialog that reports to RecordingMessages.
    void SetUp() override
    {
        // The dialog shows pictures such as imgCollate and imgUp, so the bundle must be loaded
        // before it is built.
        LoadImageLibrary(QStringLiteral(VEK_IMAGE_BUNDLE));
        SetCtxDataFolder([this] { return home.dataHome(); });
        std::filesystem::create_directories(home.dataHome());
        // P1 reports a paper jam and has no default attribute; P2 has the default attribute and no
        // status. The dialog shows these as "Paper Jam" and "Default Printer; Ready".
        fake.printers = {
            {"P1", "LPT1:", "Laser 4000", "by the door", "Room 2", 0, kPrinterPaperJam},
            {"P2", "P2", "Ink 10", "", "", kPrinterAttributeDefault, 0},
        };
        // These are the platform's printer names. The Properties test shrinks this list to make P1
        // disappear after the dialog has opened.
        fake.names = {"P1 on LPT1:", "P2"};
        // The fake is installed before the dialog is made, so the dialog lists these two printers.
        SetPrinters(&fake);
        dialog = std::make_unique<TfrmVekPrintDlg>(messages);
    }
    void TearDown() override
    {
        // The dialog goes first, while the fake printers and the data folder it was built with are
        // still installed.
        dialog.reset();
        // OK leaves a wait cursor for the caller, and overrides stack, so every one is popped
        // before the next test.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        SetPrinters(nullptr);
        SetCtxDataFolder(nullptr);
    }

    template <class T>
    T* Find(const char* name) const
    {
        T* found = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString Text(const char* label) const { return Find<QLabel>(label)->text(); }
    QString Picture(const char* label) const
    {
        // Pictures are compared by the name the dialog stores in the label's "picture" property,
        // not by their pixels.
        return Find<QLabel>(label)->property("picture").toString();
    }
    // Selecting and deleting first means an empty text leaves the box empty. The typed keys pass
    // through the box's own filtering, as a user's would.
    void Type(const char* box, const QString& text)
    {
        auto* edit = Find<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void ClickOK() { QTest::mouseClick(Find<QPushButton>("cmdOK"), Qt::LeftButton); }

    std::string CtxText() const
    {
        // A missing FORM.ctx gives an empty string, so every find in the layout test fails on it.
        std::ifstream in(home.dataHome() / "nskCache" / "FORM.ctx");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    vek::test::TempHome home;
    FakePrinters fake;
    RecordingMessages messages;
    std::unique_ptr<TfrmVekPrintDlg> dialog;
};

TEST_F(PrintDialog, ShowsThePrintersAndWhatTheyReport)
{
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), "Print");
    EXPECT_GE(dialog->width(), 475);
    EXPECT_GE(dialog->height(), 311);
    EXPECT_EQ(dialog->ctxLabel(), "frmVekPrintDlg");
    auto* names = Find<QComboBox>("cboPrnNm");
    ASSERT_EQ(names->count(), 3);
    EXPECT_EQ(names->itemText(0), "P1");
    // The PDF entry always comes after the printers, which makes it the third entry with two
    // printers.
    EXPECT_EQ(names->itemText(2), "Print to File (PDF)") << "after the printers, always";
    // No fake printer is current, so the dialog starts on the first entry.
    EXPECT_EQ(names->currentIndex(), 0) << "none is current: the first";
    EXPECT_EQ(Text("lblStatus"), "Paper Jam");
    EXPECT_EQ(Text("lblType"), "Laser 4000");
    EXPECT_EQ(Text("lblWhere"), "LPT1:");
    EXPECT_EQ(Text("lblComment"), "by the door");

    names->setCurrentIndex(1);
    EXPECT_EQ(Text("lblStatus"), "Default Printer; Ready");
    EXPECT_EQ(Text("lblWhere"), "P2");
    EXPECT_EQ(Text("lblComment"), "");
    EXPECT_TRUE(messages.boxes.empty()) << "a listed printer is chosen without a box";

    // The help context follows the page shown: 1003 on the first page and 1004 on the second.
    EXPECT_EQ(dialog->HelpContext(), 1003);
    Find<QTabWidget>("pgcPrint")->setCurrentIndex(1);
    EXPECT_EQ(dialog->HelpContext(), 1004);
}

TEST_F(PrintDialog, OKKeepsTheDialogOpenUntilTheRangeIsRight)
{
    dialog->SetMaxPage(12);
    // These flags allow a page range and a selection; all 12 pages are counted in the All radio's
    // text.
    dialog->SetOptions(kPdPageNums | kPdSelection);
    dialog->show();
    EXPECT_EQ(Find<QRadioButton>("rbAll")->text(), "&All 12 pages");
    Tick(Find<QRadioButton>("rbPages"));
    // The Pages choice is reported as range 2; elsewhere Selection is 1 and All is 0.
    EXPECT_EQ(dialog->GetPrintRange(), 2);

    Type("txtFrom", "5");
    Type("txtTo", "3");
    // From 5 is above To 3, so OK shows one error box and the dialog stays open and usable.
    ClickOK();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Print");
    EXPECT_EQ(messages.boxes[0].text, "The 'From' value cannot be greater than the 'To' value.");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());

    // Empty boxes are read as 0, filled back in as "0", and refused as below the first page.
    Type("txtFrom", "");
    Type("txtTo", "");
    ClickOK();
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, "The 'From' value cannot be less than the first page.");
    EXPECT_EQ(Find<QLineEdit>("txtFrom")->text(), "0");
    EXPECT_EQ(Find<QLineEdit>("txtTo")->text(), "0");

    // 13 is past the last page, 12, so the next error names the 'To' value.
    Type("txtFrom", "2");
    Type("txtTo", "13");
    ClickOK();
    EXPECT_EQ(messages.boxes.back().text, "The 'To' value cannot be greater than the last page.");

    Type("txtTo", "4");
    ClickOK();
    // The valid range 2 to 4 adds no box, and the dialog closes as accepted.
    EXPECT_EQ(messages.boxes.size(), 3u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetFromPage(), 2);
    EXPECT_EQ(dialog->GetToPage(), 4);
    // OK leaves a wait cursor for the caller; TearDown clears it.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor) << "for the caller";
}

TEST_F(PrintDialog, AllPagesComeBackAsFirstToLast)
{
    dialog->SetFirstPage(1);
    dialog->SetMaxPage(7);
    dialog->show();
    ClickOK();
    EXPECT_TRUE(messages.boxes.empty());
    // All is range 0 and is reported as the first page through the maximum, 1 to 7.
    EXPECT_EQ(dialog->GetPrintRange(), 0);
    EXPECT_EQ(dialog->GetFromPage(), 1);
    EXPECT_EQ(dialog->GetToPage(), 7);
}

// Without a printer the dialog offers the PDF file named after the document, in the documents
// folder, and OK takes it; a printer chosen afterwards prints on paper again.
TEST_F(PrintDialog, WithoutPrintersItOffersThePdfFileAndOKTakesIt)
{
    // HOME points at the temporary root, so the offered PDF lands in its Documents folder.
    home.set("HOME", home.root().string());
    std::filesystem::create_directories(home.root() / "Documents");
    fake.printers.clear();
    fake.names.clear();
    QPrinter& device = CurrentPrinter().Device();
    // The shared device is set back to native output with no file name, so an earlier test's PDF
    // choice does not show here.
    device.setOutputFileName(QString());
    device.setOutputFormat(QPrinter::NativeFormat);
    // The document name gives the PDF file's name.
    device.setDocName(QStringLiteral("Catalog Listing"));
    const QString file =
        QString::fromStdString((home.root() / "Documents" / "Catalog Listing.pdf").string());

    // A new dialog is built after the lists were emptied, since the fixture's dialog was made with
    // two printers.
    TfrmVekPrintDlg empty(messages);
    empty.show();
    auto* names = empty.findChild<QComboBox*>(QStringLiteral("cboPrnNm"));
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(names->currentText(), "Print to File (PDF)");
    EXPECT_EQ(empty.findChild<QLabel*>(QStringLiteral("lblWhere"))->text(), file);
    EXPECT_EQ(empty.findChild<QLabel*>(QStringLiteral("lblType"))->text(), "PDF file");
    // Properties has nothing to open for the PDF entry, so it is disabled.
    EXPECT_FALSE(empty.findChild<QPushButton*>(QStringLiteral("cmdProperties"))->isEnabled());
    QTest::mouseClick(empty.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_FALSE(empty.isVisible()) << "OK closes the dialog";
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.boxes.empty());
    // OK switches the shared device to PDF output into the offered file. The next lines undo this
    // for later tests.
    EXPECT_EQ(device.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(device.outputFileName(), file);
    device.setOutputFileName(QString());
    device.setOutputFormat(QPrinter::NativeFormat);
}

// Every control of both pages is whole: as wide and as high as it asks to be, inside the dialog.
TEST_F(PrintDialog, NoControlIsCutShort)
{
    dialog->show();
    // The test waits until the window is exposed, so the layout has given every control its final
    // geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto* pages = Find<QTabWidget>("pgcPrint");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (QWidget* w : pages->widget(page)->findChildren<QWidget*>()) {
            // Only input controls are checked; labels and frames may be cut without harm.
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QLineEdit*>(w) || qobject_cast<QSpinBox*>(w);
            // Named by the dialog: a spin box's own line edit is the spin box's business.
            if (!control || !w->isVisible() || w->objectName().isEmpty() ||
                w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // minimumSizeHint is the smallest size at which the control still shows all of itself.
            const QSize wanted = w->minimumSizeHint();
            EXPECT_GE(w->width(), wanted.width()) << w->objectName().toStdString();
            EXPECT_GE(w->height(), wanted.height()) << w->objectName().toStdString();
            // The control's rectangle is mapped into dialog coordinates, so nesting in page and
            // group widgets does not matter.
            const QRect at(w->mapTo(dialog.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(dialog->rect().contains(at)) << w->objectName().toStdString();
        }
    }
}

// The PDF file is a path the user sees and may change, typed or through Browse; it is named
// after the document, a host name's backslash made an underscore. OK writes nowhere that does
// not exist and replaces a file only when the user says Yes.
TEST_F(PrintDialog, ThePdfFileIsTheUsersToChooseAndOKAsksBeforeReplacingOne)
{
    home.set("HOME", home.root().string());
    std::filesystem::create_directories(home.root() / "Documents");
    QPrinter& device = CurrentPrinter().Device();
    device.setOutputFileName(QString());
    device.setOutputFormat(QPrinter::NativeFormat);
    // The backslash in the document name becomes an underscore in the offered file name.
    device.setDocName(QStringLiteral("Catalog Administration - \\HOME.$DATA.VEKCAT.CATALOG"));
    const QString offered = QString::fromStdString(
        (home.root() / "Documents" / "Catalog Administration - _HOME.$DATA.VEKCAT.CATALOG.pdf")
            .string());
    TfrmVekPrintDlg print(messages);
    std::vector<QString> browsedFrom;
    std::optional<QString> browsed;
    // The Browse hook records where each browse started and returns browsed; an empty optional
    // plays the user's Cancel.
    print.choosePdfFile = [&](const QString& from) {
        browsedFrom.push_back(from);
        return browsed;
    };
    print.show();
    print.activateWindow();
    // The window must be active so the Alt mnemonics below reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&print));
    const auto find = [&print](const char* name) {
        QWidget* found = print.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    auto* file = static_cast<QLineEdit*>(find("txtPdfFile"));
    auto* names = static_cast<QComboBox*>(find("cboPrnNm"));
    // While a printer is chosen, both the file box and Browse are disabled.
    EXPECT_FALSE(file->isEnabled()) << "a printer is chosen";
    EXPECT_FALSE(find("cmdBrowse")->isEnabled());
    names->setFocus();
    // End moves the combo to its last entry, which is the PDF file.
    QTest::keyClick(names, Qt::Key_End);
    ASSERT_EQ(names->currentText(), "Print to File (PDF)");
    EXPECT_TRUE(file->isEnabled());
    EXPECT_TRUE(find("cmdBrowse")->isEnabled());
    EXPECT_EQ(file->text(), offered);

    // Browse starts at the path shown; its choice is shown; Cancel there changes nothing.
    const QString chosen = QString::fromStdString((home.root() / "chosen.pdf").string());
    // A button's mnemonic clicks it after a moment, as it shows the button pressed.
    const auto browse = [&] {
        // Each browse is counted, so the wait ends when the hook has been called once more.
        const std::size_t before = browsedFrom.size();
        QTest::keyClick(&print, Qt::Key_R, Qt::AltModifier);
        // Bounded generously: under valgrind on a busy machine the 100 ms press takes seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return browsedFrom.size() > before; }, 15000));
    };
    // The first browse returns chosen; the second starts from chosen and returns nothing, which
    // leaves the file as it is.
    browsed = chosen;
    browse();
    browsed.reset();
    browse();
    EXPECT_EQ(browsedFrom, (std::vector<QString>{offered, chosen}));
    EXPECT_EQ(file->text(), chosen);
    EXPECT_EQ(print.findChild<QLabel*>(QStringLiteral("lblWhere"))->text(), chosen);

    const auto typeFile = [&](const QString& path) {
        // Alt+E puts the focus in the file box, as the next line checks.
        QTest::keyClick(&print, Qt::Key_E, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), file);
        file->selectAll();
        QTest::keyClick(file, Qt::Key_Delete);
        QTest::keyClicks(file, path);
        // Return in the box acts as OK, as the message boxes and the closing below show.
        QTest::keyClick(file, Qt::Key_Return);
    };
    // "~" is expanded to HOME, and the error names the expanded folder that is missing.
    typeFile(QStringLiteral("~/missing/listing.pdf"));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Print");
    EXPECT_EQ(messages.boxes[0].text,
              "The folder " + (home.root() / "missing").string() + " does not exist.");
    EXPECT_TRUE(print.isVisible());

    const std::filesystem::path existing = home.root() / "listing.pdf";
    std::ofstream(existing) << "an earlier listing";
    const QString existingName = QString::fromStdString(existing.string());
    // The recording service answers the next question with No.
    messages.answers = {MessageAnswer::No};
    typeFile(QStringLiteral("~/listing.pdf"));
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text,
              existing.string() + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(messages.boxes[1].icon, MessageIcon::Question);
    EXPECT_EQ(messages.boxes[1].buttons, MessageButtons::YesNoDefaultNo);
    EXPECT_TRUE(print.isVisible()) << "No keeps the dialog open";
    // After No, the focus goes back to the file box so the user can change the name.
    EXPECT_EQ(QApplication::focusWidget(), file);

    messages.answers = {MessageAnswer::Yes};
    // A second Return asks again; Yes accepts and sends the output to the existing file.
    QTest::keyClick(file, Qt::Key_Return);
    EXPECT_EQ(messages.boxes.size(), 3u);
    EXPECT_FALSE(print.isVisible());
    EXPECT_EQ(print.result(), QDialog::Accepted);
    EXPECT_EQ(device.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(device.outputFileName(), existingName);

    // The next print offers the file chosen: OK asks again.
    TfrmVekPrintDlg again(messages);
    // The next dialog offers the file chosen before, and OK asks again because the file exists.
    again.show();
    again.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    auto* againNames = again.findChild<QComboBox*>(QStringLiteral("cboPrnNm"));
    againNames->setFocus();
    QTest::keyClick(againNames, Qt::Key_End);
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("txtPdfFile"))->text(), existingName);
    messages.answers = {MessageAnswer::No};
    QTest::mouseClick(again.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_EQ(messages.boxes.size(), 4u);
    EXPECT_TRUE(again.isVisible());
    // The shared device is restored, so later tests print natively again.
    device.setOutputFileName(QString());
    device.setOutputFormat(QPrinter::NativeFormat);
}

TEST_F(PrintDialog, RangeBoxesTakeDigitsOnlyAndOnlyWithPages)
{
    // With these options, Pages and Selection are enabled but All is chosen, so the range boxes
    // start disabled.
    dialog->SetOptions(14);
    dialog->show();
    auto* from = Find<QLineEdit>("txtFrom");
    EXPECT_FALSE(from->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>("rbPages")->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>("rbSelection")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("chkPrnToFile")->isHidden());

    Tick(Find<QRadioButton>("rbPages"));
    EXPECT_TRUE(from->isEnabled());
    EXPECT_TRUE(Find<QLabel>("lblTo")->isEnabled());
    // Non-digits are dropped as they are typed: "1a 2-3" gives "123".
    Type("txtFrom", "1a 2-3");
    EXPECT_EQ(from->text(), "123");
    QTest::keyClick(from, Qt::Key_Backspace);
    EXPECT_EQ(from->text(), "12");
    from->selectAll();
    // The pasted "x9" is refused as a whole, so even its digit is lost.
    from->insert(QStringLiteral("x9")); // pasted
    EXPECT_EQ(from->text(), "12");

    Tick(Find<QRadioButton>("rbSelection"));
    EXPECT_FALSE(from->isEnabled());
    // Selection is reported as range 1 and disables the page boxes again.
    EXPECT_EQ(dialog->GetPrintRange(), 1);

    // The first flag shows the print-to-file box and the second disables it. Without the page
    // flag, Pages is disabled.
    dialog->SetOptions(kPdPrintToFile | kPdDisablePrintToFile);
    EXPECT_FALSE(Find<QCheckBox>("chkPrnToFile")->isHidden());
    EXPECT_FALSE(Find<QCheckBox>("chkPrnToFile")->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>("rbPages")->isEnabled());
}

TEST_F(PrintDialog, CopiesAndCollationFollowThePrinter)
{
    dialog->show();
    auto* copies = Find<QSpinBox>("spnCopies");
    auto* collate = Find<QCheckBox>("chkCollate");
    // Before ApplyPrinterCaps, no copies or collation support is known, so collate is disabled and
    // off.
    EXPECT_FALSE(collate->isEnabled()) << "a printer that reports nothing";
    EXPECT_FALSE(collate->isChecked());
    // The off picture is named, and it is actually loaded from the bundle.
    EXPECT_EQ(Picture("imgCollate"), "IDB_MISC_COLLATE_OFF");
    EXPECT_FALSE(Find<QLabel>("imgCollate")->pixmap().isNull());

    // The capability flags cover copies and collation, with 3 copies and collation on; both
    // controls follow these values.
    dialog->ApplyPrinterCaps({kDevModeCopies | kDevModeCollate, 3, 1});
    EXPECT_TRUE(copies->isEnabled());
    EXPECT_EQ(copies->value(), 3);
    EXPECT_TRUE(collate->isEnabled());
    EXPECT_TRUE(collate->isChecked());
    EXPECT_EQ(Picture("imgCollate"), "IDB_MISC_COLLATE_ON");
    Tick(collate);
    EXPECT_EQ(Picture("imgCollate"), "IDB_MISC_COLLATE_OFF");
    copies->setValue(4);

    ClickOK();
    // OK writes the copies and collation into the shared device as well as into the dialog's own
    // values.
    EXPECT_EQ(CurrentPrinter().Device().copyCount(), 4);
    EXPECT_FALSE(CurrentPrinter().Device().collateCopies());
    EXPECT_EQ(dialog->Copies(), 4);
    EXPECT_FALSE(dialog->Collate());

    // Without flags, both controls are disabled and collation is cleared, although 9 copies are
    // given.
    dialog->ApplyPrinterCaps({0, 9, 1});
    EXPECT_FALSE(copies->isEnabled());
    EXPECT_FALSE(collate->isEnabled());
    EXPECT_FALSE(collate->isChecked());
}

TEST_F(PrintDialog, LayoutPageGoesIntoTheNUpComponent)
{
    // The font hook is replaced, so cmdFont gets a 7-point font without opening a dialog.
    dialog->chooseFont = [](const QFont&) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(7);
        return std::optional(font);
    };
    dialog->show();
    // A fresh dialog starts at Courier New, 10 points, one page up.
    EXPECT_EQ(Text("lblFontName"), "Courier New");
    EXPECT_EQ(Text("lblFontSize"), "10");
    EXPECT_EQ(Picture("imgUp"), "IDB_32_1PAGE_UP");
    auto* format = Find<QComboBox>("cboFormat");
    ASSERT_EQ(format->count(), 4);
    EXPECT_EQ(format->itemText(2), "Two pages per (11 x 8.5) sheet");

    // Choosing a format also sets the header, the footer, the border and the font size. Back at
    // format 0, the size returns to 10 and the border is off.
    format->setCurrentIndex(2);
    EXPECT_EQ(Find<QComboBox>("cboHeader")->currentText(), "Sheet header");
    EXPECT_EQ(Find<QComboBox>("cboFooter")->currentText(), "Sheet footer");
    EXPECT_TRUE(Find<QCheckBox>("chkBorder")->isChecked());
    EXPECT_EQ(Text("lblFontSize"), "6");
    EXPECT_EQ(Picture("imgUp"), "IDB_32_2PAGE_UP");
    format->setCurrentIndex(0);
    EXPECT_EQ(Text("lblFontSize"), "10");
    EXPECT_FALSE(Find<QCheckBox>("chkBorder")->isChecked());
    format->setCurrentIndex(3);
    EXPECT_EQ(Picture("imgUp"), "IDB_32_2PAGELONG_UP");

    QTest::mouseClick(Find<QPushButton>("cmdFont"), Qt::LeftButton);
    EXPECT_EQ(Text("lblFontName"), "DejaVu Sans Mono");
    EXPECT_EQ(Text("lblFontSize"), "7");
    Find<QComboBox>("cboFooter")->setCurrentIndex(0);
    Find<QSpinBox>("spnTabStop")->setValue(4);
    Tick(Find<QCheckBox>("chkLineNumbers"));

    ClickOK();
    TManyUp& nup = dialog->NUp();
    // Format 3 gives portrait with one column of two rows. The footer set to index 0 comes back as
    // hfNone, and the font, tab stop and line numbers carry over.
    EXPECT_EQ(nup.Orientation(), TPrinterOrientation::poPortrait);
    EXPECT_EQ(nup.Columns(), 1);
    EXPECT_EQ(nup.Rows(), 2);
    EXPECT_EQ(nup.Header(), tHeadFoot::hfPage);
    EXPECT_EQ(nup.Footer(), tHeadFoot::hfNone);
    EXPECT_EQ(nup.Font(), (NUpFont{"DejaVu Sans Mono", 7, false}));
    EXPECT_EQ(nup.TabStop(), 4);
    EXPECT_TRUE(nup.Border());
    EXPECT_TRUE(nup.LineNumbers());
}

TEST_F(PrintDialog, TheLayoutComesBackInTheNextDialog)
{
    dialog->show();
    Find<QComboBox>("cboFormat")->setCurrentIndex(2);
    // The header is chosen after the format, because choosing the format overwrites it.
    Find<QComboBox>("cboHeader")->setCurrentIndex(0); // after the format, which set it
    Find<QSpinBox>("spnTabStop")->setValue(12);
    // Cancel still writes the layout to FORM.ctx, in the section named by ctxLabel.
    QTest::mouseClick(Find<QPushButton>("cmdCancel"), Qt::LeftButton);
    const std::string ctx = CtxText();
    EXPECT_NE(ctx.find("[frmVekPrintDlg]"), std::string::npos);
    EXPECT_NE(ctx.find("PrinterName=P1\n"), std::string::npos) << ctx;
    EXPECT_NE(ctx.find("LayoutFormat=2\n"), std::string::npos) << ctx;
    EXPECT_NE(ctx.find("LayoutHeader=0\n"), std::string::npos) << ctx;

    // A new dialog reads the saved layout back, including the footer that the format set.
    TfrmVekPrintDlg next(messages);
    next.show();
    EXPECT_EQ(next.findChild<QComboBox*>(QStringLiteral("cboFormat"))->currentIndex(), 2);
    EXPECT_EQ(next.findChild<QComboBox*>(QStringLiteral("cboHeader"))->currentIndex(), 0);
    EXPECT_EQ(next.findChild<QComboBox*>(QStringLiteral("cboFooter"))->currentIndex(), 1);
    EXPECT_EQ(next.findChild<QSpinBox*>(QStringLiteral("spnTabStop"))->value(), 12);
    EXPECT_EQ(next.findChild<QLabel*>(QStringLiteral("lblFontSize"))->text(), "6");
    // Back to one-up: the one-up size follows from the two-up one saved.
    next.findChild<QComboBox*>(QStringLiteral("cboFormat"))->setCurrentIndex(0);
    // Going back to one-up gives 10 points from the saved two-up size of 6.
    EXPECT_EQ(next.findChild<QLabel*>(QStringLiteral("lblFontSize"))->text(), "10");
}

TEST_F(PrintDialog, PropertiesOnlyForAPrinterThePrintSystemTakes)
{
    bool shown = false;
    // The properties hook is replaced, so a sheet that would open only sets the flag.
    dialog->propertiesSheet = [&shown](QPrinter&) { return shown = true; };
    dialog->show();
    // Listed, but unknown to the print system: nothing opens and nothing is said.
    QTest::mouseClick(Find<QPushButton>("cmdProperties"), Qt::LeftButton);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(messages.boxes.empty());

    // Gone from the platform's list since the dialog opened.
    fake.names = {"P2"};
    // With P1 gone from the platform's names, Properties shows an "Invalid Printer" box instead of
    // the sheet.
    QTest::mouseClick(Find<QPushButton>("cmdProperties"), Qt::LeftButton);
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Invalid Printer");
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PrintDialog, ExecuteReturnsWhetherOKClosedIt)
{
    // The zero timer fires inside Execute's modal loop. OK makes Execute return true, and Escape
    // makes it return false.
    QTimer::singleShot(0, [this] { ClickOK(); });
    EXPECT_TRUE(dialog->Execute());
    QTimer::singleShot(0, [this] { QTest::keyClick(dialog.get(), Qt::Key_Escape); });
    EXPECT_FALSE(dialog->Execute());
}

} // namespace
