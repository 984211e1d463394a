// SPDX-License-Identifier: MIT
#pragma once

// How long a monkey's events take. Nothing is asserted of it: the run's report names the
// slowest events, and only the watchdog (a step that never returns) fails a run.

#include "monkey_trace.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

class MonkeyTiming {
public:
    explicit MonkeyTiming(const MonkeyTrace &trace) : trace_(trace) {}

    // Runs one delivered event and notes the time it takes, less that of events delivered
    // inside it (a modal box's).
    template <class F> void Timed(F &&deliver) {
        QElapsedTimer timer;
        timer.start();
        const qint64 outerNested = nestedNs_;
        nestedNs_ = 0;
        deliver();
        const qint64 total = timer.nsecsElapsed();
        const qint64 own = total - nestedNs_;
        nestedNs_ = outerNested + total;
        if (own < kSlowNs)
            return;
        ++slowEvents_;
        slowest_.emplace_back(own, trace_.Last());
        std::sort(slowest_.begin(), slowest_.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
        if (slowest_.size() > kSlowestKept)
            slowest_.pop_back();
    }

    // The lines of the run's report that tell of time: events of a quarter second or more
    // (what a user notices), the slowest of them with the step that sent them.
    QStringList TimeReport() const {
        QStringList lines{
            QStringList{QStringLiteral("%1 slow events (250 ms or more)").arg(slowEvents_)}};
        for (const auto &[ns, what] : slowest_)
            lines << QStringLiteral("slow event, %1 ms: %2").arg(ns / 1000000).arg(what);
        return lines;
    }

private:
    static constexpr qint64 kSlowNs = 250'000'000;
    static constexpr std::size_t kSlowestKept = 5;

    const MonkeyTrace &trace_;
    qint64 nestedNs_ = 0;
    int slowEvents_ = 0;
    std::vector<std::pair<qint64, QString>> slowest_;
};
