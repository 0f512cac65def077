// The eliding label: a text that does not fit ends in "…" and shows whole in the tooltip, in
// place of the hint; a text that fits shows as it is, with the hint; the label never asks the
// window for the text's width.
#include "common/window/ui/elided_label.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using vek::common::ui::ElidedLabel;

TEST(ElidedLabel, ALongTextEndsInAnEllipsisAndShowsWholeInItsTooltip)
{
    ElidedLabel label;
    label.SetHint("Logon User Name");
    label.resize(80, label.sizeHint().height());
    label.show();
    const QString alias = "AN.ALIAS.OF.THIRTY.TWO.CHARACTER";
    label.SetFullText(alias);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    EXPECT_LT(label.text().size(), alias.size());
    EXPECT_EQ(label.toolTip(), alias);
    EXPECT_EQ(label.FullText(), alias);
    EXPECT_LT(label.minimumSizeHint().width(), label.fontMetrics().horizontalAdvance(alias));

    label.resize(label.fontMetrics().horizontalAdvance(alias) + 20, label.height());
    EXPECT_EQ(label.text(), alias) << "wide enough again";
    EXPECT_EQ(label.toolTip(), "Logon User Name");
}

// A host's text that looks like markup shows in the tooltip as it stands: no image is loaded.
TEST(ElidedLabel, ATextThatLooksLikeMarkupShowsAsItStands)
{
    ElidedLabel label;
    label.resize(40, label.sizeHint().height());
    label.show();
    label.SetFullText("<img src=\"file:///etc/x.png\">SUPER.OPER");
    EXPECT_EQ(label.toolTip().indexOf("<img"), -1) << label.toolTip().toStdString();
    EXPECT_NE(label.toolTip().indexOf("&lt;img"), -1) << label.toolTip().toStdString();
}

} // namespace
