// SPDX-License-Identifier: MIT
#include "solver.h"

#include "fpu.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Owners of GMP and MPFR numbers, so that an error leaving the solver frees them.
class Integer {
public:
    Integer() { mpz_init(v_); }
    ~Integer() { mpz_clear(v_); }
    Integer(const Integer &) = delete;
    Integer &operator=(const Integer &) = delete;
    operator mpz_ptr() { return v_; }
    operator mpz_srcptr() const { return v_; }

private:
    mpz_t v_;
};

class Real {
public:
    explicit Real(mpfr_prec_t precision) { mpfr_init2(v_, precision); }
    ~Real() { mpfr_clear(v_); }
    Real(const Real &) = delete;
    Real &operator=(const Real &) = delete;
    operator mpfr_ptr() { return v_; }
    operator mpfr_srcptr() const { return v_; }

private:
    mpfr_t v_;
};

// x to nearest double, ties to even, subnormals included; an infinity beyond the range.
// (mpfr_get_d gives DBL_MAX for values that round up to 2^1024.)
double ToDouble(mpfr_srcptr x) {
    struct Midpoint { // halfway from DBL_MAX to 2^1024, which rounds up
        Real v{64};
        Midpoint() {
            mpfr_set_d(v, DBL_MAX, MPFR_RNDN);
            mpfr_add_d(v, v, std::ldexp(1.0, 970), MPFR_RNDN);
        }
    };
    static const Midpoint overflow;
    if (mpfr_regular_p(x) && mpfr_cmpabs(x, overflow.v) >= 0)
        return mpfr_signbit(x) ? -HUGE_VAL : HUGE_VAL;
    return mpfr_get_d(x, MPFR_RNDN);
}

// z * 2^e rounded to double.
double ToDouble(mpz_srcptr z, long e) {
    Real x(std::max<mpfr_prec_t>(static_cast<mpfr_prec_t>(mpz_sizeinbase(z, 2)), MPFR_PREC_MIN));
    mpfr_set_z(x, z, MPFR_RNDN); // exact at this precision
    mpfr_mul_2si(x, x, e, MPFR_RNDN);
    return ToDouble(x);
}

// Whether z * 2^e lies beyond the double range.
bool Beyond(mpz_srcptr z, long e) { return std::isinf(ToDouble(z, e)); }

void CheckRange(mpz_srcptr z, long e) {
    if (Beyond(z, e))
        throw EOverflow();
}

// The exponent of the lowest set bit of x != 0.
long LowestBit(double x) {
    int e = 0;
    const double m = std::ldexp(std::frexp(x, &e), 53); // |m| < 2^53, a whole number
    const auto bits = static_cast<std::uint64_t>(std::fabs(m));
    return e - 53 + std::countr_zero(bits);
}

// x * 2^-low, a whole number for every input x when low is the lowest bit among them.
void SetScaled(mpz_ptr z, double x, long low) {
    if (x == 0.0) {
        mpz_set_ui(z, 0);
        return;
    }
    int e = 0;
    mpz_set_d(z, std::ldexp(std::frexp(x, &e), 53)); // exact
    const long shift = e - 53 - low;
    if (shift >= 0)
        mpz_mul_2exp(z, z, static_cast<mp_bitcnt_t>(shift));
    else // only trailing zero bits go
        mpz_tdiv_q_2exp(z, z, static_cast<mp_bitcnt_t>(-shift));
}

double Component(TVector3 v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

void SetComponent(TVector3 &v, int k, double x) { (k == 0 ? v.x : k == 1 ? v.y : v.z) = x; }

int Sign(mpz_srcptr z) { return mpz_sgn(z); }

struct Vec {
    Integer x, y, z;
    mpz_ptr operator[](int k) { return k == 0 ? x : k == 1 ? y : z; }
    mpz_srcptr operator[](int k) const { return k == 0 ? x : k == 1 ? y : z; }
};

void Dot(mpz_ptr out, const Vec &p, const Vec &q) {
    mpz_mul(out, p.x, q.x);
    mpz_addmul(out, p.y, q.y);
    mpz_addmul(out, p.z, q.z);
}

// Whether x + y sqrt(d) is zero (d >= 0).
bool IsZero(mpz_srcptr x, mpz_srcptr y, mpz_srcptr d) {
    if (mpz_sgn(y) == 0 || mpz_sgn(d) == 0)
        return mpz_sgn(x) == 0;
    if (mpz_sgn(x) * mpz_sgn(y) >= 0)
        return false;
    Integer xx, yyd;
    mpz_mul(xx, x, x);
    mpz_mul(yyd, y, y);
    mpz_mul(yyd, yyd, d);
    return mpz_cmp(xx, yyd) == 0;
}

// (x + y sqrt(d)) * 2^e / q correctly rounded to double, for d >= 0, q > 0 and a value that is
// not zero. The exact value lies between two bounds rounded outwards; the precision doubles
// until both round to the same double. It cannot go on for ever: an irrational value is never
// halfway between doubles, and a rational one is met exactly once the precision holds it.
double RoundQuadratic(mpz_srcptr x, mpz_srcptr y, mpz_srcptr d, mpz_srcptr q, long e) {
    const auto bitsOf = [](mpz_srcptr z) {
        return std::max<mpfr_prec_t>(static_cast<mpfr_prec_t>(mpz_sizeinbase(z, 2)), MPFR_PREC_MIN);
    };
    Real dExact(bitsOf(d));
    mpfr_set_z(dExact, d, MPFR_RNDN);
    const bool yNegative = mpz_sgn(y) < 0;
    for (mpfr_prec_t precision = 64;; precision *= 2) {
        Real lo(precision), hi(precision);
        // y sqrt(d), its bounds swapped for a negative y.
        mpfr_sqrt(lo, dExact, yNegative ? MPFR_RNDU : MPFR_RNDD);
        mpfr_sqrt(hi, dExact, yNegative ? MPFR_RNDD : MPFR_RNDU);
        mpfr_mul_z(lo, lo, y, MPFR_RNDD);
        mpfr_mul_z(hi, hi, y, MPFR_RNDU);
        mpfr_add_z(lo, lo, x, MPFR_RNDD);
        mpfr_add_z(hi, hi, x, MPFR_RNDU);
        mpfr_div_z(lo, lo, q, MPFR_RNDD);
        mpfr_div_z(hi, hi, q, MPFR_RNDU);
        mpfr_mul_2si(lo, lo, e, MPFR_RNDD); // exact: MPFR's exponent range is far wider
        mpfr_mul_2si(hi, hi, e, MPFR_RNDU);
        const double l = ToDouble(lo), h = ToDouble(hi);
        if (std::bit_cast<std::uint64_t>(l) == std::bit_cast<std::uint64_t>(h))
            return l;
    }
}

bool IsNegativeZero(double x) { return x == 0.0 && std::signbit(x); }

// Whether b = 2 ((U.x w.x + U.y w.y) + U.z w.z), w = A - S, is -0 in doubles where it is zero:
// only when all three products are negative zeros; a zero from cancellation is +0.
bool BIsNegativeZero(TVector3 A, TVector3 U, TVector3 S) {
    for (int k = 0; k < 3; ++k) {
        const double uk = Component(U, k), ak = Component(A, k), sk = Component(S, k);
        const double wk = ak - sk; // zero only for ak == sk, and then exact, with its IEEE sign
        if (!(uk == 0.0 || wk == 0.0) || std::signbit(uk) == std::signbit(wk))
            return false;
    }
    return true;
}

} // namespace

double DotProduct(TVector3 p, TVector3 q) {
    const double sum = p.x * q.x + p.y * q.y + p.z * q.z;
    if (std::isfinite(sum))
        return sum;
    // A product or partial sum left the range: redone with the same roundings and a wider
    // exponent, so that only a sum that is itself beyond the range faults.
    Real s(DBL_MANT_DIG), t(DBL_MANT_DIG);
    mpfr_set_d(s, p.x, MPFR_RNDN);
    mpfr_mul_d(s, s, q.x, MPFR_RNDN);
    mpfr_set_d(t, p.y, MPFR_RNDN);
    mpfr_mul_d(t, t, q.y, MPFR_RNDN);
    mpfr_add(s, s, t, MPFR_RNDN);
    mpfr_set_d(t, p.z, MPFR_RNDN);
    mpfr_mul_d(t, t, q.z, MPFR_RNDN);
    mpfr_add(s, s, t, MPFR_RNDN);
    return fpu::Checked(ToDouble(s));
}

// Everything is done on whole numbers: each input is an integer times 2^low, low the lowest
// set bit among them, so w, the dot products, c and D are exact integers times 2^low, 2^2low or
// 2^4low. In those integers (A, U, W = A - S, R), with D' = (U.W)^2 - (U.U)(W.W - R^2), which is
// D / (4 2^4low), and X.k = A.k (U.U) - U.k (U.W), the roots are t = (-U.W +- sqrt(D')) / U.U
// and the points P.k = (X.k +- U.k sqrt(D')) 2^low / U.U: no difference of rounded numbers
// anywhere, and one correct rounding at the end.
bool IntersectLineSphere(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2) {
    const TVector3 A = line.A, U = line.U, S = sphere.S;
    const double R = sphere.R;
    const double inputs[] = {A.x, A.y, A.z, U.x, U.y, U.z, S.x, S.y, S.z, R};
    long low = std::numeric_limits<long>::max();
    for (double v : inputs)
        if (v != 0.0)
            low = std::min(low, LowestBit(v));
    if (low == std::numeric_limits<long>::max())
        low = 0;

    Vec a, u, s, w;
    for (int k = 0; k < 3; ++k) {
        SetScaled(a[k], Component(A, k), low);
        SetScaled(u[k], Component(U, k), low);
        SetScaled(s[k], Component(S, k), low);
    }
    Integer r;
    SetScaled(r, R, low);

    for (int k = 0; k < 3; ++k) {
        mpz_sub(w[k], a[k], s[k]);
        CheckRange(w[k], low);
    }
    Integer uu, uw, ww, c, dq;
    Dot(uu, u, u);
    CheckRange(uu, 2 * low);
    Dot(uw, u, w);
    CheckRange(uw, 2 * low);
    CheckRange(uw, 2 * low + 1); // b
    Dot(ww, w, w);
    CheckRange(ww, 2 * low);
    mpz_mul(c, r, r);
    mpz_sub(c, ww, c);
    CheckRange(c, 2 * low);

    if (ToDouble(uu, 2 * low) == 0.0) {
        // U is zero or U.U underflows: D = b*b, and the division for t1 faults before anything
        // is written, 0/0 when its numerator sqrt(D) - b vanishes too.
        const double b = ToDouble(uw, 2 * low + 1);
        const double D = fpu::Checked(b * b);
        if (std::sqrt(D) - b == 0.0)
            throw EInvalidOp();
        throw EZeroDivide();
    }

    mpz_mul(dq, uw, uw);
    Integer ac;
    mpz_mul(ac, uu, c);
    mpz_sub(dq, dq, ac);
    CheckRange(dq, 4 * low + 2); // D
    if (Sign(dq) < 0)
        return false;

    // t1 and t2, for their range and for the sign of a zero product t U.k.
    Integer minusUw, one, minusOne;
    mpz_neg(minusUw, uw);
    mpz_set_si(one, 1);
    mpz_set_si(minusOne, -1);
    bool tNegative[2];
    for (int i = 0; i < 2; ++i) {
        mpz_srcptr sign = i == 0 ? one : minusOne;
        if (IsZero(minusUw, sign, dq)) {
            // c = 0: -b + sqrt(D) or -b - sqrt(D) cancels to +0, except -b - sqrt(D) = -0 for
            // b = +0 (then D = 0).
            tNegative[i] = i == 1 && Sign(uw) == 0 && !BIsNegativeZero(A, U, S);
        } else {
            const double t = RoundQuadratic(minusUw, sign, dq, uu, 0);
            if (std::isinf(t))
                throw EOverflow();
            tNegative[i] = std::signbit(t);
        }
    }

    TVector3 Q[2];
    Integer x, uk;
    for (int k = 0; k < 3; ++k) {
        mpz_mul(x, a[k], uu);
        mpz_submul(x, u[k], uw);
        for (int i = 0; i < 2; ++i) {
            mpz_set(uk, u[k]);
            if (i == 1)
                mpz_neg(uk, uk);
            double p;
            if (IsZero(x, uk, dq)) {
                const double Ak = Component(A, k), Uk = Component(U, k);
                p = IsNegativeZero(Ak) && tNegative[i] != std::signbit(Uk) ? -0.0 : 0.0;
            } else {
                p = RoundQuadratic(x, uk, dq, uu, low);
            }
            SetComponent(Q[i], k, fpu::Checked(p));
        }
    }
    P1 = Q[0];
    P2 = Q[1];
    return true;
}
