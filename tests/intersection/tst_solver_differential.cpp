// SPDX-License-Identifier: MIT
// The solver on random lines and spheres over the whole double range, from 1e-300 to 1e300,
// against the exact answer (reference.h): near-tangent and far-away lines, tiny and huge
// directions, and magnitudes where the quantities of the quadratic leave the double range.
// For each problem the reference says which outcomes are right: a meeting within the accuracy
// bound, a miss, or the error the rules name for the first quantity that lies beyond the range
// (or for U*U underflowing to zero). Where the exact value lies within the solver's rounding of
// such a boundary (tangency, the edge of the range, the sign of b) either side is right.
//
// The seed is printed, and every failure names its case: DIFFERENTIAL_SEED=<seed> replays a
// run, DIFFERENTIAL_CASE=<n> only case n of it, DIFFERENTIAL_CASES=<count> runs more cases.
#include "reference.h"
#include "solver.h"
#include "sysutils.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>

Q_DECLARE_METATYPE(TVector3)

namespace {

using namespace reference;

struct Problem {
    TVector3 A, U, S;
    double R;
};

// Outcomes, as bits so that a set of right answers is one number.
enum Outcome : unsigned {
    Meet = 1,
    Miss = 2,
    Overflow = 4,
    Invalid = 8,
    ZeroDivide = 16,
    OtherError = 32,
};

QByteArray Show(unsigned outcomes) {
    QByteArrayList names;
    const char *all[] = {"meet", "miss", "overflow", "invalid", "zero-divide", "other error"};
    for (int i = 0; i < 6; ++i)
        if (outcomes & (1u << i))
            names << all[i];
    return names.isEmpty() ? "nothing" : names.join('|');
}

QByteArray Show(const Problem &p) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "A (%a, %a, %a) U (%a, %a, %a) S (%a, %a, %a) R %a", p.A.x,
                  p.A.y, p.A.z, p.U.x, p.U.y, p.U.z, p.S.x, p.S.y, p.S.z, p.R);
    return buf;
}

const Quad kTiny = 0x1p-50; // a generous relative rounding error of one computed quantity
const Quad kHalfSubnormal = Quad(0x1p-1074) / 2;

// The first magnitude that rounds to infinity.
const Quad kInfinite = Quad(DBL_MAX) + Quad(0x1p970);

// Whether a quantity, exact value q and the solver's error margin around it, fits in a double,
// lies beyond the range, or may do either.
enum class Range { Fits, Beyond, Either };
Range Classify(Quad q, Quad margin) {
    if (fabsq(q) + margin < kInfinite)
        return Range::Fits;
    if (fabsq(q) - margin >= kInfinite)
        return Range::Beyond;
    return Range::Either;
}

struct Expectation {
    unsigned allowed = 0;
    Reference ref;
    double scale = 0;
    double amplification = 0;
};

// The right outcomes, quantity by quantity in the order the rules compute them: an overflow
// that is certain ends the calculation there; one that is only possible is allowed and the
// calculation goes on.
//
// The margins: w = A - S is held as a double (its rounding dw is known exactly), every other
// quantity is allowed a few roundings relative to the terms it is made of, and a product of
// doubles that underflows may lose half the smallest subnormal. The distance |f| from the centre
// to the line then moves by up to |dw| plus a few roundings, and R^2 - |f|^2 by what that gives
// (for the range of D, t1 and t2). Meeting or missing is the exact sign of the discriminant.
Expectation Expect(const Problem &p) {
    Expectation x;
    x.ref = Exact(p.A, p.U, p.S, p.R);
    x.scale = Scale(p.A, p.S, p.R);
    const Reference &ref = x.ref;
    const QVec w = ToQuad(p.A) - ToQuad(p.S), u = ToQuad(p.U);

    bool beyond = false;
    const auto step = [&](Quad q, Quad margin) {
        const Range r = Classify(q, margin);
        if (r != Range::Fits)
            x.allowed |= Overflow;
        beyond = beyond || r == Range::Beyond;
        return !beyond;
    };
    // Each component of w is one rounding of an exact difference: no margin.
    if (!step(w.x, 0) || !step(w.y, 0) || !step(w.z, 0))
        return x;
    const QVec dw = ToQuad({p.A.x - p.S.x, p.A.y - p.S.y, p.A.z - p.S.z}) - w;
    const Quad dwlen = Norm(dw);

    const Quad R = fabsq(Quad(p.R)), RR = R * R;
    const Quad a = Dot(u, u), uw = Dot(u, w), ww = Dot(w, w);
    const Quad ulen = sqrtq(a), wlen = sqrtq(ww);
    const auto underflowing = [](Quad p1, Quad p2, Quad p3) {
        return kHalfSubnormal * ((p1 != 0) + (p2 != 0) + (p3 != 0));
    };
    const Quad aMargin = kTiny * a + underflowing(u.x, u.y, u.z);
    const Quad uwMargin = ulen * dwlen +
                          kTiny * (fabsq(u.x * w.x) + fabsq(u.y * w.y) + fabsq(u.z * w.z)) +
                          underflowing(u.x * w.x, u.y * w.y, u.z * w.z);
    const Quad wwMargin = (2 * wlen + dwlen) * dwlen + kTiny * ww + underflowing(w.x, w.y, w.z);
    if (!step(a, aMargin) || !step(uw, uwMargin) || !step(2 * uw, 2 * uwMargin) ||
        !step(ww, wwMargin) || !step(ww - RR, wwMargin + kTiny * (ww + RR)))
        return x;

    // Every square under half the smallest subnormal: U*U is zero, and the division for t1 by it
    // faults.
    // D = b*b; sqrt(D) - b is zero for b = 0 and for a b > 0 whose square is a normal double.
    if (u.x * u.x < kHalfSubnormal && u.y * u.y < kHalfSubnormal && u.z * u.z < kHalfSubnormal) {
        if (fabsq(uw) <= uwMargin && uwMargin > 0)
            x.allowed |= Invalid | ZeroDivide; // the sign of b, or b = 0, is not certain
        else if (uw == 0)
            x.allowed |= Invalid;
        else if (uw < 0)
            x.allowed |= ZeroDivide;
        else
            x.allowed |= 2 * uw >= 0x1p-510 ? Invalid : Invalid | ZeroDivide;
        return x;
    }

    // D = b*b - 4ac = 4a (R^2 - |f|^2).
    const Quad f = sqrtq(Dot(Cross(u, w), Cross(u, w)) / a);
    const Quad fMargin = dwlen + 2 * kTiny * f;
    const Quad h2Margin = (2 * f + fMargin) * fMargin + kTiny * (RR + f * f);
    const Quad D = 4 * a * ref.h2;
    if (!step(D, 4 * a * h2Margin + kTiny * fabsq(D)))
        return x;

    // Meeting or missing is decided exactly; only where D/4 is tiny (reference.h) either is right.
    bool tiny = false;
    const int sign = ExactSign(p.A, p.U, p.S, p.R, &tiny);
    if (sign < 0 || tiny)
        x.allowed |= Miss;
    if (sign < 0 && !tiny)
        return x;

    // t1, t2 = t0 +- dt with t0 = -U.w / a and dt = h / |U|.
    const Quad h2 = std::max(ref.h2, Quad(0));
    const Quad h = sqrtq(h2);
    const Quad hMargin = sqrtq(h2 + h2Margin) - sqrtq(std::max(h2 - h2Margin, Quad(0))) + kTiny * h;
    const Quad t0 = -uw / a, dt = h / ulen;
    const Quad tMargin = uwMargin / a + kTiny * fabsq(t0) + hMargin / ulen + kTiny * dt;
    if (!step(t0 + dt, tMargin) || !step(t0 - dt, tMargin))
        return x;

    x.amplification = ref.meets ? Amplification(ref, x.scale, p.R) : 0.0;
    const Quad pMargin = Quad(Bound(x.amplification) * Ulp(x.scale));
    if (ref.meets) {
        for (const QVec &P : {ref.P1, ref.P2})
            if (!step(P.x, pMargin) || !step(P.y, pMargin) || !step(P.z, pMargin))
                return x;
    }
    x.allowed |= Meet;
    return x;
}

struct Run {
    unsigned outcome;
    TVector3 P1, P2;
};

Run Solve(const Problem &p) {
    Run r{0, {}, {}};
    try {
        r.outcome = IntersectLineSphere({p.S, p.R}, {p.A, p.U}, r.P1, r.P2) ? Meet : Miss;
    } catch (const EOverflow &) {
        r.outcome = Overflow;
    } catch (const EInvalidOp &) {
        r.outcome = Invalid;
    } catch (const EZeroDivide &) {
        r.outcome = ZeroDivide;
    } catch (const std::exception &) {
        r.outcome = OtherError;
    }
    return r;
}

// ---- The generator --------------------------------------------------------------------------

class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double Sign() { return Int(0, 1) ? 1.0 : -1.0; }

    // A magnitude of about 10^e, e not past the double range.
    double Magnitude(int e) {
        const double m = Uniform(1, 10) * std::pow(10.0, std::clamp(e, -323, 307));
        return std::isfinite(m) ? m : DBL_MAX * Uniform(0.5, 1);
    }
    double Component(int e) { return Int(0, 15) == 0 ? 0.0 : Sign() * Magnitude(e + Int(-3, 3)); }
    TVector3 Vector(int e) { return {Component(e), Component(e), Component(e)}; }
    TVector3 Direction() {
        for (;;) {
            const TVector3 v{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
            const double n = std::hypot(v.x, v.y, v.z);
            if (n > 0.1 && n <= 1)
                return {v.x / n, v.y / n, v.z / n};
        }
    }
    // v scaled by a power of two to a largest component of about 2^e, e mostly moderate,
    // sometimes anywhere in [lo, hi]; v stays finite and does not vanish.
    TVector3 Rescaled(TVector3 v, int lo, int hi) {
        const double big = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
        if (big == 0 || !std::isfinite(big))
            return v;
        const int e = std::clamp(Int(0, 3) ? Int(-60, 60) : Int(lo, hi), -1074, 1023);
        const int k = e - std::ilogb(big);
        return {std::ldexp(v.x, k), std::ldexp(v.y, k), std::ldexp(v.z, k)};
    }

    // A problem of the given kind, with finite inputs.
    Problem Next(int kind) {
        for (;;) {
            const Problem p = Candidate(kind);
            if (IsFinite(p.A) && IsFinite(p.U) && IsFinite(p.S) && std::isfinite(p.R))
                return p;
        }
    }

private:
    static bool IsFinite(TVector3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

    Problem Candidate(int kind) {
        const int e = Int(-300, 300);
        switch (kind) {
        case 0: { // anything: each of the four quantities at its own scale
            const int eu = Int(0, 3) ? Int(-10, 10) : Int(-308, 308);
            return {Vector(e), Vector(eu), Vector(e + Int(-2, 2)),
                    Sign() * Magnitude(e + Int(-30, 3))};
        }
        case 1: { // aimed near the centre, so that most lines meet; any length of U
            const TVector3 S = Vector(e), A = Vector(e);
            const double R = Magnitude(e + Int(-20, 1));
            const TVector3 V{S.x - A.x + R * Uniform(-1, 1), S.y - A.y + R * Uniform(-1, 1),
                             S.z - A.z + R * Uniform(-1, 1)};
            return {A, Rescaled(V, -1074, 1023), S, R};
        }
        case 2: { // near tangent: A at R (1 +- 10^-k) from S across the direction, any distance
            const TVector3 S = Vector(e), u = Direction(), r = Direction();
            TVector3 n{u.y * r.z - u.z * r.y, u.z * r.x - u.x * r.z, u.x * r.y - u.y * r.x};
            const double nl = std::hypot(n.x, n.y, n.z);
            if (nl < 1e-3)
                return Candidate(0);
            n = {n.x / nl, n.y / nl, n.z / nl};
            const double R = Magnitude(e + Int(-6, 0));
            const double d = R * (1 + Sign() * std::pow(10.0, -Int(1, 18)));
            const double t = R * std::pow(10.0, Int(-2, 12)) * Sign();
            const TVector3 A{S.x + d * n.x - t * u.x, S.y + d * n.y - t * u.y,
                             S.z + d * n.z - t * u.z};
            return {A, Rescaled(u, -1074, 1023), S, R};
        }
        case 3: { // far away: A some 10^3 to 10^15 radii out, aimed near the centre
            const int at = Int(-290, 290);
            const TVector3 S = Vector(at), dir = Direction();
            const double R = Magnitude(at + Int(-3, 0));
            const double far = R * std::pow(10.0, Int(3, 15));
            const TVector3 A{S.x + far * dir.x, S.y + far * dir.y, S.z + far * dir.z};
            const double off = R * Uniform(0, 1.5);
            const TVector3 side = Direction();
            const TVector3 V{S.x + off * side.x - A.x, S.y + off * side.y - A.y,
                             S.z + off * side.z - A.z};
            return {A, Rescaled(V, -600, 600), S, R};
        }
        case 4: { // at the edges of the range: A, S and R of one edge magnitude, U of another
            static const double levels[] = {1e-300, 1e-162, 0x1p-537, 0x1p-1074, 1,       1e100,
                                            1e150,  1e153,  0x1p511,  0x1p512,   1.3e154, 1e200,
                                            1e300,  1e307,  1e308,    DBL_MAX};
            const auto level = [&] { return levels[Int(0, int(std::size(levels)) - 1)]; };
            const auto near = [&](double m) {
                if (Int(0, 7) == 0)
                    return 0.0;
                return Sign() * (m == DBL_MAX ? m * Uniform(0.5, 1) : m * Uniform(0.1, 1.8));
            };
            const double m = level(), mu = level();
            return {{near(m), near(m), near(m)},
                    {near(mu), near(mu), near(mu)},
                    {near(m), near(m), near(m)},
                    near(m)};
        }
        default: { // a direction whose square underflows, or only just does not
            const TVector3 S = Vector(e), A = Vector(e + Int(-2, 2)), d = Direction();
            const int k = Int(-1080, -500);
            return {A,
                    {std::ldexp(d.x, k), std::ldexp(d.y, k), std::ldexp(d.z, k)},
                    S,
                    Magnitude(e + Int(-5, 1))};
        }
        }
    }

    std::mt19937_64 rng_;
};
constexpr int kKinds = 6;
const char *const kKindNames[kKinds] = {"anything", "aimed",      "near tangent",
                                        "far away", "range edge", "tiny direction"};

std::uint64_t EnvNumber(const char *name, std::uint64_t fallback) {
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const qulonglong n = v.toULongLong(&ok);
    return ok ? n : fallback;
}

// The outcome against the expectation; an empty text when it is right.
QByteArray Judge(const Expectation &x, const Run &got) {
    if (!(got.outcome & x.allowed))
        return Show(got.outcome) + ", expected " + Show(x.allowed);
    if (got.outcome == Meet && x.ref.meets) {
        const double ulps = ErrorUlps(x.ref, got.P1, got.P2, x.scale);
        if (!(ulps <= Bound(x.amplification)))
            return QByteArray::number(ulps) + " ulps, allowed " +
                   QByteArray::number(Bound(x.amplification));
    }
    return {};
}

} // namespace

class TestSolverDifferential : public QObject {
    Q_OBJECT
private slots:
    // Known problems: the expectation is the one the rules give, and the solver meets it.
    void knownProblems_data() {
        QTest::addColumn<TVector3>("A");
        QTest::addColumn<TVector3>("U");
        QTest::addColumn<TVector3>("S");
        QTest::addColumn<double>("R");
        QTest::addColumn<unsigned>("allowed");
        auto row = [](const char *name, TVector3 A, TVector3 U, TVector3 S, double R, unsigned o) {
            QTest::newRow(name) << A << U << S << R << o;
        };
        row("defaults", {3, 2, 1}, {1, 2, 3}, {3, 2, 1}, 4, Meet);
        row("miss", {0, 6, 0}, {1, 0, 0}, {0, 0, 0}, 5, Miss);
        row("tangent", {0, 5, 0}, {1, 0, 0}, {0, 0, 0}, 5, Meet | Miss);
        row("zero direction", {3, 2, 1}, {0, 0, 0}, {3, 2, 1}, 4, Invalid);
        row("U*U underflows, b > 0", {1e62, 0, 0}, {1e-163, 0, 0}, {0, 0, 0}, 1, Invalid);
        row("U*U underflows, b < 0", {-1e62, 0, 0}, {1e-163, 0, 0}, {0, 0, 0}, 1, ZeroDivide);
        row("w beyond range", {DBL_MAX, 0, 0}, {1, 0, 0}, {-DBL_MAX, 0, 0}, 1, Overflow);
        row("a beyond range", {0, 0, 0}, {1e155, 0, 0}, {0, 0, 0}, 1, Overflow);
        row("b*b beyond range, D fits", {1e100, 0, 0}, {1e100, 0, 0}, {0, 0, 0}, 1, Meet);
        row("R*R beyond range, c fits", {1.3e154, 0, 0}, {1e-3, 0, 0}, {0, 0, 0}, 1.5e154, Meet);
        row("D beyond range, negative", {0, 1e60, 0}, {1e100, 0, 0}, {0, 0, 0}, 1, Overflow);
        row("t beyond range", {1e150, 0, 0}, {1e-160, 0, 0}, {0, 0, 0}, 1, Overflow);
        // t0 = 1e308 and dt = 0.9e308 fit, t2 = 0.1e308 too; t1 = 1.9e308 does not.
        row("t1 beyond range alone", {-1e154, 0, 0}, {1e-154, 0, 0}, {0, 0, 0}, 0.9e154, Overflow);
        row("points beyond range", {1.7e308, 0, 0}, {1, 0, 0}, {1.7e308, 0, 0}, 1e307, Overflow);
    }
    void knownProblems() {
        QFETCH(TVector3, A);
        QFETCH(TVector3, U);
        QFETCH(TVector3, S);
        QFETCH(double, R);
        QFETCH(unsigned, allowed);
        const Problem p{A, U, S, R};
        const Expectation x = Expect(p);
        QCOMPARE(Show(x.allowed), Show(allowed));
        const QByteArray wrong = Judge(x, Solve(p));
        QVERIFY2(wrong.isEmpty(), wrong.constData());
    }

    void randomProblems() {
        const std::uint64_t seed = EnvNumber("DIFFERENTIAL_SEED", 20240611);
        const std::uint64_t count = EnvNumber("DIFFERENTIAL_CASES", 60000);
        const std::uint64_t only = EnvNumber("DIFFERENTIAL_CASE", ~std::uint64_t{0});
        qInfo("seed %llu, %llu cases (DIFFERENTIAL_SEED, DIFFERENTIAL_CASES, DIFFERENTIAL_CASE)",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(count));
        int seen[kKinds][6] = {};
        int undecided = 0, failures = 0;
        double worst = 0; // error / bound, over the meetings checked
        for (std::uint64_t i = 0; i < count; ++i) {
            if (only != ~std::uint64_t{0} && i != only)
                continue;
            // Each case from its own stream, so that one can be replayed alone.
            Generator gen(seed * 0x9E3779B97F4A7C15ull + i);
            const int kind = static_cast<int>(i % kKinds);
            const Problem p = gen.Next(kind);
            const Expectation x = Expect(p);
            const Run got = Solve(p);
            const QByteArray wrong = Judge(x, got);
            if (!wrong.isEmpty()) {
                if (++failures <= 10)
                    qWarning("case %llu (%s): %s\n    %s", static_cast<unsigned long long>(i),
                             kKindNames[kind], wrong.constData(), Show(p).constData());
                continue;
            }
            for (int o = 0; o < 6; ++o)
                seen[kind][o] += got.outcome == 1u << o;
            undecided += (x.allowed & (x.allowed - 1)) != 0;
            if (got.outcome == Meet && x.ref.meets)
                worst = std::max(worst, ErrorUlps(x.ref, got.P1, got.P2, x.scale) /
                                            Bound(x.amplification));
        }
        for (int k = 0; k < kKinds; ++k)
            qInfo("%-15s meet %6d  miss %6d  overflow %6d  invalid %5d  zero-divide %5d",
                  kKindNames[k], seen[k][0], seen[k][1], seen[k][2], seen[k][3], seen[k][4]);
        qInfo("%d cases where more than one outcome is right; worst error %.3g of its bound",
              undecided, worst);
        QVERIFY2(failures == 0, QByteArray::number(failures) + " wrong answers with seed " +
                                    QByteArray::number(static_cast<qulonglong>(seed)));
    }
};

QTEST_GUILESS_MAIN(TestSolverDifferential)
#include "tst_solver_differential.moc"
