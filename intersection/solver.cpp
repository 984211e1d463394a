// SPDX-License-Identifier: MIT
#include "solver.h"

#include "discriminant.h"
#include "fma_clone.h"
#include "fpu.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// ldexp and ilogb, inline for the normal range, where they are one multiply and a field read.
HELPER double Ldexp(double x, int e) {
    if (e >= -1022 && e <= 1023) // 2^e is a normal double: one correctly rounded multiply
        return x * std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
    return std::ldexp(x, e);
}

HELPER int Ilogb(double x) {
    const auto field = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff);
    if (field != 0 && field != 0x7ff)
        return field - 1023;
    return std::ilogb(x); // zero, subnormal, infinite or NaN
}

HELPER double MaxAbs(TVector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

HELPER bool IsFinite(TVector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// v * 2^e; exact unless a component drops into the subnormal range.
HELPER TVector3 Scale(TVector3 v, int e) {
    if (e == 0)
        return v;
    return {Ldexp(v.x, e), Ldexp(v.y, e), Ldexp(v.z, e)};
}

// For vectors already scaled to order 1, where nothing can overflow.
HELPER double Dot(TVector3 p, TVector3 q) { return p.x * q.x + p.y * q.y + p.z * q.z; }

// A product or partial sum left the range (inf - inf would even read as an invalid operation).
// Redone scaled, as a step with a wider exponent would: only a sum that is itself beyond the
// range faults.
[[gnu::noinline]] double DotRescaled(TVector3 p, TVector3 q) {
    const int ep = Ilogb(MaxAbs(p));
    const int eq = Ilogb(MaxAbs(q));
    return fpu::Checked(Ldexp(Dot(Scale(p, -ep), Scale(q, -eq)), ep + eq));
}

HELPER double CheckedDot(TVector3 p, TVector3 q) {
    const double sum = p.x * q.x + p.y * q.y + p.z * q.z;
    if (std::isfinite(sum) || !IsFinite(p) || !IsFinite(q))
        return fpu::Checked(sum);
    return DotRescaled(p, q);
}

// The rounding error of x - y, exactly (Knuth's two-sum); 0 where the difference overflowed.
HELPER double DifferenceError(double x, double y, double d) {
    const double yy = d - x;
    const double e = (x - (d - yy)) + (-y - yy);
    return std::isfinite(e) ? e : 0.0;
}

// The exponent that brings the largest magnitude among m into [1, 2); 0 if all are zero.
HELPER int UnitExponent(double m) { return m == 0.0 ? 0 : -Ilogb(m); }

// x, with a zero made positive: the plain formula's -b + sqrt(D) and -b - sqrt(D) vanish only
// by cancellation, which gives +0, except for b = +0 and D = 0.
HELPER double PositiveZero(double x) { return x + 0.0; }

// A + t U with one rounding; or, where t = s 2^(k - j) lost digits to its own underflow,
// S + (v + s u) 2^-j.
HELPER TVector3 Point(TLine line, TSphere sphere, double t, double s, TVector3 u, TVector3 v,
                      int j) {
    const TVector3 A = line.A, U = line.U, S = sphere.S;
    if (std::fabs(t) >= 0x1p-1022 || s == 0.0)
        return {fpu::Checked(std::fma(t, U.x, A.x)), fpu::Checked(std::fma(t, U.y, A.y)),
                fpu::Checked(std::fma(t, U.z, A.z))};
    return {fpu::Checked(S.x + Ldexp(std::fma(s, u.x, v.x), -j)),
            fpu::Checked(S.y + Ldexp(std::fma(s, u.y, v.y), -j)),
            fpu::Checked(S.z + Ldexp(std::fma(s, u.z, v.z), -j))};
}

// 0, or a magnitude in [2^-100, 2^100): for such inputs no quantity of the quadratic can leave
// the range, nor can a U other than zero have U*U = 0.
HELPER bool Moderate(double x) {
    const auto field = static_cast<unsigned>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff);
    return x == 0.0 || field - (1023u - 100u) < 200u;
}

HELPER bool Moderate(TVector3 v) { return Moderate(v.x) && Moderate(v.y) && Moderate(v.z); }

HELPER bool IsZero(TVector3 v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; }

// The coefficients of a t^2 + b t + c = 0 as the plain formula forms them, for their errors in
// its order: an overflow of a, b or c, then for a = 0 the fault of the division for t1.
[[gnu::noinline]] void CheckCoefficients(TVector3 U, TVector3 w, double R) {
    const double a = CheckedDot(U, U);
    const double b = fpu::Checked(CheckedDot(U, w) * 2.0);
    // One rounding, so R*R beyond the range is no error while c fits.
    fpu::Checked(std::fma(-R, R, CheckedDot(w, w)));
    if (a == 0.0) {
        // U is zero or U*U underflowed: D = b*b, and the division for t1 faults before anything
        // is written, 0/0 when its numerator sqrt(D) - b vanishes too.
        const double D = fpu::Checked(b * b);
        if (fpu::Sqrt(D) - b == 0.0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
}

} // namespace

double DotProduct(TVector3 p, TVector3 q) { return CheckedDot(p, q); }

// The quadratic a t^2 + 2 b' t + c = 0 of the line in the sphere's equation, solved in the stable
// form: with D' = b'^2 - a c, q = -(b' + sign(b') sqrt(D')), the roots are q / a and c / q, so
// that no root comes from a difference of nearly equal numbers. D' is taken as R^2 a - |w x U|^2
// from the exact offset A - S (discriminant.h): no cancellation for lines far from the centre,
// and its sign exact, so that an exact tangent touches. Everything is scaled by powers of two to
// order 1, which changes no bit where nothing under- or overflows. The points are A + t U with
// one rounding: where the plain formula's every step is exact, so is each step here, with the
// same result, the signs of zeros included.
WITH_FMA_CLONE
bool IntersectLineSphere(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2) {
    const TVector3 A = line.A;
    const TVector3 U = line.U;
    const TVector3 S = sphere.S;
    const double R = sphere.R;

    const TVector3 w{fpu::Checked(A.x - S.x), fpu::Checked(A.y - S.y), fpu::Checked(A.z - S.z)};
    const bool moderate = Moderate(A) && Moderate(U) && Moderate(S) && Moderate(R) && !IsZero(U);
    if (!moderate)
        CheckCoefficients(U, w, R);

    // U = u 2^-k and (w, R) = (v, r) 2^-j, each of order 1: t = s 2^(k - j) for the roots s of
    // |v + s u|^2 = r^2. Inputs of moderate size need no scaling: nothing they lead to leaves the
    // range or turns subnormal, so scaling would change no bit.
    const int k = moderate ? 0 : UnitExponent(MaxAbs(U));
    const int j = moderate ? 0 : UnitExponent(std::max(MaxAbs(w), std::fabs(R)));
    const TVector3 u = Scale(U, k);
    const TVector3 v = Scale(w, j);
    const TVector3 vl = Scale({DifferenceError(A.x, S.x, w.x), DifferenceError(A.y, S.y, w.y),
                               DifferenceError(A.z, S.z, w.z)},
                              j);
    const double r = Ldexp(R, j);

    const double dq = discriminant::QuarterDiscriminant(v, vl, u, r); // D/4 * 4^(j + k)
    fpu::Checked(Ldexp(4.0 * dq, -2 * (j + k)));                      // D
    if (!(dq >= 0.0))
        return false;

    const double uu = Dot(u, u);
    const double uv = Dot(u, v);
    const double cs = std::fma(-r, r, Dot(v, v));
    double s1, s2;
    if (dq == 0.0) {
        // A tangent: one root twice, -b' / a; for b' = +0 the plain formula writes it +0 as t1
        // and -0 as t2.
        s2 = -uv / uu;
        s1 = PositiveZero(s2);
    } else if (std::signbit(uv)) {
        const double q = std::sqrt(dq) - uv; // > 0
        s1 = q / uu;
        s2 = PositiveZero(cs / q);
    } else {
        const double q = -(uv + std::sqrt(dq)); // < 0
        s1 = PositiveZero(cs / q);
        s2 = q / uu;
    }
    const double t1 = fpu::Checked(Ldexp(s1, k - j));
    const double t2 = fpu::Checked(Ldexp(s2, k - j));

    const TVector3 Q1 = Point(line, sphere, t1, s1, u, v, j);
    const TVector3 Q2 = Point(line, sphere, t2, s2, u, v, j);
    P1 = Q1;
    P2 = Q2;
    return true;
}
