// SPDX-License-Identifier: MIT
#pragma once

// A seeded monkey for a real window: random keys, clicks, drags, pastes and resizes, with the
// program's invariants checked after every step by the test that drives it. This is the run
// and the steps both programs take; what it types comes from MonkeyInput, its events from
// MonkeyEvents, its boxes are answered by MonkeyBoxes, its record kept by MonkeyTrace, its
// events timed by MonkeyTiming, a hung step ended by MonkeyWatchdog.
//
// MONKEY_SEED and MONKEY_STEPS replay one run; both are printed at start and with any failure,
// together with the last steps taken. MONKEY_TRACE=1 prints every step.

#include "errorbox.h"
#include "forms.h"
#include "monkey_boxes.h"
#include "monkey_events.h"
#include "monkey_log.h"
#include "monkey_timing.h"
#include "monkey_trace.h"
#include "monkey_watchdog.h"
#include "window_test.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

class Monkey : public MonkeyTrace, public MonkeyTiming, public MonkeyEvents {
public:
    Monkey(quint32 defaultSeed, qint64 defaultSteps)
        : MonkeyTiming(static_cast<const MonkeyTrace &>(*this)),
          MonkeyEvents(Seed(defaultSeed), *this, *this), seed_(Seed(defaultSeed)),
          steps_(Steps(defaultSteps)), watchdog_(Replay().toUtf8()) {
        QuietenOffscreenLog();
        std::fprintf(stderr, "%s\n", qPrintable(Replay()));
    }
    // The regional settings put back as the run found them: on Windows they are the user's,
    // kept in the registry, and outlast the test (under Wine, for every test of the prefix).
    ~Monkey() {
        if (localeChanged_)
            SetLocale(startLocale_);
    }
    Monkey(const Monkey &) = delete;
    Monkey &operator=(const Monkey &) = delete;

    quint32 seed() const { return seed_; }
    qint64 steps() const { return steps_; }

    // ---- steps both windows take -------------------------------------------------------------
    // Opens the program's main window and gives it the keyboard, as the desktop would.
    template <class Form> void Open(Form *&form) {
        if (!OpenMainWindow(form))
            Fail(QStringLiteral("the window did not open"));
        else
            form->activateWindow(); // with no window manager on the display, nobody else does
    }

    // The window's close box, which must end the program.
    void CloseBox(QWidget *form) {
        Trace(QStringLiteral("close box"));
        if (!RunEndsItself(form, [this, form] { Timed([form] { form->close(); }); }))
            Fail(QStringLiteral("the close box did not end the program"));
    }

    // The window resized to `least` plus up to `more` pixels.
    void RandomResize(QWidget *form, QSize least, QSize more) {
        const int width = least.width() + Below(more.width());
        const int height = least.height() + Below(more.height());
        Trace(QStringLiteral("resize to %1x%2").arg(width).arg(height));
        Timed([&] { form->resize(width, height); });
    }

    // The user's regional settings changed: a decimal comma or point.
    void RandomLocale() {
        const char *locale = Percent(50) ? "cs_CZ.UTF-8" : "C";
        Trace(QStringLiteral("locale %1").arg(locale));
        localeChanged_ = true;
        Timed([&] { SetLocale(locale); });
    }

    // After the program's window closed: the quit it asked for may still be queued, and once
    // delivered it makes every later event loop (a modal box's) return at once, which only a
    // new run of the application's loop clears. A program would have ended here; a test that
    // starts the window again runs the loop once, as the next program would.
    static void ForgetEndedProgram() {
        QCoreApplication::processEvents();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // Every error box that opens over `form` is handed to `check` and then answered.
    void WatchBoxes(QWidget *form, std::function<void(TErrorBox *)> check) {
        boxes_.Watch(form, std::move(check));
    }
    int boxesShown() const { return boxes_.shown(); }

    // ---- the run -----------------------------------------------------------------------------
    void BeginStep(qint64 step) {
        if (step > 0 && step % 50000 == 0) // a sign of life in long runs
            std::fprintf(stderr, "monkey: step %lld, %lld s, %lld windows\n",
                         static_cast<long long>(step),
                         static_cast<long long>((MonkeyWatchdog::Now() - started_) / 1000),
                         static_cast<long long>(QApplication::topLevelWidgets().size()));
        SetStep(step);
        watchdog_.Begin(step);
        if (Application)
            separator = Application->FormatSettings().DecimalSeparator;
    }
    void EndStep() { watchdog_.End(); }

    // The failure's report: how to replay the run, and its last steps.
    QByteArray Where() const {
        return QStringLiteral("MONKEY_SEED=%1 MONKEY_STEPS=%2 (failed at step %3)\n%4")
            .arg(seed_)
            .arg(steps_)
            .arg(step())
            .arg(Recent())
            .toUtf8();
    }

    // The run both window monkeys make: steps() times `step`, what it posted delivered, the
    // program started again by `restart` when the step ended it (`ended`), then `check`;
    // stopped at the first failure. True when no check failed.
    bool Run(const std::function<void()> &step, const std::function<bool()> &ended,
             const std::function<void()> &restart, const std::function<void()> &check) {
        for (qint64 i = 0; i < steps_ && failure().isEmpty(); ++i) {
            BeginStep(i);
            step();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (ended()) { // Konec, the close box, or Space on Konec
                Trace(QStringLiteral("started again"));
                restart();
            }
            check();
            EndStep();
        }
        return failure().isEmpty();
    }

private:
    static quint32 Seed(quint32 defaultSeed) {
        bool ok = false;
        const quint32 seed = qEnvironmentVariable("MONKEY_SEED").toUInt(&ok, 0);
        return ok ? seed : defaultSeed;
    }
    static qint64 Steps(qint64 defaultSteps) {
        bool ok = false;
        const qint64 steps = qEnvironmentVariable("MONKEY_STEPS").toLongLong(&ok);
        return ok && steps >= 0 ? steps : defaultSteps;
    }
    QString Replay() const {
        return QStringLiteral("monkey: MONKEY_SEED=%1 MONKEY_STEPS=%2").arg(seed_).arg(steps_);
    }

    const quint32 seed_;
    const qint64 steps_;
    const qint64 started_ = MonkeyWatchdog::Now();
    const QByteArray startLocale_ = qgetenv("LC_ALL"); // null when unset
    bool localeChanged_ = false;
    MonkeyWatchdog watchdog_;
    MonkeyBoxes boxes_{*this, *this};
};
