// SPDX-License-Identifier: MIT
// A press of "Výpočet" as a user feels it: a mouse click through the window system, from the
// press to the result line's pixels, on the real intersection window and, side by side, on the
// same window written in plain Qt (bare_sferon.h) running the same calculation. Then what the
// real window's press is made of: Vypocet as the button's signal runs it (with a result and
// with a rejected text), each of its parts, and the painting of the result line.
#include "bare_sferon.h"
#include "calculation.h"
#include "intersection_window.h"
#include "ratios.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iterator>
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

// A left click in the middle of `button`, delivered as the window system delivers a user's:
// to the window, which finds the control under the mouse. The button's synchronous repaint as
// it comes up paints whatever else is due (the new result line), and the pixels are flushed.
void ClickThroughWindow(QWidget *button) {
    QWidget *window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, button->rect().center()));
    QCoreApplication::processEvents(); // anything the press left to paint
}

// A press of "Výpočet": a mouse click, or the button's signal alone, as the click emits it,
// which runs Vypocet through the dispatch point that catches every error.
void MouseClick() { ClickThroughWindow(Form1->Button1); }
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

// ---- the same window in plain Qt ---------------------------------------------------------

// The window as a plain Qt program would write it, its button reading the inputs' texts and
// running the same calculation into the result line.
class PlainTwin {
public:
    PlainTwin() : c_(bare::BuildSferon(form_)) {
        QObject::connect(c_.calculate, &QPushButton::clicked, [this] { Calculate(); });
        form_.show();
        if (!QTest::qWaitForWindowExposed(&form_))
            std::abort();
    }

    bare::SferonControls &controls() { return c_; }

private:
    void Calculate() {
        const auto cell = [](QTableWidget *grid, int row) {
            return grid->item(row, 0)->text().toStdString();
        };
        // In reading order, sized by its initialisers so that it cannot lack an input.
        const String read[] = {cell(c_.a, 0),
                               cell(c_.a, 1),
                               cell(c_.a, 2),
                               cell(c_.u, 0),
                               cell(c_.u, 1),
                               cell(c_.u, 2),
                               c_.s1->text().toStdString(),
                               c_.s2->text().toStdString(),
                               c_.s3->text().toStdString(),
                               c_.r->text().toStdString()};
        static_assert(std::size(read) == kInputCount, "one text per input of kProblemInputs");
        ProblemTexts texts;
        std::copy(std::begin(read), std::end(read), texts.begin());
        try {
            TLine line;
            TSphere sphere;
            ReadProblem(texts, Application->FormatSettings(), line, sphere);
            c_.result->setText(QString::fromStdString(IntersectionReport(sphere, line)));
        } catch (const std::exception &e) {
            c_.result->setText(QString::fromUtf8(e.what()));
        }
        c_.result->adjustSize();
    }

    QWidget form_;
    bare::SferonControls c_;
};

PlainTwin *twin = nullptr; // made by main, while the application lives

// Presses on the plain twin with a new radius each time, the window brought up to date first.
void TwinPress(benchmark::State &state) {
    bare::SferonControls &c = twin->controls();
    std::size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.r->setText(QString::fromLatin1(kRadii[++n % 2]));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        ClickThroughWindow(c.calculate);
    }
    if (!c.result->text().startsWith(QLatin1String("Pruseciky [")))
        state.SkipWithError("no result");
}

// The two clicks in turn, each timed alone, the first of them changing from pair to pair: the
// ratio of their times within one repetition meets one spell of the machine's load on both
// sides, and is reported as the repetition's counter `ratio`.
void PressPair(benchmark::State &state) {
    using Clock = std::chrono::steady_clock;
    Defaults();
    bare::SferonControls &c = twin->controls();
    std::size_t n = 0;
    Clock::duration real{}, plain{};
    const auto timed = [](auto click) {
        const Clock::time_point start = Clock::now();
        click();
        return Clock::now() - start;
    };
    for (auto _ : state) {
        ++n;
        Form1->EditR->Text = kRadii[n % 2];
        c.r->setText(QString::fromLatin1(kRadii[n % 2]));
        QCoreApplication::processEvents();
        const auto clickReal = [] { MouseClick(); };
        const auto clickPlain = [&c] { ClickThroughWindow(c.calculate); };
        Clock::duration a{}, b{};
        if (n % 2) {
            a = timed(clickReal);
            b = timed(clickPlain);
        } else {
            b = timed(clickPlain);
            a = timed(clickReal);
        }
        real += a;
        plain += b;
        state.SetIterationTime(std::chrono::duration<double>(a + b).count());
    }
    CheckResult(state);
    state.counters["ratio"] = std::chrono::duration<double>(real) / plain;
}

// ---- what Vypocet does, part by part -----------------------------------------------------

// Qt's own share of a press: the button repaints itself as it goes down and up.
void ClickUnbound(benchmark::State &state) {
    Defaults();
    Form1->Button1->blockSignals(true);
    for (auto _ : state)
        ClickThroughWindow(Form1->Button1);
    Form1->Button1->blockSignals(false);
}

void ReadControls(benchmark::State &state) {
    Defaults();
    for (auto _ : state)
        benchmark::DoNotOptimize(Form1->InputTexts());
}

void Convert(benchmark::State &state) {
    Defaults();
    const ProblemTexts texts = Form1->InputTexts();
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

BENCHMARK_CAPTURE(Press, Click, &MouseClick, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(TwinPress)->Unit(benchmark::kMicrosecond);
// The ratio's own benchmark: many short repetitions, for the median and spread of their ratios.
BENCHMARK(PressPair)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(41)->MinTime(0.2);
BENCHMARK_CAPTURE(PressRejected, Click, &MouseClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickUnbound)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Press, Dispatch, &Signal, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PressRejected, Dispatch, &Signal)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadControls)->Unit(benchmark::kMicrosecond);
BENCHMARK(Convert)->Unit(benchmark::kMicrosecond);
BENCHMARK(Solve)->Unit(benchmark::kMicrosecond);
BENCHMARK(Format)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetCaption)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintResult)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    return WithIntersectionWindow(argc, argv, [&] {
        PlainTwin plain;
        twin = &plain;
        return bench::RunWithRatios(argc, argv,
                                    {{"click to pixels / the plain-Qt window", "PressPair", 1.05}});
    });
}
