// SPDX-License-Identifier: MIT
#pragma once

// How a monkey answers the error boxes its events raise: every box that opens is handed to the
// test's check and then answered, OK clicked, Enter or Esc, sometimes after other events (keys
// and clicks in the box, clicks on the window it blocks), sometimes with the answer posted
// rather than delivered at once. A menu those events open in the box (the message's, its
// scroll bar's) is closed with Esc before the box is answered, as the user who opened it
// would close it.

#include "box_watcher.h"
#include "errorbox.h"
#include "monkey_events.h"
#include "monkey_trace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

class MonkeyBoxes {
public:
    MonkeyBoxes(MonkeyEvents &events, MonkeyTrace &trace) : events_(events), trace_(trace) {}

    // From now on, boxes over `form` are handed to `check`, then answered.
    void Watch(QWidget *form, std::function<void(TErrorBox *)> check) {
        form_ = form;
        check_ = std::move(check);
        if (!watcher_) // looked for at every turn of the loop: a box waits for no timer
            watcher_ = std::make_unique<BoxWatcher<TErrorBox>>(
                [this](TErrorBox *box) { Answer(box, 0); }, 0);
    }
    int shown() const { return watcher_ ? watcher_->shown() : 0; }

private:
    void Answer(TErrorBox *box, int attempt) {
        if (!box->isVisible())
            return;
        if (attempt == 0) {
            trace_.Trace(QStringLiteral("box \"%1\"").arg(box->Text().left(60)));
            check_(box);
            // Other events first: keys and clicks in the box (its message selected, copied,
            // its menus opened), clicks on the window it blocks.
            for (int n = events_.Percent(40) ? events_.Below(4) : 0; n > 0 && box->isVisible(); --n)
                InBox(box, [&] { OtherEvent(box); });
        } else if (attempt > 3) {
            trace_.Fail(QStringLiteral("the error box stays open after %1 answers").arg(attempt));
            box->accept();
            return;
        }
        if (!box->isVisible())
            return;
        QWindow *window = box->windowHandle();
        // A box still open after an answer is closed as a user would, with OK or Esc.
        switch (attempt == 0 ? events_.Below(5) : events_.Pick({0, 3})) {
        case 0:
        case 1:
            if (QAbstractButton *ok = box->OkButton()) {
                events_.ClickOn(ok);
                break;
            }
            [[fallthrough]];
        case 2:
            events_.Key(window, events_.Pick({Qt::Key_Return, Qt::Key_Enter}));
            break;
        case 3:
            events_.Key(window, Qt::Key_Escape);
            break;
        default: {
            // Posted, as keys typed ahead are: the box's own loop takes it.
            const Qt::Key key = events_.Pick({Qt::Key_Return, Qt::Key_Escape});
            trace_.Trace(
                QStringLiteral("posted key %1 to the box").arg(QKeySequence(key).toString()));
            QWidget *to = box->focusWidget() ? box->focusWidget() : box;
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
            break;
        }
        }
        // Looked at again once the box's loop has run: it must have closed.
        QTimer::singleShot(0, box, [this, box, attempt] { Answer(box, attempt + 1); });
    }

    void OtherEvent(TErrorBox *box) {
        if (events_.Percent(50))
            events_.Key(box->windowHandle(),
                        events_.Pick({Qt::Key_Tab, Qt::Key_Left, Qt::Key_A, Qt::Key_C}),
                        events_.Pick({Qt::NoModifier, Qt::ControlModifier}));
        else if (events_.Percent(20))
            events_.Char(box->windowHandle(), events_.Pick({' ', '0', 'x'}));
        else
            events_.RandomMouse(events_.Percent(50) ? static_cast<QWidget *>(box) : form_);
    }

    // `event`, and then the menu it opened closed. While the box is open only it takes
    // events, so a menu open then is one of its own. Some menus (the message's) open and
    // return; others (the scroll bar's) run their own loop until answered, and are closed
    // from inside it.
    template <class F> void InBox(TErrorBox *box, F &&event) {
        QTimer::singleShot(0, box, [this] { CloseMenus(); });
        event();
        CloseMenus();
    }
    void CloseMenus() {
        for (int n = 0; QWidget *menu = QApplication::activePopupWidget(); ++n) {
            if (n == 4) {
                trace_.Fail(QStringLiteral("a menu over the error box does not close with Esc"));
                menu->close();
                return;
            }
            events_.Key(menu->windowHandle(), Qt::Key_Escape);
        }
    }

    MonkeyEvents &events_;
    MonkeyTrace &trace_;
    QWidget *form_ = nullptr;
    std::function<void(TErrorBox *)> check_;
    std::unique_ptr<BoxWatcher<TErrorBox>> watcher_;
};
