// SPDX-License-Identifier: MIT
// The solver on the numbers of exercise sheets, against the quadratic formula in doubles: where
// each of its steps is exact (as with small whole numbers), the solver must give the same
// answer, meet or miss, and the same points to the bit, zero signs included.
#include "plain_steps.h"
#include "solver.h"

#include <QTest>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

Q_DECLARE_METATYPE(TVector3)

namespace {

bool SameBits(double x, double y) { return x == y && std::signbit(x) == std::signbit(y); }
bool SameBits(TVector3 p, TVector3 q) {
    return SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(p.z, q.z);
}

QByteArray Show(TVector3 v) {
    char buf[120];
    std::snprintf(buf, sizeof buf, "(%a, %a, %a)", v.x, v.y, v.z);
    return buf;
}

TVector3 Add(TVector3 p, TVector3 q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
TVector3 Times(double k, TVector3 v) { return {k * v.x, k * v.y, k * v.z}; }
TVector3 Cross(TVector3 p, TVector3 q) {
    return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}

struct Counts {
    long cases = 0, meetMiss = 0, points = 0;
};

// One problem against the plain steps; a text naming the difference, empty when there is none.
QByteArray Compare(TSphere sphere, TLine line, Counts *counts = nullptr) {
    plain::Exactness exact;
    TVector3 Q1, Q2;
    const bool plainMeets = plain::Solve(sphere, line, Q1, Q2, &exact);
    TVector3 P1, P2;
    const bool meets = IntersectLineSphere(sphere, line, P1, P2);
    if (counts)
        ++counts->cases;
    if (exact.D && meets != plainMeets) {
        if (counts)
            ++counts->meetMiss;
        return meets ? "meets where the plain steps miss" : "misses where the plain steps meet";
    }
    if ((exact.P1 && !SameBits(P1, Q1)) || (exact.P2 && !SameBits(P2, Q2))) {
        if (counts)
            ++counts->points;
        return "points " + Show(P1) + " " + Show(P2) + ", plain steps " + Show(Q1) + " " + Show(Q2);
    }
    return {};
}

QByteArray ShowProblem(TSphere s, TLine l) {
    return "A " + Show(l.A) + " U " + Show(l.U) + " S " + Show(s.S) + " R " +
           QByteArray::number(s.R);
}

// Whole vectors of length 1 to 15 with whole length: the points of whole-radius spheres around
// the origin that have whole coordinates.
std::vector<std::pair<TVector3, int>> WholeRadii() {
    std::vector<std::pair<TVector3, int>> found;
    for (int x = -15; x <= 15; ++x)
        for (int y = -15; y <= 15; ++y)
            for (int z = -15; z <= 15; ++z) {
                const int n = x * x + y * y + z * z;
                const int r = static_cast<int>(std::lround(std::sqrt(n)));
                if (n > 0 && r * r == n && r <= 15)
                    found.push_back({{double(x), double(y), double(z)}, r});
            }
    return found;
}

} // namespace

class TestSolverExercises : public QObject {
    Q_OBJECT
private slots:
    void table_data() {
        QTest::addColumn<TVector3>("A");
        QTest::addColumn<TVector3>("U");
        QTest::addColumn<TVector3>("S");
        QTest::addColumn<double>("R");
        auto row = [](const char *name, TVector3 A, TVector3 U, TVector3 S, double R) {
            QTest::newRow(name) << A << U << S << R;
        };
        // A on the sphere and U perpendicular to A - S: b = c = D = 0.
        row("tangent at A", {2, 2, 4}, {0, -1, 5}, {-1, 2, 4}, 3);
        row("tangent at (1,2,2), A back along U", {1 - 3 * 2, 2 - 3 * -1, 2}, {2, -1, 0}, {0, 0, 0},
            3);
        row("tangent at (2,3,6) + S, A ahead", {2 + 1 + 2 * 3, 3 - 1 + 2 * 0, 6 + 2 + 2 * -1},
            {3, 0, -1}, {1, -1, 2}, 7);
        row("tangent, negative radius", {0, 5, 0}, {1, 0, 0}, {0, 0, 0}, -5);
        row("A on the sphere at the origin", {0, 0, 0}, {5, 3, 5}, {-2, -2, 1}, 3);
        row("tangent with zero coordinates", {3, 0, 0}, {0, 1, 1}, {0, 0, 0}, 3);
        row("negative zero in A", {-0.0, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1);
        row("negative zeros, tangent", {-0.0, 5, -0.0}, {1, 0, 0}, {0, 0, 0}, 5);
        row("through the centre", {0, 0, 0}, {1, 0, 0}, {5, 0, 0}, 1);
        row("back through the centre", {0, 0, 0}, {-1, 0, 0}, {5, 0, 0}, 1);
        row("radius 0 at A", {1, 2, 3}, {1, 1, 1}, {1, 2, 3}, 0);
        row("miss by one", {0, 6, 0}, {1, 0, 0}, {0, 0, 0}, 5);
        row("halves", {0.5, -1.5, 2.5}, {0.5, 0, 0}, {0.5, -1.5, 0.5}, 2);
    }
    void table() {
        QFETCH(TVector3, A);
        QFETCH(TVector3, U);
        QFETCH(TVector3, S);
        QFETCH(double, R);
        plain::Exactness exact;
        TVector3 Q1, Q2;
        plain::Solve({S, R}, {A, U}, Q1, Q2, &exact);
        QVERIFY2(exact.D, "the plain steps round before D: not an exact exercise");
        const QByteArray wrong = Compare({S, R}, {A, U});
        QVERIFY2(wrong.isEmpty(), wrong.constData());
    }

    // Tangents built from whole points P on whole-radius spheres and whole directions
    // perpendicular to P - S, with A = P + kU; and lines through such a P in any whole direction,
    // from A = P + kU. Zeros, negative zeros and negative radii come up often.
    void generated() {
        const auto radii = WholeRadii();
        std::mt19937_64 gen(20261222);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
        auto whole = [&](int m) {
            const int v = pick(-m, m);
            return v == 0 && pick(0, 3) == 0 ? -0.0 : double(v);
        };
        Counts tangents, secants;
        int shown = 0;
        for (int i = 0; i < 200000; ++i) {
            const auto &[v, r] = radii[static_cast<std::size_t>(pick(0, int(radii.size()) - 1))];
            const TVector3 S{whole(6), whole(6), whole(6)};
            const TVector3 P = Add(S, v);
            const bool tangent = i % 2 == 0;
            TVector3 U;
            if (tangent) {
                U = Cross(v, {whole(3), whole(3), whole(3)});
                if (U.x == 0 && U.y == 0 && U.z == 0)
                    continue;
            } else {
                U = {whole(6), whole(6), whole(6)};
                if (U.x == 0 && U.y == 0 && U.z == 0)
                    continue;
            }
            const TVector3 A = pick(0, 2) == 0 ? P : Add(P, Times(pick(-4, 4), U));
            const double R = pick(0, 4) == 0 ? -r : r;
            const QByteArray wrong = Compare({S, R}, {A, U}, tangent ? &tangents : &secants);
            if (!wrong.isEmpty() && ++shown <= 5)
                qWarning("%s: %s", ShowProblem({S, R}, {A, U}).constData(), wrong.constData());
        }
        qInfo("tangents: %ld cases, %ld meet/miss differences, %ld point differences",
              tangents.cases, tangents.meetMiss, tangents.points);
        qInfo("lines through a whole point: %ld cases, %ld meet/miss differences, %ld point "
              "differences",
              secants.cases, secants.meetMiss, secants.points);
        QCOMPARE(tangents.meetMiss + secants.meetMiss, 0L);
        QCOMPARE(tangents.points + secants.points, 0L);
    }
};

QTEST_GUILESS_MAIN(TestSolverExercises)
#include "tst_solver_exercises.moc"
