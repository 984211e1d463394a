// SPDX-License-Identifier: MIT
// The solver against the exact intersection of the given doubles (reference.h). The quadratic
// formula in doubles is measured on the same lines as a baseline; its figures are reported, not
// checked.
#include "reference.h"
#include "solver.h"
#include "sysutils.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>

// Measures how far the points from IntersectLineSphere lie from a reference, in ulps, on a table
// of hand-picked lines and on random ones. For each line Measure runs one solver and returns an
// Outcome, and Figures::Add keeps the worst values. The same line also goes through Plain, so the
// two solvers can be compared. The table slot runs once for each row, so its totals live in the
// file-scope TableSolver and TablePlain until cleanupTestCase prints them.
Q_DECLARE_METATYPE(TVector3)

namespace {

using namespace reference;

// Steps 1-8 of the quadratic formula in doubles, unchecked: the evaluation the solver replaces.
bool PlainFormula(TVector3 A, TVector3 U, TVector3 S, double R, TVector3 &P1, TVector3 &P2) {
    const TVector3 w{A.x - S.x, A.y - S.y, A.z - S.z};
    const double a = U.x * U.x + U.y * U.y + U.z * U.z;
    const double b = (U.x * w.x + U.y * w.y + U.z * w.z) * 2;
    // Far from the sphere R*R is lost here. In the row "far 1e8 on axis" w*w is 1e16 and
    // subtracting 1 rounds back to 1e16, so D is 0 and both points land on the centre instead of
    // at x = 1 and x = -1.
    const double c = (w.x * w.x + w.y * w.y + w.z * w.z) - R * R;
    const double D = b * b - 4 * a * c;
    // Written with a negation so that a NaN also counts as a miss, as when b*b and 4*a*c both
    // overflow to +infinity.
    if (!(D >= 0))
        return false;
    const double t1 = (-b + std::sqrt(D)) / (2 * a), t2 = (-b - std::sqrt(D)) / (2 * a);
    P1 = {t1 * U.x + A.x, t1 * U.y + A.y, t1 * U.z + A.z};
    P2 = {t2 * U.x + A.x, t2 * U.y + A.y, t2 * U.z + A.z};
    return true;
}

// Filled by position as {A, U, S, R}. Three members share one type, so the compiler does not
// notice a swap.
struct Problem {
    TVector3 A, U, S;
    double R;
};

struct Outcome {
    bool meets;
    double ulps; // when both it and the reference meet; infinite for a non-finite point
};

// The points are read only if solve reports a meeting. Nothing is caught here, so an error thrown
// by the solver ends the test and is not counted as a miss; the lines must be ones for which no
// error is due.
template <class Solve>
Outcome Measure(Solve solve, const Problem &p, const Reference &ref, double scale) {
    TVector3 P1, P2;
    const bool meets = solve({p.S, p.R}, {p.A, p.U}, P1, P2);
    return {meets, meets && ref.meets ? ErrorUlps(ref, P1, P2, scale) : 0.0};
}

// Gives PlainFormula the parameter list of IntersectLineSphere, so that Measure can call either.
bool Plain(TSphere sphere, TLine line, TVector3 &P1, TVector3 &P2) {
    return PlainFormula(line.A, line.U, sphere.S, sphere.R, P1, P2);
}

// Worst figures over a set of lines.
struct Figures {
    double clear = 0;       // ulps, lines with R/h < 2
    double nearTangent = 0; // ulps / (R/h), lines with R/h >= 2
    int wrongAnswers = 0;   // meets/misses against the exact sign of the discriminant

    // A wrong meet/miss is only counted; its ulps would mean nothing, as Measure sets them to 0
    // when one side misses.
    void Add(Outcome o, const Reference &ref, double amplification, bool exactlyMeets) {
        if (o.meets != exactlyMeets) {
            ++wrongAnswers;
            return;
        }
        if (!ref.meets)
            return;
        // Near tangency a small error in the distance to the centre grows by about R/h in the
        // points, h being half the chord. Dividing by it makes lines of different closeness
        // comparable.
        if (amplification < 2)
            clear = std::max(clear, o.ulps);
        else
            nearTangent = std::max(nearTangent, o.ulps / amplification);
    }
    // The second figure is already divided by R/h; multiply it by the R/h of a line to get ulps.
    QByteArray Show() const {
        return QByteArray::number(clear, 'g', 3) + " ulps clear of tangency, " +
               QByteArray::number(nearTangent, 'g', 3) + " ulps * R/h near it, " +
               QByteArray::number(wrongAnswers) + " wrong meet/miss";
    }
};

Figures TableSolver, TablePlain;

} // namespace

class TestSolverAccuracy : public QObject {
    Q_OBJECT
private slots:
    void table_data() {
        QTest::addColumn<TVector3>("A");
        QTest::addColumn<TVector3>("U");
        QTest::addColumn<TVector3>("S");
        QTest::addColumn<double>("R");
        // Taking TVector3 parameters lets the rows use plain braced lists, which cannot follow <<
        // directly.
        auto row = [](const char *name, TVector3 A, TVector3 U, TVector3 S, double R) {
            QTest::newRow(name) << A << U << S << R;
        };
        row("far 1e8 on axis", {1e8, 0, 0}, {-1, 0, 0}, {0, 0, 0}, 1);
        // U is S - A plus (0.7, -0.4, 0.9), so at t = 1 the line is about 1.21 from the centre,
        // inside R = 2.
        row("far 1e6 oblique", {1e6, 2e5, -3e5}, {-999998.8, -200000.65, 300001.025},
            {0.5, -0.25, 0.125}, 2);
        row("far 1e12 oblique", {1e12, -3e11, 5e11}, {-1e12 + 0.3, 3e11 + 0.2, -5e11 - 0.4},
            {0, 0, 0}, 1);
        row("far 1e15", {1e15, 1, 0}, {-1, 0, 0}, {0, 0, 0}, 3);
        // At t = 1 the line passes 0.0001 from the centre, a tenth of R, while the coordinates are
        // near 1e10.
        row("small sphere far out", {1e10 + 5, -2e10 - 3, 3e10 + 2}, {-5, 3.0001, -2},
            {1e10, -2e10, 3e10}, 1e-3);
        row("oblique", {1.3, -2.7, 0.4}, {0.3, 0.9, -0.2}, {0.1, 0.2, -0.3}, 5);
        row("lopsided direction", {-7.25, 3.5, 11}, {1e-3, 2.5, -700}, {1, 2, 3}, 9);
        row("A inside", {0.1, 0.2, 0.3}, {3, -1, 2}, {0, 0, 0}, 1e3);
        // h is about sqrt(2e-12) = 1.41e-6, which gives R/h of about 7.1e5.
        row("near tangent", {-10, 1 - 1e-12, 0}, {1, 0, 0}, {0, 0, 0}, 1);
        {
            // A at distance R(1 - 1e-10) from S along n, which is perpendicular to U.
            const TVector3 S{0.3, -0.2, 0.1}, U{1, 2, -2};
            // Dividing by sqrt(5), the length of (2, -1, 0), makes (2d, -d, 0) the wanted offset.
            // Rounding in the sums does no harm, as the reference takes the stored doubles.
            const double R = 2.5, d = R * (1 - 1e-10) / std::sqrt(5.0);
            row("near tangent oblique", {S.x + 2 * d - 4 * U.x, S.y - d - 4 * U.y, S.z - 4 * U.z},
                U, S, R);
        }
        row("near tangent far", {1e6, 1 - 1e-9, 0}, {-1, 0, 0}, {0, 0, 0}, 1);
        {
            // 1e6 back along U from a point at distance 1 - 1e-9 from the centre, n.U = 0.
            const TVector3 U{-1, 0.375, 0.25}, n{0.375, 1, 0};
            const double d = (1 - 1e-9) / std::hypot(n.x, n.y, n.z);
            row("near tangent far oblique", {d * n.x - 1e6 * U.x, d * n.y - 1e6 * U.y, -1e6 * U.z},
                U, {0, 0, 0}, 1);
        }
        row("near miss", {-10, 1 + 1e-12, 0}, {1, 0, 0}, {0, 0, 0}, 1);
        row("huge 1e150", {3e150, -1e150, 2e150}, {-1, 0.5, -0.7}, {1e150, 1e149, -5e149}, 2e150);
        // b*b is about 7.4e307, still under DBL_MAX at 1.8e308.
        row("huge 1e153", {3e153, -1e153, 2e153}, {-1, 0.5, -0.7}, {1e153, 1e152, -5e152}, 2e153);
        // w is exactly 0, so the formula does not square the coordinates, whose squares would
        // overflow.
        row("huge 1e300, A = S", {1e300, -3e299, 7e299}, {1, 2, 3}, {1e300, -3e299, 7e299}, 1e150);
        row("huge direction", {3, -1, 2}, {-1e150, 5e149, -7e149}, {1, 0.1, -0.5}, 2);
        row("tiny 1e-150", {3e-150, -1e-150, 2e-150}, {-1, 0.5, -0.7}, {1e-150, 1e-151, -5e-151},
            2e-150);
        // In the plain formula b*b, w*w and R*R all underflow to 0, so D is 0 and the two roots
        // coincide.
        row("tiny 1e-300", {3e-300, -1e-300, 2e-300}, {-1, 0.5, -0.7}, {1e-300, 1e-301, -5e-301},
            2e-300);
        // U*U is about 35 times the smallest subnormal, so as a double it keeps only five or six
        // significant bits.
        row("U*U subnormal", {3, -1, 2}, {-1e-161, 5e-162, -7e-162}, {1, 0.1, -0.5}, 2);
        row("U*U subnormal, far", {1e7, -1, 2}, {-1e-155, 1.1e-162, -2.45e-162}, {1, 0.1, -0.5}, 2);
    }
    void table() {
        QFETCH(TVector3, A);
        QFETCH(TVector3, U);
        QFETCH(TVector3, S);
        QFETCH(double, R);
        const Problem p{A, U, S, R};
        const Reference ref = Exact(A, U, S, R);
        const double scale = Scale(A, S, R);
        const double amp = ref.meets ? Amplification(ref, scale, R) : 0.0;
        const Outcome got = Measure(IntersectLineSphere, p, ref, scale);
        const Outcome plain = Measure(Plain, p, ref, scale);
        const bool meets = ExactSign(A, U, S, R) >= 0;
        TableSolver.Add(got, ref, amp, meets);
        TablePlain.Add(plain, ref, amp, meets);
        // Shows the answer itself where it differs from the reference, the ulps where both meet,
        // and a dash where both miss.
        auto show = [&](Outcome o) {
            return o.meets != ref.meets ? QByteArray(o.meets ? "meets" : "misses")
                   : ref.meets          ? QByteArray::number(o.ulps, 'g', 3)
                                        : QByteArray("-");
        };
        // Printed before the checks, because a failing QCOMPARE or QVERIFY2 returns from the slot
        // at once.
        qInfo("%-22s R/h %-8.3g ulps: solver %-9s plain formula %s", QTest::currentDataTag(), amp,
              show(got).constData(), show(plain).constData());
        QCOMPARE(got.meets, meets);
        if (ref.meets)
            QVERIFY2(got.ulps <= Bound(amp), QByteArray::number(got.ulps) + " ulps, allowed " +
                                                 QByteArray::number(Bound(amp)));
    }

    // Random lines through or near the sphere at scales from 1e-300 to 1e150, fixed seed.
    void randomLines() {
        // The engine's sequence is fixed by the standard but the distribution's is not, so another
        // standard library may draw other lines.
        std::mt19937_64 gen(20240611);
        std::uniform_real_distribution<double> unit(-1, 1);
        auto vec = [&](double s) { return TVector3{s * unit(gen), s * unit(gen), s * unit(gen)}; };
        Figures solver, plain;
        int meeting = 0;
        for (double scale : {1e-300, 1e-150, 1e-20, 1.0, 1e8, 1e20, 1e150}) {
            // 40 and 41 have no common factor, so within 1640 steps each radius shift i % 40 meets
            // each direction length i % 41.
            for (int i = 0; i < 2000; ++i) {
                const TVector3 S = vec(scale), A = vec(scale);
                // Often far away compared with the radius.
                const double R = scale * std::ldexp(0.05 + std::fabs(unit(gen)), -(i % 40));
                // Every other line aims near the centre, so that far-away lines still meet.
                TVector3 V = vec(1);
                if (i % 2)
                    V = {S.x - A.x + R * unit(gen), S.y - A.y + R * unit(gen),
                         S.z - A.z + R * unit(gen)};
                // |V| from 2^-32 to 2^8: a*R^2, and with it D, stays in range.
                const int e =
                    i % 41 - 32 -
                    std::ilogb(std::max({std::fabs(V.x), std::fabs(V.y), std::fabs(V.z)}));
                // Scaling by a power of two changes the length of U but not its direction, so the
                // line stays the same.
                const Problem p{
                    A, {std::ldexp(V.x, e), std::ldexp(V.y, e), std::ldexp(V.z, e)}, S, R};

                const Reference ref = Exact(p.A, p.U, p.S, p.R);
                const double s = Scale(A, S, R);
                const double amp = ref.meets ? Amplification(ref, s, R) : 0.0;
                const bool meets = ExactSign(p.A, p.U, p.S, p.R) >= 0;
                const Outcome got = Measure(IntersectLineSphere, p, ref, s);
                solver.Add(got, ref, amp, meets);
                plain.Add(Measure(Plain, p, ref, s), ref, amp, meets);
                meeting += ref.meets;
                // The first failing line ends the whole slot, so the summaries below appear only
                // when every line passed.
                QCOMPARE(got.meets, meets);
                if (ref.meets)
                    QVERIFY2(got.ulps <= Bound(amp), QByteArray::number(got.ulps) +
                                                         " ulps at scale " +
                                                         QByteArray::number(scale) + ", allowed " +
                                                         QByteArray::number(Bound(amp)));
            }
        }
        // 14000 is 7 scales times 2000 lines; keep it in step with the loops.
        qInfo("random, %d of 14000 lines meeting: solver %s", meeting, solver.Show().constData());
        qInfo("random: plain formula %s", plain.Show().constData());
    }

    // Qt Test finds this slot by its name and runs it after the last test, when the table totals
    // are complete.
    void cleanupTestCase() {
        qInfo("table: solver %s", TableSolver.Show().constData());
        qInfo("table: plain formula %s", TablePlain.Show().constData());
    }
};

QTEST_GUILESS_MAIN(TestSolverAccuracy)
#include "tst_solver_accuracy.moc"
