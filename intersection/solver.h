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
// Meeting or missing is the sign of the exact discriminant of the given doubles (w = A - S taken
// exactly), so an exact tangent touches; only a discriminant below 2^-1000 (m |U|)^2, with
// m = max(|A - S|, |R|), may come out either way. Where every step of the plain quadratic formula
// (w = A - S, a = U.U, b = 2 U.w, c = w.w - R*R, D = b*b - 4ac, t = (-b +- sqrt(D)) / 2a,
// P = tU + A) is exact in doubles, as with small whole numbers, the points are that formula's to
// the bit, zero signs included. Elsewhere each coordinate lies within a few units in the last
// place of max(|A|, |S|, |R|) of the exact intersection, far-away lines included; only near
// tangency the error grows, no faster than the square root of that rounding error.
// Throws, and then writes nothing:
// - EInvalidOp when U is the zero vector; when U*U underflows to zero, EInvalidOp if
//   sqrt(b*b) - b is zero as well, otherwise EZeroDivide;
// - EOverflow when a quantity of the quadratic a*t^2 + b*t + c = 0 (w = A - S, a = U*U,
//   b = 2 U*w, c = w*w - R*R, the dot products, D = b*b - 4ac, t1, t2) or a result coordinate
//   truly lies beyond the double range; an intermediate such as b*b beyond it is no error.
bool IntersectLineSphere(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2);
