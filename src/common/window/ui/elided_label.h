// A one-line label whose text, when it does not fit, ends in "…" and shows whole in its tooltip
// (in place of its hint); a long name never widens the window it lies in.
#pragma once

#include <QLabel>

namespace vek::common::ui {

class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The whole text; what is painted is elided to the label's width.
    void SetFullText(const QString& text);
    const QString& FullText() const { return full_; }
    // The tooltip while the whole text shows (a panel's hint); none by default.
    void SetHint(const QString& hint);
    // A text that does not fit is cut after its last whole word that does (words end at blanks),
    // so a list of names never ends in part of one; off by default.
    void SetWholeWords(bool wholeWords);
    // What the label shows at its present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refresh();

    QString full_;
    QString hint_;
    bool wholeWords_ = false;
};

} // namespace vek::common::ui
