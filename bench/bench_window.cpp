// SPDX-License-Identifier: MIT
// The intersection window with a megabyte in a cell: the press of "Výpočet" from click to
// result (or error), the repaint of the window holding that text, a paste through the cell
// editor, and the standard error report showing a megabyte message. Runs on Qt's offscreen platform
// unless QT_QPA_PLATFORM says otherwise.
#include "box_watcher.h"
#include "intersection_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kMegabyte(1 << 20, '3');

// The window with its defaults and `text` in the cell of A.x, painted once.
void Prepare(const std::string &text) {
    Form1->FormCreate(Form1);
    Form1->StringGridA->Cells[0][0] = text;
    Form1->StaticText5->Caption = "Zpráva o výsledku";
    Form1->repaint();
}

benchmark::IterationCount errors = 0;

void Calculate(benchmark::State &state, const std::string &text, bool expectError) {
    Prepare(text);
    errors = 0;
    Application->OnException = [](TObject *, const Exception &e) {
        errors += !e.Message().empty();
    };
    for (auto _ : state)
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    if (errors != (expectError ? state.iterations() : 0))
        state.SkipWithError("unexpected outcome");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Repaint(benchmark::State &state, const std::string &text) {
    Prepare(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(Form1->grab());
}

// Ctrl+V of `text` into the cell editor of A.x, which keeps what its line edit allows.
void Paste(benchmark::State &state, const std::string &text) {
    Prepare("1");
    QApplication::clipboard()->setText(QString::fromStdString(text));
    TStringGrid *grid = Form1->StringGridA;
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    grid->editItem(grid->item(0, 0));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor) {
        state.SkipWithError("no cell editor");
        return;
    }
    for (auto _ : state) {
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    }
    state.counters["kept"] = static_cast<double>(String(grid->Cells[0][0]).size());
    Form1->Button1->setFocus(); // ends the edit
}

// Ctrl+V of `length` digits into the middle of EditR's "12345678", then Ctrl+Z and Ctrl+Shift+Z
// (`step` says which is timed); each a single step of the box's own history.
void PasteUndoRedo(benchmark::State &state, int length, int step) {
    Prepare("12345678");
    QApplication::clipboard()->setText(QString(length, '7'));
    TEdit *edit = Form1->EditR;
    edit->setFocus();
    const auto press = [edit](QKeySequence::StandardKey key) {
        QTest::keySequence(edit, QKeySequence::keyBindings(key).value(0));
        QCoreApplication::processEvents(); // and painted
    };
    const QKeySequence::StandardKey keys[] = {QKeySequence::Paste, QKeySequence::Undo,
                                              QKeySequence::Redo};
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText("12345678");
        edit->setCursorPosition(4);
        for (int k = 0; k < step; ++k)
            press(keys[k]);
        state.ResumeTiming();
        press(keys[step]);
    }
    if (edit->text().size() != (step == 1 ? 8 : 8 + length))
        state.SkipWithError("the text is not what the step gives");
}

// The standard report, a modal box, closed as soon as it is up.
void ErrorBox(benchmark::State &state, const std::string &text) {
    Prepare(text);
    Application->OnException = nullptr;
    // Looked for at every turn of the box's loop, so that the time is the box's own.
    const BoxWatcher<QDialog> answer([](QDialog *box) { box->accept(); }, 0);
    for (auto _ : state)
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
}

} // namespace

BENCHMARK_CAPTURE(Calculate, defaults, std::string("3"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculate, megabyte_of_digits, "0." + kMegabyte, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Calculate, megabyte_of_spaces, std::string(1 << 20, ' '), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Calculate, million_digit_exponent, "5E" + std::string(1000000, '0') + "1", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Calculate, million_digit_exponent_rejected, "5E" + std::string(1000000, '9'),
                  true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Repaint, defaults, std::string("3"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Repaint, megabyte_in_a_cell, "0." + kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paste, megabyte_of_digits, "0." + kMegabyte)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteUndoRedo, paste_128k, 128 << 10, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteUndoRedo, undo_128k, 128 << 10, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteUndoRedo, redo_128k, 128 << 10, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteUndoRedo, paste_1m, 1 << 20, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteUndoRedo, undo_1m, 1 << 20, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteUndoRedo, redo_1m, 1 << 20, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PasteUndoRedo, paste_10m, 10 << 20, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(PasteUndoRedo, undo_10m, 10 << 20, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(PasteUndoRedo, redo_10m, 10 << 20, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(ErrorBox, short_message, std::string("abc"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ErrorBox, megabyte_message, std::string(1 << 20, ' '))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char **argv) {
    return WithIntersectionWindow(argc, argv, [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
