// The print system's printers through Qt and CUPS; see printer_list.h.
#include "common/ui/printer_list.h"

#include <QPrinterInfo>
#include <cstdlib>
#include <cups/cups.h>
#include <memory>

namespace vek::common::ui {
namespace {

// Set by SetPrinters; while null, Printers() falls back to the system list. Not owned.
PrinterList* g_installed = nullptr;

// Idle and Aborted add no status bits and give 0.
std::uint32_t StatusFromQt(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Active:
        return kPrinterPrinting;
    case QPrinter::Error:
        return kPrinterError;
    case QPrinter::Aborted:
    case QPrinter::Idle:
        break;
    }
    return 0;
}

// Fills in what only CUPS tells: where the output goes and why the printer is not ready.
void AddCupsFacts(PrinterDescription& printer)
{
    using Dest = std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)>;
    // Null when CUPS has no destination of that name. The deleter frees a found one on every
    // return path.
    const Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.name.c_str(), nullptr),
                    [](cups_dest_t* d) { cupsFreeDests(1, d); });
    if (!dest)
        return;
    const auto option = [&](const char* name) -> std::string {
        const char* value = cupsGetOption(name, dest->num_options, dest->options);
        // An absent option reads as an empty string, never null.
        return value ? value : "";
    };
    printer.port = DeviceAddressForDisplay(option("device-uri"));
    const std::string state = option("printer-state");
    // A missing printer-state is passed as 3; atoi gives 0 for text that is not a number. The CUPS
    // status replaces the one from Qt.
    printer.status = StatusFromCupsState(state.empty() ? 3 : std::atoi(state.c_str()),
                                         option("printer-state-reasons"));
}

} // namespace

// Qt supplies the name, driver, comment, location, default flag and state. AddCupsFacts then adds
// the port and may overwrite the status.
std::vector<PrinterDescription> SystemPrinterList::Printers()
{
    std::vector<PrinterDescription> printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterDescription& p = printers.emplace_back();
        p.name = info.printerName().toStdString();
        p.driver = info.makeAndModel().toStdString();
        p.comment = info.description().toStdString();
        p.location = info.location().toStdString();
        // The default flag is the only attribute bit set here.
        p.attributes = info.isDefault() ? kPrinterAttributeDefault : 0;
        p.status = StatusFromQt(info.state());
        AddCupsFacts(p);
    }
    return printers;
}

std::vector<std::string> SystemPrinterList::Names()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

// The system list is built on the first call; an installed list takes precedence for as long as it
// is set.
PrinterList& Printers()
{
    static SystemPrinterList system;
    return g_installed ? *g_installed : system;
}

// Passing null restores the system list. The caller keeps ownership and must keep the list alive
// while it is installed.
void SetPrinters(PrinterList* list)
{
    g_installed = list;
}

} // namespace vek::common::ui
