// SPDX-License-Identifier: MIT
#include "box_watcher.h"
#include "errorbox.h"
#include "form1.h"
#include "grid_row.h"
#include "sferon_inputs.h"
#include "text_gaps.h"
#include "window_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <cstdlib>

namespace {

void PressCalculate() { QTest::mouseClick(Form1->Button1, Qt::LeftButton); }

} // namespace

class TestSferonWindow : public QObject {
    Q_OBJECT

    QStringList errors_;

private slots:
    void initTestCase() { StartApplication("/opt/geometry/Sferon.bin"); }
    void cleanupTestCase() {}

    void init() {
        RecordErrors(errors_);
        QVERIFY(OpenMainWindow(Form1));
    }

    void cleanup() { CloseMainWindow(Form1); }

    void startsWithDefaults() {
        QCOMPARE(Form1->windowTitle(), QString("Průsečíky přímky s kulovou plochou"));
        QCOMPARE(Result(), QString("Zpráva o výsledku"));
        QCOMPARE(Form1->Label2->text(), QString::fromUtf8("≡"));
        QCOMPARE(Inputs(), sferon::kDefaults);
    }

    void calculates_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("report");
        for (const sferon::Case &c : sferon::kReports)
            QTest::newRow(c.name) << QStringList(c.inputs) << c.outcome;
    }
    void calculates() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, report);
        SetInputs(inputs);
        PressCalculate();
        QCOMPARE(errors_, QStringList());
        QCOMPARE(Result(), report);
    }

    void laterHitReplacesMiss() {
        SetInputs(Texts{"0", "6", "0", "1", "0", "0", "0", "0", "0", "5"});
        PressCalculate();
        QCOMPARE(Result(), QString("Pruseciky nenalezeny"));
        Form1->StringGridA->Cells[0][1] = "0";
        PressCalculate();
        QCOMPARE(Result(), QString("Pruseciky [5.000;0.000;0.000]; [-5.000;0.000;0.000]"));
    }

    // The first bad value in reading order is reported, and the result line keeps its text.
    void errorsLeaveResultAsItWas_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("error");
        for (const QList<sferon::Case> *cases : {&sferon::kRejected, &sferon::kFaults})
            for (const sferon::Case &c : *cases)
                QTest::newRow(c.name) << QStringList(c.inputs) << c.outcome;
        // Two bad texts side by side in reading order: the first of them is the one reported,
        // for every neighbouring pair of inputs.
        for (std::size_t i = 0; i + 1 < kInputCount; ++i) {
            const char *first = kProblemInputs[i].name, *second = kProblemInputs[i + 1].name;
            QStringList inputs = sferon::kDefaults;
            inputs[qsizetype(i)] = QString("bad %1").arg(first);
            inputs[qsizetype(i) + 1] = QString("bad %1").arg(second);
            QTest::addRow("bad %s then %s", first, second)
                << inputs << sferon::Invalid(QString("bad %1").arg(first));
        }
    }
    void errorsLeaveResultAsItWas() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, error);
        PressCalculate();
        const QString before = Result();
        SetInputs(inputs);
        PressCalculate();
        QCOMPARE(errors_, QStringList{error});
        QCOMPARE(Result(), before);
        QCOMPARE(Inputs(), inputs);
    }

    void commaLocale() {
        const auto restore = ChangeLocale("cs_CZ.UTF-8");
        QCOMPARE(Application->FormatSettings().DecimalSeparator, U',');
        SetInputs(Texts{"0", "0", "0", "1", "0", "0", "1,5", "0", "0", "1"});
        PressCalculate();
        QCOMPARE(Result(), QString("Pruseciky [2.500;0.000;0.000]; [0.500;0.000;0.000]"));
        Form1->EditS1->Text = "1.5";
        PressCalculate();
        QCOMPARE(errors_, QStringList{"'1.5' is not a valid floating point value"});
    }

    void cellBeingEditedCounts() {
        TStringGrid *grid = Form1->StringGridU;
        QLineEdit *editor = TypeIntoCell(grid, 0, 0, '-');
        QVERIFY(editor);
        QTest::keyClick(editor, '1');
        QCOMPARE(QString::fromStdString(grid->Cells[0][0]), QString("-1"));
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
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(grid->cellText(0, 0), three);

        QGuiApplication::clipboard()->setText(QString(40000, '0') + "1");
        Form1->EditR->selectAll();
        QTest::keyClick(Form1->EditR, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Form1->EditR->text().size(), 40001);

        PressCalculate();
        QCOMPARE(errors_, QStringList());
        QCOMPARE(Result(), QString("Pruseciky [3.267;2.535;1.802]; [2.733;1.465;0.198]"));
    }

    void keyboard() {
        Form1->activateWindow(); // with no window manager on the display, nobody else does
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        const QStringList order = KeyboardOrder();
        QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
        const QStringList tabs = order.mid(1) << order.first(); // and round to the first
        for (const QString &next : tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // Neither button is a default one: Enter and Esc in an edit box press nothing.
        Form1->EditR->setFocus();
        QTest::keyClick(Form1->EditR, Qt::Key_Return);
        QTest::keyClick(Form1->EditR, Qt::Key_Escape);
        QCOMPARE(Result(), QString("Zpráva o výsledku"));
        QVERIFY(Form1->isVisible());
    }

    void labelsLieBeneathControls() {
        const QObjectList order = Form1->children();
        const auto at = [&](QObject *o) { return order.indexOf(o); };
        // Qt paints later siblings on top.
        QVERIFY(at(Form1->Label7) < at(Form1->StaticText4));
        QVERIFY(at(Form1->StaticText4) < at(Form1->EditS1));
        QVERIFY(at(Form1->StaticText1) < at(Form1->StringGridU));
        QVERIFY(at(Form1->StringGridU) < at(Form1->StringGridA));
    }

    // The line and sphere texts are laid out with spaces under the controls; in the stand-in
    // face every visible piece stays clear of them.
    void textGapsFallUnderControls() {
        QCOMPARE(QFontInfo(Form1->StaticText1->font()).family(), QString("Liberation Sans"));
        QCOMPARE(QFontInfo(Form1->font()).family(), QString("Liberation Sans"));
        int checked = 0;
        const QStringList faults = text_gaps::InkUnderControls(Form1, 1.0, checked);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(checked, 4); // the three line texts and the sphere's
    }

    void konecAndCloseBoxEndTheProgram_data() {
        QTest::addColumn<bool>("viaButton");
        QTest::newRow("Konec") << true;
        QTest::newRow("close box") << false;
    }
    void konecAndCloseBoxEndTheProgram() {
        QFETCH(bool, viaButton);
        QVERIFY(Application->MainForm() == Form1);
        QVERIFY(RunEndsItself(Form1, [viaButton] {
            if (viaButton)
                QTest::mouseClick(Form1->Button2, Qt::LeftButton);
            else
                Form1->close(); // what the window manager's close box does
        }));
        QVERIFY(!Form1->isVisible());
    }

    // The standard report, built by the real application object: a modal error box.
    void errorReportBox() {
        Application->OnException = nullptr;
        QString title, text, ok;
        bool errorIcon = false;
        int buttons = 0;
        const BoxWatcher<TErrorBox> watcher([&](TErrorBox *box) {
            title = box->windowTitle();
            text = box->Text();
            const QImage want = box->style()
                                    ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, box)
                                    .pixmap(box->Icon()->pixmap().deviceIndependentSize().toSize(),
                                            box->devicePixelRatioF())
                                    .toImage();
            errorIcon = !want.isNull() && box->Icon()->pixmap().toImage() == want;
            buttons = int(box->findChildren<QAbstractButton *>().size());
            ok = box->OkButton()->text();
            box->accept();
        });
        Form1->EditS2->Text = "abc";
        PressCalculate();
        QCOMPARE(title, QString("Sferon"));
        QCOMPARE(text, QString("'abc' is not a valid floating point value."));
        QVERIFY(errorIcon);
        QCOMPARE(buttons, 1);
        QCOMPARE(ok, QDialogButtonBox(QDialogButtonBox::Ok).button(QDialogButtonBox::Ok)->text());
        QCOMPARE(Result(), QString("Zpráva o výsledku"));
        QVERIFY(Form1->isVisible());
    }

    // A value longer than its cell is drawn cut at the cell's edge, as much of it as fits, as a
    // platform grid draws it: where the cell of its first digits draws them it draws the same,
    // and part of the next digit after them, never "…".
    void longCellValueIsCut() {
        TStringGrid *grid = Form1->StringGridA;
        QLineEdit *editor = TypeIntoCell(grid, 1, 0, '1');
        QVERIFY(editor);
        QTest::keyClicks(editor, "23456789");
        const QPointer<QLineEdit> open(editor);
        QTest::keyClick(editor, Qt::Key_Return); // editing ends once the event loop runs
        QTRY_VERIFY(!open || !open->isVisible());
        QCOMPARE(grid->cellText(0, 1), QString("123456789"));
        const auto drawn = [grid](const QString &text) {
            grid->setCellText(0, 1, text);
            const QRect cell = grid->visualItemRect(grid->item(1, 0));
            return grid->viewport()->grab(cell).toImage();
        };
        const QImage whole = drawn("123456789"), first = drawn("12345"), none = drawn("");
        const auto column = [](const QImage &a, const QImage &b, int x) {
            for (int y = 0; y < a.height(); ++y)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
            return true;
        };
        int last = -1; // the last column the first digits draw in
        for (int x = 0; x < first.width(); ++x)
            if (!column(first, none, x))
                last = x;
        QVERIFY2(last > 0 && last + 2 < first.width(), "12345 fits in the cell");
        for (int x = 0; x < last; ++x)
            QVERIFY2(column(whole, first, x), qPrintable(QString("column %1").arg(x)));
        bool more = false;
        for (int x = last + 1; x < whole.width(); ++x)
            more = more || !column(whole, first, x);
        QVERIFY2(more, "part of the 6 is drawn");
    }

    // Under a real X server the test also leaves a picture of the window behind.
    void screenshot() {
        const QByteArray path = qgetenv("SCREENSHOT");
        if (path.isEmpty())
            QSKIP("SCREENSHOT not set");
        PressCalculate();
        QTest::qWait(50);
        QVERIFY(Form1->grab().save(QString::fromLocal8Bit(path)));
    }
};

WINDOW_TEST_MAIN("Sferon", TestSferonWindow)
#include "tst_sferon_window.moc"
