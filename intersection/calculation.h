// SPDX-License-Identifier: MIT
#pragma once

// The calculation behind "Výpočet", without the window: the inputs' texts read in order and
// converted, the solver, and the result line. The window and the fuzz target both run it.

#include "solver.h"
#include "sysutils.h"

#include <array>
#include <cstddef>
#include <iterator>

// One of the window's inputs. The window (form1.ui) defines the controls; this is how the
// program, its tests and benchmarks find them and what they start with.
struct ProblemInput {
    const char *name;           // "A.x", as tests and traces name the value
    const char *control;        // the object name of its control in form1.ui
    int row;                    // its row in that grid's one column; -1 for an edit box
    int tabPosition;            // its control's place in the keyboard order (form1.ui)
    const char *accessibleName; // its control's (form1.ui)
    const char *defaultText;    // what the window starts with
};

// The inputs in reading order: the line's point A and direction U, the sphere's centre S and
// its radius R. The count is read from here at compile time; every list of one entry per
// input is sized by it.
inline constexpr ProblemInput kProblemInputs[] = {
    {"A.x", "StringGridA", 0, 1, "Bod přímky A", "3"},
    {"A.y", "StringGridA", 1, 1, "Bod přímky A", "2"},
    {"A.z", "StringGridA", 2, 1, "Bod přímky A", "1"},
    {"U.x", "StringGridU", 0, 0, "Směrový vektor U", "1"},
    {"U.y", "StringGridU", 1, 0, "Směrový vektor U", "2"},
    {"U.z", "StringGridU", 2, 0, "Směrový vektor U", "3"},
    {"S.x", "EditS1", -1, 2, "Střed s1", "3"},
    {"S.y", "EditS2", -1, 3, "Střed s2", "2"},
    {"S.z", "EditS3", -1, 4, "Střed s3", "1"},
    {"R", "EditR", -1, 5, "Poloměr r", "4"},
};
inline constexpr std::size_t kInputCount = std::size(kProblemInputs);
using ProblemTexts = std::array<String, kInputCount>;

// Reads the line and the sphere from their texts in reading order, converting each with
// StrToFloat before the next, so the first bad text is the one reported and no later one is
// converted. Throws what StrToFloat throws; line and sphere are then partly written.
void ReadProblem(const ProblemTexts &texts, const TFormatSettings &settings, TLine &line,
                 TSphere &sphere);

// "Pruseciky [P1.x;P1.y;P1.z]; [P2.x;P2.y;P2.z]", each coordinate as FloatToFixed(v, 5, 3).
String PointsReport(TVector3 P1, TVector3 P2);

// The result line: PointsReport of the two points, or "Pruseciky nenalezeny" when the line
// misses the sphere. Throws what IntersectLineSphere throws.
String IntersectionReport(TSphere sphere, TLine line);
