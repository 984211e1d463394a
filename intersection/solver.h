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

// p.x*q.x + p.y*q.y + p.z*q.z, each product and each partial sum rounded to double, added left
// to right, for finite p and q. A product or partial sum beyond the double range is no error
// while the sum fits. Throws EOverflow when the sum leaves the double range. IntersectLineSphere
// does not call it: there, roundings could turn a tangent into a miss.
double DotProduct(TVector3 p, TVector3 q);

// Where `line` meets `sphere`, for finite inputs; R enters only as R*R.
// Returns false when the line misses (P1, P2 untouched); true when it meets or touches, with P1
// the point further along U and P2 the other one (the same point twice for a tangent).
//
// Every input is taken exactly, and so is every dot product (U.U, U.w and w.w, w = A - S):
// each is computed exactly in integers, not by DotProduct, which rounds. Meeting or missing is
// the sign of the exact discriminant, so an exact tangent touches. Each coordinate is the exact
// intersection's, correctly rounded to double (to nearest, ties to even; subnormals rounded
// once). A coordinate that is exactly zero has the sign the step t*U.k + A.k gives: -0 only when
// A.k is -0 and t*U.k is a negative zero.
// Where every step of the quadratic formula (w = A - S, a = U.U, b = 2 U.w, c = w.w - R*R,
// D = b*b - 4ac, t = (-b +- sqrt(D)) / 2a, P = tU + A) is exact in doubles, as with small whole
// numbers, these are that formula's bits.
//
// Throws, and then writes nothing, in the order of those steps:
// - EOverflow when w, a dot product, a, b, c or D truly lies beyond the double range (an
//   intermediate such as b*b beyond it is no error);
// - EInvalidOp when U is the zero vector; when U*U underflows to zero, EInvalidOp if
//   sqrt(b*b) - b is zero as well, otherwise EZeroDivide (the division for t1);
// - EOverflow when t1, t2 or a coordinate of a point lies beyond the double range.
bool IntersectLineSphere(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2);
