// SPDX-License-Identifier: MIT
#pragma once

// What window tests and window benchmarks do as a program's main would: start the program, and
// run its message loop until the program ends.

#include "forms.h"
#include "program.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// A test's main, as a program's: the program's start (vcl::TProgram) makes the Qt application and
// the application object, then Qt Test runs the test object.
#define WINDOW_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char **argv) {                                                              \
        vcl::TProgram program(argc, argv,                                                          \
                              {"Sferon", "io.github.vector_geometry.test", "0", #TestObject});     \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// The application object as the test's main made it, initialised, with no error hook, and
// titled after `programPath` as that program file would title it (by default the test's own).
inline TApplication &StartApplication(const QByteArray &programPath = {}) {
    const QString path = programPath.isEmpty() ? QCoreApplication::applicationFilePath()
                                               : QString::fromLocal8Bit(programPath);
    Application->OnException = nullptr;
    Application->Title = TApplication::TitleFromPath(path.toStdString());
    Application->Initialize();
    return *Application;
}

// Sets LC_ALL (null: unsets it) and tells the program, as the system does when the user changes
// the regional settings.
inline void SetLocale(const QByteArray &lcAll) {
    if (lcAll.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", lcAll);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
}

// The same, and the returned guard puts the old setting back the same way.
[[nodiscard]] inline auto ChangeLocale(const QByteArray &lcAll) {
    const QByteArray saved = qgetenv("LC_ALL"); // null when unset
    SetLocale(lcAll);
    return qScopeGuard([saved] { SetLocale(saved); });
}

// Errors that reach the application's report go into `messages` instead of a modal box.
inline void RecordErrors(QStringList &messages) {
    messages.clear();
    Application->OnException = [&messages](TObject *, const Exception &e) {
        messages << QString::fromStdString(e.Message());
    };
}

// Runs the message loop with `action` queued on `context`; true when the loop ended by itself
// within `ms` milliseconds, false when it had to be stopped.
inline bool RunEndsItself(QObject *context, const std::function<void()> &action, int ms = 5000) {
    QTimer::singleShot(0, context, action);
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(ms);
    Application->Run();
    return !timedOut;
}
