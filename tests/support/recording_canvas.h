// An N-up printer for tests: records every text and box drawn, sheet by sheet, on a canvas with
// simple fixed-pitch metrics (each character 0.6 of the point size wide, a line 1.2 of it high,
// a leading of 0.1 of it), so positions can be asserted exactly.
#pragma once

#include "common/print/nup_canvas.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vek::test {

class RecordingCanvas final : public common::NUpCanvas, public common::NUpPrinter {
public:
    struct TextCall {
        double x, y;
        common::NUpFont font;
        std::string text;
        double clipRight;
    };
    struct BoxCall {
        common::NUpRect rect;
        int grey;
        double pen;
    };
    struct Sheet {
        std::vector<TextCall> texts;
        std::vector<BoxCall> boxes;
    };

    static constexpr double kInch = 72.0;

    std::string title;
    bool landscape = false;
    bool begun = false, ended = false, aborted = false;
    std::vector<Sheet> sheets;
    // Throws from NewSheet when that many sheets exist, as a failing printer would.
    int failAtSheet = 0;

    common::NUpTextMetrics Metrics(const common::NUpFont& font) override
    {
        return {font.points * 1.2 / kInch, font.points * 0.1 / kInch};
    }
    double TextWidth(const common::NUpFont& font, std::string_view text) override
    {
        return static_cast<double>(text.size()) * font.points * 0.6 / kInch;
    }
    void Text(double x, double y, const common::NUpFont& font, std::string_view text,
              double clipRight) override
    {
        sheets.back().texts.push_back({x, y, font, std::string(text), clipRight});
    }
    void Box(const common::NUpRect& rect, int grey, double pen) override
    {
        sheets.back().boxes.push_back({rect, grey, pen});
    }

    common::NUpCanvas& BeginDoc(const std::string& docTitle, bool isLandscape) override
    {
        title = docTitle;
        landscape = isLandscape;
        begun = true;
        sheets.assign(1, {});
        return *this;
    }
    void NewSheet() override
    {
        if (failAtSheet > 0 && static_cast<int>(sheets.size()) >= failAtSheet)
            throw std::runtime_error("printer gone");
        sheets.emplace_back();
    }
    void EndDoc() override { ended = true; }
    void Abort() noexcept override { aborted = true; }

    // The texts of a sheet drawn in the font of that size, in drawing order.
    std::vector<std::string> TextsOfSize(std::size_t sheet, double points) const
    {
        std::vector<std::string> out;
        for (const TextCall& t : sheets.at(sheet).texts)
            if (t.font.points == points)
                out.push_back(t.text);
        return out;
    }
};

} // namespace vek::test
