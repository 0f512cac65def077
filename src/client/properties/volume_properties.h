// The volume property window's values: the reply to host message 6006 (device type, free space,
// extents, capacity, mirroring and the disk and mirror types of one disk volume) read into the
// texts the window shows and the two values of its capacity chart.
#pragma once

#include "common/window/property_report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::properties {

inline constexpr int kVolumePropertiesHelpContext = 153;
inline constexpr std::int64_t kPageBytes = 2048; // sizes come in pages of this many bytes

// The reply to 6006; numbers big-endian, sizes in pages. The two types end at a NUL or at the
// end of their field.
struct TNskVolumePropertiesReply {
    std::uint8_t Header[22];
    std::uint8_t DeviceType[2];
    std::uint8_t DeviceSubtype[2];
    std::uint8_t FreePages[4];     // signed
    std::uint8_t Extents[4];       // signed
    std::uint8_t BiggestExtent[4]; // pages, signed
    std::uint8_t Capacity[4];      // pages, signed
    std::uint8_t Mirrored[4];      // not zero: mirrored, in either byte order
    char DiskType[10];
    char MirrorType[10];
};
static_assert(sizeof(TNskVolumePropertiesReply) == 66);
static_assert(offsetof(TNskVolumePropertiesReply, DeviceType) == 22);
static_assert(offsetof(TNskVolumePropertiesReply, DeviceSubtype) == 24);
static_assert(offsetof(TNskVolumePropertiesReply, FreePages) == 26);
static_assert(offsetof(TNskVolumePropertiesReply, Extents) == 30);
static_assert(offsetof(TNskVolumePropertiesReply, BiggestExtent) == 34);
static_assert(offsetof(TNskVolumePropertiesReply, Capacity) == 38);
static_assert(offsetof(TNskVolumePropertiesReply, Mirrored) == 42);
static_assert(offsetof(TNskVolumePropertiesReply, DiskType) == 46);
static_assert(offsetof(TNskVolumePropertiesReply, MirrorType) == 56);

// One series of the capacity chart: its label, its value in megabytes and the label of its
// point, the value's share of both values ("0.0%").
struct CapacitySeries {
    std::string label;
    std::int64_t value = 0;
    std::string share;
};

struct CapacityChartData {
    std::string rowLabel = "Volume Capacity";
    std::array<CapacitySeries, 2> series{{{"Used Space", 0, {}}, {"Free Space", 0, {}}}};
};

// What the window shows (UTF-8). Without a capacity of a megabyte or more the four capacity
// texts read "N/A" and the chart and its page are hidden.
struct VolumeProperties {
    std::string caption; // "<volume> Properties"
    std::string volume;
    std::string mirrored;
    std::string totalCapacity;
    std::string freeSpace;
    std::string totalExtents;
    std::string biggestExtent;
    std::string diskType;
    std::string mirrorType;
    bool capacityShown = false;
    CapacityChartData chart;
    std::string volumeSizeBytes; // lblVolumeSizeBytes
    std::string volumeSizePages; // lblVolumeSizePages
    std::string deviceType;      // lblDeviceType
};

// The window's texts for the volume `fullName` from the reply as it arrived (header included);
// numbers past what arrived read as zero. Numbers are grouped as the default locale groups them.
VolumeProperties ReadVolumeProperties(std::string_view fullName,
                                      std::span<const std::uint8_t> reply);

// Copy and Print: the caption as the title; "General" with the eight values; "Capacity" with
// each chart series' label and share, the size in bytes and the device type, or only the device
// type where the capacity page is hidden. Label cells are 130 pixels wide, value cells unsized.
common::window::PropertyReport VolumePropertiesReport(const VolumeProperties& view);
inline const common::window::HtmlReportWidths kVolumeReportWidths{"130", ""};

// The chart's two values with their shares: used and free megabytes, each share of their sum
// with one decimal (both "0.0%" when the sum is not above zero).
CapacityChartData CapacityChart(std::int64_t used, std::int64_t free);

} // namespace vek::properties
