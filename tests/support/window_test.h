// SPDX-License-Identifier: MIT
#pragma once

// What window tests and window benchmarks do as a program's main would: start the application
// object, and run its message loop until the program ends.

#include "forms.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// The application object, initialised, titled after `programPath` as the program file would
// title it (by default the test's own path). It makes the Qt application unless one exists.
[[nodiscard]] inline std::unique_ptr<TApplication> StartApplication(QByteArray programPath = {}) {
    static int argc = 1;
    static QByteArray path;
    static char *argv[] = {nullptr, nullptr};
    path =
        programPath.isEmpty() ? QCoreApplication::arguments().value(0).toLocal8Bit() : programPath;
    argv[0] = path.data();
    auto app = std::make_unique<TApplication>(argc, argv);
    Application->Initialize();
    return app;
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
