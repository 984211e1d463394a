// SPDX-License-Identifier: MIT
#pragma once

// A monkey's events, sent through the window system as a user's would be (so a modal box or
// an open menu takes them first): keys, clicks, drags, pastes, each traced and timed.

#include "monkey_drag_end.h"
#include "monkey_input.h"
#include "monkey_timing.h"
#include "monkey_trace.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

class MonkeyEvents : public MonkeyInput {
public:
    MonkeyEvents(quint32 seed, MonkeyTrace &trace, MonkeyTiming &timing)
        : MonkeyInput(seed), trace_(trace), timing_(timing) {}

    // The window that takes the keyboard: an open menu, else a modal box, else the form.
    static QWindow *KeyWindow(QWidget *form) {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal->window()->windowHandle();
        return form->windowHandle();
    }

    void Key(QWindow *window, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        trace_.Trace(QStringLiteral("key %1 %2")
                         .arg(QKeySequence(key | mods).toString())
                         .arg(Focus(window)));
        timing_.Timed([&] { QTest::keyClick(window, key, mods); });
    }
    void Char(QWindow *window, char c) {
        trace_.Trace(QStringLiteral("char '%1' %2").arg(QLatin1Char(c)).arg(Focus(window)));
        timing_.Timed([&] { QTest::keyClick(window, c); });
    }

    // One of the keys a restless user presses.
    void RandomKey(QWindow *window) {
        switch (Below(6)) {
        case 0:
            return Char(window, char('0' + Below(10)));
        case 1:
            return Char(window, Pick({'+', '-', 'E', 'e', '.', ',', ' '}));
        case 2:
            return Char(window, char((Percent(50) ? 'a' : 'A') + Below(26)));
        case 3:
            return Key(window, Pick({Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
                                     Qt::Key_F2, Qt::Key_Backspace, Qt::Key_Delete}));
        case 4:
            if (Percent(30))
                return Key(window, Qt::Key_Backtab, Qt::ShiftModifier);
            return Key(window, Pick({Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right,
                                     Qt::Key_Up, Qt::Key_Down}));
        default:
            return Key(window, Pick({Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z}),
                       Qt::ControlModifier);
        }
    }

    // A random text on the clipboard, then Ctrl+V.
    void Paste(QWindow *window) {
        const QString text = RandomText();
        trace_.Trace(
            QStringLiteral("clipboard: %1 characters \"%2\"").arg(text.size()).arg(text.left(24)));
        QGuiApplication::clipboard()->setText(text);
        Key(window, Qt::Key_V, Qt::ControlModifier);
    }

    // A point of `w` in the coordinates of its top-level window: anywhere, or on one of its
    // children, which draws most clicks to the controls.
    QPoint RandomPoint(QWidget *widget) {
        QWidget *target = widget;
        const QList<QWidget *> children = widget->findChildren<QWidget *>();
        if (!children.isEmpty() && Percent(70)) {
            QWidget *child = children[Below(int(children.size()))];
            if (child->isVisible() && child->width() > 0 && child->height() > 0)
                target = child;
        }
        const QPoint local(Below(std::max(1, target->width())),
                           Below(std::max(1, target->height())));
        // Where the window shows it: a control outside a window made small is out of reach.
        const QRect shown = widget->window()->rect();
        const QPoint p = target->mapTo(widget->window(), local);
        return {std::clamp(p.x(), 0, shown.width() - 1), std::clamp(p.y(), 0, shown.height() - 1)};
    }

    // A click, double click, drag or right click at random points of `w`'s window.
    void RandomMouse(QWidget *widget) {
        QWindow *window = widget->window()->windowHandle();
        const QPoint p = RandomPoint(widget);
        switch (Below(8)) {
        case 0:
        case 1:
        case 2:
            return Click(window, p, Qt::LeftButton);
        case 3:
            trace_.Trace(
                QStringLiteral("double click %1,%2 %3").arg(p.x()).arg(p.y()).arg(At(window, p)));
            return timing_.Timed([&] { QTest::mouseDClick(window, Qt::LeftButton, {}, p); });
        case 4:
        case 5: {
            const QPoint q = RandomPoint(widget);
            trace_.Trace(QStringLiteral("drag %1,%2 to %3,%4 %5")
                             .arg(p.x())
                             .arg(p.y())
                             .arg(q.x())
                             .arg(q.y())
                             .arg(At(window, p)));
            timing_.Timed([&] { QTest::mousePress(window, Qt::LeftButton, {}, p); });
            [[maybe_unused]] const MonkeyDragEnd dragEnd(window, q);
            timing_.Timed([&] { QTest::mouseMove(window, (p + q) / 2); });
            timing_.Timed([&] { QTest::mouseMove(window, q); });
            return timing_.Timed([&] { QTest::mouseRelease(window, Qt::LeftButton, {}, q); });
        }
        case 6:
            return Click(window, p, Qt::RightButton);
        default:
            return Click(window, p, Qt::MiddleButton);
        }
    }

    void Click(QWindow *window, QPoint p, Qt::MouseButton button) {
        trace_.Trace(QStringLiteral("click %1 %2,%3 %4")
                         .arg(int(button))
                         .arg(p.x())
                         .arg(p.y())
                         .arg(At(window, p)));
        timing_.Timed([&] { QTest::mouseClick(window, button, {}, p); });
    }
    // A click in the middle of `w`.
    void ClickOn(QWidget *widget) {
        Click(widget->window()->windowHandle(),
              widget->mapTo(widget->window(), widget->rect().center()), Qt::LeftButton);
    }

    // With a right-click menu open: closed with Esc or a click elsewhere, or one of its entries
    // taken by mouse or keyboard.
    void AnswerMenu(QWidget *menu, QWidget *form) {
        QWindow *window = menu->windowHandle();
        switch (Below(5)) {
        case 0:
            return Key(window, Qt::Key_Escape);
        case 1:
            return Click(form->windowHandle(), RandomPoint(form), Qt::LeftButton);
        case 2:
            return Click(window, RandomPoint(menu), Qt::LeftButton);
        case 3:
            return Key(window, Pick({Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}));
        default:
            return RandomKey(window);
        }
    }

private:
    static QString Name(QWindow *window) {
        const QWidget *popup = QApplication::activePopupWidget();
        const QWidget *modal = QApplication::activeModalWidget();
        if (popup && popup->windowHandle() == window)
            return QStringLiteral("menu");
        if (modal && modal->windowHandle() == window)
            return QStringLiteral("box");
        return QStringLiteral("window");
    }

    // The window's name and the control at `p` in it, for the trace.
    static QString At(QWindow *window, QPoint p) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != window)
                continue;
            const QWidget *under = top->childAt(p);
            for (; under && under->objectName().isEmpty(); under = under->parentWidget()) {
            }
            return Name(window) + ' ' + (under ? under->objectName() : top->objectName());
        }
        return Name(window);
    }

    // The window's name and the control with the keyboard focus, for the trace.
    static QString Focus(QWindow *window) {
        const QWidget *focus = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                focus = top->focusWidget();
        for (; focus && focus->objectName().isEmpty(); focus = focus->parentWidget()) {
        }
        return Name(window) + ' ' + (focus ? focus->objectName() : QString());
    }

    MonkeyTrace &trace_;
    MonkeyTiming &timing_;
};
