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

// p.x*q.x + p.y*q.y + p.z*q.z, added left to right.
// Throws EOverflow when the sum leaves the double range.
double DotProduct(TVector3 p, TVector3 q);

// Where `line` meets `sphere`.
// Returns false when the line misses (P1, P2 untouched); true when it meets or touches, with P1
// the point further along U and P2 the other one (the same point twice for a tangent).
// Throws (before writing anything) EInvalidOp when U is the zero vector, EZeroDivide or
// EInvalidOp when U*U underflows to zero, and EOverflow when a quantity of the quadratic
// a*t^2 + b*t + c = 0 (w = A - S, a, b, c, D, t1, t2) or a result coordinate leaves the double
// range; an overflow while the points are stored may leave them partly written.
bool IntersectLineSphere(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2);
