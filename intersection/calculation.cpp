// SPDX-License-Identifier: MIT
#include "calculation.h"

// Turns the input texts into a line and a sphere, and the solver's answer into one line of text.
// The pointer table must follow the order of kProblemInputs, since the static_assert compares only
// the counts.
void ReadProblem(const ProblemTexts &texts, const TFormatSettings &settings, TLine &line,
                 TSphere &sphere) {
    // Sized by its initialisers, so that it cannot silently lack an input.
    double *const values[] = {&line.A.x, &line.A.y,   &line.A.z,   &line.U.x,   &line.U.y,
                              &line.U.z, &sphere.S.x, &sphere.S.y, &sphere.S.z, &sphere.R};
    static_assert(std::size(values) == kInputCount, "one value per input of kProblemInputs");
    for (std::size_t i = 0; i < kInputCount; ++i)
        *values[i] = StrToFloat(texts[i], settings);
}

String PointsReport(TVector3 P1, TVector3 P2) {
    const auto f = [](double v) { return FloatToFixed(v, 5, 3); };
    return "Pruseciky [" + f(P1.x) + ";" + f(P1.y) + ";" + f(P1.z) + "]; [" + f(P2.x) + ";" +
           f(P2.y) + ";" + f(P2.z) + "]";
}

String IntersectionReport(TSphere sphere, TLine line) {
    TVector3 P1, P2;
    // A tangent also gives true, and its single point is then printed twice.
    if (!IntersectLineSphere(sphere, line, P1, P2))
        return "Pruseciky nenalezeny";
    return PointsReport(P1, P2);
}
