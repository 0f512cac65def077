// Widget adapters for the control-state store; see ctx_controls.h.
#include "common/window/ui/ctx_controls.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>
#include <numeric>

namespace vek::common::ui {
namespace {
// The shares read back into a splitter that has not been laid out yet.
constexpr const char* kPendingSizes = "vekCtxPendingSizes";
} // namespace

std::vector<FormRect> AvailableScreens()
{
    const auto area = [](const QScreen* screen) {
        const QRect r = screen->availableGeometry();
        return FormRect{r.x(), r.y(), r.width(), r.height()};
    };
    std::vector<FormRect> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.push_back(area(primary));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            screens.push_back(area(screen));
    return screens;
}

CtxKind WidgetCtxControl::Kind() const
{
    if (!widget_)
        return CtxKind::Other;
    if (qobject_cast<QTableWidget*>(widget_))
        return CtxKind::StringGrid;
    if (qobject_cast<QTableView*>(widget_))
        return CtxKind::DataGrid;
    if (widget_->isWindow())
        return CtxKind::Form;
    if (qobject_cast<QToolButton*>(widget_))
        return CtxKind::ToolButton;
    if (qobject_cast<QFrame*>(widget_))
        return CtxKind::Panel;
    return CtxKind::Other;
}

std::string WidgetCtxControl::OwnerName() const
{
    // The owner of a control is its window; a window has none.
    if (!widget_ || widget_->isWindow())
        return {};
    return widget_->window()->objectName().toStdString();
}

std::string WidgetCtxControl::Name() const
{
    return widget_ ? widget_->objectName().toStdString() : std::string();
}

int WidgetCtxControl::Tag() const
{
    return widget_ ? widget_->property("ctxTag").toInt() : 0;
}

FormRect WidgetCtxControl::Geometry() const
{
    if (!widget_)
        return {};
    return {widget_->x(), widget_->y(), widget_->width(), widget_->height()};
}

void WidgetCtxControl::SetGeometry(const FormRect& r)
{
    if (!widget_)
        return;
    if (auto* splitter = qobject_cast<QSplitter*>(widget_->parentWidget())) {
        // A panel in a splitter cannot be placed; its width is its share of the splitter.
        // Only a splitter on the screen has its real width to share. Before that, sizes() gives
        // the panels' unlaid-out sizes and setSizes() weights that the first layout scales: the
        // panels read back are collected, so with all of them the split is the saved one again.
        const bool laidOut = splitter->isVisible();
        const QVariant pending = splitter->property(kPendingSizes);
        QList<int> sizes =
            !laidOut && pending.isValid() ? pending.value<QList<int>>() : splitter->sizes();
        const int index = splitter->indexOf(widget_);
        if (index >= 0 && index < sizes.size() && r.width > 0) {
            const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
            sizes[index] = r.width;
            if (sizes.size() == 2 && laidOut)
                sizes[1 - index] = std::max(1, total - r.width);
            splitter->setSizes(sizes);
            splitter->setProperty(kPendingSizes, laidOut ? QVariant() : QVariant::fromValue(sizes));
        }
        return;
    }
    FormRect rect = r;
    if (r.width <= 0 || r.height <= 0) { // a size of nothing keeps the one it has
        rect.width = widget_->width();
        rect.height = widget_->height();
    }
    Place(rect);
}

void WidgetCtxControl::SetPosition(int top, int left)
{
    if (widget_)
        Place({left, top, widget_->width(), widget_->height()});
}

void WidgetCtxControl::Place(FormRect rect)
{
    // A window saved on a screen that is gone comes back onto one that is there.
    if (widget_->isWindow())
        rect = MoveOntoScreens(rect, AvailableScreens());
    widget_->resize(rect.width, rect.height);
    widget_->move(rect.left, rect.top);
}

std::vector<std::string> WidgetCtxControl::ColumnCaptions() const
{
    std::vector<std::string> out;
    if (auto* table = qobject_cast<QTableWidget*>(widget_)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(0, c);
            out.push_back(item ? item->text().toStdString() : std::string());
        }
    } else if (auto* view = qobject_cast<QTableView*>(widget_); view && view->model()) {
        for (int c = 0; c < view->model()->columnCount(); ++c)
            out.push_back(view->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    }
    return out;
}

std::vector<int> WidgetCtxControl::ColumnWidths() const
{
    std::vector<int> out;
    if (auto* view = qobject_cast<QTableView*>(widget_)) {
        for (int c = 0; c < view->horizontalHeader()->count(); ++c)
            out.push_back(view->columnWidth(c));
    }
    return out;
}

void WidgetCtxControl::SetColumnWidth(int column, int width)
{
    if (auto* view = qobject_cast<QTableView*>(widget_))
        view->setColumnWidth(column, width);
}

bool WidgetCtxControl::Down() const
{
    auto* button = qobject_cast<QToolButton*>(widget_);
    return button && button->isChecked();
}

void WidgetCtxControl::SetDown(bool isDown)
{
    if (auto* button = qobject_cast<QToolButton*>(widget_))
        button->setChecked(isDown);
}

int WidgetCtxControl::Height() const
{
    return widget_ ? widget_->height() : 0;
}

} // namespace vek::common::ui
