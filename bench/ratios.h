// SPDX-License-Identifier: MIT
#pragma once

// A benchmark main that checks ratios measured in one run, so that a ratio holds on a noisy
// machine: a benchmark times both sides in turn and gives each repetition's ratio as its counter
// `ratio`; after Google Benchmark's own table of aggregates, the median of those against its
// target, with their quartiles and range. Repetitions run in random order. Its command-line
// flags still apply and override these.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace bench {

struct Ratio {
    std::string label;
    std::string benchmark; // the name of one that sets the counter `ratio`
    double limit;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None),
          targets_(std::move(ratios)) {}

    // Keeps each repetition's ratio and shows only the aggregates that follow the
    // repetitions; a single run, which has none, is shown itself.
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.error_occurred)
                continue;
            if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
                ratios_[run.run_name.function_name].push_back(ratio->second.value);
        }
        if (runs.size() == 1 || runs.front().run_type == Run::RT_Aggregate)
            ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %10s %10s  %s\n", "median of per-repetition ratios", "measured",
                    "target", "quartiles, min-max (repetitions)");
        for (const Ratio &r : targets_) {
            const auto found = ratios_.find(r.benchmark);
            if (found == ratios_.end()) {
                std::printf("%-44s %10s\n", r.label.c_str(), "not run");
                continue;
            }
            const std::vector<double> &each = found->second;
            const double ratio = Quantile(each, 0.5);
            std::printf("%-44s %9.3fx %6s%.2fx  %s  %.3f-%.3f, %.3f-%.3f (%zu)\n", r.label.c_str(),
                        ratio, "<= ", r.limit, ratio <= r.limit ? "met    " : "NOT MET",
                        Quantile(each, 0.25), Quantile(each, 0.75), Quantile(each, 0),
                        Quantile(each, 1), each.size());
        }
        std::fflush(stdout);
    }

private:
    // The q-quantile, interpolated between neighbours as Google Benchmark's median is.
    static double Quantile(std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        const double at = q * static_cast<double>(v.size() - 1);
        const auto lo = static_cast<std::size_t>(at);
        const std::size_t hi = std::min(lo + 1, v.size() - 1);
        return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
    }

    std::vector<Ratio> targets_;
    std::map<std::string, std::vector<double>> ratios_; // benchmark -> each repetition's ratio
};

// Runs the registered benchmarks, 7 repetitions of each in random order unless a benchmark
// asks for its own number, and checks `ratios`.
inline int RunWithRatios(int argc, char **argv, std::vector<Ratio> ratios) {
    std::vector<char *> args{argv[0]};
    static char reps[] = "--benchmark_repetitions=7";
    static char order[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.end(), {reps, order});
    args.insert(args.end(), argv + 1, argv + argc);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
