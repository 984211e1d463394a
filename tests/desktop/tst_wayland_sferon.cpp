// SPDX-License-Identifier: MIT
// Sferon started as its main starts it, natively on a Wayland compositor (tst_wayland.sh runs
// it under a headless Weston): the window appears and a press of "Výpočet" gives the report.
#include "form1.h"
#include "program.h"
#include "window_test.h"

#include <QGuiApplication>
#include <QTest>

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void runsOnWayland() { QCOMPARE(QGuiApplication::platformName(), QString("wayland")); }

    void windowAppearsAndCalculates() {
        QVERIFY(OpenMainWindow(Form1));
        QCOMPARE(Form1->windowTitle(), QString("Průsečíky přímky s kulovou plochou"));
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->StaticText5->text(),
                 QString("Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]"));
        CloseMainWindow(Form1);
    }
};

int main(int argc, char **argv) {
    vcl::TProgram program(1, argv, {"Sferon", "io.github.vector_geometry.sferon", "1.0.0", ""});
    Application->Initialize();
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland_sferon.moc"
