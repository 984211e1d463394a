// SPDX-License-Identifier: MIT
#pragma once

#include "tvector3.h"

// The line A + t*U for every real t; U need not have unit length.
struct TLine {
    TVector3 A;
    TVector3 U;
};

// The sphere |X - S| = |R|.
struct TSphere {
    TVector3 S;
    double R = 0.0;
};

// p.x*q.x + p.y*q.y + p.z*q.z, added left to right, for finite p and q.
// A product beyond the double range is no error while the sum fits (up to rounding).
// Throws EOverflow when the sum leaves the double range.
double DotProduct(TVector3 p, TVector3 q);

// Where `line` meets `sphere`, for finite inputs; R enters only as R*R.
// Returns false when the line misses (P1, P2 untouched); true when it meets or touches, with P1
// the point further along U and P2 the other one (the same point twice for a tangent).
// The points are found through the line's closest point to the centre: each coordinate lies
// within a few units in the last place of max(|A|, |S|, |R|) of the exact intersection; only
// near tangency the error grows, no faster than the square root of that rounding error.
// Throws, and then writes nothing:
// - EInvalidOp when U is the zero vector; when U*U underflows to zero, EInvalidOp if
//   sqrt(b*b) - b is zero as well, otherwise EZeroDivide;
// - EOverflow when a quantity of the quadratic a*t^2 + b*t + c = 0 (w = A - S, a = U*U,
//   b = 2 U*w, c = w*w - R*R, the dot products, D = b*b - 4ac, t1, t2) or a result coordinate
//   truly lies beyond the double range; an intermediate such as b*b beyond it is no error.
bool IntersectLineSphere(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2);
