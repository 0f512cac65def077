// The system property window's values: the reply to host message 6031 (the system's EXPAND
// node number, software release, system number and current SYSnn subvolume) read into the texts
// the window shows.
#pragma once

#include "common/window/property_report.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vek::properties {

inline constexpr int kSystemPropertiesHelpContext = 299;

// The reply to 6031: four fixed texts after the header, each cut at its field's last byte.
struct TNskSystemPropertiesReply {
    std::uint8_t Header[22];
    char ExpandNumber[10];
    char SoftwareRelease[10];
    char SystemNumber[50];
    char CurrentSysNn[50];
};
static_assert(sizeof(TNskSystemPropertiesReply) == 142);
static_assert(offsetof(TNskSystemPropertiesReply, ExpandNumber) == 22);
static_assert(offsetof(TNskSystemPropertiesReply, SoftwareRelease) == 32);
static_assert(offsetof(TNskSystemPropertiesReply, SystemNumber) == 42);
static_assert(offsetof(TNskSystemPropertiesReply, CurrentSysNn) == 92);

// What the window shows (UTF-8).
struct SystemProperties {
    std::string caption; // "<system> Properties"
    std::string system;
    std::string expandNumber;
    std::string currentSysNn;
    std::string systemNumber;
    std::string softwareRelease;
};

// The window's texts for `system` from the reply as it arrived (header included); fields past
// what arrived are empty.
SystemProperties ReadSystemProperties(std::string_view system, std::span<const std::uint8_t> reply);

// Copy and Print: the caption as the title, then the four values in one section without a title
// (the system's name is in the title). The HTML cells' widths are the common ones.
common::window::PropertyReport SystemPropertiesReport(const SystemProperties& view);

} // namespace vek::properties
