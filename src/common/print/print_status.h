// Printers as the print windows describe them: their status flags and texts, the name shown for
// a printer, the mapping of CUPS state reasons onto the flags, and the arithmetic of the
// printable rectangle inside margins.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::common {

// Printer status flags; a printer reports a combination of them, or 0 when it is ready.
enum PrinterStatus : std::uint32_t {
    kPrinterPaused = 0x1,
    kPrinterError = 0x2,
    kPrinterPendingDeletion = 0x4,
    kPrinterPaperJam = 0x8,
    kPrinterPaperOut = 0x10,
    kPrinterManualFeed = 0x20,
    kPrinterPaperProblem = 0x40,
    kPrinterOffline = 0x80,
    kPrinterIoActive = 0x100,
    kPrinterBusy = 0x200,
    kPrinterPrinting = 0x400,
    kPrinterOutputBinFull = 0x800,
    kPrinterNotAvailable = 0x1000,
    kPrinterWaiting = 0x2000,
    kPrinterProcessing = 0x4000,
    kPrinterInitializing = 0x8000,
    kPrinterWarmingUp = 0x10000,
    kPrinterTonerLow = 0x20000,
    kPrinterNoToner = 0x40000,
    kPrinterPagePunt = 0x80000, // a page too complex to print
    kPrinterUserIntervention = 0x100000,
    kPrinterOutOfMemory = 0x200000,
    kPrinterDoorOpen = 0x400000,
    kPrinterServerUnknown = 0x800000,
    kPrinterPowerSave = 0x1000000,
};

inline constexpr std::uint32_t kPrinterAttributeDefault = 0x4; // the user's default printer

// What the print windows read of a printer.
struct PrinterDescription {
    std::string name;
    std::string port;   // where its output goes (the device address); may be empty
    std::string driver; // make and model
    std::string comment;
    std::string location;
    std::uint32_t attributes = 0;
    std::uint32_t status = 0;
};

// What a printer's settings say of copies and collation: which fields it reports (kDevMode...),
// and their values.
inline constexpr std::uint32_t kDevModeCopies = 0x100;
inline constexpr std::uint32_t kDevModeCollate = 0x8000;
struct PrinterDevMode {
    std::uint32_t fields = 0;
    int copies = 1;
    int collate = 0; // 1: collated
    friend bool operator==(const PrinterDevMode&, const PrinterDevMode&) = default;
};

// The text of a status: a single flag has its own text; 0 and any combination read "Ready".
std::string_view StatusFlagText(std::uint32_t status);
// "Default Printer; " for the default printer, then the status text.
std::string PrinterStatusText(const PrinterDescription& printer);

// The name a printer is shown and selected by: "<name> on <port>" when the port differs from the
// name, unless the platform's printer list holds the bare name and not that text. A printer
// without a port is shown by its name.
std::string PrinterDisplayName(const PrinterDescription& printer,
                               std::span<const std::string> printerList);

// A printer's device address as the print windows show it: a user name and password written
// into it (smb://user:secret@host/queue) are left out.
std::string DeviceAddressForDisplay(std::string_view uri);

// The status flags for a printer's CUPS state (3 idle, 4 processing, 5 stopped) and its
// printer-state-reasons (a comma-separated list; severity suffixes such as "-warning" ignored).
// The reasons win over the state; without a known reason the state gives Printing or Paused.
std::uint32_t StatusFromCupsState(int state, std::string_view reasons);

// Device facts that the printable rectangle depends on, in device pixels.
struct PrintDevice {
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0; // what the device can paint
    int dpiX = 0, dpiY = 0;
    int offsetX = 0, offsetY = 0; // unprintable border of the paper left and top
};

struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PrintRect&, const PrintRect&) = default;
};

// The clip rectangle made smaller by each margin (inches) converted to device pixels, less the
// device's physical offset of that direction (the left offset serves left and right, the top
// offset top and bottom), never less than 0, rounded to the nearest pixel.
PrintRect ComputePrintRect(const PrintDevice& device, double top, double left, double bottom,
                           double right);

} // namespace vek::common
