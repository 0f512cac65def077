// Printing in tests: a printer list of the test's own, the current printer sent to a PDF file,
// and the text of a PDF file as pdftotext reads it, with or without the words' boxes.
#pragma once

#include "common/print/ui/printer_list.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QXmlStreamReader>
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

// A letter sheet in portrait at `dpi` (the programs' printers print at 1200), without margins,
// written to `file`.
inline void SendToPdf(QPrinter& device, const QString& file, int dpi = 300)
{
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(file);
    device.setResolution(dpi);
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

// The words of a PDF file with their boxes in points from the page's top left corner, page by
// page, as pdftotext -bbox reads them.
struct PdfWord {
    QString text;
    QRectF box;
};
struct PdfPage {
    QSizeF size;
    std::vector<PdfWord> words;
};

inline std::vector<PdfPage> PdfWords(const QString& file)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    std::vector<PdfPage> pages;
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    const auto number = [&xml](const char* name) {
        return xml.attributes().value(QLatin1String(name)).toDouble();
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.push_back({QSizeF(number("width"), number("height")), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.empty()) {
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            pages.back().words.push_back({xml.readElementText(), box});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return pages;
}

} // namespace vek::test
