// SPDX-License-Identifier: MIT
#include "discriminant.h"

#include "fma_clone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

// Error-free transformations: each gives a rounded result and its rounding error exactly, as
// long as nothing overflows or underflows.
namespace {

struct DD { // hi + lo, |lo| at most half an ulp of hi
    double hi, lo;
};

HELPER DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

HELPER DD FastTwoSum(double a, double b) { // |a| >= |b|, or a == 0
    const double s = a + b;
    return {s, b - (s - a)};
}

HELPER DD TwoProd(double a, double b) {
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
}

// One component of w x U, p*q - r*s with p = ph + pl and r = rh + rl: the two products and
// their difference are exact; only the sum of the low parts rounds, by at most about
// 4u^2 (|p q| + |r s|).
HELPER DD CrossComponent(double ph, double pl, double q, double rh, double rl, double s) {
    const DD pq = TwoProd(ph, q), rs = TwoProd(rh, s);
    const DD d = TwoSum(pq.hi, -rs.hi);
    const double low = d.lo + ((pq.lo - rs.lo) + (pl * q - rl * s));
    return TwoSum(d.hi, low);
}

// ---- Exact arithmetic on expansions (Shewchuk, 1997) --------------------------------------
// A value as a sum of doubles that do not overlap, the smallest magnitude first, zeros left
// out. Exact as long as no product underflows. 512 components hold the largest value formed
// here (408 at most).
class Expansion {
public:
    Expansion() = default;
    // lo + hi, from an error-free transformation (so that they do not overlap).
    explicit Expansion(double hi, double lo = 0.0) {
        Push(lo);
        Push(hi);
    }
    // Only the components in use are copied.
    Expansion(const Expansion &other) : size_(other.size_) {
        std::copy_n(other.terms_.begin(), size_, terms_.begin());
    }
    Expansion &operator=(const Expansion &other) {
        size_ = other.size_;
        std::copy_n(other.terms_.begin(), size_, terms_.begin());
        return *this;
    }

    std::span<const double> Terms() const { return {terms_.data(), size_}; }
    void Push(double x) {
        if (x != 0.0)
            terms_[size_++] = x;
    }

    // The sign of the value: that of its largest component.
    double Largest() const { return size_ ? terms_[size_ - 1] : 0.0; }

    // The value to within a few roundings: the components added from the smallest.
    double Approximation() const {
        double sum = 0.0;
        for (double x : Terms())
            sum += x;
        return sum;
    }

private:
    std::array<double, 512> terms_; // the first size_ are set
    std::size_t size_ = 0;
};

// e + f: the components of both in order of magnitude, then one pass of two-sums that carries
// the running sum upwards and keeps each rounding error as a component.
HELPER Expansion Sum(const Expansion &e, const Expansion &f) {
    std::array<double, 1024> merged;
    const auto by = [](double x, double y) { return std::fabs(x) < std::fabs(y); };
    const auto te = e.Terms(), tf = f.Terms();
    const auto end = std::merge(te.begin(), te.end(), tf.begin(), tf.end(), merged.begin(), by);
    Expansion h;
    if (merged.begin() == end)
        return h;
    double q = merged[0];
    for (auto it = merged.begin() + 1; it != end; ++it) {
        const DD s = TwoSum(q, *it);
        h.Push(s.lo);
        q = s.hi;
    }
    h.Push(q);
    return h;
}

// e * b, component by component, the partial products' errors kept.
HELPER Expansion Scale(const Expansion &e, double b) {
    Expansion h;
    const auto te = e.Terms();
    if (te.empty() || b == 0.0)
        return h;
    const DD p = TwoProd(te[0], b);
    h.Push(p.lo);
    double q = p.hi;
    for (std::size_t i = 1; i < te.size(); ++i) {
        const DD t = TwoProd(te[i], b);
        const DD s = TwoSum(q, t.lo);
        h.Push(s.lo);
        const DD u = FastTwoSum(t.hi, s.hi);
        h.Push(u.lo);
        q = u.hi;
    }
    h.Push(q);
    return h;
}

HELPER Expansion Product(const Expansion &e, const Expansion &f) {
    Expansion h;
    for (double x : f.Terms())
        h = Sum(h, Scale(e, x));
    return h;
}

// (ph + pl) q - (rh + rl) s.
HELPER Expansion ExactCrossComponent(double ph, double pl, double q, double rh, double rl,
                                     double s) {
    return Sum(Scale(Expansion(ph, pl), q), Scale(Expansion(rh, rl), -s));
}

// The double nearest the expansion's value whenever that value is a double: an approximation,
// then the exact remainder once more.
HELPER double Round(const Expansion &e) {
    const double v = e.Approximation();
    return v + Sum(e, Expansion(-v)).Approximation();
}

} // namespace

namespace discriminant {

// D/4 = sum over k of (R u_k)^2 - c_k^2, c = w x U. Each square is split exactly by fma into a
// double and its rounding error; each c_k is exact to about 4u^2 (|p q| + |r s|) (u = 2^-53).
// The six squares are added with their rounding errors kept (Sum2 of Ogita, Rump and Oishi,
// 2005) and the errors added plainly: within about 100u^2 of R^2 (U.U) + sum (|p q| + |r s|)^2
// before the last rounding. The bound takes 256u^2 = 2^-98 of that, and an absolute 2^-1000
// for products that underflow.
HELPER Estimate Estimated(TVector3 wh, TVector3 wl, TVector3 U, double R) {
    const double u[3] = {U.x, U.y, U.z};
    const DD c[3] = {CrossComponent(wh.y, wl.y, U.z, wh.z, wl.z, U.y),
                     CrossComponent(wh.z, wl.z, U.x, wh.x, wl.x, U.z),
                     CrossComponent(wh.x, wl.x, U.y, wh.y, wl.y, U.x)};
    double squares[6];
    double low = 0.0; // the parts of the squares below their doubles, and the sums' errors
    for (int k = 0; k < 3; ++k) {
        const DD ru = TwoProd(R, u[k]);
        const DD ru2 = TwoProd(ru.hi, ru.hi);
        squares[k] = ru2.hi;
        low += ru2.lo + 2.0 * ru.hi * ru.lo;
        const DD c2 = TwoProd(c[k].hi, c[k].hi);
        squares[3 + k] = -c2.hi;
        low -= c2.lo + 2.0 * c[k].hi * c[k].lo;
    }
    double sum = squares[0];
    for (int i = 1; i < 6; ++i) {
        const DD s = TwoSum(sum, squares[i]);
        sum = s.hi;
        low += s.lo;
    }
    const double value = sum + low;

    const double mx = std::fabs(wh.y * U.z) + std::fabs(wh.z * U.y);
    const double my = std::fabs(wh.z * U.x) + std::fabs(wh.x * U.z);
    const double mz = std::fabs(wh.x * U.y) + std::fabs(wh.y * U.x);
    const double size = R * R * (U.x * U.x + U.y * U.y + U.z * U.z) + (mx * mx + my * my + mz * mz);
    const double bound = 0x1p-98 * size + 0x1p-1000;
    // An error under 2^-58 |D/4| is less than half an ulp of it: the last rounding is then that
    // of the exact value too.
    return {value, bound, std::fabs(value) > 0x1p58 * bound};
}

WITH_FMA_CLONE
double Exact(TVector3 wh, TVector3 wl, TVector3 U, double R) {
    const Expansion cx = ExactCrossComponent(wh.y, wl.y, U.z, wh.z, wl.z, U.y);
    const Expansion cy = ExactCrossComponent(wh.z, wl.z, U.x, wh.x, wl.x, U.z);
    const Expansion cz = ExactCrossComponent(wh.x, wl.x, U.y, wh.y, wl.y, U.x);
    Expansion uu;
    for (double u : {U.x, U.y, U.z})
        uu = Sum(uu, Scale(Expansion(u), u));
    Expansion d = Product(uu, Scale(Expansion(R), R));
    for (const Expansion *c : {&cx, &cy, &cz})
        d = Sum(d, Scale(Product(*c, *c), -1.0));
    const double v = Round(d);
    // A value below the smallest double keeps its sign, which decides meeting or missing.
    if (v == 0.0 && d.Largest() != 0.0)
        return std::copysign(0x1p-1074, d.Largest());
    return v;
}

WITH_FMA_CLONE
Estimate Approximate(TVector3 wh, TVector3 wl, TVector3 U, double R) {
    return Estimated(wh, wl, U, R);
}

WITH_FMA_CLONE
double QuarterDiscriminant(TVector3 wh, TVector3 wl, TVector3 U, double R) {
    const Estimate e = Estimated(wh, wl, U, R);
    return e.certain ? e.value : Exact(wh, wl, U, R);
}

} // namespace discriminant
