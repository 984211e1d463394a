// SPDX-License-Identifier: MIT
#pragma once

// What window tests do as a program's main would: start the application object, and run its
// message loop until the program ends.

#include "forms.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <functional>

// The application object, titled after `programPath` as the program file would title it.
inline void StartApplication(const char *programPath) {
    static int argc = 1;
    static QByteArray path;
    static char *argv[] = {nullptr, nullptr};
    path = programPath;
    argv[0] = path.data();
    new TApplication(argc, argv);
    Application->Initialize();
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
