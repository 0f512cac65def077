// The print system's printers through Qt and CUPS; see printer_list.h.
#include "common/print/ui/printer_list.h"

#include <QPrinterInfo>
#include <algorithm>
#include <cstdlib>
#include <cups/cups.h>
#include <memory>

namespace vek::common::ui {
namespace {

// The list installed by SetPrinters, not owned; null means the system list is used.
PrinterList* g_installed = nullptr;

using Dest = std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)>;

// Looks up one destination by name on the default CUPS server; the result is null when there is
// none, and the deleter frees that single entry.
Dest NamedDest(const std::string& name)
{
    return Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr),
                [](cups_dest_t* d) { cupsFreeDests(1, d); });
}

// The IPP multiple-document-handling value that stands for collated copies.
constexpr const char* kCollated = "separate-documents-collated-copies";

// Qt's state mapped to status bits; idle and aborted printers report no bits.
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
    // A printer CUPS does not know keeps the status Qt gave it and no port.
    const Dest dest = NamedDest(printer.name);
    if (!dest)
        return;
    // An option CUPS does not report reads as an empty string.
    const auto option = [&](const char* name) -> std::string {
        const char* value = cupsGetOption(name, dest->num_options, dest->options);
        return value ? value : "";
    };
    printer.port = DeviceAddressForDisplay(option("device-uri"));
    const std::string state = option("printer-state");
    // An empty printer-state is taken as 3, IPP's idle state; the state and its reasons then
    // replace the status that came from Qt.
    printer.status = StatusFromCupsState(state.empty() ? 3 : std::atoi(state.c_str()),
                                         option("printer-state-reasons"));
}

} // namespace

std::vector<PrinterDescription> SystemPrinterList::Printers()
{
    std::vector<PrinterDescription> printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterDescription& p = printers.emplace_back();
        p.name = info.printerName().toStdString();
        p.driver = info.makeAndModel().toStdString();
        p.comment = info.description().toStdString();
        p.location = info.location().toStdString();
        // Only the default flag comes from Qt here; AddCupsFacts overwrites the status whenever
        // CUPS knows the printer.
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

PrinterDevMode SystemPrinterList::DevMode(const std::string& name)
{
    PrinterDevMode mode;
    const Dest dest = NamedDest(name);
    if (!dest)
        return mode;
    const std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t*)> info(
        cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()), cupsFreeDestInfo);
    if (!info)
        return mode;
    // Copies are offered only when more than one copy is possible: a range reports its upper bound
    // and an integer its value, e.g. a range of 1..999 gives 999.
    if (ipp_attribute_t* copies =
            cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info.get(), CUPS_COPIES)) {
        int upper = 1;
        if (ippGetValueTag(copies) == IPP_TAG_RANGE)
            ippGetRange(copies, 0, &upper);
        else if (ippGetValueTag(copies) == IPP_TAG_INTEGER)
            upper = ippGetInteger(copies, 0);
        if (upper > 1) {
            mode.fields |= kDevModeCopies;
            const char* chosen = cupsGetOption(CUPS_COPIES, dest->num_options, dest->options);
            ipp_attribute_t* fallback =
                cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), CUPS_COPIES);
            // The current choice comes first, then the printer's default, then 1; each is raised
            // to at least 1.
            mode.copies = chosen     ? std::max(1, std::atoi(chosen))
                          : fallback ? std::max(1, ippGetInteger(fallback, 0))
                                     : 1;
        }
    }
    // Collation is reported only when the printer accepts the collated value.
    if (cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info.get(),
                               "multiple-document-handling", kCollated)) {
        mode.fields |= kDevModeCollate;
        const char* chosen =
            cupsGetOption("multiple-document-handling", dest->num_options, dest->options);
        ipp_attribute_t* fallback = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(),
                                                        "multiple-document-handling");
        const char* handling = chosen ? chosen : fallback ? ippGetString(fallback, 0, nullptr) : "";
        // collate is 1 only when the chosen or default handling is the collated one; no value at
        // all gives 0.
        mode.collate = handling && std::string(handling) == kCollated ? 1 : 0;
    }
    return mode;
}

PrinterList& Printers()
{
    static SystemPrinterList system;
    // The system list is created on the first call and stays in place behind any list that is
    // installed.
    return g_installed ? *g_installed : system;
}

void SetPrinters(PrinterList* list)
{
    g_installed = list;
}

} // namespace vek::common::ui
