// SPDX-License-Identifier: MIT
#pragma once

// The intersection window's inputs (kProblemInputs, in reading order), its result line, and
// the calculations the window tests run on it.

#include "form1.h"

#include <QStringList>

#include <concepts>
#include <initializer_list>
#include <utility>

// One text per input in reading order; a list of any other length does not build.
struct Texts : QStringList {
    template <std::convertible_to<const char *>... Text>
    requires(sizeof...(Text) == kInputCount) Texts(const Text &...texts)
        : QStringList{QString::fromUtf8(texts)...} {}
    explicit Texts(QStringList texts) : QStringList(std::move(texts)) {}
};

// Input i's control, the grid or the edit box.
inline QWidget *Control(std::size_t i) {
    const TForm1::Input &in = Form1->InputControl(i);
    return in.grid ? static_cast<QWidget *>(in.grid) : in.edit;
}

inline void SetInputs(const QStringList &v) {
    Q_ASSERT(std::size_t(v.size()) == kInputCount);
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const TForm1::Input &in = Form1->InputControl(i);
        const String text = v[qsizetype(i)].toStdString();
        if (in.grid)
            in.grid->Cells[0][kProblemInputs[i].row] = text;
        else
            in.edit->Text = text;
    }
}

inline QStringList Inputs() {
    QStringList v;
    for (std::size_t i = 0; i < kInputCount; ++i)
        v << QString::fromStdString(Form1->InputText(i));
    return v;
}

inline QString Result() { return QString::fromStdString(Form1->StaticText5->Caption); }

// The object names of the controls in the keyboard order, each once, then the two buttons.
inline QStringList KeyboardOrder() {
    QStringList order;
    for (int position = 0;; ++position) {
        const qsizetype before = order.size();
        for (const ProblemInput &in : kProblemInputs)
            if (in.tabPosition == position && !order.contains(QLatin1String(in.control)))
                order << QLatin1String(in.control);
        if (order.size() == before)
            return order << "Button1"
                         << "Button2";
    }
}

namespace sferon {

// The window's own start: A = S = (3, 2, 1), U = (1, 2, 3), R = 4.
inline const Texts kDefaults = [] {
    QStringList v;
    for (const ProblemInput &in : kProblemInputs)
        v << QString::fromUtf8(in.defaultText);
    return Texts(v);
}();
inline const QString kDefaultReport = "Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]";

// The defaults with some cells changed, by index in reading order: {{9, "1e400"}} is R.
inline Texts DefaultsWith(std::initializer_list<std::pair<int, const char *>> cells) {
    Texts inputs = kDefaults;
    for (const auto &[index, text] : cells)
        inputs[index] = QString::fromUtf8(text);
    return inputs;
}

inline QString Invalid(const QString &text) {
    return "'" + text + "' is not a valid floating point value";
}

struct Case {
    const char *name;
    Texts inputs;
    QString outcome; // the report, or the error's message
};

// Calculations that write a report.
inline const QList<Case> kReports = {
    {"defaults", kDefaults, kDefaultReport},
    {"negative radius", DefaultsWith({{9, "-4"}}), kDefaultReport},
    {"along +x",
     {"0", "0", "0", "1", "0", "0", "5", "0", "0", "1"},
     "Pruseciky [6.000;0.000;0.000]; [4.000;0.000;0.000]"},
    {"along -x",
     {"0", "0", "0", "-1", "0", "0", "5", "0", "0", "1"},
     "Pruseciky [4.000;0.000;0.000]; [6.000;0.000;0.000]"},
    {"tangent",
     {"0", "5", "0", "1", "0", "0", "0", "0", "0", "5"},
     "Pruseciky [0.000;5.000;0.000]; [0.000;5.000;0.000]"},
    {"miss", {"0", "6", "0", "1", "0", "0", "0", "0", "0", "5"}, "Pruseciky nenalezeny"},
    // A on the sphere and U perpendicular to A - S: it touches there.
    {"tangent at A",
     {"2", "2", "4", "0", "-1", "5", "-1", "2", "4", "3"},
     "Pruseciky [2.000;2.000;4.000]; [2.000;2.000;4.000]"},
    // t1 = 0 exactly, a point without negative zeros.
    {"A on the sphere",
     {"0", "0", "0", "5", "3", "5", "-2", "-2", "1", "3"},
     "Pruseciky [0.000;0.000;0.000]; [-1.864;-1.119;-1.864]"},
    {"spaces, lone point, 2E, tiny",
     {" 1 ", ".", "2E", "1", "0", "0", "1e-400", "0", "2", "1"},
     "Pruseciky [1.000;0.000;2.000]; [-1.000;0.000;2.000]"},
    {"negative zero shown",
     {"-0.0004", "0", "0", "0", "1", "0", "-0.0004", "0", "0", "1"},
     "Pruseciky [-0.000;1.000;0.000]; [-0.000;-1.000;0.000]"},
    // Far from the sphere, and near the surface of a large one: the exact answer's digits.
    {"far away",
     {"1e150", "0", "0", "-1", "0", "0", "0", "0", "0", "1"},
     "Pruseciky [-1.000;0.000;0.000]; [1.000;0.000;0.000]"},
    {"near a large surface",
     {"0", "999999999999.9999", "0", "1", "0", "0", "0", "0", "0", "1e12"},
     "Pruseciky [15625.000;1000000000000.000;0.000]; [-15625.000;1000000000000.000;0.000]"},
    // A zero reached through a t that is not a double.
    {"exact zero",
     {"14", "-4", "0", "0", "-3", "3", "5", "2", "2", "11"},
     "Pruseciky [14.000;-4.000;0.000]; [14.000;0.000;-4.000]"},
    {"exponent form",
     {"1e40", "0", "0", "1", "0", "0", "1e40", "0", "0", "1"},
     "Pruseciky [ 1.0E+0040;0.000;0.000]; [ 1.0E+0040;0.000;0.000]"},
};

// Texts the conversion rejects; the first in reading order is the one reported.
inline const QList<Case> kRejected = {
    {"letters in S.x", DefaultsWith({{6, "abc"}}), Invalid("abc")},
    {"empty A.x before bad U.y", DefaultsWith({{0, ""}, {4, "x"}}), Invalid("")},
    {"tab before R", DefaultsWith({{9, "\t4"}}), Invalid("\t4")},
    {"exponent 5000 in R", DefaultsWith({{9, "1E5000"}}), Invalid("1E5000")},
    {"comma under '.'", DefaultsWith({{4, "1,5"}}), Invalid("1,5")},
    {"second point", DefaultsWith({{2, "1.2.3"}}), Invalid("1.2.3")},
    {"space after sign", DefaultsWith({{3, "- 1"}}), Invalid("- 1")},
    {"lone sign last", DefaultsWith({{9, "-"}}), Invalid("-")},
    {"beyond extended", DefaultsWith({{0, "1.2e4932"}}), Invalid("1.2e4932")},
};

// Floating-point faults, in a conversion or in the solver.
inline const QList<Case> kFaults = {
    {"zero direction", DefaultsWith({{3, "0"}, {4, "0"}, {5, "0"}}),
     "Invalid floating point operation"},
    {"1e400 in R", DefaultsWith({{9, "1e400"}}), "Floating point overflow"},
    {"overflow before a bad text", DefaultsWith({{1, "-1e309"}, {6, "abc"}}),
     "Floating point overflow"},
    {"U*U underflows, b < 0",
     {"-1e62", "0", "0", "1e-163", "0", "0", "0", "0", "0", "1"},
     "Floating point division by zero"},
    {"U*U underflows, b > 0",
     {"1e62", "0", "0", "1e-163", "0", "0", "0", "0", "0", "1"},
     "Invalid floating point operation"},
    {"D beyond range",
     {"1e100", "0", "0", "1e100", "0", "0", "0", "0", "0", "1e60"},
     "Floating point overflow"},
    {"w beyond range",
     {"1.7976931348623157e308", "0", "0", "1", "0", "0", "-1.7976931348623157e308", "0", "0", "1"},
     "Floating point overflow"},
};

} // namespace sferon
