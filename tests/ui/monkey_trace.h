// SPDX-License-Identifier: MIT
#pragma once

// A monkey run's record: the step it is at, its last steps for the failure report (and every
// step with MONKEY_TRACE=1), and its first failure.

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <deque>

class MonkeyTrace {
public:
    MonkeyTrace() : all_(qEnvironmentVariableIntValue("MONKEY_TRACE") != 0) {}

    qint64 step() const { return step_; }
    void SetStep(qint64 step) { step_ = step; }

    void Trace(const QString &what) {
        const QString line = QStringLiteral("%1: %2").arg(step_).arg(what);
        if (all_) {
#ifdef Q_OS_WIN
            qDebug("%s", qPrintable(line)); // under Wine only Qt Test's log reaches anyone
#else
            std::fprintf(stderr, "%s\n", qPrintable(line));
#endif
        }
        recent_.push_back(line);
        if (recent_.size() > kKept)
            recent_.pop_front();
    }
    // The step traced last, to name what an event belonged to.
    QString Last() const { return recent_.empty() ? QString() : recent_.back(); }

    // The first failure of a run; the test reports it with Recent().
    void Fail(const QString &what) {
        if (failure_.isEmpty())
            failure_ = what;
    }
    const QString &failure() const { return failure_; }

    QString Recent() const {
        QString s = QStringLiteral("last steps:");
        for (const QString &t : recent_)
            s += QStringLiteral("\n  ") + t;
        return s;
    }

private:
    static constexpr std::size_t kKept = 24;

    bool all_ = false;
    std::atomic<qint64> step_{0}; // read by the watchdog's thread
    std::deque<QString> recent_;
    QString failure_;
};
