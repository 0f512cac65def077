// The path box of the Guardian dialogs: a combo box whose entries each hold a tree node, drawn
// in the drop-down list with the node's picture and caption indented by the node's level, so the
// list reads as the path from the root down to the node shown. The box's own edit part shows
// the current entry without indent.
#pragma once

#include <QComboBox>
#include <QIcon>
#include <QStyledItemDelegate>

namespace vek::nsk::ui {

class TNskPathCombo : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kLevelRole = Qt::UserRole + 1;
    static constexpr int kNodeRole = Qt::UserRole + 2;
    static constexpr int kEntryHeight = 16;

    explicit TNskPathCombo(QWidget* parent = nullptr);

    // Puts an entry for `node` at `index` (at the end when the index is past it).
    void InsertEntry(int index, const QIcon& icon, const QString& caption, int level,
                     const void* node);
    int Level(int index) const;
    const void* NodeOf(int index) const;
    template <class T>
    T* Node(int index) const
    {
        return static_cast<T*>(const_cast<void*>(NodeOf(index)));
    }
    // The entry holding `node`, or -1.
    int IndexOf(const void* node) const;
};

// Draws an entry as the path box's list shows it: the picture indented by its width times the
// entry's level plus 2 pixels, the caption 2 pixels after it on one line, vertically centred.
class TNskPathDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the picture of an entry of `level` begins.
    static int Indent(int level, int imageWidth) { return imageWidth * level + 2; }
};

} // namespace vek::nsk::ui
