// SPDX-License-Identifier: MIT
// The intersection window as a new user tries it with keyboard and mouse: Tab from an open cell
// editor, clicks on the result line, pasted line breaks and the error box for a long message.
#include "form1.h"
#include "sferon_inputs.h"
#include "window_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Opens the in-place editor on a cell with a first key, as typing into the grid does.
QLineEdit *EditCell(TStringGrid *grid, int row, const QString &first) {
    grid->setFocus();
    grid->setCurrentCell(row, 0);
    QTest::keyClicks(grid, first);
    return grid->findChild<QLineEdit *>();
}

QWidget *Focused() { return QApplication::focusWidget(); }

// What the error box showed, read while it is open.
struct ShownBox {
    QString text;    // as drawn, without the break opportunities added for wrapping
    QString details; // the box's details, empty when it has none
    QRect geometry;
    QRect screen; // the free area of the box's screen
    bool labelFits = false;
};

// `raise` opens the box; `whileOpen` acts in it before it is answered with OK.
ShownBox CatchErrorBox(const std::function<void()> &raise,
                       const std::function<void(QMessageBox *)> &whileOpen = {}) {
    ShownBox shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        shown.text = box->text().remove(QChar(0x200B));
        shown.details = box->detailedText();
        shown.geometry = box->frameGeometry();
        shown.screen = box->screen()->availableGeometry();
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        // Nothing cut off: the label has the height its wrapped text needs, inside the box.
        shown.labelFits = label && label->heightForWidth(label->width()) <= label->height() &&
                          box->rect().contains(label->geometry());
        if (whileOpen)
            whileOpen(box);
        box->accept();
    });
    poll.start(10);
    raise();
    return shown;
}

} // namespace

class TestSferonBehaviour : public QObject {
    Q_OBJECT

    QStringList errors_;
    std::unique_ptr<TApplication> app_;

private slots:
    void initTestCase() { app_ = StartApplication("/usr/bin/Sferon"); }

    void init() {
        RecordErrors(errors_);
        Application->CreateForm(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->activateWindow(); // with no window manager on the display, nobody else does
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void cleanup() {
        delete Form1;
        Form1 = nullptr;
    }

    // Tab and Shift+Tab from an open cell editor follow the window's keyboard order, as from
    // the grid itself, and what was typed stays the cell's value.
    void tabFromOpenCellEditor_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("next");
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
        QTest::newRow("U x, Tab") << "StringGridU" << 0 << int(Qt::Key_Tab) << none
                                  << "StringGridA";
        QTest::newRow("U z, Tab (no wrap to x)")
            << "StringGridU" << 2 << int(Qt::Key_Tab) << none << "StringGridA";
        QTest::newRow("U x, Shift+Tab (no wrap to z)")
            << "StringGridU" << 0 << int(Qt::Key_Tab) << shift << "Button2";
        QTest::newRow("U x, Backtab")
            << "StringGridU" << 0 << int(Qt::Key_Backtab) << shift << "Button2";
        QTest::newRow("A y, Tab") << "StringGridA" << 1 << int(Qt::Key_Tab) << none << "EditS1";
        QTest::newRow("A x, Shift+Tab")
            << "StringGridA" << 0 << int(Qt::Key_Tab) << shift << "StringGridU";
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

    // A paste keeps the text up to its first line break, in an edit box and in a cell editor,
    // by every way a paste comes in; the rest of the box's text stays.
    void pasteKeepsTheFirstLine_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        for (const char *target : {"r", "cell"}) {
            QTest::addRow("%s: LF at the end", target) << target << "Ctrl+V"
                                                       << "1.5\n"
                                                       << "41.5";
            QTest::addRow("%s: CR LF and a second line", target) << target << "Ctrl+V"
                                                                 << "1.5\r\n2.5\r\n"
                                                                 << "41.5";
            QTest::addRow("%s: line separator", target)
                << target << "Ctrl+V" << QString("2") + QChar(0x2028) + "3"
                << "42";
            QTest::addRow("%s: break first", target) << target << "Ctrl+V"
                                                     << "\n1.5"
                                                     << "4";
            QTest::addRow("%s: no break, tab kept", target) << target << "Ctrl+V"
                                                            << "\t1"
                                                            << "4\t1";
            for (const char *way : {"Shift+Insert", "menu", "middle button", "drop"})
                QTest::addRow("%s: %s", target, way) << target << way << "1.5\n2"
                                                     << "41.5";
        }
    }
    void pasteKeepsTheFirstLine() {
        QFETCH(QString, target);
        QFETCH(QString, way);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (way == "middle button" && !clipboard->supportsSelection())
            QSKIP("this platform has no mouse selection to paste");
        QLineEdit *edit = Form1->EditR;
        if (target == "cell") {
            Form1->StringGridU->Cells[0][1] = "4";
            Form1->StringGridU->setFocus();
            Form1->StringGridU->setCurrentCell(1, 0);
            QTest::keyClick(Form1->StringGridU, Qt::Key_F2); // opens the editor on "4"
            edit = Form1->StringGridU->findChild<QLineEdit *>();
            QVERIFY(edit);
        }
        edit->setFocus();
        edit->end(false);
        clipboard->setText(pasted,
                           way == "middle button" ? QClipboard::Selection : QClipboard::Clipboard);
        if (way == "Ctrl+V") {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (way == "Shift+Insert") {
            QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == "menu") {
            const QPoint at = edit->rect().center();
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
            QApplication::sendEvent(edit, &menuEvent);
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QAction *paste = menu->findChild<QAction *>("edit-paste");
            QVERIFY(paste && paste->isEnabled());
            paste->trigger();
            menu->close();
        } else if (way == "middle button") {
            QTest::mouseClick(edit, Qt::MiddleButton, {}, QPoint(edit->width() - 2, 4));
        } else if (way == "drop") {
            QMimeData data;
            data.setText(pasted);
            const QPoint at(edit->width() - 2, 4);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &drop);
            QVERIFY(drop.isAccepted());
        }
        QCOMPARE(edit->text(), result);
        if (target == "cell")
            QCOMPARE(Form1->StringGridU->cellText(0, 1), result);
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

    // The error box shows a long message whole, wrapped inside the box and the box on the
    // screen; beyond what fits, its two ends, with the whole text in the box's details.
    void errorBoxShowsLongMessages_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<QSize>("wholeFrom"); // the smallest free screen area that shows it whole
        QTest::newRow("a hundred") << 100 << QSize(0, 0);
        QTest::newRow("two thousand") << 2000 << QSize(800, 800);
        QTest::newRow("three thousand") << 3000 << QSize(1024, 740);
        QTest::newRow("ten thousand") << 10000 << QSize(100000, 100000);
        QTest::newRow("a megabyte") << (1 << 20) << QSize(100000, 100000);
    }
    void errorBoxShowsLongMessages() {
        QFETCH(int, digits);
        QFETCH(QSize, wholeFrom);
        const QString text = "1" + QString(digits - 1, '7') + "x";
        const QString whole = "'" + text + "' is not a valid floating point value.";
        Application->OnException = nullptr;
        Form1->EditR->setText(text);
        const ShownBox box = CatchErrorBox(
            [] { PressAndWait(); },
            [](QMessageBox *shown) {
                if (const QByteArray path = qgetenv("SCREENSHOT_BOX"); !path.isEmpty())
                    shown->grab().save(QString::fromLocal8Bit(path));
            });
        QVERIFY(!box.text.isEmpty());
        QVERIFY2(box.screen.contains(box.geometry), qPrintable(QString("%1x%2 on %3x%4")
                                                                   .arg(box.geometry.width())
                                                                   .arg(box.geometry.height())
                                                                   .arg(box.screen.width())
                                                                   .arg(box.screen.height())));
        QVERIFY(box.labelFits);
        const bool mustBeWhole =
            box.screen.width() >= wholeFrom.width() && box.screen.height() >= wholeFrom.height();
        if (box.details.isEmpty()) {
            QCOMPARE(box.text, whole);
            return;
        }
        QVERIFY2(!mustBeWhole, "shortened on a screen that shows it whole");
        QCOMPARE(box.details, whole);
        const qsizetype cut = box.text.indexOf(QChar(0x2026));
        QVERIFY(cut > 40);
        QVERIFY(whole.startsWith(box.text.left(cut)));
        QVERIFY(whole.endsWith(box.text.mid(cut + 1)));
    }

    // What the user selects in the error box and copies is the message as it reads: the
    // zero-width spaces that let a long quoted text wrap are left out, a space of the user's
    // own is kept. (The monkey found it: MONKEY_SEED=1362921272, a copied part of a box pasted
    // into a cell was rejected for characters nobody could see.)
    void errorBoxCopiesTheTextItShows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole"); // all of the box's text selected, else a part
        const QString digits = "1" + QString(99, '7');
        QTest::newRow("all") << digits + "x" << true;
        QTest::newRow("a part") << digits + "x" << false;
        QTest::newRow("the user's own zero-width space")
            << digits.left(50) + QChar(0x200B) + digits.mid(50) + "x" << true;
    }
    void errorBoxCopiesTheTextItShows() {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        const QString message = "'" + text + "' is not a valid floating point value.";
        Application->OnException = nullptr;
        Form1->EditR->setText(text);
        QGuiApplication::clipboard()->clear();
        QString selected;
        CatchErrorBox([] { PressAndWait(); },
                      [&](QMessageBox *box) {
                          auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                          if (whole)
                              label->setSelection(0, int(label->text().size()));
                          else
                              label->setSelection(20, 61);
                          selected = label->selectedText();
                          QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
#ifdef Q_OS_WIN
                          QTest::qWait(300); // Windows tells of the copy through the event loop
#endif
                      });
        QVERIFY(selected.contains(QChar(0x200B))); // the box does wrap it
        const QString copied = QGuiApplication::clipboard()->text();
        if (whole) {
            QCOMPARE(copied, message);
        } else {
            QCOMPARE(copied.size(), 31); // one added space for each character it follows
            QVERIFY(message.contains(copied));
        }
    }

private:
    static void PressAndWait() { QTest::mouseClick(Form1->Button1, Qt::LeftButton); }
};

QTEST_MAIN(TestSferonBehaviour)
#include "tst_sferon_behaviour.moc"
