// Printer status texts, display names and the printable rectangle; see print_status.h.
#include "common/print/print_status.h"

#include "platform/text/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vek::common {
namespace {

// Searched linearly by exact equality with the whole status, so a status holding two flags matches
// no entry.
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 25> kStatusTexts{{
    {kPrinterPaused, "Paused"},
    {kPrinterError, "Error"},
    {kPrinterPendingDeletion, "Pending Deletion"},
    {kPrinterPaperJam, "Paper Jam"},
    {kPrinterPaperOut, "Out of Paper"},
    {kPrinterManualFeed, "Manual Feed"},
    {kPrinterPaperProblem, "Paper Problem"},
    {kPrinterOffline, "Offline"},
    {kPrinterIoActive, "IO Active"},
    {kPrinterBusy, "Busy"},
    {kPrinterPrinting, "Printing"},
    {kPrinterOutputBinFull, "Output Bin Full"},
    {kPrinterNotAvailable, "Not Available"},
    {kPrinterWaiting, "Waiting"},
    {kPrinterProcessing, "Processing"},
    {kPrinterInitializing, "Initializing"},
    {kPrinterWarmingUp, "Warming Up"},
    {kPrinterTonerLow, "Toner Low"},
    {kPrinterNoToner, "No Toner"},
    {kPrinterPagePunt, "Page Punt"},
    {kPrinterUserIntervention, "User Intervention Required"},
    {kPrinterOutOfMemory, "Out of Memory"},
    {kPrinterDoorOpen, "Door Open"},
    {kPrinterServerUnknown, "Unknow Server Status"},
    {kPrinterPowerSave, "Power Save"},
}};

// The standard CUPS state reasons, without their severity, that have a status flag of their own.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 17> kCupsReasons{{
    {"media-jam", kPrinterPaperJam},
    {"media-empty", kPrinterPaperOut},
    {"media-needed", kPrinterPaperOut},
    {"input-tray-missing", kPrinterPaperProblem},
    {"offline", kPrinterOffline},
    {"shutdown", kPrinterOffline},
    {"output-area-full", kPrinterOutputBinFull},
    {"toner-low", kPrinterTonerLow},
    {"marker-supply-low", kPrinterTonerLow},
    {"toner-empty", kPrinterNoToner},
    {"marker-supply-empty", kPrinterNoToner},
    {"door-open", kPrinterDoorOpen},
    {"cover-open", kPrinterDoorOpen},
    {"interlock-open", kPrinterDoorOpen},
    {"spool-area-full", kPrinterOutOfMemory},
    {"moving-to-paused", kPrinterPaused},
    {"connecting-to-device", kPrinterInitializing},
}};

// Strips at most one severity suffix, and only when text precedes it. "media-jam-error" becomes
// "media-jam", while "-error" alone stays unchanged.
std::string_view WithoutSeverity(std::string_view reason)
{
    for (const std::string_view suffix : {"-report", "-warning", "-error"}) {
        if (reason.size() > suffix.size() && reason.ends_with(suffix))
            return reason.substr(0, reason.size() - suffix.size());
    }
    return reason;
}

} // namespace

// Status 0, an unlisted value or any combination of flags gives "Ready".
std::string_view StatusFlagText(std::uint32_t status)
{
    for (const auto& [flag, text] : kStatusTexts)
        if (flag == status)
            return text;
    return "Ready";
}

// For example, the default printer with status 0 reads "Default Printer; Ready".
std::string PrinterStatusText(const PrinterDescription& printer)
{
    std::string text;
    if ((printer.attributes & kPrinterAttributeDefault) != 0)
        text = "Default Printer; ";
    text += StatusFlagText(printer.status);
    return text;
}

// With name "Laser" and port "usb1", a list holding only "Laser" gives "Laser". A list holding
// neither form gives "Laser on usb1".
std::string PrinterDisplayName(const PrinterDescription& printer,
                               std::span<const std::string> printerList)
{
    if (printer.port.empty() || printer.port == printer.name)
        return printer.name;
    std::string shown = printer.name + " on " + printer.port;
    const auto listed = [&](const std::string& s) {
        return std::find(printerList.begin(), printerList.end(), s) != printerList.end();
    };
    if (!listed(shown) && listed(printer.name))
        return printer.name;
    return shown;
}

std::string DeviceAddressForDisplay(std::string_view uri)
{
    const auto scheme = uri.find("://");
    if (scheme == std::string_view::npos)
        return std::string(uri);
    const auto authority = scheme + 3;
    const auto end = std::min(uri.find_first_of("/?#", authority), uri.size());
    const auto at = uri.substr(0, end).rfind('@');
    if (at == std::string_view::npos || at < authority)
        return std::string(uri);
    return std::string(uri.substr(0, authority)).append(uri.substr(at + 1));
}

// Each comma-separated reason is trimmed and stripped of its severity. Known reasons OR their
// flags together and unknown ones are ignored. "media-jam-error, toner-low-warning" gives PaperJam
// | TonerLow.
std::uint32_t StatusFromCupsState(int state, std::string_view reasons)
{
    std::uint32_t status = 0;
    while (!reasons.empty()) {
        const auto comma = reasons.find(',');
        const std::string_view reason =
            WithoutSeverity(platform::TrimView(reasons.substr(0, comma)));
        // Without a comma the last piece was just taken, so the loop ends. A trailing comma also
        // leaves an empty rest that ends it.
        reasons = comma == std::string_view::npos ? std::string_view{} : reasons.substr(comma + 1);
        for (const auto& [name, flag] : kCupsReasons)
            if (name == reason)
                status |= flag;
    }
    // A reason says more than the state, and a second flag would read as "Ready".
    if (status != 0)
        return status;
    // With no known reason, state 4 maps to Printing, 5 to Paused, and any other state to 0.
    if (state == 4)
        return kPrinterPrinting;
    if (state == 5)
        return kPrinterPaused;
    return 0;
}

PrintRect ComputePrintRect(const PrintDevice& device, double top, double left, double bottom,
                           double right)
{
    // A margin in inches becomes device pixels less the device offset, rounded and floored at 0.
    // For example, 0.5 in at 600 dpi with offset 100 gives 200. A margin inside the offset gives
    // 0.
    const auto inset = [](double inches, int dpi, int offset) {
        const double pixels = inches * dpi - offset;
        return pixels > 0 ? static_cast<int>(std::lround(pixels)) : 0;
    };
    // Left and top insets move the clip edges inward by adding; right and bottom insets move them
    // inward by subtracting.
    return PrintRect{
        device.clipLeft + inset(left, device.dpiX, device.offsetX),
        device.clipTop + inset(top, device.dpiY, device.offsetY),
        device.clipRight - inset(right, device.dpiX, device.offsetX),
        device.clipBottom - inset(bottom, device.dpiY, device.offsetY),
    };
}

} // namespace vek::common
