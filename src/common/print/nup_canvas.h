// What the N-up printer draws on: a canvas measured in inches from the sheet's top-left corner,
// and the printer that hands out one canvas per document and turns its sheets. The programs
// paint on the current printer; tests record what was drawn.
#pragma once

#include "common/print/nup_layout.h"

#include <limits>
#include <string>
#include <string_view>

namespace vek::common {

struct NUpFont {
    std::string name = "Courier New";
    double points = 6;
    bool bold = false;

    friend bool operator==(const NUpFont&, const NUpFont&) = default;
};

struct NUpTextMetrics {
    double height = 0;  // a line of text without spacing, inches
    double leading = 0; // the font's recommended space between lines, inches
};

inline constexpr double kNUpNoClip = std::numeric_limits<double>::infinity();

class NUpCanvas {
public:
    virtual ~NUpCanvas() = default;
    virtual NUpTextMetrics Metrics(const NUpFont& font) = 0;
    virtual double TextWidth(const NUpFont& font, std::string_view text) = 0;
    // Text (UTF-8) whose line cell has its top-left corner at (x, y); nothing of it right of
    // `clipRight` shows.
    virtual void Text(double x, double y, const NUpFont& font, std::string_view text,
                      double clipRight = kNUpNoClip) = 0;
    // A rectangle filled in grey level `grey` (0 black, 255 white) and outlined with a pen
    // `pen` inches wide; a pen of 0 draws no outline.
    virtual void Box(const NUpRect& rect, int grey, double pen) = 0;
};

class NUpPrinter {
public:
    virtual ~NUpPrinter() = default;
    // Starts a document of letter sheets in that orientation; the canvas lives until it ends.
    virtual NUpCanvas& BeginDoc(const std::string& title, bool landscape) = 0;
    virtual void NewSheet() = 0;
    virtual void EndDoc() = 0;
    // Drops the document; nothing of it is printed.
    virtual void Abort() noexcept = 0;
};

} // namespace vek::common
