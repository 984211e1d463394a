// SPDX-License-Identifier: MIT
#include "solver.h"
#include "sysutils.h"

#include <QTest>
#include <cfloat>
#include <cmath>
#include <random>

Q_DECLARE_METATYPE(TVector3)

namespace {

const TVector3 kUntouched{-7.5, 11.25, 1e99};

QByteArray Show(TVector3 v) {
    return QByteArray("(") + QByteArray::number(v.x, 'g', 17) + ", " +
           QByteArray::number(v.y, 'g', 17) + ", " + QByteArray::number(v.z, 'g', 17) + ")";
}

bool SameBits(double x, double y) { return x == y && std::signbit(x) == std::signbit(y); }

bool SameBits(TVector3 p, TVector3 q) {
    return SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(p.z, q.z);
}

bool Near(TVector3 p, TVector3 q, double tol) {
    return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol &&
           std::fabs(p.z - q.z) <= tol;
}

// The name of what the call threw, "none" if it returned.
template <class F> QByteArray Thrown(F call) {
    try {
        call();
    } catch (const EInvalidOp &) {
        return "EInvalidOp";
    } catch (const EZeroDivide &) {
        return "EZeroDivide";
    } catch (const EOverflow &) {
        return "EOverflow";
    } catch (const std::exception &e) {
        return QByteArray("other: ") + e.what();
    }
    return "none";
}

long double Length(long double x, long double y, long double z) {
    return std::sqrt(x * x + y * y + z * z);
}

double Ulp(double scale) { return std::ldexp(1.0, std::ilogb(scale) - 52); }

} // namespace

class TestSolver : public QObject {
    Q_OBJECT
private slots:
    void dotProduct_data() {
        QTest::addColumn<TVector3>("p");
        QTest::addColumn<TVector3>("q");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("overflows");
        QTest::newRow("squares") << TVector3{1, 2, 3} << TVector3{1, 2, 3} << 14.0 << false;
        // (1 + 1e16) rounds to 1e16 first; any other order would give 1.
        QTest::newRow("left to right")
            << TVector3{1, 1e16, -1e16} << TVector3{1, 1, 1} << 0.0 << false;
        QTest::newRow("products beyond range, sum fits")
            << TVector3{1e200, 1e200, 1e100} << TVector3{1e200, -1e200, 1e100} << 1e100 * 1e100
            << false;
        QTest::newRow("partial sum beyond range, sum fits")
            << TVector3{DBL_MAX, DBL_MAX, -DBL_MAX} << TVector3{1, 1, 1} << DBL_MAX << false;
        QTest::newRow("sum beyond range")
            << TVector3{1e200, 1e200, 0} << TVector3{1e200, 1e200, 0} << 0.0 << true;
        QTest::newRow("beyond range, negative")
            << TVector3{1e300, 0, 1} << TVector3{-1e10, 0, 1} << 0.0 << true;
    }
    void dotProduct() {
        QFETCH(TVector3, p);
        QFETCH(TVector3, q);
        QFETCH(double, expected);
        QFETCH(bool, overflows);
        if (overflows) {
            QCOMPARE(Thrown([&] { DotProduct(p, q); }), QByteArray("EOverflow"));
        } else {
            const double got = DotProduct(p, q);
            QVERIFY2(SameBits(got, expected), QByteArray::number(got, 'g', 17));
        }
    }

    // tol 0: every coordinate to the bit, zero signs included (the window shows -0.000).
    void edgeCases_data() {
        QTest::addColumn<TVector3>("A");
        QTest::addColumn<TVector3>("U");
        QTest::addColumn<TVector3>("S");
        QTest::addColumn<double>("R");
        QTest::addColumn<bool>("meets");
        QTest::addColumn<TVector3>("P1");
        QTest::addColumn<TVector3>("P2");
        QTest::addColumn<double>("tol");
        const TVector3 def1{4.069045, 4.138090, 4.207135};
        const TVector3 def2{1.930955, -0.138090, -2.207135};
        QTest::newRow("window defaults")
            << TVector3{3, 2, 1} << TVector3{1, 2, 3} << TVector3{3, 2, 1} << 4.0 << true << def1
            << def2 << 5e-7;
        QTest::newRow("negative radius")
            << TVector3{3, 2, 1} << TVector3{1, 2, 3} << TVector3{3, 2, 1} << -4.0 << true << def1
            << def2 << 5e-7;
        QTest::newRow("along +x") << TVector3{0, 0, 0} << TVector3{1, 0, 0} << TVector3{5, 0, 0}
                                  << 1.0 << true << TVector3{6, 0, 0} << TVector3{4, 0, 0} << 0.0;
        QTest::newRow("along -x") << TVector3{0, 0, 0} << TVector3{-1, 0, 0} << TVector3{5, 0, 0}
                                  << 1.0 << true << TVector3{4, 0, 0} << TVector3{6, 0, 0} << 0.0;
        QTest::newRow("tangent") << TVector3{0, 5, 0} << TVector3{1, 0, 0} << TVector3{0, 0, 0}
                                 << 5.0 << true << TVector3{0, 5, 0} << TVector3{0, 5, 0} << 0.0;
        {
            // A = m (3, 4, 0) on the sphere of radius 5m, U = (4n, -3n, z) perpendicular to it:
            // an exact tangent, though its squares take more than twice a double's digits.
            const double m = 0x1.999999999999p-4, n = 0x1.555555555555p-3, z = 97 / 137.0;
            QTest::newRow("tangent of long mantissas")
                << TVector3{3 * m, 4 * m, 0} << TVector3{4 * n, -3 * n, z} << TVector3{0, 0, 0}
                << 5 * m << true << TVector3{3 * m, 4 * m, 0} << TVector3{3 * m, 4 * m, 0} << 1e-16;
        }
        QTest::newRow("miss") << TVector3{0, 6, 0} << TVector3{1, 0, 0} << TVector3{0, 0, 0} << 5.0
                              << false << kUntouched << kUntouched << 0.0;
        QTest::newRow("zero radius at A")
            << TVector3{1.5, -2, 0.25} << TVector3{0.3, 1, -2} << TVector3{1.5, -2, 0.25} << 0.0
            << true << TVector3{1.5, -2, 0.25} << TVector3{1.5, -2, 0.25} << 0.0;
        // The plain formula reports the centre twice as a tangent point here. The points are
        // A + tU, so they are good to a few ulps of |A|, not of the radius.
        QTest::newRow("far away") << TVector3{1e8, 0, 0} << TVector3{-1, 0, 0} << TVector3{0, 0, 0}
                                  << 1.0 << true << TVector3{-1, 0, 0} << TVector3{1, 0, 0}
                                  << 8 * Ulp(1e8);
        // b*b = 4e400, yet D = 4e200 fits.
        QTest::newRow("b*b beyond range")
            << TVector3{1e100, 0, 0} << TVector3{1e100, 0, 0} << TVector3{0, 0, 0} << 1.0 << true
            << TVector3{1, 0, 0} << TVector3{-1, 0, 0} << 8 * Ulp(1e100);
        // R*R = 2.25e308, yet c = w*w - R*R and D fit.
        QTest::newRow("R*R beyond range")
            << TVector3{1.3e154, 0, 0} << TVector3{1e-3, 0, 0} << TVector3{0, 0, 0} << 1.5e154
            << true << TVector3{1.5e154, 0, 0} << TVector3{-1.5e154, 0, 0} << 8 * Ulp(1.5e154);
    }
    void edgeCases() {
        QFETCH(TVector3, A);
        QFETCH(TVector3, U);
        QFETCH(TVector3, S);
        QFETCH(double, R);
        QFETCH(bool, meets);
        QFETCH(TVector3, P1);
        QFETCH(TVector3, P2);
        QFETCH(double, tol);
        TVector3 got1 = kUntouched, got2 = kUntouched;
        bool met = false;
        QCOMPARE(Thrown([&] {
                     met = IntersectLineSphere({S, R}, {A, U}, got1, got2);
                 }),
                 QByteArray("none"));
        QCOMPARE(met, meets);
        const bool ok1 = tol == 0 ? SameBits(got1, P1) : Near(got1, P1, tol);
        const bool ok2 = tol == 0 ? SameBits(got2, P2) : Near(got2, P2, tol);
        QVERIFY2(ok1, "P1 = " + Show(got1));
        QVERIFY2(ok2, "P2 = " + Show(got2));
    }

    void errors_data() {
        QTest::addColumn<TVector3>("A");
        QTest::addColumn<TVector3>("U");
        QTest::addColumn<TVector3>("S");
        QTest::addColumn<double>("R");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("zero direction") << TVector3{3, 2, 1} << TVector3{0, 0, 0}
                                        << TVector3{3, 2, 1} << 4.0 << QByteArray("EInvalidOp");
        QTest::newRow("zero direction, off centre")
            << TVector3{1, 2, 3} << TVector3{0, 0, 0} << TVector3{0, 0, 0} << 1.0
            << QByteArray("EInvalidOp");
        // U*U underflows to 0; b = 2e-101 and sqrt(b*b) - b is exactly 0.
        QTest::newRow("U*U underflows, b > 0")
            << TVector3{1e62, 0, 0} << TVector3{1e-163, 0, 0} << TVector3{0, 0, 0} << 1.0
            << QByteArray("EInvalidOp");
        QTest::newRow("U*U underflows, b < 0")
            << TVector3{-1e62, 0, 0} << TVector3{1e-163, 0, 0} << TVector3{0, 0, 0} << 1.0
            << QByteArray("EZeroDivide");
        QTest::newRow("U*U and b*b underflow")
            << TVector3{1, 0, 0} << TVector3{1e-170, 0, 0} << TVector3{0, 0, 0} << 1.0
            << QByteArray("EZeroDivide");
        QTest::newRow("w beyond range")
            << TVector3{DBL_MAX, 0, 0} << TVector3{1, 0, 0} << TVector3{-DBL_MAX, 0, 0} << 1.0
            << QByteArray("EOverflow");
        QTest::newRow("a beyond range") << TVector3{0, 0, 0} << TVector3{1e155, 0, 0}
                                        << TVector3{0, 0, 0} << 1.0 << QByteArray("EOverflow");
        QTest::newRow("b beyond range") << TVector3{1.2e154, 0, 0} << TVector3{1.2e154, 0, 0}
                                        << TVector3{0, 0, 0} << 1.0 << QByteArray("EOverflow");
        QTest::newRow("w*w beyond range") << TVector3{1e155, 0, 0} << TVector3{-1, 0, 0}
                                          << TVector3{0, 0, 0} << 1.0 << QByteArray("EOverflow");
        QTest::newRow("c beyond range") << TVector3{0, 0, 0} << TVector3{1, 0, 0}
                                        << TVector3{0, 0, 0} << 1e155 << QByteArray("EOverflow");
        // D = 4a R^2 = 4e320.
        QTest::newRow("D beyond range") << TVector3{1e100, 0, 0} << TVector3{1e100, 0, 0}
                                        << TVector3{0, 0, 0} << 1e60 << QByteArray("EOverflow");
        // D = -4e320: out of range before it can tell a miss.
        QTest::newRow("D beyond range, negative")
            << TVector3{0, 1e60, 0} << TVector3{1e100, 0, 0} << TVector3{0, 0, 0} << 1.0
            << QByteArray("EOverflow");
        // U*U = 1e-320 is subnormal but not zero; t = -1e310.
        // A lies on the sphere: t1 = 0, t2 = -2e310 (t0 = -1e310 and h/|U| = 1e310 overflow).
        QTest::newRow("t2 beyond range, t1 = 0")
            << TVector3{1e150, 0, 0} << TVector3{1e-160, 0, 0} << TVector3{0, 0, 0} << 1e150
            << QByteArray("EOverflow");
        QTest::newRow("t beyond range") << TVector3{1e150, 0, 0} << TVector3{1e-160, 0, 0}
                                        << TVector3{0, 0, 0} << 1.0 << QByteArray("EOverflow");
    }
    void errors() {
        QFETCH(TVector3, A);
        QFETCH(TVector3, U);
        QFETCH(TVector3, S);
        QFETCH(double, R);
        QFETCH(QByteArray, error);
        TVector3 P1 = kUntouched, P2 = kUntouched;
        QCOMPARE(Thrown([&] { IntersectLineSphere({S, R}, {A, U}, P1, P2); }), error);
        QVERIFY(SameBits(P1, kUntouched));
        QVERIFY(SameBits(P2, kUntouched));
    }

    // Lines that cross the sphere clearly (no tangency).
    void properties_data() {
        QTest::addColumn<TVector3>("A");
        QTest::addColumn<TVector3>("U");
        QTest::addColumn<TVector3>("S");
        QTest::addColumn<double>("R");
        QTest::newRow("defaults") << TVector3{3, 2, 1} << TVector3{1, 2, 3} << TVector3{3, 2, 1}
                                  << 4.0;
        QTest::newRow("oblique") << TVector3{1.3, -2.7, 0.4} << TVector3{0.3, 0.9, -0.2}
                                 << TVector3{0.1, 0.2, -0.3} << 5.0;
        QTest::newRow("A on the sphere")
            << TVector3{3, 4, 0} << TVector3{-1, 0.5, 2} << TVector3{0, 0, 0} << 5.0;
        QTest::newRow("far, oblique")
            << TVector3{1e6, 2e5, -3e5} << TVector3{-999998.8, -200000.65, 300001.025}
            << TVector3{0.5, -0.25, 0.125} << 2.0;
        QTest::newRow("huge") << TVector3{3e150, -1e150, 2e150} << TVector3{-1, 0.5, -0.7}
                              << TVector3{1e150, 1e149, -5e149} << 2e150;
        QTest::newRow("tiny") << TVector3{3e-300, -1e-300, 2e-300} << TVector3{-1, 0.5, -0.7}
                              << TVector3{1e-300, 1e-301, -5e-301} << 2e-300;
        QTest::newRow("U*U subnormal") << TVector3{3, -1, 2} << TVector3{-1e-161, 5e-162, -7e-162}
                                       << TVector3{1, 0.1, -0.5} << 2.0;
    }
    void properties() {
        QFETCH(TVector3, A);
        QFETCH(TVector3, U);
        QFETCH(TVector3, S);
        QFETCH(double, R);
        TVector3 P[2];
        QVERIFY(IntersectLineSphere({S, R}, {A, U}, P[0], P[1]));

        const double scale =
            std::max({std::hypot(A.x, A.y, A.z), std::hypot(S.x, S.y, S.z), std::fabs(R)});
        const long double tol = 4 * Ulp(scale);
        const long double ul = Length(U.x, U.y, U.z);
        for (const TVector3 &p : P) {
            const long double dx = (long double)p.x - A.x, dy = (long double)p.y - A.y,
                              dz = (long double)p.z - A.z;
            const long double offLine =
                Length(dy * U.z - dz * U.y, dz * U.x - dx * U.z, dx * U.y - dy * U.x) / ul;
            const long double offSphere = std::fabs(
                Length((long double)p.x - S.x, (long double)p.y - S.y, (long double)p.z - S.z) -
                std::fabs(R));
            QVERIFY2(offLine <= tol, "off the line: " + Show(p));
            QVERIFY2(offSphere <= tol, "off the sphere: " + Show(p));
        }
        const long double along = ((long double)P[0].x - P[1].x) * U.x +
                                  ((long double)P[0].y - P[1].y) * U.y +
                                  ((long double)P[0].z - P[1].z) * U.z;
        QVERIFY2(along > 0, "P1 is not further along U");

        TVector3 Q1, Q2;
        QVERIFY(IntersectLineSphere({S, -R}, {A, U}, Q1, Q2));
        QVERIFY2(SameBits(Q1, P[0]) && SameBits(Q2, P[1]), "-R differs from R");

        QVERIFY(IntersectLineSphere({S, R}, {A, {-U.x, -U.y, -U.z}}, Q1, Q2));
        QVERIFY2(Near(Q1, P[1], 2 * Ulp(scale)) && Near(Q2, P[0], 2 * Ulp(scale)),
                 "-U does not exchange the points: " + Show(Q1) + Show(Q2));

        QVERIFY(IntersectLineSphere({S, R}, {A, {3 * U.x, 3 * U.y, 3 * U.z}}, Q1, Q2));
        QVERIFY2(Near(Q1, P[0], 2 * Ulp(scale)) && Near(Q2, P[1], 2 * Ulp(scale)),
                 "3U moves the points: " + Show(Q1) + Show(Q2));
    }

    // Inputs of moderate size are solved unscaled, others scaled by powers of two to order 1:
    // the same problem at another power of two must give the same points, scaled, to the bit.
    void powersOfTwoChangeNoBit() {
        std::mt19937_64 gen(20261222);
        std::uniform_real_distribution<double> coordinate(-10, 10);
        auto vec = [&] { return TVector3{coordinate(gen), coordinate(gen), coordinate(gen)}; };
        auto scaled = [](TVector3 v, int e) {
            return TVector3{std::ldexp(v.x, e), std::ldexp(v.y, e), std::ldexp(v.z, e)};
        };
        int meetings = 0;
        for (int i = 0; i < 100000; ++i) {
            const TVector3 A = vec(), S = vec();
            // Aimed near the centre every other time, so that half the lines meet.
            TVector3 U = vec();
            if (i % 2)
                U = {S.x - A.x + coordinate(gen) / 4, S.y - A.y + coordinate(gen) / 4,
                     S.z - A.z + coordinate(gen) / 4};
            const double R = std::fabs(coordinate(gen)) / (1 + i % 7);
            const int m = (i % 3 - 1) * 300, n = (i % 5 - 2) * 75; // A, S, R by 2^m; U by 2^n
            TVector3 P1, P2, Q1, Q2;
            const bool meets = IntersectLineSphere({S, R}, {A, U}, P1, P2);
            const bool meetsScaled = IntersectLineSphere({scaled(S, m), std::ldexp(R, m)},
                                                         {scaled(A, m), scaled(U, n)}, Q1, Q2);
            QCOMPARE(meetsScaled, meets);
            meetings += meets;
            if (meets)
                QVERIFY2(SameBits(scaled(P1, m), Q1) && SameBits(scaled(P2, m), Q2),
                         qPrintable(QString("case %1: ").arg(i) + Show(P1) + Show(P2) + " vs " +
                                    Show(Q1) + Show(Q2)));
        }
        qInfo("%d of 100000 lines meet", meetings);
    }
};

QTEST_GUILESS_MAIN(TestSolver)
#include "tst_solver.moc"
