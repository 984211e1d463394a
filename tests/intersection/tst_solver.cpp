// SPDX-License-Identifier: MIT
#include "bits.h"
#include "solver.h"
#include "sysutils.h"

#include <QTest>
#include <cfloat>
#include <cmath>

// Checks that DotProduct gives the expected double bit for bit, and that IntersectLineSphere
// throws the right error for degenerate and out-of-range input. Qt Test calls a _data slot to fill
// a table, then runs the slot of the same name once for each row, where QFETCH reads the columns
// by name. Thrown turns an exception into its name, so a row can hold the expected error as text.
// The error rows break the calculation at different quantities, from w through a, b, c and D to t.
Q_DECLARE_METATYPE(TVector3)

namespace {

// Finite, with a different value in each component, so that a write to even one coordinate of P1
// or P2 shows up after a failed call.
const TVector3 kUntouched{-7.5, 11.25, 1e99};

// The name of what the call threw, "none" if it returned.
template <class F> QByteArray Thrown(F call) {
    // The std::exception handler has to stay last: placed first, it would also take any of the
    // three named errors that derives from std::exception.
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

} // namespace

class TestSolver : public QObject {
    Q_OBJECT
private slots:
    void dotProduct_data() {
        QTest::addColumn<TVector3>("p");
        QTest::addColumn<TVector3>("q");
        QTest::addColumn<double>("expected");
        // Where this is true, expected is only a filler and is not compared.
        QTest::addColumn<bool>("overflows");
        QTest::newRow("squares") << TVector3{1, 2, 3} << TVector3{1, 2, 3} << 14.0 << false;
        // (1 + 1e16) rounds to 1e16 first; any other order would give 1.
        QTest::newRow("left to right")
            << TVector3{1, 1e16, -1e16} << TVector3{1, 1, 1} << 0.0 << false;
        // 1e400 and -1e400 cancel and leave 1e200, so a single product beyond the range must not
        // be reported as an overflow of the sum.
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
            // 17 significant digits identify a double, so the message shows even a difference in
            // the last bit.
            QVERIFY2(SameBits(got, expected), QByteArray::number(got, 'g', 17));
        }
    }

    void errors_data() {
        QTest::addColumn<TVector3>("A");
        QTest::addColumn<TVector3>("U");
        QTest::addColumn<TVector3>("S");
        QTest::addColumn<double>("R");
        QTest::addColumn<QByteArray>("error");
        // With a = b = 0, D is 0 as well and t1 becomes 0/0: an invalid operation, not a division
        // by zero.
        QTest::newRow("zero direction") << TVector3{3, 2, 1} << TVector3{0, 0, 0}
                                        << TVector3{3, 2, 1} << 4.0 << QByteArray("EInvalidOp");
        QTest::newRow("zero direction, off centre")
            << TVector3{1, 2, 3} << TVector3{0, 0, 0} << TVector3{0, 0, 0} << 1.0
            << QByteArray("EInvalidOp");
        // U*U underflows to 0; b = 2e-101 and sqrt(b*b) - b is exactly 0.
        QTest::newRow("U*U underflows, b > 0")
            << TVector3{1e62, 0, 0} << TVector3{1e-163, 0, 0} << TVector3{0, 0, 0} << 1.0
            << QByteArray("EInvalidOp");
        // Here b = -2e-101, so sqrt(b*b) - b is 4e-101, and a nonzero value over 0 is a zero
        // divide.
        QTest::newRow("U*U underflows, b < 0")
            << TVector3{-1e62, 0, 0} << TVector3{1e-163, 0, 0} << TVector3{0, 0, 0} << 1.0
            << QByteArray("EZeroDivide");
        // b = 2e-170 is not 0 but b*b is, so the numerator is -b instead of cancelling to 0.
        QTest::newRow("U*U and b*b underflow")
            << TVector3{1, 0, 0} << TVector3{1e-170, 0, 0} << TVector3{0, 0, 0} << 1.0
            << QByteArray("EZeroDivide");
        QTest::newRow("w beyond range")
            << TVector3{DBL_MAX, 0, 0} << TVector3{1, 0, 0} << TVector3{-DBL_MAX, 0, 0} << 1.0
            << QByteArray("EOverflow");
        QTest::newRow("a beyond range") << TVector3{0, 0, 0} << TVector3{1e155, 0, 0}
                                        << TVector3{0, 0, 0} << 1.0 << QByteArray("EOverflow");
        // U*U and U*w are both 1.44e308 and fit; only the doubling to 2.88e308 overflows.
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
        // U*U = 1e-320 is subnormal but not zero. A lies on the sphere: t1 = 0, t2 = -2e310.
        QTest::newRow("t2 beyond range, t1 = 0")
            << TVector3{1e150, 0, 0} << TVector3{1e-160, 0, 0} << TVector3{0, 0, 0} << 1e150
            << QByteArray("EOverflow");
        // t = -1e310 +- 1e160.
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
        // On an error the caller's points must keep their old values, so a half-finished result
        // never gets out.
        QVERIFY(SameBits(P1, kUntouched));
        QVERIFY(SameBits(P2, kUntouched));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp and not in
// a header.
QTEST_GUILESS_MAIN(TestSolver)
#include "tst_solver.moc"
