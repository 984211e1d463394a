// SPDX-License-Identifier: MIT
#pragma once

// A benchmark main that checks ratios of benchmarks measured in one run, so a ratio holds on a
// noisy machine: repetitions in random order, then each ratio of medians against its target,
// after Google Benchmark's own table. Its command-line flags still apply and override these.

#include <benchmark/benchmark.h>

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

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %10s %10s\n", "ratio of medians", "measured", "target");
        for (const Ratio &r : ratios_) {
            const auto num = medians_.find(r.numerator), den = medians_.find(r.denominator);
            if (num == medians_.end() || den == medians_.end()) {
                std::printf("%-44s %10s\n", r.label.c_str(), "not run");
                continue;
            }
            const double ratio = num->second / den->second;
            std::printf("%-44s %9.3fx %6s%.2fx  %s\n", r.label.c_str(), ratio, "<= ", r.limit,
                        ratio <= r.limit ? "met" : "NOT MET");
        }
        std::fflush(stdout);
    }

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> medians_;
};

// Runs the registered benchmarks, 7 repetitions of each in random order, and checks `ratios`.
inline int RunWithRatios(int argc, char **argv, std::vector<Ratio> ratios) {
    std::vector<char *> args{argv[0]};
    static char reps[] = "--benchmark_repetitions=7";
    static char order[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {reps, order, aggregates});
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
