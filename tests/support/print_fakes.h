// Printing in tests: a printer list of the test's own, the current printer sent to a PDF file,
// and the text of a PDF file as pdftotext reads it.
#pragma once

#include "common/ui/printer_list.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vek::test {

class FakePrinters final : public common::ui::PrinterList {
public:
    std::vector<common::PrinterDescription> printers;
    std::vector<std::string> names;
    std::map<std::string, common::PrinterDevMode> devModes;

    std::vector<common::PrinterDescription> Printers() override { return printers; }
    std::vector<std::string> Names() override { return names; }
    common::PrinterDevMode DevMode(const std::string& name) override
    {
        const auto found = devModes.find(name);
        return found == devModes.end() ? common::PrinterDevMode{} : found->second;
    }
};

// A letter sheet in portrait at 300 dpi, without margins, written to `file`.
inline void SendToPdf(QPrinter& device, const QString& file)
{
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(file);
    device.setResolution(300);
    device.setFullPage(false);
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Inch));
}

// The text of a PDF file; `layout` keeps the columns where they stand on the page.
inline QString PdfText(const QString& file, bool layout = true)
{
    QStringList arguments{file, QStringLiteral("-")};
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), arguments);
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace vek::test
