// SPDX-License-Identifier: MIT
#pragma once

// A benchmark main that measures in one run what is compared, so a ratio holds on a noisy
// machine: repetitions in random order, medians, then a table of each ratio (or limit) against
// its target. Command-line flags of Google Benchmark still apply and override the defaults.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

struct Target {
    std::string label;
    std::string numerator;   // a benchmark's name
    std::string denominator; // a benchmark's name, or empty for an absolute limit
    double limit;            // the ratio's target, or seconds when there is no denominator; 0: none
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Target> targets)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular),
          targets_(std::move(targets)) {}

    // Shows the median of repetitions only (or the single run without repetitions).
    void ReportRuns(const std::vector<Run> &runs) override {
        std::vector<Run> shown;
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                shown.push_back(run);
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
        for (const Run &run : runs) {
            const std::string &name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration && medians_.count(name))
                continue;
            if (run.run_type == Run::RT_Iteration || median)
                (median ? medians_ : singles_)[name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %12s %10s\n", "figure", "measured", "target");
        for (const Target &t : targets_) {
            const double *num = Seconds(t.numerator);
            const double *den = t.denominator.empty() ? nullptr : Seconds(t.denominator);
            if (!num || (!t.denominator.empty() && !den)) {
                std::printf("%-44s %12s\n", t.label.c_str(), "not run");
                continue;
            }
            if (den && t.limit <= 0) {
                std::printf("%-44s %11.2fx\n", t.label.c_str(), *num / *den);
            } else if (den) {
                const double r = *num / *den;
                std::printf("%-44s %11.2fx %9s%.2fx  %s\n", t.label.c_str(), r, "<= ", t.limit,
                            r <= t.limit ? "met" : "NOT MET");
            } else if (t.limit > 0) {
                std::printf("%-44s %10.2f us %6s%.0f us  %s\n", t.label.c_str(), *num * 1e6, "< ",
                            t.limit * 1e6, *num < t.limit ? "met" : "NOT MET");
            } else {
                std::printf("%-44s %10.2f us\n", t.label.c_str(), *num * 1e6);
            }
        }
        std::fflush(stdout);
    }

private:
    const double *Seconds(const std::string &name) const {
        for (const auto *m : {&medians_, &singles_})
            if (auto it = m->find(name); it != m->end())
                return &it->second;
        return nullptr;
    }

    std::vector<Target> targets_;
    std::map<std::string, double> medians_, singles_;
};

// Runs the registered benchmarks with repetitions in random order and prints the targets.
inline int RunWithTargets(int argc, char **argv, std::vector<Target> targets) {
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
    RatioReporter reporter(std::move(targets));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
