// SPDX-License-Identifier: MIT
#pragma once

// The quadratic formula in doubles, step by step as written, with no checks: w = A - S,
// a = U.U, b = 2 U.w, c = w.w - R*R, D = b*b - 4*a*c, t = (-b +- sqrt(D)) / (2a), P = t*U + A.
// The floor the solver is measured against, and what it must equal where every step is exact.
// With `exact` given, it is cleared when any operation rounds (found by fma residues, which are
// themselves exact only clear of the subnormal range: a tiny product, quotient or root counts
// as rounded).

#include "solver.h"

#include <cmath>

namespace plain {

class Steps {
public:
    explicit Steps(bool *exact) : exact_(exact) {}

    double Mul(double x, double y) const {
        const double p = x * y;
        if (exact_ && (std::fma(x, y, -p) != 0.0 || (Tiny(p) && x != 0.0 && y != 0.0)))
            *exact_ = false;
        return p;
    }
    double Add(double x, double y) const {
        const double s = x + y;
        if (exact_) { // Knuth's two-sum: the rounding error of x + y, exactly
            const double yy = s - x;
            if ((x - (s - yy)) + (y - yy) != 0.0)
                *exact_ = false;
        }
        return s;
    }
    double Sub(double x, double y) const { return Add(x, -y); }
    double Div(double n, double d) const {
        const double q = n / d;
        if (exact_ && (std::fma(q, d, -n) != 0.0 || (Tiny(q) && n != 0.0)))
            *exact_ = false;
        return q;
    }
    double Sqrt(double x) const {
        const double s = std::sqrt(x);
        if (exact_ && (std::fma(s, s, -x) != 0.0 || (Tiny(s) && x != 0.0)))
            *exact_ = false;
        return s;
    }
    double Dot(TVector3 p, TVector3 q) const {
        return Add(Add(Mul(p.x, q.x), Mul(p.y, q.y)), Mul(p.z, q.z));
    }

private:
    // Where a residue could itself underflow, so that fma would no longer show it.
    static bool Tiny(double r) { return std::fabs(r) < 0x1p-968; }

    bool *exact_;
};

// Which steps were exact: every operation up to D, and every one that each point depends on.
struct Exactness {
    bool D = true, P1 = true, P2 = true;
};

// Steps 1-8; returns whether D >= 0. With `exact` given, tells which steps rounded.
inline bool Solve(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2,
                  Exactness *exact = nullptr) {
    bool upToD = true, point1 = true, point2 = true;
    const Steps op(exact ? &upToD : nullptr);
    const TVector3 A = line.A, U = line.U, S = sphere.S;
    const TVector3 w{op.Sub(A.x, S.x), op.Sub(A.y, S.y), op.Sub(A.z, S.z)};
    const double a = op.Dot(U, U);
    const double b = op.Mul(op.Dot(U, w), 2);
    const double c = op.Sub(op.Dot(w, w), op.Mul(sphere.R, sphere.R));
    const double D = op.Sub(op.Mul(b, b), op.Mul(op.Mul(4, a), c));
    if (exact)
        *exact = {upToD, false, false};
    if (!(D >= 0))
        return false;
    const double root = op.Sqrt(D);
    point1 = point2 = upToD;
    const Steps op1(exact ? &point1 : nullptr), op2(exact ? &point2 : nullptr);
    const double t1 = op1.Div(op1.Add(-b, root), op1.Mul(2, a));
    const double t2 = op2.Div(op2.Sub(-b, root), op2.Mul(2, a));
    P1 = {op1.Add(op1.Mul(t1, U.x), A.x), op1.Add(op1.Mul(t1, U.y), A.y),
          op1.Add(op1.Mul(t1, U.z), A.z)};
    P2 = {op2.Add(op2.Mul(t2, U.x), A.x), op2.Add(op2.Mul(t2, U.y), A.y),
          op2.Add(op2.Mul(t2, U.z), A.z)};
    if (exact)
        *exact = {exact->D, point1, point2};
    return true;
}

} // namespace plain
