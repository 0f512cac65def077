// The volume property window's values; see volume_properties.h.
#include "client/properties/volume_properties.h"

#include "client/nsk/nsk_codec.h"
#include "client/session/road/host_header.h"
#include "common/bridge/qt_text.h"

#include <QLocale>
#include <cstdlib>

namespace vek::properties {

namespace {

// A megabyte here is one million bytes, not 2 to the 20th.
constexpr std::int64_t kMegabyte = 1'000'000; // megabytes of one million bytes
constexpr const char* kNotAvailable = "N/A";

std::string Grouped(std::int64_t value)
{
    return common::ToStdString(QLocale().toString(static_cast<qlonglong>(value)));
}

// Hundredths as a grouped number with two decimals, exactly (no rounding through a double).
std::string GroupedHundredths(std::int64_t hundredths)
{
    const QLocale locale;
    // The whole part and the two-digit remainder are formatted from the magnitude, and the sign is
    // added afterwards. In an English locale, -12345 gives "-123.45".
    const std::int64_t magnitude = std::llabs(hundredths);
    QString text = locale.toString(static_cast<qlonglong>(magnitude / 100)) +
                   locale.decimalPoint() +
                   QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    if (hundredths < 0)
        text.prepend(locale.negativeSign());
    return common::ToStdString(text);
}

// Megabytes of `pages`, cut (not rounded) to hundredths.
std::int64_t HundredthsOfMegabytes(std::int32_t pages)
{
    // The result is cut toward zero. For example, 1000 pages are 2,048,000 bytes, which gives 204
    // hundredths (2.04 MB, not 2.05).
    return static_cast<std::int64_t>(pages) * kPageBytes * 100 / kMegabyte;
}

// Hundredths rounded to a whole number, halves to the even neighbour.
std::int64_t RoundHalfEven(std::int64_t hundredths)
{
    // Remainders are moved into 0..99 so negatives round like positives. 250 gives 2 and 350 gives
    // 4; -150 becomes whole -2 with rest 50 and stays -2.
    std::int64_t whole = hundredths / 100;
    std::int64_t rest = hundredths % 100; // same sign as hundredths
    if (rest < 0) {
        whole -= 1;
        rest += 100;
    }
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        whole += 1;
    return whole;
}

std::string Share(std::int64_t value, std::int64_t total)
{
    // The share is computed through a double, with one decimal in the default locale. A total at
    // or below zero gives "0.0%".
    const double share =
        total > 0 ? static_cast<double>(value) * 100.0 / static_cast<double>(total) : 0.0;
    return common::ToStdString(QLocale().toString(share, 'f', 1)) + "%";
}

std::string TypeText(std::span<const std::uint8_t> reply, std::size_t at)
{
    // Type fields are 10 bytes of host text, converted to UTF-8.
    return session::HostTextToUtf8(nsk::FixedText(reply, at, 10, false));
}

} // namespace

CapacityChartData CapacityChart(std::int64_t used, std::int64_t free)
{
    CapacityChartData chart;
    chart.series[0].value = used;
    chart.series[1].value = free;
    // Each share is of the sum of both values, so for whole inputs the two shares add up to about
    // 100%.
    const std::int64_t total = used + free;
    for (CapacitySeries& series : chart.series)
        series.share = Share(series.value, total);
    return chart;
}

common::window::PropertyReport VolumePropertiesReport(const VolumeProperties& view)
{
    common::window::PropertyReport report{view.caption,
                                          {{"General",
                                            {{"Volume: ", view.volume},
                                             {"Volume Mirrored: ", view.mirrored},
                                             {"Total Capacity: ", view.totalCapacity},
                                             {"Free Space: ", view.freeSpace},
                                             {"Total Extents: ", view.totalExtents},
                                             {"Biggest Extent: ", view.biggestExtent},
                                             {"Disk Type: ", view.diskType},
                                             {"Mirror Type: ", view.mirrorType}}},
                                           {"Capacity", {}}}};
    // The second section is Capacity. The device type row is always added, while the shares and
    // byte size only appear when the capacity page shows.
    std::vector<common::window::ReportRow>& capacity = report.sections[1].rows;
    if (view.capacityShown) {
        for (const CapacitySeries& series : view.chart.series)
            capacity.push_back({series.label + ": ", series.share});
        capacity.push_back({"", view.volumeSizeBytes});
    }
    capacity.push_back({"", view.deviceType});
    return report;
}

VolumeProperties ReadVolumeProperties(std::string_view fullName,
                                      std::span<const std::uint8_t> reply)
{
    using R = TNskVolumePropertiesReply;
    const auto signedAt = [&reply](std::size_t at) {
        return static_cast<std::int32_t>(nsk::ReplyBe32(reply, at));
    };
    VolumeProperties view;
    view.volume = session::HostTextToUtf8(fullName);
    view.caption = view.volume + " Properties";

    // Any non-zero word counts as mirrored, so the byte order does not matter here. When the
    // volume is not mirrored, the mirror type reads "N/A".
    const bool mirrored = nsk::ReplyBe32(reply, offsetof(R, Mirrored)) != 0;
    view.mirrored = mirrored ? "Yes" : "No";
    view.mirrorType = mirrored ? TypeText(reply, offsetof(R, MirrorType)) : kNotAvailable;

    const std::int32_t capacityPages = signedAt(offsetof(R, Capacity));
    // 64 bits: a volume of 2 GiB or more has more bytes than 32 bits hold.
    const std::int64_t capacityBytes = static_cast<std::int64_t>(capacityPages) * kPageBytes;
    // Megabytes are cut to a whole number, so under a megabyte everything hides. 488 pages are
    // 999,424 bytes and give 0 MB; 489 pages give 1 MB.
    const std::int64_t capacityMb = capacityBytes / kMegabyte;
    view.capacityShown = capacityMb > 0;
    if (view.capacityShown) {
        const std::int64_t freeHundredths = HundredthsOfMegabytes(signedAt(offsetof(R, FreePages)));
        view.totalCapacity = Grouped(capacityMb) + " MB";
        view.freeSpace = GroupedHundredths(freeHundredths) + " MB";
        // The extent count is a plain number, not grouped like the sizes.
        view.totalExtents = std::to_string(signedAt(offsetof(R, Extents)));
        view.biggestExtent =
            GroupedHundredths(HundredthsOfMegabytes(signedAt(offsetof(R, BiggestExtent))));
        // Used space is the whole-megabyte capacity less the exact free hundredths, and both
        // values are then rounded half to even. For example, 1,000,000 pages give 2048 MB. With
        // 100,000 free pages (20480 hundredths), used is 184320 hundredths, rounding to 1843, and
        // free rounds to 205.
        view.chart = CapacityChart(RoundHalfEven(capacityMb * 100 - freeHundredths),
                                   RoundHalfEven(freeHundredths));
        view.volumeSizePages =
            Grouped(capacityPages) + " pages (" + Grouped(kPageBytes) + "  bytes) on volume";
        view.volumeSizeBytes = Grouped(capacityBytes) + " bytes on volume";
    } else {
        view.totalCapacity = view.freeSpace = view.totalExtents = view.biggestExtent =
            kNotAvailable;
    }
    // The disk type and device type are filled even when the capacity texts read "N/A".
    view.diskType = TypeText(reply, offsetof(R, DiskType));
    view.deviceType =
        "Device type is " + std::to_string(nsk::ReplyBe16(reply, offsetof(R, DeviceType))) +
        ", subtype " + std::to_string(nsk::ReplyBe16(reply, offsetof(R, DeviceSubtype)));
    return view;
}

} // namespace vek::properties
