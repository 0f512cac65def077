// Page drawing of the wizard's reports; see report_renderer.h.
#include "client/wizard/reports/report_renderer.h"

#include "common/bridge/qt_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace vek::wizard::reports {

namespace {

// The same margin is used on all four sides of the Letter page in ReportPageLayout.
constexpr double kMarginMm = 12.7;
// Columns start at fractions of the printable width, and each loses kColumnGap of that width. On a
// 600-pixel width, System is at x 0 with width (0.15-0.01)*600 = 84, and Message is at x 180 with
// width (1-0.30-0.01)*600 = 414.
constexpr double kColumnStarts[] = {0.0, 0.15, 0.30}; // System, Status, Message
constexpr double kColumnGap = 0.01;                   // of the width, between columns
constexpr int kBodyPoints = 10;
constexpr int kTitlePoints = 14;

QString Q(const std::string& text)
{
    return common::ToQString(text);
}

// Escaping comes first, so the text's own characters never become markup. CR LF is replaced before
// a lone LF so that CR LF gives one break, not a stray CR and a break. A tab becomes four
// non-breaking spaces.
QString HtmlOf(const std::string& text)
{
    return Q(text)
        .toHtmlEscaped()
        .replace("\r\n", "<br>")
        .replace("\n", "<br>")
        .replace("\t", "&nbsp;&nbsp;&nbsp;&nbsp;");
}

// The detail of the confirmation and the notice: rich text that the document pages itself.
QString DetailHtml(const TWizardReport& report)
{
    QString html;
    // The confirmation becomes its runs, with the bold ones in <b>. Every other document report
    // becomes a two-column table of caption and value.
    if (report.kind == ReportKind::pprptConfirm) {
        for (const SummaryRun& run : report.body)
            html += run.bold ? "<b>" + HtmlOf(run.text) + "</b>" : HtmlOf(run.text);
        return html;
    }
    html = "<table cellpadding=\"3\">";
    for (const auto& [caption, value] : report.fields)
        html += "<tr><td><b>" + HtmlOf(caption) + "</b></td><td>" + HtmlOf(value) + "</td></tr>";
    return html + "</table>";
}

struct Geometry {
    double width = 0;
    double height = 0;
    double dpi = 72;
    double line = 0;   // one line of body text
    double header = 0; // the header's height, the column titles included
    double footer = 0;
    // The body is never less than one line, so paging always advances even when the header and
    // footer fill the page.
    double Body() const { return std::max(line, height - header - footer); }
    double ColumnX(int i) const { return kColumnStarts[i] * width; }
    double ColumnWidth(int i) const
    {
        // The last column ends at the full width.
        const double end = i + 1 < 3 ? kColumnStarts[i + 1] : 1.0;
        return (end - kColumnStarts[i] - kColumnGap) * width;
    }
};

class Renderer {
public:
    // Body is 10 pt. Bold is the body font made bold, and the title is bold at 14 pt.
    Renderer(const TWizardReport& report, QPainter& painter, const QImage& logo)
        : report_(report), painter_(painter), logo_(logo)
    {
        body_.setPointSize(kBodyPoints);
        bold_ = body_;
        bold_.setBold(true);
        title_ = bold_;
        title_.setPointSize(kTitlePoints);
    }

    int Run()
    {
        // The static_casts rely on the painter having been begun on a QPagedPaintDevice, as
        // RenderReport does. Sizes are measured against the device, so they match its resolution.
        // Only the results report reserves a two-line footer.
        const QPaintDevice& device = *painter_.device();
        g_.dpi = device.logicalDpiY();
        const auto& paged = static_cast<const QPagedPaintDevice&>(device);
        const QRect area = paged.pageLayout().paintRectPixels(device.logicalDpiX());
        g_.width = area.width();
        g_.height = area.height();
        g_.line = QFontMetricsF(body_, painter_.device()).lineSpacing();
        g_.header = HeaderHeight();
        g_.footer = report_.kind == ReportKind::pprptResults ? 2 * g_.line : 0;
        // First pass: the pages; second: each page drawn knowing their number.
        return report_.kind == ReportKind::pprptResults ? RenderRows() : RenderDocument();
    }

private:
    double HeaderHeight() const
    {
        // The header is the header and date lines plus the title. The results report adds 3.5
        // lines, and the total is at least the logo height, plus one line below. With a 14-pixel
        // line, a 20-pixel title and no logo, a results header is 28+20+49+14 = 111.
        double h = 2 * g_.line + QFontMetricsF(title_, painter_.device()).lineSpacing();
        if (report_.kind == ReportKind::pprptResults)
            h += 3.5 * g_.line; // two user lines, a gap, the column titles
        return std::max(h, LogoHeight()) + g_.line;
    }

    // The logo is half an inch tall, drawn at the top right with its aspect kept. The max(1, ...)
    // guards against a zero image height.
    double LogoHeight() const { return logo_.isNull() ? 0 : g_.dpi / 2; }

    void DrawHeader()
    {
        if (!logo_.isNull()) {
            const double h = LogoHeight();
            const double w = h * logo_.width() / std::max(1, logo_.height());
            painter_.drawImage(QRectF(g_.width - w, 0, w, h), logo_);
        }
        double y = 0;
        // Each line is drawn at its baseline, y + ascent, and y advances by that font's line
        // spacing.
        const auto text = [&](const QFont& font, const QString& s) {
            painter_.setFont(font);
            const QFontMetricsF m(font, painter_.device());
            painter_.drawText(QPointF(0, y + m.ascent()), s);
            y += m.lineSpacing();
        };
        text(body_, Q(report_.header));
        text(body_, Q(report_.dateTime));
        text(title_, Q(report_.title));
        if (report_.kind != ReportKind::pprptResults)
            return;
        text(body_, Q(report_.forUser));
        text(body_, Q(report_.byUser));
        // This half-line gap matches the 3.5 lines counted in HeaderHeight. The rule under each
        // title spans its column.
        y += g_.line / 2;
        painter_.setFont(bold_);
        const QFontMetricsF m(bold_, painter_.device());
        const char* const titles[] = {"System", "Status", "Message"};
        for (int i = 0; i < 3; ++i) {
            painter_.drawText(QPointF(g_.ColumnX(i), y + m.ascent()), titles[i]);
            const double rule = y + m.lineSpacing();
            painter_.drawLine(QPointF(g_.ColumnX(i), rule),
                              QPointF(g_.ColumnX(i) + g_.ColumnWidth(i), rule));
        }
    }

    void DrawFooter(int page, int pages)
    {
        painter_.setFont(body_);
        // The page number sits right-aligned on the last line of the printable area. The other
        // reserved footer line stays blank as a gap.
        const QRectF footer(0, g_.height - g_.line, g_.width, g_.line);
        painter_.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, PageDescription(page, pages));
    }

    // The height is the tallest of the three cells wrapped at their column widths, and at least
    // one line. The 1e9 height keeps boundingRect from clipping.
    double RowHeight(const TReportRow& row) const
    {
        const QFontMetricsF m(body_, painter_.device());
        double h = g_.line;
        const QString cells[] = {Q(row.system), Q(row.status), Q(row.message)};
        for (int i = 0; i < 3; ++i)
            h = std::max(h, m.boundingRect(QRectF(0, 0, g_.ColumnWidth(i), 1e9),
                                           Qt::TextWordWrap | Qt::AlignLeft, cells[i])
                                .height());
        return h;
    }

    // In the first pass, a row opens a new page only when the current page already holds rows. A
    // row taller than the body therefore gets a page of its own instead of looping. With a body of
    // 100 and heights 40, 40, 40, the pages are [0,2) and [2,3). With no rows, one page holds only
    // the header and footer.
    int RenderRows()
    {
        struct Page {
            std::size_t begin, end;
        };
        std::vector<double> heights;
        heights.reserve(report_.rows.size());
        std::vector<Page> pages{{0, 0}};
        double used = 0;
        for (std::size_t i = 0; i < report_.rows.size(); ++i) {
            const double h = RowHeight(report_.rows[i]);
            heights.push_back(h);
            if (used > 0 && used + h > g_.Body()) {
                pages.push_back({i, i});
                used = 0;
            }
            used += h;
            pages.back().end = i + 1;
        }
        const int count = static_cast<int>(pages.size());
        auto& device = static_cast<QPagedPaintDevice&>(*painter_.device());
        // In the second pass, the device is already on its first page, so newPage is called only
        // between pages. The stored heights make the drawing match the layout.
        for (int p = 0; p < count; ++p) {
            if (p > 0)
                device.newPage();
            DrawHeader();
            painter_.setFont(body_);
            double y = g_.header;
            for (std::size_t i = pages[p].begin; i < pages[p].end; ++i) {
                const TReportRow& row = report_.rows[i];
                const QString cells[] = {Q(row.system), Q(row.status), Q(row.message)};
                for (int c = 0; c < 3; ++c)
                    painter_.drawText(QRectF(g_.ColumnX(c), y, g_.ColumnWidth(c), heights[i]),
                                      Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[c]);
                y += heights[i];
            }
            DrawFooter(p + 1, count);
        }
        return count;
    }

    int RenderDocument()
    {
        // QTextDocument splits itself into pages at the body height, using the device's
        // resolution. The count is at least 1, so an empty document still gets a page with its
        // header.
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(painter_.device());
        doc.setDefaultFont(body_);
        doc.setHtml(DetailHtml(report_));
        const double body = g_.Body();
        doc.setPageSize(QSizeF(g_.width, body)); // the document pages itself
        const int count = std::max(1, doc.pageCount());
        auto& device = static_cast<QPagedPaintDevice&>(*painter_.device());
        for (int p = 0; p < count; ++p) {
            if (p > 0)
                device.newPage();
            DrawHeader();
            painter_.save();
            // The translation puts page p's slice of the document, from p*body to (p+1)*body, just
            // below the header. With body 800 and header 111, page 2 shifts by -689, so document y
            // 800 lands at 111. save and restore keep the shift off the next page's header.
            painter_.translate(0, g_.header - p * body);
            doc.drawContents(&painter_, QRectF(0, p * body, g_.width, body));
            painter_.restore();
        }
        return count;
    }

    // These are references, so the report, painter and logo must outlive the Renderer.
    // RenderReport uses it only as a temporary within the call.
    const TWizardReport& report_;
    QPainter& painter_;
    const QImage& logo_;
    QFont body_, bold_, title_;
    Geometry g_;
};

} // namespace

QPageLayout ReportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
}

QString PageDescription(int page, int pages)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

int RenderReport(const TWizardReport& report, QPagedPaintDevice& device, const QImage& logo)
{
    // The layout is set before the painter begins, so the first page already has it. When begin
    // fails, nothing is drawn and 0 is returned.
    device.setPageLayout(ReportPageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const int pages = Renderer(report, painter, logo).Run();
    painter.end();
    return pages;
}

} // namespace vek::wizard::reports
