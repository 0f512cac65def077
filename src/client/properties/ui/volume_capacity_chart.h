// The volume window's capacity chart: the used and free megabytes of one volume as two bars,
// each with its share of the whole above it and a legend of the two series below.
#pragma once

#include "client/properties/volume_properties.h"

#include <QWidget>

namespace vek::properties::ui {

class TVolumeCapacityChart : public QWidget {
    Q_OBJECT

public:
    explicit TVolumeCapacityChart(QWidget* owner = nullptr);

    void SetData(const CapacityChartData& chart);
    const CapacityChartData& Data() const { return data_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CapacityChartData data_;
};

} // namespace vek::properties::ui
