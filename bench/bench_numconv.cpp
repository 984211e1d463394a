// SPDX-License-Identifier: MIT
// The number conversions on everyday texts and on the largest inputs a user can paste.
#include "sysutils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times StrToFloat on a text it accepts. Nothing here catches an exception, so a text that
// StrToFloat rejects belongs in ReadRejected instead.
void ReadText(benchmark::State &state, const std::string &text) {
    const TFormatSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToFloat(text, settings));
    // Passes times text length gives bytes per second, so short and megabyte texts can be
    // compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReadRejected(benchmark::State &state, const std::string &text) {
    const TFormatSettings settings;
    for (auto _ : state) {
        // The try block sits inside the loop, so each pass pays for the throw, the message and the
        // catch, and the loop goes on.
        try {
            benchmark::DoNotOptimize(StrToFloat(text, settings));
        } catch (const Exception &e) {
            benchmark::DoNotOptimize(e.Message().size());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

const std::string kMegabyte(1 << 20, '3');

} // namespace

BENCHMARK_CAPTURE(ReadText, short, std::string("-2.207"));
BENCHMARK_CAPTURE(ReadText, seventeen_digits, std::string("1.2345678901234567e-300"));
// The leading "0." turns the digits into a fraction near 0.333; the same digits alone form the
// megabyte_integer case, far beyond the range of a double.
BENCHMARK_CAPTURE(ReadText, megabyte_of_digits, "0." + kMegabyte);
BENCHMARK_CAPTURE(ReadText, megabyte_of_spaces, std::string(1 << 20, ' ') + "7");
// The exponent is a million zeros, so the value is just 5.
BENCHMARK_CAPTURE(ReadText, million_zeros_in_exponent, "5E" + std::string(1000000, '0'));
BENCHMARK_CAPTURE(ReadRejected, megabyte_integer, kMegabyte);
BENCHMARK_CAPTURE(ReadRejected, short, std::string("abc"));

static void Report(benchmark::State &state) {
    double v = 4.0691;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToFixed(v, 5, 3));
        // Changes the input on each pass, though the third decimal moves only about once in 10,000
        // passes.
        v += 1e-7;
    }
}
BENCHMARK(Report);

static void ReportExponentForm(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FloatToFixed(1e40, 5, 3));
}
BENCHMARK(ReportExponentForm);

static void General(benchmark::State &state) {
    const TFormatSettings settings;
    double v = 1.0 / 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStr(v, settings));
        v += 1e-7;
    }
}
BENCHMARK(General);
