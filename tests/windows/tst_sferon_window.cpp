// SPDX-License-Identifier: MIT
#include "form1.h"
#include "sferon_inputs.h"
#include "window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMessageBox>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <cstdlib>

namespace {

// The click is delivered before this returns, so a test can read Result() or errors_ on the next
// line. It also means that a modal error box runs inside this call.
void PressCalculate() { QTest::mouseClick(Form1->Button1, Qt::LeftButton); }

} // namespace

// Each test, and each row of a data table, gets its own form from init() and loses it in
// cleanup(), so inputs and result text don't carry over. The tests compare errors_ as a whole
// list, so it must hold the messages of the current test only.
class TestSferonWindow : public QObject {
    Q_OBJECT

    QStringList errors_;

private slots:
    // errorReportBox expects the title "Sferon", which is this path's file name without its folder
    // and suffix. Changing the path can break that test.
    void initTestCase() {
        StartApplication("/opt/geometry/Sferon.bin");
    }

    // RecordErrors runs again before each test, which matters after errorReportBox, since that one
    // sets the hook to null.
    void init() {
        RecordErrors(errors_);
        Application->CreateForm(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    // Qt Test calls this after a failed test too. Closing the window in a test only hides it, so
    // the form is still there to delete. The global is cleared so that it doesn't point at a
    // deleted form until init() fills it again.
    void cleanup() {
        delete Form1;
        Form1 = nullptr;
    }

    void startsWithDefaults() {
        QCOMPARE(Form1->windowTitle(), QString("Průsečíky přímky s kulovou plochou"));
        // The text shown before any calculation. The keyboard and errorReportBox tests look for it
        // again to prove that no report was written.
        QCOMPARE(Result(), QString("Zpráva o výsledku"));
        QCOMPARE(Form1->Label2->text(), QString::fromUtf8("≡"));
        QStringList cells;
        for (int row = 0; row < 3; ++row)
            cells << QString::fromStdString(Form1->StringGridA->Cells[0][row]);
        for (int row = 0; row < 3; ++row)
            cells << QString::fromStdString(Form1->StringGridU->Cells[0][row]);
        QCOMPARE(cells, QStringList({"3", "2", "1", "1", "2", "3"}));
        QCOMPARE(Form1->EditR->text(), QString("4"));
    }

    void calculates_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("report");
        QTest::newRow("defaults") << QStringList{"3", "2", "1", "1", "2", "3", "3", "2", "1", "4"}
                                  << "Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]";
        // The line runs at distance 5 from the centre, equal to R, so the two roots coincide and
        // the same point is printed twice. In the next row the distance is 6, past R, and there is
        // no point to print.
        QTest::newRow("tangent") << QStringList{"0", "5", "0", "1", "0", "0", "0", "0", "0", "5"}
                                 << "Pruseciky [0.000;5.000;0.000]; [0.000;5.000;0.000]";
        QTest::newRow("miss") << QStringList{"0", "6", "0", "1", "0", "0", "0", "0", "0", "5"}
                              << "Pruseciky nenalezeny";
        // A on the sphere and U perpendicular to A - S: it touches there.
        QTest::newRow("tangent at A")
            << QStringList{"2", "2", "4", "0", "-1", "5", "-1", "2", "4", "3"}
            << "Pruseciky [2.000;2.000;4.000]; [2.000;2.000;4.000]";
        // t1 = 0 exactly, a point without negative zeros.
        QTest::newRow("A on the sphere")
            << QStringList{"0", "0", "0", "5", "3", "5", "-2", "-2", "1", "3"}
            << "Pruseciky [0.000;0.000;0.000]; [-1.864;-1.119;-1.864]";
        // Spaces around a number are ignored, a lone point reads as 0 and "2E" as 2. 1e-400 is too
        // small for a double and counts as 0 without an error. That leaves A = (1, 0, 2), S = (0,
        // 0, 2) and R = 1.
        QTest::newRow("spaces, lone point, 2E, tiny")
            << QStringList{" 1 ", ".", "2E", "1", "0", "0", "1e-400", "0", "2", "1"}
            << "Pruseciky [1.000;0.000;2.000]; [-1.000;0.000;2.000]";
    }
    void calculates() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, report);
        SetInputs(inputs);
        PressCalculate();
        // Errors are compared first, so that a failed calculation shows its message and not just
        // an unchanged result line.
        QCOMPARE(errors_, QStringList());
        QCOMPARE(Result(), report);
    }

    void laterHitReplacesMiss() {
        SetInputs({"0", "6", "0", "1", "0", "0", "0", "0", "0", "5"});
        PressCalculate();
        QCOMPARE(Result(), QString("Pruseciky nenalezeny"));
        // Cells takes the column first, then the row, so this is A.y. Lowering it from 6 to 0 puts
        // the line through the centre, with hits at x = 5 and x = -5.
        Form1->StringGridA->Cells[0][1] = "0";
        PressCalculate();
        QCOMPARE(Result(), QString("Pruseciky [5.000;0.000;0.000]; [-5.000;0.000;0.000]"));
    }

    // The first bad value in reading order is reported, and the result line keeps its text.
    void errorsLeaveResultAsItWas_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty A before bad U")
            << QStringList{"", "2", "1", "1", "x", "3", "3", "2", "1", "4"}
            << "'' is not a valid floating point value";
        QTest::newRow("abc") << QStringList{"3", "2", "1", "1", "2", "3", "abc", "2", "1", "4"}
                             << "'abc' is not a valid floating point value";
        QTest::newRow("tab") << QStringList{"3", "2", "1", "1", "2", "3", "3", "2", "1", "\t4"}
                             << "'\t4' is not a valid floating point value";
        // 1E5000 is too large even for the extended type and is refused as a text. 1e400 in the
        // next row fits extended but not double, so it parses and then overflows.
        QTest::newRow("1E5000") << QStringList{"3", "2", "1", "1", "2", "3", "3", "2", "1", "1E5000"}
                                << "'1E5000' is not a valid floating point value";
        QTest::newRow("1e400 in R") << QStringList{"3", "2", "1", "1", "2", "3", "3", "2", "1", "1e400"}
                                    << "Floating point overflow";
        // With U = 0 and A equal to S, the numerator and the denominator are both zero, and 0/0 is
        // an invalid operation.
        QTest::newRow("zero direction")
            << QStringList{"3", "2", "1", "0", "0", "0", "3", "2", "1", "4"}
            << "Invalid floating point operation";
        // Two bad texts side by side in reading order: the first of them is the one reported,
        // for every neighbouring pair of controls.
        const char *const names[] = {"A.x", "A.y", "A.z", "U.x", "U.y", "U.z",
                                     "s1",  "s2",  "s3",  "r"};
        // The bound i + 1 < 10 gives nine rows. Those for i = 2, 5 and 8 cross from one group of
        // controls to the next: A.z to U.x, U.z to s1 and s3 to r.
        for (int i = 0; i + 1 < 10; ++i) {
            QStringList inputs{"3", "2", "1", "1", "2", "3", "3", "2", "1", "4"};
            inputs[i] = QString("bad %1").arg(names[i]);
            inputs[i + 1] = QString("bad %1").arg(names[i + 1]);
            QTest::addRow("bad %s then %s", names[i], names[i + 1])
                << inputs << QString("'bad %1' is not a valid floating point value").arg(names[i]);
        }
    }
    void errorsLeaveResultAsItWas() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, error);
        // A good calculation first puts a real report on the line, so the later check covers a
        // result the user would lose and not just the starting text.
        PressCalculate();
        const QString before = Result();
        SetInputs(inputs);
        PressCalculate();
        // One entry, even for rows with two bad texts: the calculation stops at the first, and the
        // good press before it reported nothing.
        QCOMPARE(errors_, QStringList{error});
        QCOMPARE(Result(), before);
        QCOMPARE(QString::fromStdString(Form1->StringGridA->Cells[0][0]), inputs[0]);
        QCOMPARE(Form1->EditR->text(), inputs[9]);
    }

    void commaLocale() {
        const QByteArray saved = qgetenv("LC_ALL");
        qputenv("LC_ALL", "cs_CZ.UTF-8");
        QEvent change(QEvent::LocaleChange);
        // sendEvent delivers the event before it returns, so the new separator can be checked
        // right away.
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(Application->FormatSettings().DecimalSeparator, U',');
        // The comma applies to the input only; the report keeps its decimal points. S.x = 1.5 and
        // R = 1 give x = 2.5 and x = 0.5.
        SetInputs({"0", "0", "0", "1", "0", "0", "1,5", "0", "0", "1"});
        PressCalculate();
        QCOMPARE(Result(), QString("Pruseciky [2.500;0.000;0.000]; [0.500;0.000;0.000]"));
        // Under the comma locale the point is no longer a separator, so a text that is good
        // elsewhere is rejected here.
        Form1->EditS1->Text = "1.5";
        PressCalculate();
        QCOMPARE(errors_, QStringList{"'1.5' is not a valid floating point value"});

        // A null array means the variable wasn't set at all, which differs from set but empty, so
        // it is removed and not set to an empty text.
        if (saved.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", saved);
        // The environment alone doesn't reach the running application; this second event makes it
        // take up the restored locale for the tests that follow.
        QCoreApplication::sendEvent(qApp, &change);
    }

    void cellBeingEditedCounts() {
        TStringGrid *grid = Form1->StringGridU;
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, '-'); // starts the in-place editor, which takes the key
        auto *editor = grid->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClick(editor, '1');
        // The editor is still open here: the cell follows each key without waiting for Enter or a
        // change of focus.
        QCOMPARE(QString::fromStdString(grid->Cells[0][0]), QString("-1"));
        // The handler is called directly because a click on the button could move the focus and
        // close the editor first, and the test would no longer cover an open one.
        Form1->Vypocet(Form1->Button1);
        QCOMPARE(Result(), QString("Pruseciky [1.931;4.138;4.207]; [4.069;-0.138;-2.207]"));
    }

    // Pasted texts are kept whole, past Qt's default limit of 32767 characters.
    void longPasteIsKeptWhole() {
        const QString three = QString(40000, '0') + "3"; // cut to 32767 it would read 0
        QGuiApplication::clipboard()->setText(three);
        TStringGrid *grid = Form1->StringGridA;
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->findChild<QLineEdit *>();
        QVERIFY(editor);
        // F2 opens the editor on the text already in the cell, so that text is selected for the
        // paste to replace it.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(grid->cellText(0, 0), three);

        QGuiApplication::clipboard()->setText(QString(40000, '0') + "1");
        Form1->EditR->selectAll();
        QTest::keyClick(Form1->EditR, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Form1->EditR->text().size(), 40001);

        PressCalculate();
        QCOMPARE(errors_, QStringList());
        // A.x reads 3 and R reads 1, so t = ±1/sqrt(14) = ±0.267 and the first x is 3.267. With
        // either text cut short the value would be 0 and the report different.
        QCOMPARE(Result(), QString("Pruseciky [3.267;2.535;1.802]; [2.733;1.465;0.198]"));
    }

    void keyboard() {
        Form1->activateWindow(); // with no window manager on the display, nobody else does
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->StringGridU));
        // The focus starts on StringGridU, so the list begins with the control after it and ends
        // with StringGridU to show that Tab wraps round.
        const QList<QWidget *> expected = {Form1->StringGridA, Form1->EditS1, Form1->EditS2,
                                           Form1->EditS3,      Form1->EditR,  Form1->Button1,
                                           Form1->Button2,     Form1->StringGridU};
        for (QWidget *next : expected) {
            // The key goes to whatever holds the focus now, so each step depends on the one before
            // it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Neither button is a default one: Enter and Esc in an edit box press nothing.
        Form1->EditR->setFocus();
        QTest::keyClick(Form1->EditR, Qt::Key_Return);
        QTest::keyClick(Form1->EditR, Qt::Key_Escape);
        // The starting text shows that Button1 wasn't pressed, and the visible window shows the
        // same for Button2, which closes it.
        QCOMPARE(Result(), QString("Zpráva o výsledku"));
        QVERIFY(Form1->isVisible());
    }

    void labelsLieBeneathControls() {
        // The order of children() is the stacking order of sibling widgets: creation order, unless
        // raise() or lower() moves one. Creating the controls in another sequence can therefore
        // hide one behind a text.
        const QObjectList order = Form1->children();
        const auto at = [&](QObject *o) { return order.indexOf(o); };
        // Qt paints later siblings on top.
        QVERIFY(at(Form1->Label7) < at(Form1->StaticText4));
        QVERIFY(at(Form1->StaticText4) < at(Form1->EditS1));
        QVERIFY(at(Form1->StaticText1) < at(Form1->StringGridU));
        QVERIFY(at(Form1->StringGridU) < at(Form1->StringGridA));
    }

    // The line and sphere texts are laid out with spaces under the controls; each visible
    // piece must stay clear of them with the stand-in face.
    void textGapsFallUnderControls() {
        // The checks below depend on glyph widths, so the face is confirmed first; with another
        // font they would measure a different layout.
        const QFont font = Form1->StaticText1->font();
        QCOMPARE(QFontInfo(font).family(), QString("Liberation Sans"));
        QCOMPARE(QFontInfo(Form1->font()).family(), QString("Liberation Sans"));

        // Ink extent, in window coordinates, of the character at `index` of a static text.
        auto ink = [](TStaticText *st, int index) {
            // The whole text is laid out, not the single character, because its position depends
            // on all the characters before it, the padding spaces included. cursorToX gives where
            // the character starts, and the bounding rectangle narrows that to its ink.
            QTextLayout layout(st->text(), st->font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const qreal x = layout.lineAt(0).cursorToX(index);
            const QRectF glyph = QFontMetricsF(st->font()).boundingRect(st->text().at(index));
            return std::pair<qreal, qreal>{st->x() + x + glyph.left(), st->x() + x + glyph.right()};
        };
        auto right = [](QWidget *w) { return w->x() + w->width(); };
        // From left to right each line must read: "=", StringGridA, "+", StringGridU, "t". The ink
        // of each sign has to end before the next grid begins and start after the previous one
        // ends.
        for (TStaticText *st : {Form1->StaticText1, Form1->StaticText2, Form1->StaticText3}) {
            const QString text = st->text();
            const auto eq = ink(st, int(text.indexOf('=')));
            const auto plus = ink(st, int(text.indexOf('+')));
            const auto t = ink(st, int(text.indexOf('t')));
            QVERIFY2(eq.second < Form1->StringGridA->x(), qPrintable(text));
            QVERIFY2(plus.first > right(Form1->StringGridA), qPrintable(text));
            QVERIFY2(plus.second < Form1->StringGridU->x(), qPrintable(text));
            QVERIFY2(t.first > right(Form1->StringGridU), qPrintable(text));
        }
        TStaticText *st = Form1->StaticText4;
        const QString text = st->text();
        const QList<TEdit *> boxes = {Form1->EditS1, Form1->EditS2, Form1->EditS3};
        // Each search starts at the bracket that closed the previous group, so the three boxes are
        // matched with the three "- ... )" groups in turn.
        qsizetype from = 0;
        for (TEdit *box : boxes) {
            const qsizetype minus = text.indexOf('-', from);
            const qsizetype close = text.indexOf(')', minus);
            QVERIFY2(ink(st, int(minus)).second < box->x(), qPrintable(box->objectName()));
            QVERIFY2(ink(st, int(close)).first > right(box), qPrintable(box->objectName()));
            from = close;
        }
        QVERIFY(ink(st, int(text.indexOf('='))).second < Form1->EditR->x());
    }

    void konecAndCloseBoxEndTheProgram_data() {
        QTest::addColumn<bool>("viaButton");
        QTest::newRow("Konec") << true;
        QTest::newRow("close box") << false;
    }
    void konecAndCloseBoxEndTheProgram() {
        QFETCH(bool, viaButton);
        // Checked before either way of closing is tried, because it is the main form whose closing
        // is expected to end the run.
        QVERIFY(Application->MainForm() == Form1);
        QVERIFY(RunEndsItself(Form1, [viaButton] {
            if (viaButton)
                QTest::mouseClick(Form1->Button2, Qt::LeftButton);
            else
                Form1->close(); // what the window manager's close box does
        }));
        // The form is read after it was closed, so closing must hide it and not delete it;
        // cleanup() deletes it afterwards.
        QVERIFY(!Form1->isVisible());
    }

    // The standard report, built by the real application object: a modal error box.
    void errorReportBox() {
        Application->OnException = nullptr;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // This has to be queued before the press, since PressCalculate doesn't return while the
        // box is open. The timer fires in the box's own event loop, copies what it shows and
        // accepts it, which lets the press finish.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->accept();
        });
        Form1->EditS2->Text = "abc";
        PressCalculate();
        QCOMPARE(title, QString("Sferon"));
        // The box adds a full stop that the messages recorded in errors_ don't have.
        QCOMPARE(text, QString("'abc' is not a valid floating point value."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(Result(), QString("Zpráva o výsledku"));
        QVERIFY(Form1->isVisible());
    }

    // Under a real X server the test also leaves a picture of the window behind.
    void screenshot() {
        const QByteArray path = qgetenv("SCREENSHOT");
        if (path.isEmpty())
            QSKIP("SCREENSHOT not set");
        PressCalculate();
        // Runs the event loop briefly, so that pending updates are handled before the window is
        // drawn into the picture.
        QTest::qWait(50);
        QVERIFY(Form1->grab().save(QString::fromLocal8Bit(path)));
    }
};

// QTEST_MAIN creates the QApplication before any slot runs, so it already exists when initTestCase
// calls StartApplication.
QTEST_MAIN(TestSferonWindow)
#include "tst_sferon_window.moc"
