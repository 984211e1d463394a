// SPDX-License-Identifier: MIT
// A press of "Výpočet" on the real intersection window, offscreen: Vypocet as the button's signal
// runs it, with a result and with a rejected text, split into what it does (reading the ten
// controls, converting, solving, formatting, setting the result line) and the painting of the
// result line; then the whole mouse click, whose last step, the button's own synchronous
// repaint, also paints the new result line.
#include "calculation.h"
#include "intersection_window.h"
#include "ratios.h"

#include <QApplication>
#include <QTest>

#include <array>
#include <string>

namespace {

// Two radii, so that every press changes the result line as a user's edits would (a label
// given its own text again does nothing).
const char *const kRadii[] = {"4", "4.5"};

void Defaults() {
    Form1->FormCreate(Form1);
    Form1->EditS1->Text = "3";
    Form1->EditR->Text = kRadii[0];
    Form1->StaticText5->Caption = "Zpráva o výsledku";
    Application->OnException = nullptr;
    QCoreApplication::processEvents();
}

// Applies the next radius, untimed, as the user's edit before a press; with `paint`, the
// window is brought up to date too, so the button's own repaint paints nothing else.
void NextEdit(benchmark::State &state, std::size_t &n, bool paint) {
    state.PauseTiming();
    Form1->EditR->Text = kRadii[++n % 2];
    if (paint)
        QCoreApplication::processEvents();
    state.ResumeTiming();
}

void CheckResult(benchmark::State &state) {
    if (!String(Form1->StaticText5->Caption).starts_with("Pruseciky ["))
        state.SkipWithError("no result");
}

// A press of "Výpočet": a mouse click through the window system, or the button's signal alone,
// as the click emits it, which runs Vypocet through the dispatch point that catches every error.
void MouseClick() { QTest::mouseClick(Form1->Button1, Qt::LeftButton); }
void Signal() { emit Form1->Button1->clicked(); }

// Presses with a new radius each time; with `paint`, the window is brought up to date first.
void Press(benchmark::State &state, void (*press)(), bool paint) {
    Defaults();
    std::size_t n = 0;
    for (auto _ : state) {
        NextEdit(state, n, paint);
        press();
    }
    CheckResult(state);
}

// Presses on a rejected text, each error reaching the report hook.
void PressRejected(benchmark::State &state, void (*press)()) {
    Defaults();
    Form1->EditS1->Text = "abc";
    benchmark::IterationCount reported = 0;
    Application->OnException = [&reported](TObject *, const Exception &) { ++reported; };
    for (auto _ : state)
        press();
    if (reported != state.iterations())
        state.SkipWithError("the error did not reach the report");
    Defaults();
}

// ---- what Vypocet does, part by part -----------------------------------------------------

// Qt's own share of a press: the button repaints itself as it goes down and up.
void ClickUnbound(benchmark::State &state) {
    Defaults();
    Form1->Button1->blockSignals(true);
    for (auto _ : state)
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    Form1->Button1->blockSignals(false);
}

std::array<String, 10> ReadTexts() {
    return {Form1->StringGridA->Cells[0][0],
            Form1->StringGridA->Cells[0][1],
            Form1->StringGridA->Cells[0][2],
            Form1->StringGridU->Cells[0][0],
            Form1->StringGridU->Cells[0][1],
            Form1->StringGridU->Cells[0][2],
            Form1->EditS1->Text,
            Form1->EditS2->Text,
            Form1->EditS3->Text,
            Form1->EditR->Text};
}

void ReadControls(benchmark::State &state) {
    Defaults();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTexts());
}

void Convert(benchmark::State &state) {
    Defaults();
    const std::array<String, 10> texts = ReadTexts();
    const TFormatSettings &fs = Application->FormatSettings();
    for (auto _ : state)
        for (const String &t : texts)
            benchmark::DoNotOptimize(StrToFloat(t, fs));
}

const TSphere kSphere{{3, 2, 1}, 4};
const TLine kLine{{3, 2, 1}, {1, 2, 3}};

void Solve(benchmark::State &state) {
    TVector3 P1, P2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IntersectLineSphere(kSphere, kLine, P1, P2));
        benchmark::DoNotOptimize(P1);
        benchmark::DoNotOptimize(P2);
    }
}

void Format(benchmark::State &state) {
    TVector3 P1, P2;
    IntersectLineSphere(kSphere, kLine, P1, P2);
    for (auto _ : state)
        benchmark::DoNotOptimize(PointsReport(P1, P2));
}

// Two reports, alternating, as successive presses with changed input write them.
std::array<String, 2> Reports() {
    std::array<String, 2> reports;
    for (std::size_t i = 0; i < 2; ++i) {
        TVector3 P1, P2;
        IntersectLineSphere({kSphere.S, i == 0 ? 4.0 : 4.5}, kLine, P1, P2);
        reports[i] = PointsReport(P1, P2);
    }
    return reports;
}

void SetCaption(benchmark::State &state) {
    Defaults();
    const std::array<String, 2> reports = Reports();
    std::size_t n = 0;
    for (auto _ : state)
        Form1->StaticText5->Caption = reports[++n % 2];
}

void PaintResult(benchmark::State &state) {
    Defaults();
    const std::array<String, 2> reports = Reports();
    std::size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Form1->StaticText5->Caption = reports[++n % 2];
        state.ResumeTiming();
        Form1->StaticText5->repaint();
    }
}

} // namespace

BENCHMARK_CAPTURE(Press, Dispatch, &Signal, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PressRejected, Dispatch, &Signal)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadControls)->Unit(benchmark::kMicrosecond);
BENCHMARK(Convert)->Unit(benchmark::kMicrosecond);
BENCHMARK(Solve)->Unit(benchmark::kMicrosecond);
BENCHMARK(Format)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetCaption)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintResult)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Press, Click, &MouseClick, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PressRejected, Click, &MouseClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickUnbound)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return WithIntersectionWindow(argc, argv, [&] {
        constexpr double us = 1e-6;
        return bench::RunWithTargets(
            argc, argv,
            {{"Vypocet, a result", "Press/Dispatch", "", 50 * us},
             {"Vypocet, a rejected text to the report hook", "PressRejected/Dispatch", "", 50 * us},
             {"  reading the ten controls", "ReadControls", "", 0},
             {"  converting the ten texts", "Convert", "", 0},
             {"  solving", "Solve", "", 0},
             {"  formatting the report", "Format", "", 0},
             {"  setting the result line", "SetCaption", "", 0},
             {"  then painting the result line", "PaintResult", "", 0},
             {"mouse click on Vypocet, to the pixels", "Press/Click", "", 0},
             {"mouse click on a rejected text", "PressRejected/Click", "", 0},
             {"mouse click with no handler (Qt's share)", "ClickUnbound", "", 0}});
    });
}
