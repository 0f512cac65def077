// What both benchmarks share: repetitions interleaved at random by default, and a reporter
// that keeps each case's medians (wall time, CPU time, rate) for the ratio tables at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vek::bench {

struct Medians {
    double realNs = 0;                      // wall time per iteration
    double cpuNs = 0;                       // CPU time of the benchmark's thread per iteration
    double rate = 0;                        // bytes or items per second, when the case counts them
    std::map<std::string, double> counters; // the case's own counters, by name
};

// Google Benchmark's console report, plus the median of every case by its name.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
                continue;
            Medians m;
            m.realNs = r.GetAdjustedRealTime() * Scale(r.time_unit);
            m.cpuNs = r.GetAdjustedCPUTime() * Scale(r.time_unit);
            for (const char* c : {"bytes_per_second", "items_per_second"})
                if (const auto it = r.counters.find(c); it != r.counters.end())
                    m.rate = it->second.value;
            for (const auto& [name, counter] : r.counters)
                m.counters[name] = counter.value;
            medians_[r.run_name.str()] = m;
        }
    }

    const std::map<std::string, Medians>& medians() const { return medians_; }

private:
    static double Scale(benchmark::TimeUnit u)
    {
        switch (u) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }

    std::map<std::string, Medians> medians_;
};

// Runs the registered benchmarks with the defaults of an honest run in front of the given
// arguments (those on the command line still win): several repetitions, interleaved at random
// so that a drift of the machine's load favours neither side, reported as aggregates; then
// hands the medians to `print`.
template <class Print>
int RunWithMedians(int argc, char** argv, const char* repetitions, Print print)
{
    std::string reps = std::string("--benchmark_repetitions=") + repetitions;
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], reps.data(), interleave, aggregates};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace vek::bench
