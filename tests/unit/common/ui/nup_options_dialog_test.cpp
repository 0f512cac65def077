// The "TwoUp Options" dialog offscreen: a record shown on its pages, the page-control choices
// showing their boxes, OK writing every control back and Cancel nothing, and the dialog as a
// component's editor with the values it gives brought into the properties' ranges.
#include "common/print/ui/nup_options_dialog.h"
#include "common/print/ui/printer_job.h"
#include "support/keyboard_walk.h"
#include "support/widget_clicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace vek::common;
using namespace vek::common::ui;

// EXPECT is used instead of ASSERT because gtest's ASSERT cannot be used in a function that
// returns a value. A missing control is reported by name and null is returned.
template <class T>
T* Find(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

using vek::test::Tick;

// Record gives the same values on every call, which lets the Cancel test compare against a fresh
// copy. Fields it does not set keep their TPPVals defaults.
TPPVals Record()
{
    TPPVals v;
    v.FontName = "DejaVu Sans Mono";
    v.FontSize = 9;
    v.Header = "Column";
    v.Footer = "None";
    v.PageControl = "Auto";
    v.BreakAfter = "----";
    v.Columns = 3;
    v.Rows = 2;
    v.Landscape = false;
    v.TopToBottom = false;
    return v;
}

TEST(NUpOptionsDialog, ShowsTheRecordOnItsPages)
{
    TPPVals v = Record();
    // The second argument decides whether the Page Control and Metrics pages are shown; with false
    // only Basic is visible, as checked below.
    TFOptions dialog(v, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "TwoUp Options");
    EXPECT_EQ(dialog.size(), QSize(502, 295));
    auto* pages = Find<QTabWidget>(dialog, "PageControl1");
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), "Basic");
    EXPECT_EQ(pages->tabText(1), "Page Control");
    EXPECT_EQ(pages->tabText(2), "Metrics");
    EXPECT_TRUE(pages->isTabVisible(2));
    EXPECT_EQ(Find<QComboBox>(dialog, "CBHeaders")->currentText(), "Column");
    EXPECT_EQ(Find<QComboBox>(dialog, "CBFooters")->currentText(), "None");
    // The borders box is checked although Record sets no border field.
    EXPECT_TRUE(Find<QCheckBox>(dialog, "CBBorders")->isChecked());
    EXPECT_EQ(Find<QSpinBox>(dialog, "SETab")->maximum(), 16);
    EXPECT_EQ(Find<QLabel>(dialog, "lblFont")->text(), "DejaVu Sans Mono, 9");
    EXPECT_EQ(Find<QLabel>(dialog, "lblSample")->text(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
    EXPECT_EQ(Find<QComboBox>(dialog, "CBOrientation")->currentText(), "Portrait");
    EXPECT_EQ(Find<QComboBox>(dialog, "CBOrder")->currentText(), "Left To Right");
    EXPECT_EQ(Find<QSpinBox>(dialog, "SEColumns")->value(), 3);
    EXPECT_EQ(Find<QSpinBox>(dialog, "SEAdjustRight")->minimum(), -100);
    EXPECT_TRUE(Find<QRadioButton>(dialog, "RBAuto")->isChecked());

    // A TTwoUp's own option record is used to build the Basic-only dialog.
    TTwoUp two;
    TPPVals w = two.PropertiesToOptions();
    TFOptions basicOnly(w, false);
    auto* only = Find<QTabWidget>(basicOnly, "PageControl1");
    EXPECT_TRUE(only->isTabVisible(0));
    EXPECT_FALSE(only->isTabVisible(1));
    EXPECT_FALSE(only->isTabVisible(2));
}

// Ctrl+Tab walks the three pages round, and stays on Basic where the dialog shows it alone.
TEST(NUpOptionsDialog, CtrlTabWalksTheShownPagesOnly)
{
    // With the layout pages, Ctrl+Tab moves from Basic through the other two pages and back; with
    // Basic alone, it never leaves Basic.
    for (const bool layoutPages : {true, false}) {
        TPPVals v = Record();
        TFOptions dialog(v, layoutPages);
        auto* pages = Find<QTabWidget>(dialog, "PageControl1");
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(vek::test::PagesByCtrlTab(*pages),
                  (layoutPages ? QStringList{"#1", "#2", "#0"} : QStringList{"#0", "#0", "#0"}))
            << "layout pages " << layoutPages;
    }
}

TEST(NUpOptionsDialog, PageControlShowsTheBoxOfTheModeChosen)
{
    TPPVals v = Record();
    TFOptions dialog(v, true);
    dialog.show();
    // The Page Control page is made current, so its controls can be visible at all.
    Find<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(1);
    auto* lpp = Find<QSpinBox>(dialog, "SELPP");
    auto* text = Find<QLineEdit>(dialog, "EBBBA");
    auto* caption = Find<QLabel>(dialog, "lblBBBA");
    // Record's PageControl is "Auto", so neither the lines-per-page box nor the text box is shown.
    EXPECT_FALSE(lpp->isVisible());
    EXPECT_FALSE(text->isVisible());

    Tick(Find<QRadioButton>(dialog, "RBLPP"));
    EXPECT_TRUE(lpp->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(lpp->maximum(), 100);

    Tick(Find<QRadioButton>(dialog, "RBBreakAfter"));
    EXPECT_FALSE(lpp->isVisible());
    EXPECT_TRUE(text->isVisible());
    // The one EBBBA box serves both break modes: its caption follows the chosen radio, and it
    // starts with Record's BreakAfter text.
    EXPECT_EQ(caption->text(), "Break After");
    EXPECT_EQ(text->text(), "----");
    Tick(Find<QRadioButton>(dialog, "RBBreakBefore"));
    EXPECT_EQ(caption->text(), "Break Before");
}

TEST(NUpOptionsDialog, OKWritesTheControlsBackAndCancelNothing)
{
    TPPVals v = Record();
    {
        // The dialog is destroyed at the end of this scope, so v is compared only after Cancel and
        // destruction.
        TFOptions dialog(v, true);
        dialog.show();
        Find<QComboBox>(dialog, "CBFooters")->setCurrentIndex(1);
        Find<QSpinBox>(dialog, "SEColumns")->setValue(16);
        QTest::mouseClick(Find<QPushButton>(dialog, "BCancel"), Qt::LeftButton);
    }
    EXPECT_EQ(v, Record());

    TFOptions dialog(v, true);
    // The font and printer hooks are replaced, so no real dialog opens. They return fixed answers
    // that OK must carry into the record.
    dialog.chooseFont = [](const QFont&) {
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPointSize(11);
        return std::optional(font);
    };
    dialog.printerSetup = [](QPrinter& printer) {
        printer.setCopyCount(3);
        return true;
    };
    dialog.show();
    Find<QComboBox>(dialog, "CBFooters")->setCurrentIndex(1);
    // After this tick, Wrap comes back false.
    Tick(Find<QCheckBox>(dialog, "CBWrap"));
    Find<QSpinBox>(dialog, "SETab")->setValue(4);
    QTest::mouseClick(Find<QPushButton>(dialog, "BFont"), Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>(dialog, "lblFont")->text(), "Liberation Mono, 11");
    QTest::mouseClick(Find<QPushButton>(dialog, "BPrinter"), Qt::LeftButton);
    Find<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(1);
    Tick(Find<QRadioButton>(dialog, "RBBreakBefore"));
    auto* text = Find<QLineEdit>(dialog, "EBBBA");
    text->selectAll();
    // The typed text replaces the selected "----", which stays in BreakAfter because only the
    // break-before field is written from the box.
    QTest::keyClicks(text, "<FF>");
    Find<QComboBox>(dialog, "CBOrder")->setCurrentIndex(1);
    Find<QSpinBox>(dialog, "SEAdjustDown")->setValue(-30);
    QTest::mouseClick(Find<QPushButton>(dialog, "BOK"), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(v.Footer, "Page");
    EXPECT_FALSE(v.Wrap);
    EXPECT_EQ(v.TabStop, 4);
    EXPECT_EQ(v.FontName, "Liberation Mono");
    EXPECT_EQ(v.FontSize, 11);
    EXPECT_EQ(v.Copies, 3);
    // The BreakBefore radio is stored as "PreBreak".
    EXPECT_EQ(v.PageControl, "PreBreak");
    EXPECT_EQ(v.BreakBefore, "<FF>");
    EXPECT_EQ(v.BreakAfter, "----");
    // Index 1 of CBOrder comes back as TopToBottom.
    EXPECT_TRUE(v.TopToBottom);
    EXPECT_EQ(v.VerticalAdjust, -30);
    // printerSetup raised the shared printer's copy count to 3; it is reset so later tests start
    // from 1.
    CurrentPrinter().Device().setCopyCount(1);
}

TEST(NUpOptionsDialog, AsTheEditorOfAComponentItsValuesAreBroughtIntoRange)
{
    TManyUp nup;
    QtNUpOptionsEditor editor;
    nup.SetOptionsEditor(&editor);
    // Options() opens the dialog modally. This zero timer fires inside that loop, once the dialog
    // is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TFOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        Find<QSpinBox>(*dialog, "SEColumnSpacing")->setValue(100);
        Find<QSpinBox>(*dialog, "SEAdjustRight")->setValue(-100);
        Find<QSpinBox>(*dialog, "SELength")->setValue(120);
        Find<QSpinBox>(*dialog, "SERows")->setValue(3);
        QTest::mouseClick(Find<QPushButton>(*dialog, "BOK"), Qt::LeftButton);
    });
    // The component brings the values into range: spacing 100 becomes 20, right adjust -100
    // becomes 0, and length 120 becomes 109, while 3 rows is kept. Options() gives 1 for OK.
    EXPECT_EQ(nup.Options(), 1);
    EXPECT_EQ(nup.ColumnSpacing(), 20);
    EXPECT_EQ(nup.HorizontalAdjust(), 0);
    EXPECT_EQ(nup.LogicalMajorSize(), 109);
    EXPECT_EQ(nup.Rows(), 3);

    QTimer::singleShot(0,
                       [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    // Escape cancels the dialog, and Options() gives 2.
    EXPECT_EQ(nup.Options(), 2);
}

} // namespace
