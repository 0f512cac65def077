// The volume property window; see volume_properties_window.h.
#include "client/properties/ui/volume_properties_window.h"

#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "client/properties/ui/system_properties_window.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/widget_parts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vek::properties::ui {

TfrmVekNskVolumePrpty::TfrmVekNskVolumePrpty(QWidget* owner) : TVekPropertyWindow(owner)
{
    using namespace common::ui;
    // The widgets' object names match the public members that hold them.
    setObjectName(QStringLiteral("frmVekNskVolumePrpty"));
    tbsGeneral = AddPage("tbsGeneral", QStringLiteral("General"));
    img0 = Picture(tbsGeneral, "IDB_32_NSK_VOLUME", "img0");
    auto* grid = new QGridLayout;
    txtVolume = ReadOnlyRow(*grid, tbsGeneral, "txtVolume", QStringLiteral("Volume:"));
    txtVolumeMirrored =
        ReadOnlyRow(*grid, tbsGeneral, "txtVolumeMirrored", QStringLiteral("Volume Mirrored:"));
    txtTotalCapacity =
        ReadOnlyRow(*grid, tbsGeneral, "txtTotalCapacity", QStringLiteral("Total Capacity:"));
    txtFreeSpace = ReadOnlyRow(*grid, tbsGeneral, "txtFreeSpace", QStringLiteral("Free Space:"));
    txtTotalExtents =
        ReadOnlyRow(*grid, tbsGeneral, "txtTotalExtents", QStringLiteral("Total Extents:"));
    txtBiggestExtent =
        ReadOnlyRow(*grid, tbsGeneral, "txtBiggestExtent", QStringLiteral("Biggest Extent:"));
    txtDiskType = ReadOnlyRow(*grid, tbsGeneral, "txtDiskType", QStringLiteral("Disk Type:"));
    txtMirrorType = ReadOnlyRow(*grid, tbsGeneral, "txtMirrorType", QStringLiteral("Mirror Type:"));
    // Column 1 takes any extra width. The empty stretch row added after the last row keeps the
    // rows at the top of the page.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    auto* general = new QHBoxLayout(tbsGeneral);
    general->addWidget(img0);
    general->addLayout(grid, 1);

    // The capacity chart fills the group box. The three labels below it are filled by Show; only
    // the page-size label is right-aligned.
    tbCapacity = AddPage("tbCapacity", QStringLiteral("Capacity"));
    grpCapacity = Named(new QGroupBox(tbCapacity), "grpCapacity");
    chrtCapacity = Named(new TVolumeCapacityChart(grpCapacity), "chrtCapacity");
    auto* chart = new QVBoxLayout(grpCapacity);
    chart->addWidget(chrtCapacity);
    lblVolumeSizeBytes = Named(Text(tbCapacity, {}), "lblVolumeSizeBytes");
    lblVolumeSizePages = Named(Text(tbCapacity, {}), "lblVolumeSizePages");
    lblVolumeSizePages->setAlignment(Qt::AlignRight);
    lblDeviceType = Named(Text(tbCapacity, {}), "lblDeviceType");
    auto* capacity = new QVBoxLayout(tbCapacity);
    capacity->addWidget(grpCapacity, 1);
    capacity->addWidget(lblVolumeSizeBytes);
    capacity->addWidget(lblVolumeSizePages);
    capacity->addWidget(lblDeviceType);

    cmdOk = AddOkButton("cmdOk", QStringLiteral("OK"));
    // Wide enough for the longest values the host sends, since the window does not resize.
    tbsGeneral->setMinimumWidth(tbsGeneral->fontMetrics().averageCharWidth() * 64);
    // The fixed size constraint holds the window at its layout's size. This is why the General
    // page is given a minimum width of 64 average characters.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetHelpContext(kVolumePropertiesHelpContext);
    // The report is built from view_ when Copy or Print runs, not now, so it shows whatever Show
    // last stored.
    SetReport([this] { return VolumePropertiesReport(view_); }, kVolumeReportWidths);
}

void TfrmVekNskVolumePrpty::Show(const VolumeProperties& view)
{
    using common::ToQString;
    // view_ is stored first, so View() and the report agree with the widgets.
    view_ = view;
    setWindowTitle(ToQString(view.caption));
    txtVolume->setText(ToQString(view.volume));
    txtVolumeMirrored->setText(ToQString(view.mirrored));
    txtTotalCapacity->setText(ToQString(view.totalCapacity));
    txtFreeSpace->setText(ToQString(view.freeSpace));
    txtTotalExtents->setText(ToQString(view.totalExtents));
    txtBiggestExtent->setText(ToQString(view.biggestExtent));
    txtDiskType->setText(ToQString(view.diskType));
    txtMirrorType->setText(ToQString(view.mirrorType));
    chrtCapacity->SetData(view.chart);
    // When the volume has less than a megabyte, the chart is hidden and the Capacity page is shown
    // or hidden by the same flag. The labels are still set, to the values ReadVolumeProperties
    // left for that case.
    chrtCapacity->setVisible(view.capacityShown);
    lblVolumeSizeBytes->setText(ToQString(view.volumeSizeBytes));
    lblVolumeSizePages->setText(ToQString(view.volumeSizePages));
    lblDeviceType->setText(ToQString(view.deviceType));
    common::ui::ShowPage(*Pages(), Pages()->indexOf(tbCapacity), view.capacityShown);
}

void FillVolumeProperties(TfrmVekNskVolumePrpty& window, const nsk::TVekNsk& node,
                          std::span<const std::uint8_t> reply)
{
    // The whole reply goes to the reader, header included. A reply that is too short reads as
    // zeros past its end.
    window.Show(ReadVolumeProperties(node.FullName, reply));
}

void RegisterVolumePropertyWindow()
{
    // The volume node type's window is this class. The filler returns true each time, after
    // filling the window from the reply.
    RegisterModalPropertyWindow<TfrmVekNskVolumePrpty>(
        nsk::kVolumePropertyWindow,
        [](TfrmVekNskVolumePrpty& window, nsk::TVekNsk& node, std::span<const std::uint8_t> reply) {
            FillVolumeProperties(window, node, reply);
            return true;
        });
}

} // namespace vek::properties::ui
