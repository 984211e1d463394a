// SPDX-License-Identifier: MIT
#pragma once

// On Windows a drag of selected text waits, before the system's drag loop begins, for the
// window system's own next mouse message, which the monkey's synthesized mouse never sends: its
// drag would wait forever. Around a drag's moves, this guard sends that message each second the
// step goes on, a move with no button held, so the drag ends unstarted, as for a user
// whose button came up first. Elsewhere it does nothing.

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class MonkeyDragEnd {
public:
    MonkeyDragEnd() : gui_(GetCurrentThreadId()) {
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
struct MonkeyDragEnd {};
#endif
