// SPDX-License-Identifier: MIT
#pragma once

// What window tests and window benchmarks do as a program's main would: start the program, and
// run its message loop until the program ends.

#include "forms.h"
#include "program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

// A test's main, as the main of the program named `name` ("Sferon", "Vektum"): the program's
// start (vcl::TProgram) makes the Qt application and the application object, then Qt Test runs
// the test object.
#define WINDOW_TEST_MAIN(name, TestObject)                                                         \
    int main(int argc, char **argv) {                                                              \
        vcl::TProgram program(argc, argv,                                                          \
                              {name, "io.github.vector_geometry.test", "0", #TestObject});         \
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

// A program's main window opened as its main opens it: made by the application object, shown,
// and (`active`) given the keyboard, which with no window manager on the display nobody else
// does. False when it never appeared.
template <class Form> [[nodiscard]] bool OpenMainWindow(Form *&form, bool active = false) {
    Application->CreateForm(form);
    if (!form)
        return false;
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return false;
    if (!active)
        return true;
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

// The window closed for good, as the program's end destroys it.
template <class Form> void CloseMainWindow(Form *&form) {
    delete form;
    form = nullptr;
}

#ifdef Q_OS_WIN
// Windows keeps the separator in the user's regional settings (sDecimal of HKCU, Control
// Panel, International), which the Control Panel sets and then announces to every window.
// Null: the setting the test started with.
inline void SetRegionalDecimal(const QByteArray &lcAll) {
    static const QString initial = [] {
        wchar_t s[8] = {};
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, s, 8);
        return QString::fromWCharArray(s);
    }();
    QString separator = initial;
    if (!lcAll.isNull())
        separator = (lcAll == "C" ? QLocale::c() : QLocale(QString::fromLatin1(lcAll.left(5))))
                        .decimalPoint();
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, qUtf16Printable(separator));
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->windowHandle())
            SendMessageW(reinterpret_cast<HWND>(window->winId()), WM_SETTINGCHANGE, 0,
                         reinterpret_cast<LPARAM>(L"intl"));
}
#endif

// Sets LC_ALL (null: unsets it) and tells the program, as the system does when the user changes
// the regional settings; on Windows changes those settings' decimal separator to the locale's.
inline void SetLocale(const QByteArray &lcAll) {
    if (lcAll.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", lcAll);
#ifdef Q_OS_WIN
    SetRegionalDecimal(lcAll);
#else
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
#endif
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
