// The results report of 100 and of 1,000 systems drawn to PDF and written as HTML. The goal:
// the cost grows at most linearly (1,000 systems under 11 times the time of 100) and 1,000
// systems render in under 2 s; the PDF is written to memory, so no disk time is measured.
#include "client/wizard/reports/report_renderer.h"
#include "client/wizard/reports/wizard_reports.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace vek::wizard::reports;

TWizardReport ResultsReport(int systems)
{
    TWizardReport report;
    report.kind = ReportKind::pprptResults;
    report.dateTime = "12/16/26 9:00 AM";
    report.title = "Password Change Results";
    report.forUser = "Change requested for: GRP.USR [003,007]";
    report.byUser = "While logged on as: SUPER.OPER [255,255]";
    for (int i = 0; i < systems; ++i)
        report.rows.push_back({"\\S" + std::to_string(10000 + i), i % 7 ? "Success" : "Failure",
                               i % 7 ? "Password changed."
                                     : "Security violation: the user is not allowed to change "
                                       "the password of GRP.USR on this system at this time."});
    return report;
}

void ResultsReportToPdf(benchmark::State& state)
{
    const TWizardReport report = ResultsReport(static_cast<int>(state.range(0)));
    const QImage logo(32, 32, QImage::Format_ARGB32);
    int pages = 0;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        pages = RenderReport(report, writer, logo);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ResultsReportToHtml(benchmark::State& state)
{
    const TWizardReport report = ResultsReport(static_cast<int>(state.range(0)));
    const std::string logo(2048, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportHtml(report, logo));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ResultsReportToPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ResultsReportToHtml)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
