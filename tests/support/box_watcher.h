// SPDX-License-Identifier: MIT
#pragma once

// Answers modal boxes while they are open. A box such as the error report runs its own loop
// until it is answered, so whoever raised it cannot look at it from outside: the watcher looks
// for it from a timer, which that loop runs, and hands each box once to `open` while it is
// open. `open` answers it (or leaves that to whoever watches next).

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

template <class Box = QWidget> class BoxWatcher {
public:
    // Checks every `ms` milliseconds, from the first loop that runs.
    explicit BoxWatcher(std::function<void(Box *)> open, int ms = 10) : open_(std::move(open)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(ms);
    }
    BoxWatcher(const BoxWatcher &) = delete;
    BoxWatcher &operator=(const BoxWatcher &) = delete;

    int shown() const { return shown_; } // boxes handed to `open` so far

private:
    void Look() {
        QWidget *modal = QApplication::activeModalWidget();
        Box *box = qobject_cast<Box *>(modal);
        if (!box || modal == last_)
            return;
        last_ = modal;
        ++shown_;
        open_(box);
    }

    std::function<void(Box *)> open_;
    QTimer timer_;
    QPointer<QWidget> last_; // the box handed over last, while it lives
    int shown_ = 0;
};
