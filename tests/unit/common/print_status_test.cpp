// Printer status texts, display names, CUPS state reasons and the printable rectangle.
#include "common/print/print_status.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::common;

PrinterDescription Printer(const char* name, const char* port, std::uint32_t attributes = 0,
                           std::uint32_t status = 0)
{
    PrinterDescription p;
    p.name = name;
    p.port = port;
    p.attributes = attributes;
    p.status = status;
    return p;
}

TEST(PrinterStatusText, EverySingleFlagHasItsText)
{
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x1, "Paused"},
        {0x2, "Error"},
        {0x4, "Pending Deletion"},
        {0x8, "Paper Jam"},
        {0x10, "Out of Paper"},
        {0x20, "Manual Feed"},
        {0x40, "Paper Problem"},
        {0x80, "Offline"},
        {0x100, "IO Active"},
        {0x200, "Busy"},
        {0x400, "Printing"},
        {0x800, "Output Bin Full"},
        {0x1000, "Not Available"},
        {0x2000, "Waiting"},
        {0x4000, "Processing"},
        {0x8000, "Initializing"},
        {0x10000, "Warming Up"},
        {0x20000, "Toner Low"},
        {0x40000, "No Toner"},
        {0x80000, "Page Punt"},
        {0x100000, "User Intervention Required"},
        {0x200000, "Out of Memory"},
        {0x400000, "Door Open"},
        {0x800000, "Unknow Server Status"},
        {0x1000000, "Power Save"},
        // Nothing, a combination and an unknown flag all read as ready.
        {0x0, "Ready"},
        {0x18, "Ready"},
        {0x2000000, "Ready"},
        {0xFFFFFFFF, "Ready"},
    };
    for (const auto& [status, text] : cases) {
        EXPECT_EQ(PrinterStatusText(Printer("P1", "LPT1:", 0, status)), text) << std::hex << status;
    }
}

TEST(PrinterStatusText, TheDefaultPrinterSaysSoFirst)
{
    EXPECT_EQ(PrinterStatusText(Printer("P1", "LPT1:", 0x4, 0x8)), "Default Printer; Paper Jam");
    EXPECT_EQ(PrinterStatusText(Printer("P1", "LPT1:", 0x4 | 0x40)), "Default Printer; Ready");
    EXPECT_EQ(PrinterStatusText(Printer("P1", "LPT1:", 0x40)), "Ready");
}

TEST(PrinterDisplayName, NamesThePortUnlessTheListKnowsOnlyTheBareName)
{
    struct Case {
        const char* name;
        const char* port;
        std::vector<std::string> list;
        const char* shown;
    };
    const Case cases[] = {
        {"P1", "LPT1:", {"P1 on LPT1:", "P2"}, "P1 on LPT1:"},
        {"P1", "LPT1:", {"P2", "P1"}, "P1"},
        {"P1", "LPT1:", {"P1", "P1 on LPT1:"}, "P1 on LPT1:"},
        {"P1", "LPT1:", {}, "P1 on LPT1:"},
        {"P1", "P1", {"P1"}, "P1"},
        {"P1", "", {}, "P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(PrinterDisplayName(Printer(c.name, c.port), c.list), c.shown);
    }
}

TEST(DeviceAddressForDisplay, LeavesOutTheCredentialsOfAnAddress)
{
    const std::pair<const char*, const char*> cases[] = {
        {"smb://office:s3cret@fileserver/laser", "smb://fileserver/laser"},
        {"ipp://alice@printhost:631/printers/p1", "ipp://printhost:631/printers/p1"},
        {"socket://10.0.0.9:9100", "socket://10.0.0.9:9100"},
        {"ipp://printhost/printers/p1?waitjob=false&user=a@b",
         "ipp://printhost/printers/p1?waitjob=false&user=a@b"},
        {"usb://HP/LaserJet%201020?serial=00", "usb://HP/LaserJet%201020?serial=00"},
        {"cups-pdf:/", "cups-pdf:/"},
        {"", ""},
    };
    for (const auto& [uri, shown] : cases)
        EXPECT_EQ(DeviceAddressForDisplay(uri), shown) << uri;
}

TEST(StatusFromCupsState, ReasonsWinOverTheStateAndSeverityIsIgnored)
{
    struct Case {
        int state;
        const char* reasons;
        std::uint32_t status;
    };
    const Case cases[] = {
        {3, "none", 0},
        {3, "", 0},
        {4, "none", kPrinterPrinting},
        {5, "paused", kPrinterPaused},
        {3, "media-jam-error", kPrinterPaperJam},
        {4, "media-empty-warning", kPrinterPaperOut},
        {5, "offline-report", kPrinterOffline},
        {3, "toner-low-report, door-open-error", kPrinterTonerLow | kPrinterDoorOpen},
        {4, "com.vendor-odd-warning", kPrinterPrinting},
        {3, "media-jammed", 0}, // a prefix of a known reason is another reason
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusFromCupsState(c.state, c.reasons), c.status) << c.reasons;
}

TEST(ComputePrintRect, MarginsLessThePhysicalOffsetNeverBelowZero)
{
    struct Case {
        PrintDevice device;
        double top, left, bottom, right;
        PrintRect rect;
    };
    const PrintDevice letter600{0, 0, 4800, 6360, 600, 600, 0, 0};
    const Case cases[] = {
        // 0.5 inch at 600 dpi on a device that paints to the paper's edge.
        {letter600, 0.5, 0.5, 0.5, 0.5, {300, 300, 4500, 6060}},
        // The left offset serves left and right, the top offset top and bottom.
        {{0, 0, 4800, 6360, 600, 600, 100, 50}, 0.5, 0.5, 0.5, 0.5, {200, 250, 4600, 6110}},
        // An offset larger than the margin leaves that side where it is.
        {{0, 0, 4800, 6360, 600, 600, 400, 350}, 0.5, 0.5, 0.5, 0.5, {0, 0, 4800, 6360}},
        // Rounded to the nearest pixel: 0.3333 in * 300 = 99.99, 0.251 in * 300 = 75.3.
        {{0, 0, 2400, 3000, 300, 300, 0, 0}, 0.251, 0.3333, 0.251, 0.3333, {100, 75, 2300, 2925}},
        // Directions with their own resolution; no margins.
        {{0, 0, 1200, 600, 200, 100, 0, 0}, 1, 0.5, 0, 0, {100, 100, 1200, 600}},
        {letter600, 0, 0, 0, 0, {0, 0, 4800, 6360}},
    };
    for (const Case& c : cases) {
        const PrintRect r = ComputePrintRect(c.device, c.top, c.left, c.bottom, c.right);
        EXPECT_EQ(r, c.rect) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

} // namespace
