// SPDX-License-Identifier: MIT
#pragma once

// What the solver must answer for a problem, judged in exact rationals without taking a square
// root: the quantities of the quadratic a t^2 + b t + c = 0 decide the errors and the meeting;
// each coordinate the solver returns is checked to lie between the midpoints to its neighbours
// by locating the roots t1 > t2 against the matching values of t, through the sign of the
// quadratic there and the side of its vertex.

#include "bits.h"
#include "solver.h"
#include "sysutils.h"

#include <gmpxx.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <string>

namespace oracle {

using Q = mpq_class;

inline Q Exactly(double x) { return Q(x); }

inline Q Pow2(int e) {
    Q q(1);
    if (e >= 0)
        mpq_mul_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(e));
    else
        mpq_div_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(-e));
    return q;
}

// The magnitude from which a value rounds to infinity: halfway from DBL_MAX to 2^1024.
inline const Q &Infinite() {
    static const Q q = Exactly(DBL_MAX) + Pow2(970);
    return q;
}
inline bool Beyond(const Q &x) { return abs(x) >= Infinite(); }

inline double Component(TVector3 v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

struct Problem {
    TVector3 A, U, S;
    double R;
};

inline std::string Show(const Problem &p) {
    return "A " + ::Show(p.A) + " U " + ::Show(p.U) + " S " + ::Show(p.S) + " R " + ::Show(p.R);
}

enum class Outcome { Meet, Miss, Overflow, InvalidOp, ZeroDivide, Other };

inline const char *Name(Outcome o) {
    static const char *const names[] = {"meet",       "miss",        "overflow",
                                        "invalid op", "zero divide", "another error"};
    return names[static_cast<int>(o)];
}

class Exact {
public:
    explicit Exact(const Problem &p) : p_(p) {
        for (int k = 0; k < 3; ++k) {
            A_[k] = Exactly(Component(p.A, k));
            U_[k] = Exactly(Component(p.U, k));
            w_[k] = A_[k] - Exactly(Component(p.S, k));
        }
        a_ = U_[0] * U_[0] + U_[1] * U_[1] + U_[2] * U_[2];
        uw_ = U_[0] * w_[0] + U_[1] * w_[1] + U_[2] * w_[2];
        b_ = 2 * uw_;
        ww_ = w_[0] * w_[0] + w_[1] * w_[1] + w_[2] * w_[2];
        c_ = ww_ - Exactly(p.R) * Exactly(p.R);
        D_ = b_ * b_ - 4 * a_ * c_;
    }

    // The outcome the rules give; for a meeting, the points are then judged by Coordinate.
    // Where U.U underflows, the division error follows the rounded b (sqrt(b*b) - b == 0 or
    // not), which is certain only clear of the edges of b*b's range: `either` is then set.
    Outcome Expected(bool *either = nullptr) const {
        if (either)
            *either = false;
        if (Beyond(w_[0]) || Beyond(w_[1]) || Beyond(w_[2]) || Beyond(a_) || Beyond(uw_) ||
            Beyond(b_) || Beyond(ww_) || Beyond(c_))
            return Outcome::Overflow;
        if (a_ <= Pow2(-1075)) {        // U.U rounds to zero
            if (abs(b_) <= Pow2(-1075)) // so does b: sqrt(0) - 0
                return Outcome::InvalidOp;
            const Q bb = b_ * b_;
            if (either)
                *either = (bb > Infinite() / 2 && bb < 2 * Infinite()) ||
                          (b_ > 0 && bb > Pow2(-1080) && bb < Pow2(-1018));
            if (bb >= Infinite())
                return Outcome::Overflow;
            // sqrt(b*b) is b for a b > 0 whose square is a normal double, 0 if it underflows.
            return b_ > 0 && bb >= Pow2(-1022) ? Outcome::InvalidOp : Outcome::ZeroDivide;
        }
        if (Beyond(D_))
            return Outcome::Overflow;
        if (D_ < 0)
            return Outcome::Miss;
        for (int i = 0; i < 2; ++i) {
            if (RootAtLeast(i, Infinite()) || RootAtMost(i, -Infinite()))
                return Outcome::Overflow;
            for (int k = 0; k < 3; ++k)
                if (PointSign(i, k, Infinite()) >= 0 || PointSign(i, k, -Infinite()) <= 0)
                    return Outcome::Overflow;
        }
        return Outcome::Meet;
    }

    // Why coordinate k of point i (0: P1, 1: P2) is not the correctly rounded exact value, with
    // the rule's sign for an exact zero; empty when it is.
    std::string Coordinate(int i, int k, double p) const {
        if (!std::isfinite(p))
            return "not finite";
        const double down = std::nextafter(p, -HUGE_VAL), up = std::nextafter(p, HUGE_VAL);
        const Q lo = std::isfinite(down) ? Q((Exactly(p) + Exactly(down)) / 2) : Q(-Infinite());
        const Q hi = std::isfinite(up) ? Q((Exactly(p) + Exactly(up)) / 2) : Infinite();
        const bool even = (std::bit_cast<std::uint64_t>(p) & 1) == 0;
        const int belowLo = PointSign(i, k, lo), aboveHi = PointSign(i, k, hi);
        if (belowLo < 0 || (belowLo == 0 && !even) || aboveHi > 0 || (aboveHi == 0 && !even))
            return "not the nearest double";
        const int sign = PointSign(i, k, Q(0));
        const bool negative = sign == 0 ? ZeroIsNegative(i, k) : sign < 0;
        if (p == 0 && std::signbit(p) != negative)
            return sign == 0 ? "exact zero with the wrong sign" : "zero with the wrong sign";
        return {};
    }

private:
    // f(t) = a t^2 + b t + c, whose roots are t1 >= t2 (for D >= 0 and a > 0).
    Q F(const Q &t) const { return (a_ * t + b_) * t + c_; }
    bool RightOfVertex(const Q &t) const { return 2 * a_ * t + b_ >= 0; } // t >= -b / 2a
    bool LeftOfVertex(const Q &t) const { return 2 * a_ * t + b_ <= 0; }
    bool RootAtLeast(int i, const Q &t) const { // t_i >= t
        return i == 0 ? LeftOfVertex(t) || F(t) <= 0 : LeftOfVertex(t) && F(t) >= 0;
    }
    bool RootAtMost(int i, const Q &t) const { // t_i <= t
        return i == 0 ? RightOfVertex(t) && F(t) >= 0 : RightOfVertex(t) || F(t) <= 0;
    }
    int RootSign(int i, const Q &t) const {
        const bool atLeast = RootAtLeast(i, t), atMost = RootAtMost(i, t);
        return atLeast && atMost ? 0 : atLeast ? 1 : -1;
    }

    // The sign of P_i.k - y, P_i = A + t_i U.
    int PointSign(int i, int k, const Q &y) const {
        if (U_[k] == 0)
            return sgn(A_[k] - y);
        const int s = RootSign(i, (y - A_[k]) / U_[k]);
        return U_[k] > 0 ? s : -s;
    }

    // The sign t U.k + A.k gives where it is exactly zero: -0 only for A.k = -0 plus a
    // negative zero product; a zero t is +0, but for t2 = (-b - sqrt(D)) / 2a with b = +0.
    bool ZeroIsNegative(int i, int k) const {
        const double Ak = Component(p_.A, k), Uk = Component(p_.U, k);
        if (!(Ak == 0 && std::signbit(Ak)))
            return false;
        const int t = RootSign(i, Q(0));
        const bool tNegative = t != 0 ? t < 0 : i == 1 && b_ == 0 && !BIsNegativeZero();
        return tNegative != std::signbit(Uk);
    }
    // b = 2 U.w summed in order is -0 only when every product U.k w.k is a negative zero.
    bool BIsNegativeZero() const {
        for (int k = 0; k < 3; ++k) {
            const double Uk = Component(p_.U, k), Ak = Component(p_.A, k), Sk = Component(p_.S, k);
            const double wk = Ak - Sk; // zero only for Ak == Sk, and then exact with its IEEE sign
            if (!(Uk == 0 || wk == 0) || std::signbit(Uk) == std::signbit(wk))
                return false;
        }
        return true;
    }

    Problem p_;
    Q A_[3], U_[3], w_[3], a_, uw_, b_, ww_, c_, D_;
};

// The solver's outcome and points for a problem.
struct Answer {
    Outcome outcome;
    TVector3 P1, P2;
};

inline Answer Solve(const Problem &p) {
    Answer r{Outcome::Other, {}, {}};
    try {
        r.outcome =
            IntersectLineSphere({p.S, p.R}, {p.A, p.U}, r.P1, r.P2) ? Outcome::Meet : Outcome::Miss;
    } catch (const EOverflow &) {
        r.outcome = Outcome::Overflow;
    } catch (const EInvalidOp &) {
        r.outcome = Outcome::InvalidOp;
    } catch (const EZeroDivide &) {
        r.outcome = Outcome::ZeroDivide;
    } catch (...) {
    }
    return r;
}

// Why the solver's answer to p is wrong; empty when it is right.
inline std::string Judge(const Problem &p, const Answer &got) {
    const Exact exact(p);
    bool either = false;
    const Outcome expected = exact.Expected(&either);
    const bool divisionError = got.outcome == Outcome::InvalidOp ||
                               got.outcome == Outcome::ZeroDivide ||
                               got.outcome == Outcome::Overflow;
    if (got.outcome != expected && !(either && divisionError))
        return std::string(Name(got.outcome)) + ", expected " + Name(expected);
    if (got.outcome != Outcome::Meet)
        return {};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) {
            const double v = Component(i == 0 ? got.P1 : got.P2, k);
            const std::string wrong = exact.Coordinate(i, k, v);
            if (!wrong.empty()) {
                return "P" + std::to_string(i + 1) + "." + "xyz"[k] + " = " + ::Show(v) + ": " +
                       wrong;
            }
        }
    return {};
}

} // namespace oracle
