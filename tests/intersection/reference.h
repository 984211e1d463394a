// SPDX-License-Identifier: MIT
#pragma once

// The exact intersection of the given doubles, computed in __float128, and the accuracy bound
// the solver is held to. The 113-bit significand holds products of doubles exactly and leaves
// its own rounding some 2^-60 of a double's last place (near tangency, the square root of
// that); its exponent range holds every square of a double. Errors are measured in units in the
// last place of the problem's scale max(|A|, |S|, |R|).

#include "solver.h"

#include <algorithm>
#include <cmath>
#include <gmpxx.h>
#include <quadmath.h>
#include <utility>

namespace reference {

using Quad = __float128;

struct QVec {
    Quad x, y, z;
};

inline QVec ToQuad(TVector3 v) { return {v.x, v.y, v.z}; }
inline QVec operator-(QVec p, QVec q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
inline QVec operator+(QVec p, QVec q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
inline QVec operator*(Quad s, QVec v) { return {s * v.x, s * v.y, s * v.z}; }
inline Quad Dot(QVec p, QVec q) { return p.x * q.x + p.y * q.y + p.z * q.z; }
inline QVec Cross(QVec p, QVec q) {
    return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}
inline Quad Norm(QVec v) { return sqrtq(Dot(v, v)); }

struct Reference {
    bool meets = false;
    QVec P1{}, P2{};
    Quad h2 = 0; // R^2 - |f|^2, the square of the half-chord
};

// Through the closest point; |f|^2 = |U x w|^2 / a keeps its relative precision.
inline Reference Exact(TVector3 A, TVector3 U, TVector3 S, double R) {
    const QVec w = ToQuad(A) - ToQuad(S), u = ToQuad(U);
    const Quad a = Dot(u, u);
    const QVec c = Cross(u, w);
    const Quad rr = Quad(R) * Quad(R);
    const Quad h2 = rr - Dot(c, c) / a;
    Reference ref;
    ref.h2 = h2;
    if (h2 < 0)
        return ref;
    const QVec m = ToQuad(S) + (w - (Dot(u, w) / a) * u);
    const QVec g = (sqrtq(h2) / sqrtq(a)) * u;
    ref.meets = true;
    ref.P1 = m + g;
    ref.P2 = m - g;
    return ref;
}

inline double Scale(TVector3 A, TVector3 S, double R) {
    return double(std::max({Norm(ToQuad(A)), Norm(ToQuad(S)), fabsq(Quad(R))}));
}

inline double Ulp(double scale) {
    return std::max(std::ldexp(1.0, std::ilogb(scale) - 52), 0x1p-1074);
}

// Largest coordinate error of both points, in ulps of scale; infinite if a point is not finite.
inline double ErrorUlps(const Reference &ref, TVector3 P1, TVector3 P2, double scale) {
    Quad worst = 0;
    for (auto [p, q] : {std::pair{P1, ref.P1}, std::pair{P2, ref.P2}})
        for (auto [x, y] : {std::pair{p.x, q.x}, std::pair{p.y, q.y}, std::pair{p.z, q.z}}) {
            if (!std::isfinite(x))
                return INFINITY;
            worst = std::max(worst, fabsq(Quad(x) - y));
        }
    return double(worst / Quad(Ulp(scale)));
}

// Near tangency the half-chord h = sqrt(R^2 - |f|^2) inherits a rounding error of h^2 of a few
// ulp(scale) * R, and so moves by a few ulps times R/h; touching, that is at most the square
// root of the rounding error, sqrt(ulp * scale). This factor is 1 for a line through the centre,
// and for a sphere of radius 0, where h^2 = -|f|^2 has no rounding left when it is zero.
inline double Amplification(const Reference &ref, double scale, double R) {
    const double ratio = R == 0 ? 1.0 : double(fabsq(Quad(R)) / sqrtq(ref.h2));
    return std::min(ratio, std::sqrt(scale / Ulp(scale)));
}

inline double Bound(double amplification) { return 4 + 8 * amplification; }

// The sign of D/4 = (w.U)^2 - (U.U)(w.w - R^2) for the exact w = A - S, in rationals: whether
// the line meets the sphere. `tiny` tells whether |D/4| <= 2^-1000 (m max|U_k|)^2 with
// m = max(|w_k|, |R|), the one place where the solver may decide either way (its terms,
// scaled to order 1, may underflow there).
inline int ExactSign(TVector3 A, TVector3 U, TVector3 S, double R, bool *tiny = nullptr) {
    const mpq_class wx = mpq_class(A.x) - S.x, wy = mpq_class(A.y) - S.y, wz = mpq_class(A.z) - S.z;
    const mpq_class ux = U.x, uy = U.y, uz = U.z, r = R;
    const mpq_class b = wx * ux + wy * uy + wz * uz;
    const mpq_class c = wx * wx + wy * wy + wz * wz - r * r;
    const mpq_class d = b * b - (ux * ux + uy * uy + uz * uz) * c;
    if (tiny) {
        const mpq_class m = std::max({abs(wx), abs(wy), abs(wz), abs(r)});
        const mpq_class umax = std::max({abs(ux), abs(uy), abs(uz)});
        *tiny = abs(d) <= mpq_class(0x1p-1000) * (m * umax) * (m * umax);
    }
    return sgn(d);
}

} // namespace reference
