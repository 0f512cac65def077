// The N-up printer on the program's current printer: its canvas painted with QPainter on the
// printer's document, inches turned into device pixels; the clipboard's text; and the services
// a component needs to print and to show its options dialog.
#pragma once

#include "common/print/nup_canvas.h"
#include "common/print/nup_component.h"
#include "common/print/ui/nup_options_dialog.h"
#include "common/print/ui/printer_job.h"

#include <QFont>
#include <QPageLayout>
#include <memory>
#include <optional>
#include <string>

class QPainter;

namespace vek::common::ui {

// Paints on `painter`, which paints on `device`; (0, 0) is the sheet's top-left corner, however
// far in the device's printable area begins.
class QPainterNUpCanvas final : public NUpCanvas {
public:
    QPainterNUpCanvas(QPainter& painter, const QPrinter& device);

    NUpTextMetrics Metrics(const NUpFont& font) override;
    double TextWidth(const NUpFont& font, std::string_view text) override;
    void Text(double x, double y, const NUpFont& font, std::string_view text,
              double clipRight) override;
    void Box(const NUpRect& rect, int grey, double pen) override;

    // The font a canvas font is painted in: the family asked for, or a fixed-pitch one.
    static QFont ToQFont(const NUpFont& font);

private:
    double X(double inches) const { return inches * dpiX_ - offset_.x(); }
    double Y(double inches) const { return inches * dpiY_ - offset_.y(); }

    QPainter& painter_;
    const QPrinter& device_;
    double dpiX_;
    double dpiY_;
    QPointF offset_; // where the painter's origin lies on the paper, device pixels
};

// Documents on a PrinterJob (the current printer unless told otherwise): the orientation set on
// the printer for the document and given back after it, the title as the document's name.
class PrinterJobNUpPrinter final : public NUpPrinter {
public:
    PrinterJobNUpPrinter();
    explicit PrinterJobNUpPrinter(PrinterJob& job);
    ~PrinterJobNUpPrinter() override;

    NUpCanvas& BeginDoc(const std::string& title, bool landscape) override;
    void NewSheet() override;
    void EndDoc() override;
    void Abort() noexcept override;

private:
    PrinterJob* job_ = nullptr;    // the printer asked for; the current one when null
    PrinterJob* active_ = nullptr; // the printer of the document being printed
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait; // the printer's own
    std::unique_ptr<QPainterNUpCanvas> canvas_;
};

// The clipboard's plain text; nothing when it holds none.
std::optional<std::string> ClipboardText();

// Gives a component the current printer, the clipboard, the date in the user's short format
// and the options dialog, for the life of this object.
class QtNUpServices {
public:
    explicit QtNUpServices(TCustomNUp& nup, QWidget* owner = nullptr);
    ~QtNUpServices();
    QtNUpServices(const QtNUpServices&) = delete;
    QtNUpServices& operator=(const QtNUpServices&) = delete;

private:
    TCustomNUp& nup_;
    PrinterJobNUpPrinter printer_;
    QtNUpOptionsEditor editor_;
};

} // namespace vek::common::ui
