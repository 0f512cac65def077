// The volume property window: one disk volume's mirroring, capacity, free space, extents and
// types on its General page, and its used against free space charted on its Capacity page with
// the size and the device type; read only, with Copy and Print Window. The tree's volume nodes
// open it with the reply to 6006.
#pragma once

#include "client/nsk/vek_nsk.h"
#include "client/properties/ui/volume_capacity_chart.h"
#include "client/properties/volume_properties.h"
#include "common/window/ui/property_window.h"

#include <cstdint>
#include <span>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vek::properties::ui {

class TfrmVekNskVolumePrpty : public common::ui::TVekPropertyWindow {
public:
    explicit TfrmVekNskVolumePrpty(QWidget* owner = nullptr);

    const VolumeProperties& View() const { return view_; }
    void Show(const VolumeProperties& view);

    QWidget* tbsGeneral;
    QLabel* img0;
    QLineEdit* txtVolume;
    QLineEdit* txtVolumeMirrored;
    QLineEdit* txtTotalCapacity;
    QLineEdit* txtFreeSpace;
    QLineEdit* txtTotalExtents;
    QLineEdit* txtBiggestExtent;
    QLineEdit* txtDiskType;
    QLineEdit* txtMirrorType;
    QWidget* tbCapacity;
    QGroupBox* grpCapacity;
    TVolumeCapacityChart* chrtCapacity;
    QLabel* lblVolumeSizeBytes;
    QLabel* lblVolumeSizePages;
    QLabel* lblDeviceType;
    QPushButton* cmdOk;

private:
    VolumeProperties view_;
};

// Fills the window for the volume `node` from the reply to 6006 as it arrived.
void FillVolumeProperties(TfrmVekNskVolumePrpty& window, const nsk::TVekNsk& node,
                          std::span<const std::uint8_t> reply);

// Makes the window the one the tree's volume nodes show, modally over the active window.
void RegisterVolumePropertyWindow();

} // namespace vek::properties::ui
