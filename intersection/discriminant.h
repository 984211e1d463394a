// SPDX-License-Identifier: MIT
#pragma once

// A quarter of the discriminant of |w + tU|^2 = R^2, the quadratic in t of a line meeting a
// sphere: D/4 = (w.U)^2 - (U.U)(w.w - R^2) = R^2 (U.U) - |w x U|^2, for w = wh + wl exactly (the
// offset of the line's point from the centre as a rounded difference and its rounding error).
//
// For inputs scaled to order 1: every component of wh, U and R below 2 in magnitude, |wl| at
// most half an ulp of |wh| componentwise. Then nothing overflows, and:
// - the sign is that of the exact value, unless a product of the inputs falls below the normal
//   range (only with components under 2^-200 or so), where the value is still within 2^-1000;
// - the value is the exact one when that is a double, and otherwise within an ulp of it.
// The sign decides whether the line meets the sphere, so an exact tangent is a tangent.

#include "tvector3.h"

namespace discriminant {

double QuarterDiscriminant(TVector3 wh, TVector3 wl, TVector3 U, double R);

// The two ways QuarterDiscriminant works, for tests: compensated arithmetic with its error
// bound, and exact arithmetic where that bound leaves the sign or the rounding in doubt.
struct Estimate {
    double value;      // the compensated sum, rounded once at the end
    double errorBound; // |value - exact| <= errorBound + half an ulp of value
    bool certain;      // far enough from zero that value has the sign and rounding of the exact
};
Estimate Approximate(TVector3 wh, TVector3 wl, TVector3 U, double R);
double Exact(TVector3 wh, TVector3 wl, TVector3 U, double R);

} // namespace discriminant
