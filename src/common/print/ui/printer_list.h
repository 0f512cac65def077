// The printers of the platform: the list the print windows offer and the description of each,
// behind a small interface so tests can give a list of their own.
#pragma once

#include "common/print/print_status.h"

#include <string>
#include <vector>

namespace vek::common::ui {

class PrinterList {
public:
    virtual ~PrinterList() = default;
    // The local and connected printers, each with its port, driver, status and attributes.
    virtual std::vector<PrinterDescription> Printers() = 0;
    // The names the platform's printer list shows, by which a printer is chosen.
    virtual std::vector<std::string> Names() = 0;
    // What the printer of that name reports of copies and collation, with its defaults; a
    // printer that reports nothing has no fields.
    virtual PrinterDevMode DevMode(const std::string& name)
    {
        (void)name;
        return {};
    }
};

// The printers of the print system: names, the default printer and descriptions from Qt, the
// device address and the state reasons from CUPS.
class SystemPrinterList final : public PrinterList {
public:
    std::vector<PrinterDescription> Printers() override;
    std::vector<std::string> Names() override;
    // Asks the print system for the printer's supported and default copies and collation.
    PrinterDevMode DevMode(const std::string& name) override;
};

// The printer list the programs use unless a test installs another one; never null.
PrinterList& Printers();
// Installs `list` (not owned) in place of the system's; null restores the system's.
void SetPrinters(PrinterList* list);

} // namespace vek::common::ui
