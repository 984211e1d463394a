// SPDX-License-Identifier: MIT
#include "addvectors.h"
#include "sysutils.h"

#include <QTest>
#include <cfloat>

// Checks AddVectors, which writes a component-wise sum to its third argument: x runs through a
// table of doubles, y and z stay fixed, and a sum too large for a double must throw EOverflow.
class TestAddVectors : public QObject {
    Q_OBJECT
private slots:
    void sums_data() {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("sum");
        QTest::newRow("whole") << 3.0 << 6.0 << 9.0;
        QTest::newRow("fraction") << 0.5 << 0.25 << 0.75;
        QTest::newRow("negative zero stays") << -0.0 << -0.0 << -0.0;
        QTest::newRow("cancels") << 1e300 << -1e300 << 0.0;
    }
    void sums() {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, sum);
        // No expected component is 7, so one left unwritten fails the comparison.
        TVector3 c{7, 7, 7};
        AddVectors({a, 1, 2}, {b, 3, 4}, c);
        QCOMPARE(c.x, sum);
        // -0.0 == 0.0 holds, so only the sign bit tells -0.0 + -0.0 (negative) from 1e300 - 1e300
        // (positive).
        QCOMPARE(std::signbit(c.x), std::signbit(sum));
        QCOMPARE(c.y, 4.0);
        QCOMPARE(c.z, 6.0);
    }
    void overflowIsAnError() {
        TVector3 c;
        QVERIFY_THROWS_EXCEPTION(EOverflow, AddVectors({DBL_MAX, 0, 0}, {DBL_MAX, 0, 0}, c));
    }
};

QTEST_GUILESS_MAIN(TestAddVectors)
#include "tst_addvectors.moc"
