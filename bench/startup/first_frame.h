// SPDX-License-Identifier: MIT
#pragma once

// Ends a benchmark build of a program once its window's first frame is on the screen, and
// writes "first-frame-ns <ns>" to standard output: the time since STARTUP_FORK_NS, the
// CLOCK_MONOTONIC moment the runner forked. Without the variable it only quits.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

class FirstFrameProbe : public QObject {
public:
    explicit FirstFrameProbe(QObject *window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The window's own paint event comes first in a paint pass; the timer fires once the
        // whole pass (children too) has been drawn and flushed to the window system.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, &FirstFrameProbe::Report);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void Report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (const char *fork = std::getenv("STARTUP_FORK_NS")) {
            const long long start = std::atoll(fork);
            const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
            std::printf("first-frame-ns %lld\n", ns - start);
            std::fflush(stdout);
        }
        QCoreApplication::quit();
    }

    bool seen_ = false;
};
