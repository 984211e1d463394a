// SPDX-License-Identifier: MIT
// The arithmetic of one click, part by part, each beside what the C++ library or the plain
// quadratic formula takes for the same inputs (for scale; no target rests on them).
#include "plain_steps.h"
#include "solver.h"
#include "sysutils.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What users type into the boxes.
const std::vector<std::string> kTexts = {
    "3",        "2",     "1",     "4",    "-2.207", "0.5", "12.75", "100",     "-0.0004",
    "6378.137", " 7 ",   "1.5E2", "1e-3", "0",      "-1",  "2.5",   "1000000", "0.333333333333",
    "9.81",     "-45.5",
};

// Exercise lines: the defaults, through the centre, oblique, tangent, inside, misses, and
// larger coordinates.
struct Problem {
    TSphere sphere;
    TLine line;
};
const std::vector<Problem> kProblems = {
    {{{3, 2, 1}, 4}, {{3, 2, 1}, {1, 2, 3}}},
    {{{5, 0, 0}, 1}, {{0, 0, 0}, {1, 0, 0}}},
    {{{5, 0, 0}, 1}, {{0, 0, 0}, {-1, 0, 0}}},
    {{{0, 0, 0}, 5}, {{0, 5, 0}, {1, 0, 0}}},
    {{{0, 0, 0}, 5}, {{0, 6, 0}, {1, 0, 0}}},
    {{{1, -2, 0.5}, 3.5}, {{-4, 1, 2}, {2, -0.5, 1}}},
    {{{0, 0, 0}, 10}, {{1, 2, 3}, {0.3, -0.4, 0.5}}},
    {{{100, 200, 300}, 50}, {{0, 0, 0}, {1, 2, 3}}},
    {{{6378.137, 0, 0}, 6378.137}, {{0, 7000, 0}, {1, -0.2, 0.1}}},
    {{{2, 2, 2}, 1}, {{0, 0, 0}, {1, -1, 0}}},
};

// The report's coordinates for those lines.
std::vector<double> Coordinates() {
    std::vector<double> values;
    for (const Problem &p : kProblems) {
        TVector3 P1, P2;
        if (IntersectLineSphere(p.sphere, p.line, P1, P2))
            values.insert(values.end(), {P1.x, P1.y, P1.z, P2.x, P2.y, P2.z});
    }
    return values;
}
const std::vector<double> kCoordinates = Coordinates();

void StrToFloat_texts(benchmark::State &state) {
    const TFormatSettings settings;
    for (auto _ : state)
        for (const std::string &t : kTexts)
            benchmark::DoNotOptimize(StrToFloat(t, settings));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTexts.size()));
}

void strtold_texts(benchmark::State &state) {
    for (auto _ : state)
        for (const std::string &t : kTexts)
            benchmark::DoNotOptimize(static_cast<double>(std::strtold(t.c_str(), nullptr)));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTexts.size()));
}

void FloatToFixed_coordinates(benchmark::State &state) {
    for (auto _ : state)
        for (double v : kCoordinates)
            benchmark::DoNotOptimize(FloatToFixed(v, 5, 3));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCoordinates.size()));
}

void to_chars_coordinates(benchmark::State &state) {
    char buf[64];
    for (auto _ : state)
        for (double v : kCoordinates) {
            benchmark::DoNotOptimize(
                std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCoordinates.size()));
}

// The quadratic as it stands, in doubles and without any check; called, as the solver is.
[[gnu::noinline]] bool PlainFormula(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2) {
    return plain::Solve(sphere, line, P1, P2);
}

// `solve` on every exercise line: the solver, or the plain formula beside it.
void Lines(benchmark::State &state, bool (*solve)(TSphere, TLine, TVector3 &, TVector3 &)) {
    TVector3 P1, P2;
    for (auto _ : state)
        for (const Problem &p : kProblems) {
            benchmark::DoNotOptimize(solve(p.sphere, p.line, P1, P2));
            benchmark::DoNotOptimize(P1);
            benchmark::DoNotOptimize(P2);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kProblems.size()));
}

} // namespace

BENCHMARK(StrToFloat_texts);
BENCHMARK(strtold_texts);
BENCHMARK(FloatToFixed_coordinates);
BENCHMARK(to_chars_coordinates);
BENCHMARK_CAPTURE(Lines, IntersectLineSphere, &IntersectLineSphere);
BENCHMARK_CAPTURE(Lines, PlainFormula, &PlainFormula);
