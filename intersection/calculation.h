// SPDX-License-Identifier: MIT
#pragma once

// The calculation behind "Výpočet", without the window: the ten texts read in order and
// converted, the solver, and the result line. The window and the fuzz target both run it.

#include "solver.h"
#include "sysutils.h"

#include <array>

// The values in reading order: A.x, A.y, A.z, U.x, U.y, U.z, S.x, S.y, S.z, R.
inline constexpr int kInputCount = 10;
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
