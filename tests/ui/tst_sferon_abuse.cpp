// SPDX-License-Identifier: MIT
// The intersection window under a thousand calculations in a row, alternating good texts,
// rejected texts and floating-point faults, pressed by mouse and by keyboard. After each press
// the result line shows the report of that calculation if it was good and is unchanged
// otherwise; each error reaches the report hook exactly once, from the button, with the message
// named for it; the controls keep what was typed; and at the end the window still calculates
// and closes.
#include "form1.h"
#include "sferon_inputs.h"
#include "window_test.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <random>

using sferon::Case;
using sferon::kDefaults;

class TestSferonAbuse : public QObject {
    Q_OBJECT

    struct Reported {
        TObject *sender;
        QString message;
    };
    QList<Reported> errors_;

private slots:
    void initTestCase() {
        StartApplication("/opt/geometry/Sferon.bin");
        Application->OnException = [this](TObject *sender, const Exception &e) {
            errors_.append({sender, QString::fromStdString(e.Message())});
        };
        QVERIFY(OpenMainWindow(Form1));
    }

    void thousandCalculations() {
        const std::uint32_t seed = 20240611;
        std::mt19937 rng(seed);
        const auto pick = [&](const QList<Case> &cases) -> const Case & {
            return cases[std::uniform_int_distribution<qsizetype>(0, cases.size() - 1)(rng)];
        };
        const QList<Case> *kinds[] = {&sferon::kReports, &sferon::kRejected, &sferon::kFaults};
        for (int i = 0; i < 1000; ++i) {
            const Case &c = pick(*kinds[i % 3]);
            const bool good = i % 3 == 0;
            QStringList inputs = c.inputs;
            if (good && rng() % 2) // spaces around a number change nothing
                inputs[qsizetype(rng() % kInputCount)].prepend("  ").append(' ');
            SetInputs(inputs);
            const QString before = Result();
            const qsizetype errorsBefore = errors_.size();

            if (i % 2) {
                QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            } else {
                Form1->Button1->setFocus();
                QTest::keyClick(Form1->Button1, Qt::Key_Space);
            }

            const QByteArray where =
                QByteArray::number(i) + " (" + c.name + ", seed " + QByteArray::number(seed) + ")";
            if (good) {
                QVERIFY2(errors_.size() == errorsBefore,
                         where + ": " + errors_.value(errors_.size() - 1).message.toUtf8());
                QVERIFY2(Result() == c.outcome, where + ": " + Result().toUtf8());
            } else {
                QVERIFY2(errors_.size() == errorsBefore + 1, where);
                QVERIFY2(errors_.last().message == c.outcome,
                         where + ": " + errors_.last().message.toUtf8());
                QVERIFY2(errors_.last().sender == Form1->Button1, where);
                QVERIFY2(Result() == before, where + ": " + Result().toUtf8());
            }
            QVERIFY2(Inputs() == inputs, where);
        }
    }

    // Afterwards the window still takes typing, calculates and closes.
    void stillWorks() {
        errors_.clear();
        SetInputs(kDefaults);
        TStringGrid *grid = Form1->StringGridU;
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, '-'); // opens the cell editor, which takes the key
        auto *editor = grid->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClick(editor, '1');
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Result(), QString("Pruseciky [1.931;4.138;4.207]; [4.069;-0.138;-2.207]"));
        QVERIFY(errors_.isEmpty());

        QVERIFY(RunEndsItself(Form1, [] { QTest::mouseClick(Form1->Button2, Qt::LeftButton); }));
        QVERIFY(!Form1->isVisible());
    }
};

WINDOW_TEST_MAIN("Sferon", TestSferonAbuse)
#include "tst_sferon_abuse.moc"
