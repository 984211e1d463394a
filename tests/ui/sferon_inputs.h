// SPDX-License-Identifier: MIT
#pragma once

// The intersection window's ten inputs, in its reading order (A.x A.y A.z, U.x U.y U.z,
// S.x S.y S.z, R), its result line, and the calculations the window tests run on it.

#include "form1.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

inline void SetInputs(const QStringList &v) {
    for (int row = 0; row < 3; ++row) {
        Form1->StringGridA->Cells[0][row] = v[row].toStdString();
        Form1->StringGridU->Cells[0][row] = v[3 + row].toStdString();
    }
    Form1->EditS1->Text = v[6].toStdString();
    Form1->EditS2->Text = v[7].toStdString();
    Form1->EditS3->Text = v[8].toStdString();
    Form1->EditR->Text = v[9].toStdString();
}

inline QStringList Inputs() {
    QStringList v;
    for (TStringGrid *grid : {Form1->StringGridA, Form1->StringGridU})
        for (int row = 0; row < 3; ++row)
            v << QString::fromStdString(grid->Cells[0][row]);
    for (TEdit *edit : {Form1->EditS1, Form1->EditS2, Form1->EditS3, Form1->EditR})
        v << edit->text();
    return v;
}

inline QString Result() { return QString::fromStdString(Form1->StaticText5->Caption); }

namespace sferon {

// The window's own start: A = S = (3, 2, 1), U = (1, 2, 3), R = 4.
inline const QStringList kDefaults{"3", "2", "1", "1", "2", "3", "3", "2", "1", "4"};
inline const QString kDefaultReport = "Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]";

// The defaults with some cells changed, by index in reading order: {{9, "1e400"}} is R.
inline QStringList DefaultsWith(std::initializer_list<std::pair<int, const char *>> cells) {
    QStringList inputs = kDefaults;
    for (const auto &[index, text] : cells)
        inputs[index] = QString::fromUtf8(text);
    return inputs;
}

inline QString Invalid(const QString &text) {
    return "'" + text + "' is not a valid floating point value";
}

struct Case {
    const char *name;
    QStringList inputs;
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
