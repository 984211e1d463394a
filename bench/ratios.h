// SPDX-License-Identifier: MIT
#pragma once

// A benchmark main that checks ratios of benchmarks measured in one run, so a ratio holds on a
// noisy machine: repetitions in random order, then each ratio of medians against its target,
// with the spread of the per-repetition ratios, after Google Benchmark's own table of
// aggregates. Its command-line flags still apply and override these.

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
    std::string numerator;   // a benchmark's name
    std::string denominator; // a benchmark's name
    double limit;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None),
          ratios_(std::move(ratios)) {}

    // Keeps each repetition's time and shows only the aggregates that follow them; a single
    // run, which has none, is shown itself.
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type != Run::RT_Aggregate && !run.error_occurred)
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        if (runs.size() == 1 || runs.front().run_type == Run::RT_Aggregate)
            ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %10s %10s  %s\n", "ratio of medians", "measured", "target",
                    "per-repetition ratios: quartiles, min-max");
        for (const Ratio &r : ratios_) {
            const auto num = times_.find(r.numerator), den = times_.find(r.denominator);
            if (num == times_.end() || den == times_.end()) {
                std::printf("%-44s %10s\n", r.label.c_str(), "not run");
                continue;
            }
            const double ratio = Quantile(num->second, 0.5) / Quantile(den->second, 0.5);
            // Repetition i of one against repetition i of the other; the random order makes
            // these pairs a fair sample of what one repetition of each would give.
            std::vector<double> each;
            for (std::size_t i = 0; i < std::min(num->second.size(), den->second.size()); ++i)
                each.push_back(num->second[i] / den->second[i]);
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

    std::vector<Ratio> ratios_;
    std::map<std::string, std::vector<double>> times_; // benchmark -> each repetition's time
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
