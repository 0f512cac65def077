// Real controls as the control-state store sees them: a window, a panel (in a splitter its width
// is the splitter's share), a grid's columns, a tool button.
#pragma once

#include "common/window/component_ctx.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace vek::common::ui {

// The available areas of the screens, the primary one first: where a restored window must land.
std::vector<FormRect> AvailableScreens();

// The store's kind of a widget: string grid (QTableWidget), data grid (other table views),
// window, panel (a QFrame), tool button; anything else is not kept.
class WidgetCtxControl final : public CtxControl {
public:
    explicit WidgetCtxControl(QWidget* widget) : widget_(widget) {}

    CtxKind kind() const override;
    std::string ownerName() const override;
    std::string name() const override;
    int tag() const override;
    FormRect geometry() const override;
    void setGeometry(const FormRect& rect) override;
    void setPosition(int top, int left) override;
    std::vector<std::string> columnCaptions() const override;
    std::vector<int> columnWidths() const override;
    void setColumnWidth(int column, int width) override;
    bool down() const override;
    void setDown(bool down) override;
    int height() const override;

private:
    // Moves and sizes the widget; a window is kept on the screens (MoveOntoScreens).
    void place(FormRect rect);

    QPointer<QWidget> widget_;
};

} // namespace vek::common::ui
