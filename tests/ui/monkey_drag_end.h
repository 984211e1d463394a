// SPDX-License-Identifier: MIT
#pragma once

// A drag of selected text runs the platform's drag loop inside the move that starts it, and
// that loop waits for the window system's mouse, which the monkey's synthesized mouse is not:
// the step would wait forever. Around a drag's moves, this guard ends such a loop.
//
// On Windows the loop waits, before it begins, for the window system's own next mouse message:
// the guard sends one each second the step goes on, a move with no button held, so the drag
// ends unstarted, as for a user whose button came up first. On X11 the loop is Qt's, in this
// thread, and ends on a button release: from inside it the guard moves the mouse on to the
// drag's end and lets the button go there, so the text is dropped as a user's drag drops it.
// Where no drag loop runs (offscreen) it never acts.

#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class MonkeyDragEnd {
public:
    MonkeyDragEnd(QWindow *, QPoint) : gui_(GetCurrentThreadId()) {
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            while (!done_.wait_for(lock, std::chrono::seconds(1), [this] { return finished_; })) {
                // The drag loop reads the window with the capture, else the one with the focus.
                GUITHREADINFO info{};
                info.cbSize = sizeof info;
                if (GetGUIThreadInfo(gui_, &info)) {
                    const HWND window = info.hwndCapture ? info.hwndCapture : info.hwndFocus;
                    if (window)
                        PostMessageW(window, WM_MOUSEMOVE, 0, 0);
                }
            }
        });
    }
    ~MonkeyDragEnd() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    MonkeyDragEnd(const MonkeyDragEnd &) = delete;
    MonkeyDragEnd &operator=(const MonkeyDragEnd &) = delete;

private:
    const DWORD gui_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};
#else
class MonkeyDragEnd {
public:
    // `end`: where the drag goes, in `window`'s coordinates.
    MonkeyDragEnd(QWindow *window, QPoint end)
        : window_(window), end_(end), level_(QThread::currentThread()->loopLevel()) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Only from a loop run inside the step: the drag's.
            if (QThread::currentThread()->loopLevel() <= level_ || !window_)
                return;
            QTest::mouseMove(window_, end_);
            QTest::mouseRelease(window_, Qt::LeftButton, {}, end_);
        });
        timer_.start();
    }
    MonkeyDragEnd(const MonkeyDragEnd &) = delete;
    MonkeyDragEnd &operator=(const MonkeyDragEnd &) = delete;

private:
    QPointer<QWindow> window_;
    QPoint end_;
    int level_;
    QTimer timer_;
};
#endif
