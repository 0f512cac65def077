// The NonStop entry combo box on a form: its menu, "Clear", the check when the focus leaves it,
// browsing by double click and by its button.
#include "common/nsk/ui/vek_combo.h"
#include "common/window/ui/image_library.h"
#include "support/recording_messages.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace vek::common;
using vek::common::ui::TVEKCombo;

// This is the picture bundle's path from the VEK_IMAGE_BUNDLE macro. The browse button's icon
// needs it.
const QString kPictureBundle = QStringLiteral(VEK_IMAGE_BUNDLE);

// A form with an entry combo box, another field and a Cancel button.
class ComboForm : public testing::Test {
protected:
    // The combo sits in row 0. Column 1 is kept at least 30 pixels wide, so the browse button
    // placed beside the combo has room. All three fields share one grid so Tab order and focus
    // moves are real.
    void SetUp() override
    {
        auto* layout = new QGridLayout(&form);
        combo = new TVEKCombo(&form, TVEKCombo::Placement::OnForm);
        combo->setObjectName("cboValue");
        combo->SetMessageService(messages);
        other = new QLineEdit(&form);
        cancel = new QPushButton("Cancel", &form);
        cancel->setObjectName("CancelBtn");
        layout->addWidget(combo, 0, 0);
        layout->setColumnMinimumWidth(1, 30); // room for the browse button
        layout->addWidget(other, 1, 0);
        layout->addWidget(cancel, 2, 0);
    }

    // Focus-out handling is only seen in an active window, so the test stops if activation fails.
    void ShowActive()
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Focus moves from the combo box to `target` as a Tab would move it.
    void Leave(QWidget* target)
    {
        // The combo gets focus first, and events are processed so that focus lands before moving
        // on. Processing again lets the combo's focus-out check run.
        combo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        target->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // Separators are listed as "-" so a whole menu can be compared as one list.
    QStringList MenuTexts() const
    {
        QStringList texts;
        for (QAction* a : combo->PopupMenu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
    // This returns the first action whose text matches, or null.
    QAction* MenuAction(const QString& text) const
    {
        for (QAction* a : combo->PopupMenu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    vek::test::RecordingMessages messages;
    QWidget form;
    TVEKCombo* combo = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(ComboForm, MenuValuesAndClear)
{
    combo->SetcType(cctYorN);
    // The Y/N menu is a prompt, a separator, the values, a separator, and Clear.
    EXPECT_EQ(MenuTexts(), (QStringList{"Enter Y/N (default = Y):", "-", "Y", "N", "-", "Clear"}));
    QSignalSpy changed(combo, &QComboBox::editTextChanged);
    // Triggering the prompt emits no editTextChanged.
    MenuAction("Enter Y/N (default = Y):")->trigger();
    EXPECT_EQ(changed.count(), 0) << "the prompt is no value";
    MenuAction("N")->trigger();
    EXPECT_EQ(combo->currentText(), "N");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(combo->Validate(true));
    // Clear empties the text and counts as one more change.
    MenuAction("Clear")->trigger();
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(changed.count(), 2);

    // The word "Clear" typed as text is not a value. The message reads "Expecting Y or N.  Found "
    // followed by the text, with the caption "Error".
    combo->setEditText("Clear");
    EXPECT_FALSE(combo->Validate(false)) << "Clear is no value";
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].text, "Expecting Y or N.  Found Clear");
    EXPECT_EQ(messages.boxes[0].caption, "Error");
}

TEST_F(ComboForm, DefaultsOnAFormAndInCode)
{
    // Placement::OnForm gives an upper limit of 32767, ccoForceEdit, network-specific names, and
    // an editable box.
    EXPECT_EQ(combo->cULimit(), 32767);
    EXPECT_EQ(combo->cOptions(), unsigned{ccoForceEdit});
    EXPECT_EQ(combo->cOnameType(), ONT_NetworkSpecific);
    EXPECT_TRUE(combo->isEditable());
    combo->SetcType(cctInteger);
    // The integer prompt shows the range 0 to cULimit.
    EXPECT_EQ(MenuTexts().front(), "Enter a Number (0 to 32767):");
    combo->setEditText("1");
    combo->lineEdit()->setFocus();
    // Return in the edit never adds the typed text to the item list.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->count(), 0) << "typed text never becomes an item";

    // Made in code, the combo has zero limits, no options and no type.
    const TVEKCombo inCode;
    EXPECT_EQ(inCode.cULimit(), 0);
    EXPECT_EQ(inCode.cOptions(), 0U);
    EXPECT_EQ(inCode.cType(), cctNone);
}

TEST_F(ComboForm, EnumListsItsItemsAndOtherKindsReplaceThem)
{
    combo->SetcType(cctEnum);
    combo->addItems({"R&D", "SALES"});
    // Menu text doubles & so "R&D" shows literally instead of as a mnemonic.
    EXPECT_EQ(MenuTexts(), (QStringList{"Enter a value:", "R&&D", "SALES", "-", "Clear"}));
    MenuAction("SALES")->trigger();
    EXPECT_TRUE(combo->Validate(true));

    combo->setEditText("");
    // The audit kind fills four items, starting with "ALL", without picking one. Switching to a
    // volume empties the list.
    combo->SetcType(cctAudit);
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), "ALL");
    EXPECT_EQ(combo->currentText(), "") << "filling the list picks no item";
    combo->SetcType(cctVolume);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(MenuTexts(), (QStringList{"Enter a Volume Name (ie $D1):  Double Click to browse.",
                                        "-", "Clear"}));
}

TEST_F(ComboForm, LeavingTheFieldChecksTheText)
{
    combo->SetcType(cctYorN);
    ShowActive();
    combo->setEditText("maybe");
    // Leaving with "maybe" shows an error. ccoForceEdit keeps the focus on the combo.
    Leave(other);
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].text, "Expecting Y or N.  Found maybe");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_TRUE(combo->hasFocus()) << "ccoForceEdit keeps the focus";

    // Moving to Cancel skips the check entirely.
    Leave(cancel);
    EXPECT_EQ(messages.boxes.size(), 1U) << "nothing is checked on the way to Cancel";
    EXPECT_TRUE(cancel->hasFocus());

    // With no options, the error still shows, but the focus moves on.
    combo->SetcOptions(0);
    Leave(other);
    EXPECT_EQ(messages.boxes.size(), 2U);
    EXPECT_TRUE(other->hasFocus()) << "without ccoForceEdit the focus moves on";

    // Lowercase "y" passes. Empty text passes unless ccoMustEnter is set, and then the message
    // ends with an empty "Found".
    combo->setEditText("y");
    Leave(other);
    EXPECT_EQ(messages.boxes.size(), 2U);
    combo->setEditText("");
    Leave(other);
    EXPECT_EQ(messages.boxes.size(), 2U) << "an empty field is valid";
    combo->SetcOptions(ccoMustEnter);
    Leave(other);
    ASSERT_EQ(messages.boxes.size(), 3U);
    EXPECT_EQ(messages.boxes[2].text, "Expecting Y or N.  Found ");
}

TEST_F(ComboForm, TwoInvalidFieldsDoNotPassTheFocusToAndFro)
{
    // Both combos hold invalid text. The check that keeps the focus in the first combo must not
    // trigger the second combo's own check.
    auto* second = new TVEKCombo(&form, TVEKCombo::Placement::OnForm);
    second->SetMessageService(messages);
    static_cast<QGridLayout*>(form.layout())->addWidget(second, 3, 0);
    combo->SetcType(cctYorN);
    second->SetcType(cctTorF);
    ShowActive();
    second->setEditText("neither");
    combo->setEditText("maybe");
    Leave(second);
    // Several event rounds give any queued focus change time to raise a second message.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].text, "Expecting Y or N.  Found maybe");
    EXPECT_TRUE(combo->hasFocus());
}

TEST_F(ComboForm, ArrowKeysKeepAnInvalidText)
{
    combo->SetcType(cctAudit);
    ShowActive();
    combo->setFocus();
    combo->setEditText("SOME");
    // Down with an invalid text shows the audit error and keeps "SOME".
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "SOME");
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].text, "Expecting an Audit Type.  Found SOME");
    combo->setEditText("ALL");
    QTest::keyClick(combo, Qt::Key_Down);
    // From "ALL", item 0, Down moves to the next item.
    EXPECT_EQ(combo->currentText(), "LOCAL") << "a valid text lets the key through";
}

TEST_F(ComboForm, DoubleClickAndTheButtonBrowse)
{
    ui::ImageLibHandle bundle{kPictureBundle};
    std::vector<TBrowseRequest> requests;
    // OnLoggedOn returning true allows browsing. OnBrowse records each request and returns
    // "\PROD.$DATA", of which the node combo keeps "\PROD".
    combo->Events().OnLoggedOn = [] { return true; };
    combo->Events().OnBrowse = [&](const TBrowseRequest& r) -> std::optional<std::string> {
        requests.push_back(r);
        return "\\PROD.$DATA";
    };
    auto* system = new TVEKCombo(&form);
    system->setEditText("\\HOME");
    // The system combo supplies "\HOME" as the request's system.
    combo->SetSystemCombo(system);
    combo->SetcType(cctNode);
    combo->SetShowButton(true);
    ShowActive();

    QTest::mouseDClick(combo->lineEdit(), Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1U);
    // A node browse sends type 5 and asks for "System Name".
    EXPECT_EQ(requests[0].browseType, 5);
    EXPECT_EQ(requests[0].what, "System Name");
    EXPECT_EQ(requests[0].system, "\\HOME");
    EXPECT_EQ(combo->currentText(), "\\PROD");

    QToolButton* button = combo->BrowseButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->toolTip(), "Browse");
    EXPECT_FALSE(button->icon().isNull());
    // The button is a square with a side equal to the combo's height, starting at the combo's
    // right edge and aligned with its top.
    EXPECT_EQ(button->geometry(),
              QRect(combo->x() + combo->width(), combo->y(), combo->height(), combo->height()));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(requests.size(), 2U);

    // The button follows the combo's enabled state and visibility.
    combo->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    combo->setEnabled(true);
    combo->hide();
    EXPECT_FALSE(button->isVisible());
    combo->show();
    EXPECT_TRUE(button->isVisible());
    combo->SetcType(cctYorN);
    EXPECT_FALSE(button->isVisible()) << "a kind without a picture has no button";

    int own = 0;
    // Once OnDblClick is set, a double click runs it instead of browsing. The request count stays
    // at 2, and no message is shown.
    combo->OnDblClick = [&] { ++own; };
    QTest::mouseDClick(combo->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(own, 1) << "the host's double-click handler comes first";
    EXPECT_EQ(requests.size(), 2U);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ComboForm, BrowsingWithoutALogonHandlerIsRefused)
{
    bool browsed = false;
    combo->Events().OnBrowse = [&](const TBrowseRequest&) -> std::optional<std::string> {
        browsed = true;
        return std::nullopt;
    };
    combo->SetcType(cctFile);
    ShowActive();
    QTest::mouseDClick(combo->lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(browsed);
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].text, "Browsing only allowed while logged on.");
}

TEST_F(ComboForm, RightClickOpensTheMenuOverTheEditToo)
{
    combo->SetcType(cctTorF);
    ShowActive();
    // A context-menu event sent to the line edit at its centre, in local and global coordinates,
    // still opens the combo's menu. Hiding the menu afterward keeps it from lingering.
    const QPoint at = combo->lineEdit()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, combo->lineEdit()->mapToGlobal(at));
    QApplication::sendEvent(combo->lineEdit(), &event);
    EXPECT_TRUE(combo->PopupMenu()->isVisible());
    combo->PopupMenu()->hide();
}

} // namespace
