// SPDX-License-Identifier: MIT
#pragma once

// A step that never returns cannot fail a check: the watchdog, on a thread of its own, ends
// the run instead, naming the step and how to replay it.

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

class MonkeyWatchdog {
public:
    // `replay`: the line that replays the run (MONKEY_SEED=... MONKEY_STEPS=...).
    explicit MonkeyWatchdog(QByteArray replay) : replay_(std::move(replay)) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~MonkeyWatchdog() {
        stop_ = true;
        thread_.join();
    }
    MonkeyWatchdog(const MonkeyWatchdog &) = delete;
    MonkeyWatchdog &operator=(const MonkeyWatchdog &) = delete;

    static qint64 Now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void Begin(qint64 step) {
        step_ = step;
        started_ = Now();
    }
    void End() { started_ = 0; }

private:
    static constexpr qint64 kHangMs = 60'000; // a step that has not returned by then never will

    void Watch() {
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const qint64 started = started_;
            if (started && Now() - started > kHangMs) {
                // Through Qt's log too: under Wine a window test's stderr reaches no one, its
                // Qt Test log does.
                qCritical("monkey: step %lld has not returned in %lld s: hung\n%s",
                          static_cast<long long>(step_.load()),
                          static_cast<long long>(kHangMs / 1000), replay_.constData());
                std::fprintf(stderr, "monkey: step %lld has not returned in %lld s: hung\n%s\n",
                             static_cast<long long>(step_.load()),
                             static_cast<long long>(kHangMs / 1000), replay_.constData());
                std::fflush(nullptr);
                std::_Exit(3);
            }
        }
    }

    const QByteArray replay_;
    std::atomic<qint64> step_{0};
    std::atomic<qint64> started_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
