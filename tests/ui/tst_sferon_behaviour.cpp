// SPDX-License-Identifier: MIT
// The intersection window as a new user tries it with keyboard and mouse: Tab from an open cell
// editor, clicks on the result line, pasted line breaks and the error box for a long message.
#include "box_watcher.h"
#include "context_menu.h"
#include "errorbox.h"
#include "form1.h"
#include "sferon_inputs.h"
#include "window_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <new>
#include <utility>

// Set, the boxes' next check for room to lay a text out fails, as when memory runs out. This
// definition is linked in place of the library's, which has a file of its own for it.
static bool failNextRoomCheck = false;
void vcl::CheckRoomToLayOut(qsizetype) {
    if (std::exchange(failNextRoomCheck, false))
        throw std::bad_alloc();
}

namespace {

// Opens the in-place editor on a cell with a first key, as typing into the grid does.
QLineEdit *EditCell(TStringGrid *grid, int row, const QString &first) {
    grid->setFocus();
    grid->setCurrentCell(row, 0);
    QTest::keyClicks(grid, first);
    return grid->findChild<QLineEdit *>();
}

QWidget *Focused() { return QApplication::focusWidget(); }

// The text on the system's own clipboard, as another program would paste it; on Windows read
// past Qt, whose own answer for its own data is that data.
QString SystemClipboardText() {
#ifdef Q_OS_WIN
    QString text;
    if (!OpenClipboard(nullptr))
        return QStringLiteral("(the clipboard does not open)");
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *chars = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = QString::fromWCharArray(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
#else
    return QGuiApplication::clipboard()->text();
#endif
}

// What the error box showed, read while it is open.
struct ShownBox {
    QString text;  // the message as it reads
    QString drawn; // the message view's text
    QRect geometry;
    QRect screen;         // the free area of the box's screen
    bool scrolls = false; // more text than the message's height
    bool bar = false;     // the scroll bar shown
};

// `raise` opens the box; `whileOpen` acts in it before it is answered with OK.
ShownBox CatchErrorBox(const std::function<void()> &raise,
                       const std::function<void(TErrorBox *)> &whileOpen = {}) {
    ShownBox shown;
    const BoxWatcher<TErrorBox> watcher([&](TErrorBox *box) {
        shown.text = box->Text();
        shown.drawn = box->MessageView()->toPlainText();
        shown.geometry = box->frameGeometry();
        shown.screen = box->screen()->availableGeometry();
        shown.scrolls = box->MessageView()->verticalScrollBar()->maximum() > 0;
        shown.bar = box->MessageView()->verticalScrollBar()->isVisible();
        if (whileOpen)
            whileOpen(box);
        box->accept();
    });
    raise();
    return shown;
}

// The x at which each character of the first line of `view` is drawn, by logical position.
QList<qreal> DrawnAt(QTextEdit *view) {
    const QTextBlock block = view->document()->firstBlock();
    const QTextLine line = block.layout()->lineAt(0);
    QList<qreal> x;
    for (int i = 0; i < line.textLength(); ++i)
        x << line.cursorToX(i);
    return x;
}

} // namespace

class TestSferonBehaviour : public QObject {
    Q_OBJECT

    QStringList errors_;

private slots:
    void initTestCase() { StartApplication("/usr/bin/Sferon"); }

    void init() {
        RecordErrors(errors_);
        QVERIFY(OpenMainWindow(Form1, true));
    }

    void cleanup() { CloseMainWindow(Form1); }

    // Tab and Shift+Tab from an open cell editor follow the window's keyboard order, as from
    // the grid itself, and what was typed stays the cell's value.
    void tabFromOpenCellEditor_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("next");
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
        // From every cell to the neighbours of its grid in the keyboard order: the last
        // cell's Tab does not wrap to the first, nor the first's Shift+Tab to the last.
        const QStringList order = KeyboardOrder();
        for (const ProblemInput &in : kProblemInputs) {
            if (in.row < 0)
                continue;
            const qsizetype at = order.indexOf(QLatin1String(in.control));
            const QString next = order[(at + 1) % order.size()];
            const QString previous = order[(at + order.size() - 1) % order.size()];
            QTest::addRow("%s, Tab", in.name)
                << in.control << in.row << int(Qt::Key_Tab) << none << next;
            QTest::addRow("%s, Shift+Tab", in.name)
                << in.control << in.row << int(Qt::Key_Tab) << shift << previous;
            QTest::addRow("%s, Backtab", in.name)
                << in.control << in.row << int(Qt::Key_Backtab) << shift << previous;
        }
    }
    void tabFromOpenCellEditor() {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, next);
        auto *g = Form1->findChild<TStringGrid *>(grid);
        QLineEdit *editor = EditCell(g, row, "7");
        QVERIFY(editor);
        QTest::keyClicks(editor, ".5");
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(Focused());
        QCOMPARE(Focused()->objectName(), next);
        QCOMPARE(g->cellText(0, row), QString("7.5"));
        QTRY_VERIFY(!g->findChild<QLineEdit *>()); // the editor is closed
        // The value counts: a calculation reads it.
        PressAndWait();
        QCOMPARE(errors_, QStringList());
    }

    // Right after start, a digit and Tab: the issue as a user meets it.
    void typedDigitThenTabLeavesTheGrid() {
        QCOMPARE(Focused(), static_cast<QWidget *>(Form1->StringGridU));
        QTest::keyClick(Focused(), '7');
        QVERIFY(qobject_cast<QLineEdit *>(Focused()));
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(Focused(), static_cast<QWidget *>(Form1->StringGridA));
        QCOMPARE(QString::fromStdString(Form1->StringGridU->Cells[0][0]), QString("7"));
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(Focused(), static_cast<QWidget *>(Form1->EditS1));
    }

    // Clicks on the result line select its text but never take the focus, the first or any
    // later one; the next Tab goes on from where the user was.
    void resultLineClicksKeepTheFocus() {
        PressAndWait();
        Form1->EditS2->setFocus();
        TStaticText *st = Form1->StaticText5;
        const QPoint at(8, st->height() / 2); // on its first word
        for (int click = 0; click < 3; ++click) {
            QTest::mouseClick(st, Qt::LeftButton, {}, at);
            QCOMPARE(Focused(), static_cast<QWidget *>(Form1->EditS2));
        }
        QTest::mouseDClick(st, Qt::LeftButton, {}, at);
        QCOMPARE(st->selectedText(), QString("Pruseciky")); // a word, as a double click takes
        QCOMPARE(Focused(), static_cast<QWidget *>(Form1->EditS2));
        QTest::keyClick(Form1->EditS2, Qt::Key_Tab);
        QCOMPARE(Focused(), static_cast<QWidget *>(Form1->EditS3));
    }

    // A text that comes in is kept up to its first line break, in an edit box and in a cell
    // editor, by every way text comes in: pasted (keys, menu, middle button), dropped, an input
    // method's commit; typed, a break is not taken and the typing goes on. Every break Unicode
    // ends a line with; what stood after the cursor stays.
    void textComesInAsOneLine_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("before"); // '|': the text cursor
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("result");
        const char16_t breaks[] = {u'\n', u'\r', u'\v', u'\f', 0x85, 0x2028, 0x2029};
        for (const char *target : {"r", "cell"}) {
            for (const char *way : {"Ctrl+V", "Shift+Insert", "menu", "middle button", "drop",
                                    "input method", "typed"}) {
                const bool typed = QLatin1String(way) == QLatin1String("typed");
                for (const char16_t b : breaks)
                    QTest::addRow("%s, %s: U+%04X", target, way, unsigned(b))
                        << target << way << "4|"
                        << "1.5" + QString(QChar(b)) + "2" << (typed ? "41.52" : "41.5");
                QTest::addRow("%s, %s: plain number", target, way) << target << way << "4|"
                                                                   << "1.5"
                                                                   << "41.5";
                QTest::addRow("%s, %s: inside the text", target, way)
                    << target << way << "4|5" << QString("1.5") + QChar(0x2028) + "2"
                    << (typed ? "41.525" : "41.55");
            }
            QTest::addRow("%s: CR LF and a second line", target) << target << "Ctrl+V"
                                                                 << "4|"
                                                                 << "1.5\r\n2.5\r\n"
                                                                 << "41.5";
            QTest::addRow("%s: break first", target) << target << "Ctrl+V"
                                                     << "4|"
                                                     << "\n1.5"
                                                     << "4";
            QTest::addRow("%s: no break, tab kept", target) << target << "Ctrl+V"
                                                            << "4|"
                                                            << "\t1"
                                                            << "4\t1";
        }
    }
    void textComesInAsOneLine() {
        QFETCH(QString, target);
        QFETCH(QString, way);
        QFETCH(QString, before);
        QFETCH(QString, incoming);
        QFETCH(QString, result);
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (way == "middle button" && !clipboard->supportsSelection())
            QSKIP("this platform has no mouse selection to paste");
        const qsizetype cursor = before.indexOf('|');
        before.remove(cursor, 1);
        QLineEdit *edit = Form1->EditR;
        edit->setText(before);
        if (target == "cell") {
            Form1->StringGridU->setCellText(0, 1, before);
            Form1->StringGridU->setFocus();
            Form1->StringGridU->setCurrentCell(1, 0);
            QTest::keyClick(Form1->StringGridU, Qt::Key_F2); // opens the editor on the cell's text
            edit = Form1->StringGridU->findChild<QLineEdit *>();
            QVERIFY(edit);
        }
        edit->setFocus();
        edit->setCursorPosition(int(cursor));
        // Where a click or a drop puts the text cursor there.
        QList<int> xs;
        for (int x = 0; x < edit->width(); ++x)
            if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == cursor)
                xs << x;
        QVERIFY(!xs.isEmpty());
        const QPoint at(xs.at(xs.size() / 2), edit->height() / 2);
        clipboard->setText(incoming,
                           way == "middle button" ? QClipboard::Selection : QClipboard::Clipboard);
        if (way == "Ctrl+V") {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (way == "Shift+Insert") {
            QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == "menu") {
            QVERIFY(TriggerContextMenuAction(edit, at, "edit-paste"));
        } else if (way == "middle button") {
            QTest::mouseClick(edit, Qt::MiddleButton, {}, at);
        } else if (way == "drop") {
            QMimeData data;
            data.setText(incoming);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &drop);
            QVERIFY(drop.isAccepted());
        } else if (way == "input method") {
            QInputMethodEvent commit;
            commit.setCommitString(incoming);
            QApplication::sendEvent(edit, &commit);
        } else if (way == "typed") {
            // Each character as its key gives it, as xdotool types a line separator.
            for (const QChar c : std::as_const(incoming)) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &release);
            }
        }
        QCOMPARE(edit->text(), result);
        if (target == "cell")
            QCOMPARE(Form1->StringGridU->cellText(0, 1), result);
        // Qt's own history is out of reach: its undo does nothing, the box's takes the edit back.
        edit->QLineEdit::undo();
        QCOMPARE(edit->text(), result);
        QTest::keySequence(edit, QKeySequence::keyBindings(QKeySequence::Undo).value(0));
        QCOMPARE(edit->text(), before);
    }

    // The issue as a user meets it: a number copied with its line break calculates.
    void pastedNumberWithLineBreakCalculates() {
        QGuiApplication::clipboard()->setText("1.5\n");
        Form1->EditR->setFocus();
        Form1->EditR->selectAll();
        QTest::keyClick(Form1->EditR, Qt::Key_V, Qt::ControlModifier);
        PressAndWait();
        QCOMPARE(errors_, QStringList());
        QCOMPARE(Result(), QString("Pruseciky [3.401;2.802;2.203]; [2.599;1.198;-0.203]"));
    }

    // The error box shows a long message whole, wrapped anywhere inside the box and the box on
    // the screen it opens on; beyond what the screen holds, the message scrolls, with its bar.
    void errorBoxShowsLongMessages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scrolls"); // 1 on any screen, 0 on none, -1 as the screen needs
        const auto digits = [](int n) { return "1" + QString(n - 1, '7') + "x"; };
        QTest::newRow("a hundred") << digits(100) << 0;
        QTest::newRow("three thousand") << digits(3000) << -1;
        QTest::newRow("40,000 x") << QString(40000, 'x') << 1;
        QTest::newRow("60,000 x") << QString(60000, 'x') << 1;
        QTest::newRow("a megabyte") << digits(1 << 20) << 1;
        QTest::newRow("ten megabytes") << digits(10 << 20) << 1;
    }
    void errorBoxShowsLongMessages() {
        QFETCH(QString, text);
        QFETCH(int, scrolls);
        const QString whole = "'" + text + "' is not a valid floating point value.";
        Form1->EditR->setText(text);
        Application->OnException = nullptr;
        const ShownBox box = CatchErrorBox(
            [] { PressAndWait(); },
            [](TErrorBox *shown) {
                if (const QByteArray path = qgetenv("SCREENSHOT_BOX"); !path.isEmpty())
                    shown->grab().save(QString::fromLocal8Bit(path));
            });
        QVERIFY2(box.screen.contains(box.geometry), qPrintable(QString("%1x%2 on %3x%4")
                                                                   .arg(box.geometry.width())
                                                                   .arg(box.geometry.height())
                                                                   .arg(box.screen.width())
                                                                   .arg(box.screen.height())));
        QCOMPARE(box.text, whole);
        QCOMPARE(box.drawn, TErrorBox::Isolated(whole));
        // Whole in the box, or a bar to scroll it with.
        QCOMPARE(box.bar, box.scrolls);
        if (scrolls >= 0)
            QCOMPARE(box.scrolls, scrolls == 1);
    }

    // A quoted text cannot move the sentence around it: the opening quote is drawn first, the
    // sentence after the closing one in its own order, and a copy gives the message itself.
    void errorBoxIsolatesTheQuotedText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("right-to-left override") << QString(QChar(0x202E)) + "4";
        QTest::newRow("leading RLM") << QString(QChar(0x200F)) + "4";
        QTest::newRow("Arabic letter") << QString::fromUtf8("\u06284");
        QTest::newRow("unclosed RLE") << QString(QChar(0x202B)) + "4x";
        QTest::newRow("the user's own isolates")
            << QString(QChar(0x2067)) + "4" + QChar(0x2069) + QChar(0x2069);
        QTest::newRow("U+2069 4 U+202E") << QString(QChar(0x2069)) + "4" + QChar(0x202E);
        QTest::newRow("U+2069 abc U+202E") << QString(QChar(0x2069)) + "abc" + QChar(0x202E);
        QTest::newRow("U+202C 4 U+202E") << QString(QChar(0x202C)) + "4" + QChar(0x202E);
        QTest::newRow("unclosed RLI") << QString(QChar(0x2067)) + "4";
        QTest::newRow("200 pops, then an override")
            << QString(200, QChar(0x2069)) + "4" + QChar(0x202E);
        QTest::newRow("file separator, then an override")
            << "4" + QString(QChar(0x1C)) + QChar(0x2069) + QChar(0x202E) + "x";
        QTest::newRow("plain") << "abc";
        QTest::newRow("plain number") << "12.5x";
    }
    void errorBoxIsolatesTheQuotedText() {
        QFETCH(QString, text);
        const QString message = "'" + text + "' is not a valid floating point value.";
        Form1->EditR->setText(text);
        Application->OnException = nullptr;
        QGuiApplication::clipboard()->clear();
        QList<qreal> x;
        QList<qsizetype> added;
        CatchErrorBox([] { PressAndWait(); },
                      [&](TErrorBox *box) {
                          TErrorBox::Isolated(box->Text(), &added);
                          x = DrawnAt(box->MessageView());
                          box->MessageView()->selectAll();
                          box->MessageView()->copy();
                      });
        QVERIFY(!added.isEmpty());
        const qsizetype close = added.last();
        QCOMPARE(x.size(), message.size() + added.size()); // on one line
        for (qsizetype i = 1; i < x.size(); ++i)
            QVERIFY2(x[0] <= x[i], qPrintable(QString::number(i)));
        // After the closing isolate, which has no width, the sentence left to right.
        for (qsizetype i = close + 1; i < x.size(); ++i) {
            if (i > close + 1)
                QVERIFY2(x[i] > x[i - 1], qPrintable(QString::number(i)));
            for (qsizetype k = 1; k < close; ++k)
                QVERIFY2(x[i] >= x[k], qPrintable(QString("%1 %2").arg(i).arg(k)));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), message);
    }

    // The box answers as the standard report does: Enter and Esc close it, also with the
    // message clicked into; OK has the focus; a part selected and copied is that part.
    void errorBoxKeysAndCopy_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inMessage");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter in the message") << int(Qt::Key_Enter) << true;
        QTest::newRow("Esc in the message") << int(Qt::Key_Escape) << true;
    }
    void errorBoxKeysAndCopy() {
        QFETCH(int, key);
        QFETCH(bool, inMessage);
        const QString digits = "1" + QString(99, '7');
        Form1->EditR->setText(digits + "x");
        Application->OnException = nullptr;
        bool closed = false, okFocused = false;
        QString copied;
        const BoxWatcher<TErrorBox> watcher([&](TErrorBox *box) {
            okFocused = box->focusWidget() == box->OkButton();
            QTextEdit *view = box->MessageView();
            QTextCursor part(view->document());
            part.setPosition(20);
            part.setPosition(61, QTextCursor::KeepAnchor);
            view->setTextCursor(part);
            view->copy();
            copied = QGuiApplication::clipboard()->text();
            if (inMessage)
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
            // The box's own focus: a window manager (Wine's) may not have activated it yet.
            QTest::keyClick(box->focusWidget(), Qt::Key(key));
            closed = !box->isVisible();
            if (!closed)
                box->accept();
        });
        PressAndWait();
        QVERIFY(okFocused);
        QVERIFY(closed);
        QCOMPARE(copied, QString(QChar('\'') + digits + "x' is not a valid floating point value.")
                             .sliced(19, 41)); // one isolate before the part
    }

    // Ctrl+C in the box: on Windows the whole box in Windows' own form, whatever has the focus
    // in it, unless part of the message is selected; elsewhere only a selection, where it has
    // the focus.
    void errorBoxCtrlC_data() {
        QTest::addColumn<bool>("clickMessage");
        QTest::addColumn<bool>("selectPart");
        QTest::addColumn<QString>("copied"); // empty: the clipboard as it was
        const QString rule = "---------------------------\n";
        const QString message = "'4x' is not a valid floating point value.";
        const QString part = message.sliced(1, 9); // across the closing isolate
#ifdef Q_OS_WIN
        const QString whole = rule + "Sferon\n" + rule + message + "\n" + rule + "OK   \n" + rule;
        QTest::newRow("fresh box") << false << false << whole;
        QTest::newRow("message clicked, nothing selected") << true << false << whole;
        QTest::newRow("part selected, OK focused") << false << true << part;
#else
        QTest::newRow("fresh box") << false << false << "";
        QTest::newRow("message clicked, nothing selected") << true << false << "";
        QTest::newRow("part selected, OK focused") << false << true << "";
#endif
        QTest::newRow("part selected in the message") << true << true << part;
    }
    void errorBoxCtrlC() {
        QFETCH(bool, clickMessage);
        QFETCH(bool, selectPart);
        QFETCH(QString, copied);
        Form1->EditR->setText("4x");
        Application->OnException = nullptr;
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QString before = QStringLiteral("before");
        clipboard->setText(before);
        QString system;
        CatchErrorBox([] { PressAndWait(); },
                      [&](TErrorBox *box) {
                          QTextEdit *view = box->MessageView();
                          if (clickMessage)
                              QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
                          if (selectPart) {
                              QTextCursor part(view->document());
                              part.setPosition(2); // after the opening isolate
                              part.setPosition(12, QTextCursor::KeepAnchor);
                              view->setTextCursor(part);
                          }
                          QTest::keyClick(box->focusWidget(), Qt::Key_C, Qt::ControlModifier);
                          system = SystemClipboardText();
                      });
        QCOMPARE(clipboard->text(), copied.isEmpty() ? before : copied);
        // What another program pastes: the same, with the system's line ends.
        QString pasted = copied.isEmpty() ? before : copied;
#ifdef Q_OS_WIN
        pasted.replace("\n", "\r\n");
#endif
        QCOMPARE(system, pasted);
    }

    // Undo and redo after a long paste, in the middle of a text, each one step; typed
    // characters undo as one run.
    void undoAndRedoAfterPaste_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("length");
        QTest::newRow("r: a megabyte") << "r" << (1 << 20);
        QTest::newRow("cell: a megabyte") << "cell" << (1 << 20);
        QTest::newRow("r: a digit") << "r" << 1;
    }
    void undoAndRedoAfterPaste() {
        QFETCH(QString, target);
        QFETCH(int, length);
        QLineEdit *edit = Form1->EditR;
        if (target == "cell") {
            Form1->StringGridU->Cells[0][1] = "1234";
            Form1->StringGridU->setFocus();
            Form1->StringGridU->setCurrentCell(1, 0);
            QTest::keyClick(Form1->StringGridU, Qt::Key_F2);
            edit = Form1->StringGridU->findChild<QLineEdit *>();
            QVERIFY(edit);
        } else {
            edit->setText("1234");
        }
        edit->setFocus();
        edit->setCursorPosition(2);
        QTest::keyClicks(edit, "56");
        const QString pasted = QString(length, '7');
        QGuiApplication::clipboard()->setText(pasted + "\n2");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        const QString after = "1256" + pasted + "34";
        QCOMPARE(edit->text(), after);
        // The platform's own keys for undo and redo.
        const auto press = [edit](QKeySequence::StandardKey key) {
            QTest::keySequence(edit, QKeySequence::keyBindings(key).value(0));
        };
        press(QKeySequence::Undo);
        QCOMPARE(edit->text(), QString("125634"));
        QCOMPARE(edit->cursorPosition(), 4);
        press(QKeySequence::Undo);
        QCOMPARE(edit->text(), QString("1234"));
        press(QKeySequence::Redo);
        press(QKeySequence::Redo);
        QCOMPARE(edit->text(), after);
        if (target == "cell")
            QCOMPARE(Form1->StringGridU->cellText(0, 1), after);
        press(QKeySequence::Undo);
        QCOMPARE(edit->text(), QString("125634"));
        if (target == "cell")
            QCOMPARE(Form1->StringGridU->cellText(0, 1), QString("125634"));
    }

    // A paste that runs out of memory is reported as such, and the box keeps what it held;
    // the window calculates on.
    void pasteOutOfMemory() {
        Form1->EditR->setText("4");
        Form1->EditR->setFocus();
        Form1->EditR->end(false);
        QGuiApplication::clipboard()->setText("5");
        failNextRoomCheck = true;
        QTest::keyClick(Form1->EditR, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(errors_, QStringList{"Out of memory"});
        QCOMPARE(Form1->EditR->text(), QString("4"));
        errors_.clear();
        QTest::keyClick(Form1->EditR, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Form1->EditR->text(), QString("45"));
        PressAndWait();
        QCOMPARE(errors_, QStringList());
    }

    // The box opens over the window of the box whose paste ran out of memory, whatever is
    // active: after a middle-click paste (no window manager) no window is.
    void errorBoxOverItsWindow_data() {
        QTest::addColumn<bool>("otherActive");
        QTest::newRow("no window active") << false;
        QTest::newRow("another window active") << true;
    }
    void errorBoxOverItsWindow() {
        QFETCH(bool, otherActive);
        QClipboard *clipboard = QGuiApplication::clipboard();
        const bool middle = clipboard->supportsSelection();
        clipboard->setText("5", middle ? QClipboard::Selection : QClipboard::Clipboard);
        Form1->move(Form1->screen()->availableGeometry().topLeft() + QPoint(10, 10));
        QWidget other;
        other.setGeometry(QRect(Form1->screen()->availableGeometry().center(), QSize(200, 100)));
        if (otherActive) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else {
            QApplication::setActiveWindow(nullptr);
            QVERIFY(!QApplication::activeWindow());
        }
        Application->OnException = nullptr;
        failNextRoomCheck = true;
        QPoint centre;
        QString text;
        CatchErrorBox(
            [&] {
                if (middle)
                    QTest::mouseClick(Form1->EditR, Qt::MiddleButton, {}, QPoint(4, 4));
                else
                    QTest::keyClick(Form1->EditR, Qt::Key_V, Qt::ControlModifier);
            },
            [&](TErrorBox *box) {
                centre = box->frameGeometry().center();
                text = box->Text();
            });
        QCOMPARE(text, QString("Out of memory."));
        const QPoint over = Form1->frameGeometry().center();
        QVERIFY2((centre - over).manhattanLength() <= 2,
                 qPrintable(QString("box centred at %1,%2, its window at %3,%4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(over.x())
                                .arg(over.y())));
    }

private:
    static void PressAndWait() { QTest::mouseClick(Form1->Button1, Qt::LeftButton); }
};

WINDOW_TEST_MAIN("Sferon", TestSferonBehaviour)
#include "tst_sferon_behaviour.moc"
