// The volume window's capacity chart; see volume_capacity_chart.h.
#include "client/properties/ui/volume_capacity_chart.h"

#include "common/bridge/qt_text.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace vek::properties::ui {

namespace {

// Used space in blue, free space in green, as on the desktop's disk charts.
const QColor kSeriesColours[] = {QColor(0x2f, 0x5f, 0xb3), QColor(0x3c, 0xa0, 0x4e)};

} // namespace

// Fills whatever space its layout gives it.
TVolumeCapacityChart::TVolumeCapacityChart(QWidget* owner) : QWidget(owner)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Keeps its own copy of the chart data; update() only schedules a repaint, so the new bars appear
// at the next paint.
void TVolumeCapacityChart::SetData(const CapacityChartData& chart)
{
    data_ = chart;
    update();
}

QSize TVolumeCapacityChart::sizeHint() const
{
    return {320, 220};
}

// Eight lines of text leave about three lines for the bars after the margins, the share row, the
// legend and the row label: with a 16-pixel line the widget is 128 pixels high and the plot gets
// 47.
QSize TVolumeCapacityChart::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    return {200, line * 8};
}

void TVolumeCapacityChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const QColor text = palette().color(QPalette::WindowText);

    // From the bottom up: the row's label, the legend, then the bars with their shares.
    const QRect area = rect().adjusted(line, line / 2, -line, -line / 2);
    const QRect rowLabel(area.left(), area.bottom() - line, area.width(), line);
    const QRect legend(area.left(), rowLabel.top() - line - line / 2, area.width(), line);
    const QRect plot(area.left(), area.top() + line, area.width(),
                     std::max(0, legend.top() - line / 2 - area.top() - line));

    painter.setPen(text);
    painter.drawText(rowLabel, Qt::AlignCenter, common::ToQString(data_.rowLabel));

    // Starting at 1 avoids dividing by zero when every value is zero or negative. Each bar's
    // height is its value over the largest one, so the largest bar fills the plot. A negative
    // value is drawn as zero. For example, used 300 and free 100 give the free bar a third of the
    // plot.
    std::int64_t largest = 1;
    for (const CapacitySeries& series : data_.series)
        largest = std::max(largest, series.value);
    const int count = static_cast<int>(data_.series.size());
    // Each series gets an equal slot. Its bar is half the slot wide, but never under 8 pixels, and
    // sits centred in the slot. The share text's box reaches a quarter slot past the bar on each
    // side.
    const int slot = plot.width() / std::max(count, 1);
    const int barWidth = std::max(8, slot / 2);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (int i = 0; i < count; ++i) {
        const CapacitySeries& series = data_.series[static_cast<std::size_t>(i)];
        const double part = static_cast<double>(std::max<std::int64_t>(series.value, 0)) /
                            static_cast<double>(largest);
        const int height = static_cast<int>(part * plot.height());
        const int left = plot.left() + i * slot + (slot - barWidth) / 2;
        const QRect bar(left, plot.bottom() - height, barWidth, height);
        // The colours alternate by index, so the first series is blue and the second green.
        painter.fillRect(bar, kSeriesColours[i % 2]);
        painter.drawText(QRect(left - slot / 4, bar.top() - line, barWidth + slot / 2, line),
                         Qt::AlignCenter, common::ToQString(series.share));
    }

    // The legend: a square of each series' colour and its label, centred as a whole.
    int legendWidth = 0;
    // This sum must match the advance of x in the loop below, a line plus a half line plus the
    // label's width plus a line per series, or the legend will not be centred. If the legend is
    // wider than its row, it starts at the left edge.
    for (const CapacitySeries& series : data_.series)
        legendWidth +=
            line + line / 2 + metrics.horizontalAdvance(common::ToQString(series.label)) + line;
    int x = legend.left() + std::max(0, (legend.width() - legendWidth) / 2);
    for (int i = 0; i < count; ++i) {
        const QString label = common::ToQString(data_.series[static_cast<std::size_t>(i)].label);
        painter.fillRect(QRect(x, legend.top() + line / 4, line / 2 + 2, line / 2 + 2),
                         kSeriesColours[i % 2]);
        x += line;
        painter.drawText(QRect(x, legend.top(), metrics.horizontalAdvance(label) + 2, line),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
        x += metrics.horizontalAdvance(label) + line + line / 2;
    }
}

} // namespace vek::properties::ui
