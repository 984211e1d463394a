// SPDX-License-Identifier: MIT
// The solver against the exact answer of the given doubles (exact_oracle.h): every coordinate
// correctly rounded, meeting decided exactly, and each error where the rules put it. Named
// problems, then generated classes with fixed seeds. Where every step of the quadratic formula
// in doubles is exact (plain_steps.h), its bits, zero signs included, must come out too.
//
// A failure names its class and case: SOLVER_SEED=<seed> SOLVER_CASES=<count> replays or
// widens a run.
#include "bits.h"
#include "calculation.h"
#include "exact_oracle.h"
#include "plain_steps.h"
#include "solver.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

using oracle::Outcome;
using oracle::Problem;

Q_DECLARE_METATYPE(TVector3)

namespace {

bool SameValues(TVector3 p, TVector3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; }

TVector3 Negated(TVector3 v) { return {-v.x, -v.y, -v.z}; }

// Everything wrong with the solver's answer to p; empty when it is right.
std::string Check(const Problem &p) {
    const oracle::Answer got = oracle::Solve(p);
    std::string wrong = oracle::Judge(p, got);
    if (!wrong.empty() || got.outcome != Outcome::Meet)
        return wrong;
    // The same points for -R, and for -U the same points the other way round.
    const oracle::Answer minusR = oracle::Solve({p.A, p.U, p.S, -p.R});
    if (minusR.outcome != Outcome::Meet || !SameBits(minusR.P1, got.P1) ||
        !SameBits(minusR.P2, got.P2))
        return "-R gives " + Show(minusR.P1) + " " + Show(minusR.P2);
    const oracle::Answer minusU = oracle::Solve({p.A, Negated(p.U), p.S, p.R});
    if (minusU.outcome != Outcome::Meet || !SameValues(minusU.P1, got.P2) ||
        !SameValues(minusU.P2, got.P1))
        return "-U gives " + Show(minusU.P1) + " " + Show(minusU.P2);
    plain::Exactness exact;
    TVector3 Q1, Q2;
    plain::Solve({p.S, p.R}, {p.A, p.U}, Q1, Q2, &exact);
    if ((exact.P1 && !SameBits(got.P1, Q1)) || (exact.P2 && !SameBits(got.P2, Q2)))
        return "points " + Show(got.P1) + " " + Show(got.P2) + ", exact plain steps " + Show(Q1) +
               " " + Show(Q2);
    return {};
}

// ---- Generated problems ---------------------------------------------------------------------

class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    Problem Next(const QByteArray &kind) {
        for (;;) {
            const Problem p = Candidate(kind);
            if (Finite(p.A) && Finite(p.U) && Finite(p.S) && std::isfinite(p.R))
                return p;
        }
    }

private:
    static bool Finite(TVector3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double Sign() { return Int(0, 1) ? 1.0 : -1.0; }
    double Pow10(double lo, double hi) { return std::pow(10.0, Uniform(lo, hi)); }
    // A magnitude of about 10^e, clamped to the double range.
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
    static TVector3 Along(TVector3 p, double s, TVector3 d) {
        return {p.x + s * d.x, p.y + s * d.y, p.z + s * d.z};
    }
    static TVector3 Scaled(TVector3 v, int e) {
        return {std::ldexp(v.x, e), std::ldexp(v.y, e), std::ldexp(v.z, e)};
    }
    // A unit vector perpendicular to d.
    TVector3 Across(TVector3 d) {
        for (;;) {
            const TVector3 r = Direction();
            const TVector3 n{d.y * r.z - d.z * r.y, d.z * r.x - d.x * r.z, d.x * r.y - d.y * r.x};
            const double l = std::hypot(n.x, n.y, n.z);
            if (l > 0.1)
                return {n.x / l, n.y / l, n.z / l};
        }
    }
    // Whole numbers, halves, quarters and eighths up to 16, sometimes -0.
    double Small() {
        const int k = Int(-16, 16);
        if (k == 0)
            return Int(0, 3) == 0 ? -0.0 : 0.0;
        return std::ldexp(k, -Int(0, 3) * (Int(0, 2) == 0));
    }
    TVector3 SmallVector() { return {Small(), Small(), Small()}; }

    Problem Candidate(const QByteArray &kind) {
        if (kind == "far lines") { // A 10^3 to 10^300 from the centre, aimed near the sphere
            // Mostly where w.w still fits; beyond that the overflow is what is checked.
            const double far = Int(0, 3) ? Pow10(3, 154) : Pow10(154, 300);
            const TVector3 S{Uniform(-10, 10), Uniform(-10, 10), Uniform(-10, 10)};
            if (Int(0, 1)) {
                // Parallel to an axis: A's other coordinates stay exact, so a small sphere is
                // met however far away A is.
                const double R = Pow10(-3, 3);
                TVector3 A{S.x + Uniform(-1.2, 1.2) * R, S.y + Uniform(-1.2, 1.2) * R, S.z};
                TVector3 U{0, 0, std::ldexp(-Sign(), Int(-20, 20))};
                A.z = S.z - U.z * far;
                if (Int(0, 1))
                    std::swap(A.x, A.z), std::swap(U.x, U.z);
                return {A, U, S, R};
            }
            // Oblique: U is a rounded difference of far-away points, so it stays within
            // 2^-53 |A - S| of the centre only for spheres that large.
            const double R = far * Pow10(-15, -3);
            const TVector3 A = Along(S, far, Direction());
            const TVector3 aim = Along(S, R * Uniform(0, 1.2), Direction());
            const TVector3 U{aim.x - A.x, aim.y - A.y, aim.z - A.z};
            const double big = std::max({std::fabs(U.x), std::fabs(U.y), std::fabs(U.z)});
            return {A, Scaled(U, Int(-20, 20) - std::ilogb(big)), S, R};
        }
        if (kind == "near tangents") { // at R (1 -+ eps) from S, eps down to one ulp
            const double R = Pow10(-300, 300);
            const TVector3 S = Along({}, R * Uniform(0, 3), Direction());
            const TVector3 e = Direction(), n = Across(e);
            const double eps = std::ldexp(1.0, -Int(1, 53));
            const double d = R * (Int(0, 3) ? 1 - eps : 1 + eps);
            const TVector3 A = Along(Along(S, d, n), Sign() * R * Pow10(-2, 6), e);
            return {A, Scaled(e, Int(-30, 30)), S, R * Sign()};
        }
        if (kind == "far centres") { // a small sphere far from the origin, A near it
            const double far = Pow10(3, 300);
            const TVector3 S = Along({}, far, Direction());
            double R = far * Pow10(-16, -1);
            if (R > 1e150) // R * R within the range
                R = Pow10(-3, 150);
            const TVector3 A = Along(S, R * Uniform(0, 2), Direction());
            return {A, Scaled(Direction(), Int(-40, 40)), S, R};
        }
        if (kind == "near zero") { // a sphere through about the origin, A near it
            const double scale = Pow10(-300, 150);
            const TVector3 S = Along({}, scale, Direction());
            const double R = std::hypot(S.x, S.y, S.z);
            TVector3 A = Along({}, scale * Pow10(-30, 0), Direction());
            for (double *c : {&A.x, &A.y, &A.z})
                if (Int(0, 3) == 0)
                    *c = Int(0, 1) ? -0.0 : 0.0;
            TVector3 U = Direction();
            if (Int(0, 3) == 0)
                U.x = Int(0, 1) ? -0.0 : 0.0;
            return {A, U, S, R};
        }
        if (kind == "random lines") { // every quantity at its own scale, or aimed at the sphere
            const int e = Int(-300, 300);
            const TVector3 A = Vector(e), S = Vector(e + Int(-2, 2));
            const double R = Sign() * Magnitude(e + Int(-20, 1));
            if (Int(0, 1))
                return {A, Vector(Int(0, 3) ? Int(-10, 10) : Int(-308, 308)), S, R};
            const TVector3 U{S.x - A.x + R * Uniform(-1, 1), S.y - A.y + R * Uniform(-1, 1),
                             S.z - A.z + R * Uniform(-1, 1)};
            return {A, U, S, R};
        }
        if (kind == "small fractions") { // exercise sheets: tangents, lines through the sphere
            const TVector3 S = SmallVector();
            const TVector3 v{double(Int(-6, 6)), double(Int(-6, 6)), double(Int(-6, 6))};
            const double vv = v.x * v.x + v.y * v.y + v.z * v.z;
            const double r = std::sqrt(vv);
            const bool whole = r == std::floor(r);
            const TVector3 P{S.x + v.x, S.y + v.y, S.z + v.z};
            TVector3 U = SmallVector();
            if (whole && Int(0, 1)) { // tangent at P
                const TVector3 q = SmallVector();
                U = {v.y * q.z - v.z * q.y, v.z * q.x - v.x * q.z, v.x * q.y - v.y * q.x};
            }
            const TVector3 A = Int(0, 2) == 0 ? P : Along(P, Int(-4, 4), U);
            const double R = whole ? r * Sign() : Small();
            return {A, U, S, R};
        }
        if (kind == "range edges") { // A, S and R of one edge magnitude, U of another
            static const double levels[] = {1e-300,  1e-162, 0x1p-537, 0x1p-1074, 1,
                                            1e100,   1e150,  1e153,    0x1p511,   0x1p512,
                                            1.3e154, 1e200,  1e300,    1e307,     DBL_MAX};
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
        // tiny directions: U.U underflows, or only just does not
        const int e = Int(-300, 300);
        return {Vector(e + Int(-2, 2)), Scaled(Direction(), Int(-1080, -500)), Vector(e),
                Magnitude(e + Int(-5, 1))};
    }

    std::mt19937_64 rng_;
};

std::uint64_t EnvNumber(const char *name, std::uint64_t fallback) {
    bool ok = false;
    const qulonglong n = qgetenv(name).toULongLong(&ok);
    return ok ? n : fallback;
}

} // namespace

class TestSolverExact : public QObject {
    Q_OBJECT
private slots:
    // Problems with a name: the window's defaults and the examples of its description, exercise
    // lines, and lines that earlier solvers got wrong. `report` is the result line, where given.
    void named_data() {
        QTest::addColumn<TVector3>("A");
        QTest::addColumn<TVector3>("U");
        QTest::addColumn<TVector3>("S");
        QTest::addColumn<double>("R");
        QTest::addColumn<QString>("report");
        auto row = [](const char *name, TVector3 A, TVector3 U, TVector3 S, double R,
                      const char *report = "") {
            QTest::newRow(name) << A << U << S << R << QString(report);
        };
        row("window defaults", {3, 2, 1}, {1, 2, 3}, {3, 2, 1}, 4,
            "Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]");
        row("negative radius", {3, 2, 1}, {1, 2, 3}, {3, 2, 1}, -4,
            "Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]");
        row("along +x", {0, 0, 0}, {1, 0, 0}, {5, 0, 0}, 1,
            "Pruseciky [6.000;0.000;0.000]; [4.000;0.000;0.000]");
        row("along -x", {0, 0, 0}, {-1, 0, 0}, {5, 0, 0}, 1,
            "Pruseciky [4.000;0.000;0.000]; [6.000;0.000;0.000]");
        row("tangent", {0, 5, 0}, {1, 0, 0}, {0, 0, 0}, 5,
            "Pruseciky [0.000;5.000;0.000]; [0.000;5.000;0.000]");
        row("miss", {0, 6, 0}, {1, 0, 0}, {0, 0, 0}, 5, "Pruseciky nenalezeny");
        row("radius 0 at A", {1.5, -2, 0.25}, {0.3, 1, -2}, {1.5, -2, 0.25}, 0,
            "Pruseciky [1.500;-2.000;0.250]; [1.500;-2.000;0.250]");
        // Exercise lines where the plain steps are exact.
        row("tangent at A", {2, 2, 4}, {0, -1, 5}, {-1, 2, 4}, 3,
            "Pruseciky [2.000;2.000;4.000]; [2.000;2.000;4.000]");
        row("tangent, A back along U", {-5, 5, 2}, {2, -1, 0}, {0, 0, 0}, 3);
        row("tangent, A ahead", {9, 2, 6}, {3, 0, -1}, {1, -1, 2}, 7);
        row("A on the sphere at the origin", {0, 0, 0}, {5, 3, 5}, {-2, -2, 1}, 3);
        row("tangent with zero coordinates", {3, 0, 0}, {0, 1, 1}, {0, 0, 0}, 3);
        row("negative zero in A", {-0.0, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1,
            "Pruseciky [0.000;0.000;1.000]; [-0.000;0.000;-1.000]");
        row("negative zeros, tangent", {-0.0, 5, -0.0}, {1, 0, 0}, {0, 0, 0}, 5);
        row("halves", {0.5, -1.5, 2.5}, {0.5, 0, 0}, {0.5, -1.5, 0.5}, 2);
        row("exact zero through an inexact t", {14, -4, 0}, {0, -3, 3}, {5, 2, 2}, 11);
        {
            // A = m (3, 4, 0) on the sphere of radius 5m, U = (4n, -3n, z) perpendicular to it:
            // an exact tangent, though its squares take more than twice a double's digits.
            const double m = 0x1.999999999999p-4, n = 0x1.555555555555p-3, z = 97 / 137.0;
            row("tangent of long mantissas", {3 * m, 4 * m, 0}, {4 * n, -3 * n, z}, {0, 0, 0},
                5 * m);
        }
        // Far lines: the points are of order 1 however far A is.
        row("far 1e8", {1e8, 0, 0}, {-1, 0, 0}, {0, 0, 0}, 1,
            "Pruseciky [-1.000;0.000;0.000]; [1.000;0.000;0.000]");
        row("far 1e150", {1e150, 0, 0}, {-1, 0, 0}, {0, 0, 0}, 1,
            "Pruseciky [-1.000;0.000;0.000]; [1.000;0.000;0.000]");
        row("far 1e12 oblique", {1e12, -3e11, 5e11}, {-1e12 + 0.3, 3e11 + 0.2, -5e11 - 0.4},
            {0, 0, 0}, 1);
        row("small sphere far out", {1e10 + 5, -2e10 - 3, 3e10 + 2}, {-5, 3.0001, -2},
            {1e10, -2e10, 3e10}, 1e-3);
        // Near the surface of a large sphere: w.w and R*R agree in most digits.
        row("near a large surface", {0, 999999999999, 0}, {1, 0, 0}, {0, 0, 0}, 1e12,
            "Pruseciky [1414213.562;999999999999.000;0.000]; "
            "[-1414213.562;999999999999.000;0.000]");
        row("nearer a large surface", {0, 999999999999.9999, 0}, {1, 0, 0}, {0, 0, 0}, 1e12);
        row("near tangent", {-10, 1 - 1e-12, 0}, {1, 0, 0}, {0, 0, 0}, 1);
        row("near miss", {-10, 1 + 1e-12, 0}, {1, 0, 0}, {0, 0, 0}, 1, "Pruseciky nenalezeny");
        row("b*b beyond range", {1e100, 0, 0}, {1e100, 0, 0}, {0, 0, 0}, 1,
            "Pruseciky [1.000;0.000;0.000]; [-1.000;0.000;0.000]");
        row("R*R beyond range", {1.3e154, 0, 0}, {1e-3, 0, 0}, {0, 0, 0}, 1.5e154);
        row("huge 1e300, A = S", {1e300, -3e299, 7e299}, {1, 2, 3}, {1e300, -3e299, 7e299}, 1e150);
        row("tiny 1e-300", {3e-300, -1e-300, 2e-300}, {-1, 0.5, -0.7}, {1e-300, 1e-301, -5e-301},
            2e-300);
        row("U*U subnormal", {3, -1, 2}, {-1e-161, 5e-162, -7e-162}, {1, 0.1, -0.5}, 2);
        row("U*U subnormal, far", {1e7, -1, 2}, {-1e-155, 1.1e-162, -2.45e-162}, {1, 0.1, -0.5}, 2);
        row("t1 beyond range alone", {-1e154, 0, 0}, {1e-154, 0, 0}, {0, 0, 0}, 0.9e154);
        row("points beyond range", {1.7e308, 0, 0}, {1, 0, 0}, {1.7e308, 0, 0}, 1e307);
    }
    void named() {
        QFETCH(TVector3, A);
        QFETCH(TVector3, U);
        QFETCH(TVector3, S);
        QFETCH(double, R);
        QFETCH(QString, report);
        const std::string wrong = Check({A, U, S, R});
        QVERIFY2(wrong.empty(), wrong.c_str());
        if (!report.isEmpty())
            QCOMPARE(QString::fromStdString(IntersectionReport({S, R}, {A, U})), report);
    }

    void generated_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("cases");
        for (const char *kind :
             {"far lines", "near tangents", "far centres", "near zero", "random lines",
              "small fractions", "range edges", "tiny directions"})
            QTest::newRow(kind) << QByteArray(kind) << 10000;
    }
    void generated() {
        QFETCH(QByteArray, kind);
        QFETCH(int, cases);
        const std::uint64_t seed = EnvNumber("SOLVER_SEED", 20261225);
        const auto count = EnvNumber("SOLVER_CASES", static_cast<std::uint64_t>(cases));
        Generator gen(seed ^ std::hash<std::string>{}(kind.toStdString()));
        int outcomes[6] = {}, failures = 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            const Problem p = gen.Next(kind);
            const std::string wrong = Check(p);
            if (!wrong.empty() && ++failures <= 5)
                qWarning("case %llu: %s\n    %s", static_cast<unsigned long long>(i), wrong.c_str(),
                         oracle::Show(p).c_str());
            ++outcomes[static_cast<int>(oracle::Solve(p).outcome)];
        }
        qInfo("meet %d, miss %d, overflow %d, invalid %d, zero divide %d (seed %llu)", outcomes[0],
              outcomes[1], outcomes[2], outcomes[3], outcomes[4],
              static_cast<unsigned long long>(seed));
        QVERIFY2(failures == 0, qPrintable(QString("%1 of %2 wrong").arg(failures).arg(count)));
    }
};

QTEST_GUILESS_MAIN(TestSolverExact)
#include "tst_solver_exact.moc"
