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

    CtxKind Kind() const override;
    std::string OwnerName() const override;
    std::string Name() const override;
    int Tag() const override;
    FormRect Geometry() const override;
    void SetGeometry(const FormRect& rect) override;
    void SetPosition(int top, int left) override;
    std::vector<std::string> ColumnCaptions() const override;
    std::vector<int> ColumnWidths() const override;
    void SetColumnWidth(int column, int width) override;
    bool Down() const override;
    void SetDown(bool down) override;
    int Height() const override;

private:
    // Moves and sizes the widget; a window is kept on the screens (MoveOntoScreens).
    void Place(FormRect rect);

    QPointer<QWidget> widget_;
};

} // namespace vek::common::ui
