// SPDX-License-Identifier: MIT
// Where a window opens on a screen's free area, with no window: the rule forms and the error
// box share.
#include "placement.h"

#include <QTest>

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    // A window opens at its definition's place wherever that lies on the screen's free area, and
    // is otherwise moved just enough to lie on it, its top left corner first.
    void positionOnScreen_data() {
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("position");
        const QRect screen(0, 0, 640, 512);
        QTest::newRow("fits") << QRect(191, 1, 300, 139) << screen << QPoint(191, 1);
        QTest::newRow("fits exactly") << QRect(0, 0, 640, 512) << screen << QPoint(0, 0);
        QTest::newRow("off the right: Sferon at twice the size")
            << QRect(191, 1, 586, 139) << screen << QPoint(54, 1);
        QTest::newRow("off the bottom") << QRect(10, 450, 200, 100) << screen << QPoint(10, 412);
        QTest::newRow("off the left and top") << QRect(-30, -5, 200, 100) << screen << QPoint(0, 0);
        QTest::newRow("wider than the screen")
            << QRect(100, 20, 700, 100) << screen << QPoint(0, 20);
        QTest::newRow("taller than the screen")
            << QRect(100, 20, 200, 600) << screen << QPoint(100, 0);
        QTest::newRow("free area below a panel")
            << QRect(191, 1, 586, 139) << QRect(0, 32, 1280, 992) << QPoint(191, 32);
        QTest::newRow("second screen")
            << QRect(1900, 100, 586, 139) << QRect(1280, 0, 800, 600) << QPoint(1494, 100);
    }
    void positionOnScreen() {
        QFETCH(QRect, outer);
        QFETCH(QRect, available);
        QFETCH(QPoint, position);
        QCOMPARE(vcl::PositionOnScreen(outer, available), position);
    }
};

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
