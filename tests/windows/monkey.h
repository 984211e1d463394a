// SPDX-License-Identifier: MIT
#pragma once

// A seeded monkey for a real window: random keys, clicks, drags, pastes and resizes, all sent
// through the window system as a user's would be (so a modal box or an open menu takes them
// first), with the program's invariants checked after every step by the test that drives it.
// What it types and picks comes from MonkeyInput; this is the driver that delivers it, answers
// the boxes, times the events and runs the steps.
//
// MONKEY_SEED and MONKEY_STEPS replay one run; both are printed at start and with any failure,
// together with the last steps taken. MONKEY_TRACE=1 prints every step.

#include "box_watcher.h"
#include "errorbox.h"
#include "forms.h"
#include "monkey_input.h"
#include "window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

class Monkey : public MonkeyInput {
public:
    Monkey(quint32 defaultSeed, qint64 defaultSteps)
        : MonkeyInput(Seed(defaultSeed)), seed_(Seed(defaultSeed)) {
        bool ok = false;
        const qint64 steps = qEnvironmentVariable("MONKEY_STEPS").toLongLong(&ok);
        steps_ = ok && steps >= 0 ? steps : defaultSteps;
        trace_ = qEnvironmentVariableIntValue("MONKEY_TRACE") != 0;
        // What the offscreen platform says of every box and menu it shows: thousands of lines.
        static const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                static const QStringList noise = {"propagateSizeHints", "grabbing the keyboard",
                                                  "grabbing the mouse", "support raise()"};
                for (const QString &n : noise)
                    if (message.startsWith(QLatin1String("This plugin does not support")) &&
                        message.contains(n))
                        return;
                previous(type, context, message);
            });
        std::fprintf(stderr, "monkey: MONKEY_SEED=%u MONKEY_STEPS=%lld\n", seed_,
                     static_cast<long long>(steps_));
        // A step that never returns cannot fail a check; the watchdog ends the run instead.
        watchdog_ = std::thread([this] { Watch(); });
    }
    ~Monkey() {
        stop_ = true;
        watchdog_.join();
    }
    Monkey(const Monkey &) = delete;
    Monkey &operator=(const Monkey &) = delete;

    quint32 seed() const { return seed_; }
    qint64 steps() const { return steps_; }
    qint64 step() const { return step_; }

    // ---- events, as the window system delivers them -----------------------------------------
    // The window that takes the keyboard: an open menu, else a modal box, else the form.
    static QWindow *KeyWindow(QWidget *form) {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal->window()->windowHandle();
        return form->windowHandle();
    }

    void Key(QWindow *window, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        Trace(QStringLiteral("key %1 %2")
                  .arg(QKeySequence(key | mods).toString())
                  .arg(Focus(window)));
        Timed([&] { QTest::keyClick(window, key, mods); });
    }
    void Char(QWindow *window, char c) {
        Trace(QStringLiteral("char '%1' %2").arg(QLatin1Char(c)).arg(Focus(window)));
        Timed([&] { QTest::keyClick(window, c); });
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
        Trace(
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
            Trace(QStringLiteral("double click %1,%2 %3").arg(p.x()).arg(p.y()).arg(At(window, p)));
            return Timed([&] { QTest::mouseDClick(window, Qt::LeftButton, {}, p); });
        case 4:
        case 5: {
            const QPoint q = RandomPoint(widget);
            Trace(QStringLiteral("drag %1,%2 to %3,%4 %5")
                      .arg(p.x())
                      .arg(p.y())
                      .arg(q.x())
                      .arg(q.y())
                      .arg(At(window, p)));
            Timed([&] { QTest::mousePress(window, Qt::LeftButton, {}, p); });
            Timed([&] { QTest::mouseMove(window, (p + q) / 2); });
            Timed([&] { QTest::mouseMove(window, q); });
            return Timed([&] { QTest::mouseRelease(window, Qt::LeftButton, {}, q); });
        }
        case 6:
            return Click(window, p, Qt::RightButton);
        default:
            return Click(window, p, Qt::MiddleButton);
        }
    }

    void Click(QWindow *window, QPoint p, Qt::MouseButton button) {
        Trace(QStringLiteral("click %1 %2,%3 %4")
                  .arg(int(button))
                  .arg(p.x())
                  .arg(p.y())
                  .arg(At(window, p)));
        Timed([&] { QTest::mouseClick(window, button, {}, p); });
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

    // ---- error boxes ---------------------------------------------------------------------------
    // Every message box that opens is handed to `check` and then answered: OK clicked, Enter or
    // Esc, sometimes after other events (keys in the box, clicks on the window it blocks), and
    // sometimes with the answer posted rather than delivered at once.
    void WatchBoxes(QWidget *form, std::function<void(TErrorBox *)> check) {
        form_ = form;
        check_ = std::move(check);
        if (!watcher_) // looked for at every turn of the loop: a box waits for no timer
            watcher_ = std::make_unique<BoxWatcher<TErrorBox>>(
                [this](TErrorBox *box) { OnBox(box, 0); }, 0);
    }
    int boxesShown() const { return watcher_ ? watcher_->shown() : 0; }

    // ---- failures, timing, trace ----------------------------------------------------------------
    // The first failure of a run; the test reports it with Where().
    void Fail(const QString &what) {
        if (failure_.isEmpty())
            failure_ = what;
    }
    const QString &failure() const { return failure_; }

    void BeginStep(qint64 step) {
        if (step > 0 && step % 50000 == 0) // a sign of life in long runs
            std::fprintf(stderr, "monkey: step %lld, %lld s, %lld windows\n",
                         static_cast<long long>(step),
                         static_cast<long long>((Now() - started_) / 1000),
                         static_cast<long long>(QApplication::topLevelWidgets().size()));
        step_ = step;
        stepStarted_ = Now();
        if (Application)
            separator = Application->FormatSettings().DecimalSeparator;
    }
    void EndStep() { stepStarted_ = 0; }

    QByteArray Where() const {
        QString s = QStringLiteral("MONKEY_SEED=%1 MONKEY_STEPS=%2 (failed at step %3)")
                        .arg(seed_)
                        .arg(steps_)
                        .arg(step_);
        s += QStringLiteral("\nlast steps:");
        for (const QString &t : recent_)
            s += QStringLiteral("\n  ") + t;
        return s.toUtf8();
    }

    void Trace(const QString &what) {
        const QString line = QStringLiteral("%1: %2").arg(step_).arg(what);
        if (trace_)
            std::fprintf(stderr, "%s\n", qPrintable(line));
        recent_.push_back(line);
        if (recent_.size() > 24)
            recent_.pop_front();
    }

    // Runs one delivered event and notes the time it takes, less that of events delivered
    // inside it (a modal box's). Nothing is asserted of it: the run's report names the
    // slowest events, and only the watchdog (a step that never returns) fails a run.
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
        slowest_.emplace_back(own, recent_.empty() ? QString() : recent_.back());
        std::sort(slowest_.begin(), slowest_.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
        if (slowest_.size() > kSlowestKept)
            slowest_.pop_back();
    }

    // The run both window monkeys make: steps() times `step`, what it posted delivered, the
    // program started again by `restart` when the step ended it (`ended`), then `check`;
    // stopped at the first failure. True when no check failed.
    bool Run(const std::function<void()> &step, const std::function<bool()> &ended,
             const std::function<void()> &restart, const std::function<void()> &check) {
        for (qint64 i = 0; i < steps_ && failure_.isEmpty(); ++i) {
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
        return failure_.isEmpty();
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
    static constexpr qint64 kHangMs = 60'000; // a step that has not returned by then never will

    static quint32 Seed(quint32 defaultSeed) {
        bool ok = false;
        const quint32 seed = qEnvironmentVariable("MONKEY_SEED").toUInt(&ok, 0);
        return ok ? seed : defaultSeed;
    }

    void OnBox(TErrorBox *box, int attempt) {
        if (!box->isVisible())
            return;
        if (attempt == 0) {
            Trace(QStringLiteral("box \"%1\"").arg(box->Text().left(60)));
            check_(box);
            // Other events first: keys and clicks in the box (its details opened and closed),
            // clicks on the window it blocks.
            for (int n = Percent(40) ? Below(4) : 0; n > 0 && box->isVisible(); --n) {
                if (Percent(50))
                    Key(box->windowHandle(),
                        Pick({Qt::Key_Tab, Qt::Key_Left, Qt::Key_A, Qt::Key_C}),
                        Pick({Qt::NoModifier, Qt::ControlModifier}));
                else if (Percent(20))
                    Char(box->windowHandle(), Pick({' ', '0', 'x'}));
                else
                    RandomMouse(Percent(50) ? static_cast<QWidget *>(box) : form_);
            }
        } else if (attempt > 3) {
            Fail(QStringLiteral("the error box stays open after %1 answers").arg(attempt));
            box->accept();
            return;
        }
        if (!box->isVisible())
            return;
        QWindow *window = box->windowHandle();
        // A box still open after an answer is closed as a user would, with OK or Esc.
        switch (attempt == 0 ? Below(5) : Pick({0, 3})) {
        case 0:
        case 1:
            if (QAbstractButton *ok = box->OkButton()) {
                ClickOn(ok);
                break;
            }
            [[fallthrough]];
        case 2:
            Key(window, Pick({Qt::Key_Return, Qt::Key_Enter}));
            break;
        case 3:
            Key(window, Qt::Key_Escape);
            break;
        default: {
            // Posted, as keys typed ahead are: the box's own loop takes it.
            const Qt::Key key = Pick({Qt::Key_Return, Qt::Key_Escape});
            Trace(QStringLiteral("posted key %1 to the box").arg(QKeySequence(key).toString()));
            QWidget *to = box->focusWidget() ? box->focusWidget() : box;
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
            break;
        }
        }
        // Looked at again once the box's loop has run: it must have closed.
        QTimer::singleShot(0, box, [this, box, attempt] { OnBox(box, attempt + 1); });
    }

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

private:
    static qint64 Now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Watch() {
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const qint64 started = stepStarted_;
            if (started && Now() - started > kHangMs) {
                std::fprintf(stderr,
                             "monkey: step %lld has not returned in %lld s: hung\n"
                             "monkey: MONKEY_SEED=%u MONKEY_STEPS=%lld\n",
                             static_cast<long long>(step_.load()),
                             static_cast<long long>(kHangMs / 1000), seed_,
                             static_cast<long long>(steps_));
                std::_Exit(3);
            }
        }
    }

    quint32 seed_ = 0;
    qint64 steps_ = 0;
    bool trace_ = false;
    std::atomic<qint64> step_{0};
    std::atomic<qint64> stepStarted_{0};
    const qint64 started_ = Now();
    std::atomic<bool> stop_{false};
    std::thread watchdog_;
    std::deque<QString> recent_;
    QString failure_;
    qint64 nestedNs_ = 0;
    int slowEvents_ = 0;
    std::vector<std::pair<qint64, QString>> slowest_;
    QWidget *form_ = nullptr;
    std::function<void(TErrorBox *)> check_;
    std::unique_ptr<BoxWatcher<TErrorBox>> watcher_;
};
