// SPDX-License-Identifier: MIT
// The Sferon window drawn under the platform options a user gives in QT_QPA_PLATFORM: the same
// pixels as without them. tst_platform_options.sh runs it once without the variable, which
// writes REFERENCE, and once for each value, which compares with it.
#include "form1.h"
#include "window_test.h"

#include <QFile>
#include <QImage>
#include <QTest>

class TestPlatformOptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartApplication(); }

    void pixelsOfTheDefaultStart() {
        // What the prefix handed the program, to be sure the run tests what it says.
        QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("EXPECT_PLATFORM"));
        QVERIFY(OpenMainWindow(Form1));
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        const QImage shot = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString reference = qEnvironmentVariable("REFERENCE");
        QVERIFY(!reference.isEmpty());
        if (!QFile::exists(reference)) {
            QVERIFY(shot.save(reference));
            return;
        }
        const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), expected.size());
        int differ = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                differ += shot.pixel(x, y) != expected.pixel(x, y);
        qInfo("QT_QPA_PLATFORM=%s: %d of %d pixels differ from the default start",
              qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")), differ,
              shot.width() * shot.height());
        if (differ)
            shot.save(reference + QStringLiteral(".differs.png"));
        QCOMPARE(differ, 0);
        CloseMainWindow(Form1);
    }
};

WINDOW_TEST_MAIN("Sferon", TestPlatformOptions)
#include "tst_platform_options.moc"
