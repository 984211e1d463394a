// SPDX-License-Identifier: MIT
#include "solver.h"

#include "fpu.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// The products lean on fma, which the x86-64 baseline lacks: there each one is a library call.
// The solver is also built for processors that have it, chosen when the program loads; fma
// rounds once either way, so both give the same bits.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define WITH_FMA_CLONE __attribute__((target_clones("fma", "default")))
#else
#define WITH_FMA_CLONE
#endif
// The helpers are compiled into each clone, not called as baseline code.
#if defined(__GNUC__)
#define HELPER [[gnu::always_inline]] inline
#else
#define HELPER inline
#endif

namespace {

// ldexp and ilogb, inline for the normal range, where they are one multiply and a field read;
// the library calls took most of a solve's time.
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

// m * 2^e: lets a length be carried with no under- or overflow of its own.
struct Scaled {
    double m;
    int e;
};

HELPER double MaxAbs(TVector3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

HELPER bool IsFinite(TVector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// v * 2^e; exact unless a component drops into the subnormal range.
HELPER TVector3 Scale(TVector3 v, int e) { return {Ldexp(v.x, e), Ldexp(v.y, e), Ldexp(v.z, e)}; }

// The exponent that brings m (non-zero) into [1, 2).
HELPER int UnitExponent(double m) { return -Ilogb(m); }

// For vectors already scaled to order 1, where nothing can overflow.
HELPER double Dot(TVector3 p, TVector3 q) { return p.x * q.x + p.y * q.y + p.z * q.z; }

// p*q - r*s to within about one rounding (Kahan): the fma recovers the rounding error of r*s,
// which a plain difference of nearly equal products would magnify.
HELPER double DiffOfProducts(double p, double q, double r, double s) {
    const double rs = r * s;
    const double err = std::fma(-r, s, rs);
    return std::fma(p, q, -rs) + err;
}

HELPER TVector3 Cross(TVector3 p, TVector3 q) {
    return {DiffOfProducts(p.y, q.z, p.z, q.y), DiffOfProducts(p.z, q.x, p.x, q.z),
            DiffOfProducts(p.x, q.y, p.y, q.x)};
}

// |v| with the squares taken at order 1, so tiny or huge components neither vanish nor overflow.
HELPER Scaled Norm(TVector3 v) {
    const double big = MaxAbs(v);
    if (big == 0.0)
        return {0.0, 0};
    const int e = Ilogb(big);
    const TVector3 s = Scale(v, -e);
    return {std::sqrt(Dot(s, s)), e};
}

HELPER int Exponent(Scaled x) { return Ilogb(x.m) + x.e; }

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

// 0, or a magnitude in [2^-100, 2^100).
HELPER bool Moderate(double x) {
    const auto field = static_cast<unsigned>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff);
    return x == 0.0 || field - (1023u - 100u) < 200u;
}

HELPER bool Moderate(TVector3 v) { return Moderate(v.x) && Moderate(v.y) && Moderate(v.z); }

// The general path below for inputs of moderate size and a non-zero U: no quantity can then
// leave the range or turn subnormal, so nothing needs checking, and as scaling by powers of two
// is exact there, leaving it out gives the same bits.
HELPER bool IntersectModerate(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2) {
    const TVector3 A = line.A;
    const TVector3 U = line.U;
    const TVector3 S = sphere.S;
    const TVector3 w{A.x - S.x, A.y - S.y, A.z - S.z};
    const double uu = Dot(U, U);
    const double ulen = std::sqrt(uu);
    const double inv = 1.0 / ulen;
    TVector3 f{};
    double fnorm = 0.0;
    if (w.x != 0.0 || w.y != 0.0 || w.z != 0.0) {
        const TVector3 wxu = Cross(w, U);
        fnorm = std::sqrt(Dot(wxu, wxu)) * inv;
        const TVector3 af = Cross(U, wxu);
        f = {af.x / uu, af.y / uu, af.z / uu};
    }
    const double r = std::fabs(sphere.R);
    const double hh = (r - fnorm) * (r + fnorm);
    if (!(hh >= 0.0))
        return false;
    const double hu = std::sqrt(hh) * inv;
    const TVector3 g{hu * U.x, hu * U.y, hu * U.z};
    const TVector3 m{S.x + f.x, S.y + f.y, S.z + f.z};
    P1 = {m.x + g.x, m.y + g.y, m.z + g.z};
    P2 = {m.x - g.x, m.y - g.y, m.z - g.z};
    return true;
}

} // namespace

double DotProduct(TVector3 p, TVector3 q) { return CheckedDot(p, q); }

// The plain quadratic formula loses the points when the line passes far from the centre
// compared with the radius (b*b and 4ac cancel). The coefficients are still formed for their
// overflow errors; the points come from the line's closest point to the centre instead, with
// every length scaled by powers of two to order 1.
WITH_FMA_CLONE
bool IntersectLineSphere(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2) {
    const TVector3 A = line.A;
    const TVector3 U = line.U;
    const TVector3 S = sphere.S;
    if (Moderate(A) && Moderate(U) && Moderate(S) && Moderate(sphere.R) &&
        (U.x != 0.0 || U.y != 0.0 || U.z != 0.0))
        return IntersectModerate(sphere, line, P1, P2);

    const TVector3 w{fpu::Checked(A.x - S.x), fpu::Checked(A.y - S.y), fpu::Checked(A.z - S.z)};
    const double a = CheckedDot(U, U);
    const double b = fpu::Checked(CheckedDot(U, w) * 2.0);
    // One rounding, so R*R beyond the range is no error while c fits.
    [[maybe_unused]] const double c = fpu::Checked(std::fma(-sphere.R, sphere.R, CheckedDot(w, w)));

    if (a == 0.0) {
        // U is zero or U*U underflowed: D = b*b, and the division for t1 faults before
        // anything is written, 0/0 when its numerator sqrt(D) - b vanishes too.
        const double D = fpu::Checked(b * b);
        if (fpu::Sqrt(D) - b == 0.0)
            throw EInvalidOp();
        throw EZeroDivide();
    }

    // U = u * 2^-k with max |u.k| in [1, 2), so u*u keeps its precision even where U*U is
    // subnormal.
    const int k = UnitExponent(MaxAbs(U));
    const TVector3 u = Scale(U, k);
    const double uu = Dot(u, u);       // a * 4^k
    const double ulen = std::sqrt(uu); // |U| * 2^k
    // Divisions by |U| as products with its reciprocal, formed off the critical path: half a
    // unit more rounding each, far less latency.
    const double inv = 1.0 / ulen;

    // f = U x (w x U) / a: from the centre to the line's closest point, free of the cancellation
    // in w - (U.w / a) U. |f| = |w x U| / |U| keeps its relative precision however far A is.
    TVector3 f{};
    Scaled fnorm{0.0, 0};
    double tc = -0.0; // t of the closest point, -U.w / a, in units of 2^(k - j)
    int j = 0;
    if (const double wmax = MaxAbs(w); wmax != 0.0) {
        j = UnitExponent(wmax);
        const TVector3 v = Scale(w, j);
        const TVector3 wxu = Cross(v, u); // (w x U) * 2^(j + k)
        const Scaled n = Norm(wxu);
        fnorm = {n.m * inv, n.e - j};
        const TVector3 af = Cross(u, wxu); // a * f * 2^(2k + j)
        f = Scale({af.x / uu, af.y / uu, af.z / uu}, -j);
        tc = -(Dot(u, v) / uu);
    }

    // R^2 - |f|^2 as (R - |f|)(R + |f|), both scaled by 2^-e to order 1.
    const double r = std::fabs(sphere.R);
    int e = 0;
    if (r != 0.0 && fnorm.m != 0.0)
        e = std::max(Ilogb(r), Exponent(fnorm));
    else if (r != 0.0)
        e = Ilogb(r);
    else if (fnorm.m != 0.0)
        e = Exponent(fnorm);
    const double rs = Ldexp(r, -e);
    const double fs = Ldexp(fnorm.m, fnorm.e - e);
    const double hh = (rs - fs) * (rs + fs); // (R^2 - |f|^2) * 4^-e

    // D = b*b - 4ac = 4a (R^2 - |f|^2), formed without the squares that could overflow.
    [[maybe_unused]] const double D = fpu::Checked(Ldexp(4.0 * uu * hh, 2 * (e - k)));
    // The sign from hh: a tiny D may have underflowed to zero.
    if (!(hh >= 0.0))
        return false;

    const double h = std::sqrt(hh); // half-chord, in units of 2^e
    // t1, t2 = t0 +- dt, formed for their overflow only; if t0 or dt alone is beyond the range,
    // so is t1 or t2 (and t0 + dt could read inf - inf).
    const double t0 = fpu::Checked(Ldexp(tc, k - j));
    const double hu = h * inv; // dt in units of 2^-(e + k)
    const double dt = fpu::Checked(Ldexp(hu, e + k));
    [[maybe_unused]] const double t1 = fpu::Checked(t0 + dt);
    [[maybe_unused]] const double t2 = fpu::Checked(t0 - dt);

    // P = (S + f) +- h U/|U|, the + side further along U; not A + tU, whose t may have lost
    // digits to its own underflow.
    const TVector3 g = Scale({hu * u.x, hu * u.y, hu * u.z}, e);
    const TVector3 m{S.x + f.x, S.y + f.y, S.z + f.z};
    const TVector3 Q1{fpu::Checked(m.x + g.x), fpu::Checked(m.y + g.y), fpu::Checked(m.z + g.z)};
    const TVector3 Q2{fpu::Checked(m.x - g.x), fpu::Checked(m.y - g.y), fpu::Checked(m.z - g.z)};
    P1 = Q1;
    P2 = Q2;
    return true;
}
