/*
 * Keeps the path entries in a QComboBox, storing each entry's level and node pointer as item data
 * under roles of their own, and finds an entry again by comparing those pointers. Its delegate
 * draws the drop-down rows itself. The style paints each row's background and selection with the
 * text and picture taken out, then the picture goes at the level's indent and the caption after
 * it. The box never dereferences the stored pointers; Node casts them back to whatever type the
 * caller names.
 */
#include "client/nsk/ui/nsk_path_combo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace vek::nsk::ui {

namespace {
constexpr int kImageSize = 16;
}

TNskPathCombo::TNskPathCombo(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(kImageSize, kImageSize));
    setItemDelegate(new TNskPathDelegate(this));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void TNskPathCombo::InsertEntry(int index, const QIcon& icon, const QString& caption, int level,
                                const void* node)
{
    // A negative index or one past the end appends: with 3 entries, index 7 puts the new one at 3.
    const int at = index < 0 || index > count() ? count() : index;
    insertItem(at, icon, caption);
    setItemData(at, level, kLevelRole);
    // The pointer is stored as an integer in a QVariant and cast back by NodeOf; a null node is
    // stored as 0.
    setItemData(at, QVariant::fromValue(reinterpret_cast<quintptr>(node)), kNodeRole);
}

int TNskPathCombo::Level(int index) const
{
    return itemData(index, kLevelRole).toInt();
}

const void* TNskPathCombo::NodeOf(int index) const
{
    return reinterpret_cast<const void*>(itemData(index, kNodeRole).value<quintptr>());
}

int TNskPathCombo::IndexOf(const void* node) const
{
    // A linear search that returns the first entry holding the node.
    for (int i = 0; i < count(); ++i)
        if (NodeOf(i) == node)
            return i;
    return -1;
}

void TNskPathDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // initStyleOption fills the copy's text and picture from the index, so they can be taken out
    // and drawn by hand below.
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The row's background and selection, without its text and picture.
    const QString text = opt.text;
    const QIcon icon = opt.icon;
    opt.text.clear();
    opt.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int level = index.data(TNskPathCombo::kLevelRole).toInt();
    // At level 2 the picture starts 16 * 2 + 2 = 34 pixels in and is centred vertically in the
    // row.
    const int x = opt.rect.left() + Indent(level, kImageSize);
    const QRect image(x, opt.rect.top() + (opt.rect.height() - kImageSize) / 2, kImageSize,
                      kImageSize);
    icon.paint(painter, image);
    // QRect::right() is the last pixel inside the picture, so the +1 steps past it before the
    // 2-pixel gap.
    const QRect textRect(image.right() + 1 + 2, opt.rect.top(),
                         opt.rect.right() - image.right() - 2, opt.rect.height());
    painter->save();
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

QSize TNskPathDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int level = index.data(TNskPathCombo::kLevelRole).toInt();
    const int textWidth = option.fontMetrics.horizontalAdvance(index.data().toString());
    // The width is indent, picture, a 2-pixel gap, the caption and 4 pixels more: level 1 with a
    // 50-pixel caption gives 18 + 16 + 2 + 50 + 4 = 90. The height is never below kEntryHeight.
    return {Indent(level, kImageSize) + kImageSize + 2 + textWidth + 4,
            std::max(TNskPathCombo::kEntryHeight, option.fontMetrics.height())};
}

} // namespace vek::nsk::ui
