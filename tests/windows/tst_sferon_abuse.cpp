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

namespace {

// The outcome is compared with the result line for kGood, and with the last reported message for
// kRejected and kFaults.
struct Case {
    const char *name;
    QStringList inputs; // A.x A.y A.z, U.x U.y U.z, S.x S.y S.z, R
    QString outcome;    // the report, or the error's message
};

// A equals S, so the line runs through the centre and t = ±4/sqrt(14) = ±1.069. The positive root
// is reported first: 3 + 1.069 = 4.069, 2 + 2.138 = 4.138, 1 + 3.207 = 4.207.
const QStringList kDefaults{"3", "2", "1", "1", "2", "3", "3", "2", "1", "4"};
const QString kDefaultReport = "Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]";

// The order of the two points follows U: turning it from +x to -x swaps 6.000 and 4.000. A tangent
// point is printed twice. At 1e40 a radius of 1 is lost to rounding, so both points read the same.
const QList<Case> kGood = {
    {"defaults", kDefaults, kDefaultReport},
    {"negative radius", {"3", "2", "1", "1", "2", "3", "3", "2", "1", "-4"}, kDefaultReport},
    {"along +x",
     {"0", "0", "0", "1", "0", "0", "5", "0", "0", "1"},
     "Pruseciky [6.000;0.000;0.000]; [4.000;0.000;0.000]"},
    {"along -x",
     {"0", "0", "0", "-1", "0", "0", "5", "0", "0", "1"},
     "Pruseciky [4.000;0.000;0.000]; [6.000;0.000;0.000]"},
    {"tangent",
     {"0", "5", "0", "1", "0", "0", "0", "0", "0", "5"},
     "Pruseciky [0.000;5.000;0.000]; [0.000;5.000;0.000]"},
    {"miss", {"0", "6", "0", "1", "0", "0", "0", "0", "0", "5"}, "Pruseciky nenalezeny"},
    {"spaces, lone point, 2E, tiny",
     {" 1 ", ".", "2E", "1", "0", "0", "1e-400", "0", "2", "1"},
     "Pruseciky [1.000;0.000;2.000]; [-1.000;0.000;2.000]"},
    {"negative zero shown",
     {"-0.0004", "0", "0", "0", "1", "0", "-0.0004", "0", "0", "1"},
     "Pruseciky [-0.000;1.000;0.000]; [-0.000;-1.000;0.000]"},
    {"exponent form",
     {"1e40", "0", "0", "1", "0", "0", "1e40", "0", "0", "1"},
     "Pruseciky [ 1.0E+0040;0.000;0.000]; [ 1.0E+0040;0.000;0.000]"},
};

// The message as the report hook gets it has no full stop; the text in the default error box ends
// with one.
QString Invalid(const QString &text) {
    return "'" + text + "' is not a valid floating point value";
}

// The first bad value in reading order is the one named, so the empty A.x wins over the x in U.y.
// 1.2e4932 lies past the extended range (about 1.19e4932), which makes it a bad text and not an
// overflow.
const QList<Case> kRejected = {
    {"letters", {"3", "2", "1", "1", "2", "3", "abc", "2", "1", "4"}, Invalid("abc")},
    {"empty A before bad U", {"", "2", "1", "1", "x", "3", "3", "2", "1", "4"}, Invalid("")},
    {"tab", {"3", "2", "1", "1", "2", "3", "3", "2", "1", "\t4"}, Invalid("\t4")},
    {"exponent 5000", {"3", "2", "1", "1", "2", "3", "3", "2", "1", "1E5000"}, Invalid("1E5000")},
    {"comma under '.'", {"3", "2", "1", "1", "1,5", "3", "3", "2", "1", "4"}, Invalid("1,5")},
    {"second point", {"3", "2", "1.2.3", "1", "2", "3", "3", "2", "1", "4"}, Invalid("1.2.3")},
    {"space after sign", {"3", "2", "1", "- 1", "2", "3", "3", "2", "1", "4"}, Invalid("- 1")},
    {"lone sign last", {"3", "2", "1", "1", "2", "3", "3", "2", "1", "-"}, Invalid("-")},
    {"beyond extended",
     {"1.2e4932", "2", "1", "1", "2", "3", "3", "2", "1", "4"},
     Invalid("1.2e4932")},
};

// Here the fault comes from narrowing to double or from the arithmetic. 1e-163 squared is 1e-326,
// which rounds to 0 in a double, so the first root divides by zero: with b < 0 its numerator is
// positive, with b > 0 it cancels to 0 and 0/0 is invalid. 1e100 in both A.x and U.x takes the
// square of b past 1e400, and the last case's A.x - S.x is about 3.6e308; a double ends near
// 1.8e308.
const QList<Case> kFaults = {
    {"zero direction",
     {"3", "2", "1", "0", "0", "0", "3", "2", "1", "4"},
     "Invalid floating point operation"},
    {"1e400 in R",
     {"3", "2", "1", "1", "2", "3", "3", "2", "1", "1e400"},
     "Floating point overflow"},
    {"overflow before a bad text",
     {"3", "-1e309", "1", "1", "2", "3", "abc", "2", "1", "4"},
     "Floating point overflow"},
    {"U*U underflows, b < 0",
     {"-1e62", "0", "0", "1e-163", "0", "0", "0", "0", "0", "1"},
     "Floating point division by zero"},
    {"U*U underflows, b > 0",
     {"1e62", "0", "0", "1e-163", "0", "0", "0", "0", "0", "1"},
     "Invalid floating point operation"},
    {"D beyond range",
     {"1e100", "0", "0", "1e100", "0", "0", "0", "0", "0", "1e60"},
     "Floating point overflow"},
    {"w beyond range",
     {"1.7976931348623157e308", "0", "0", "1", "0", "0", "-1.7976931348623157e308", "0", "0", "1"},
     "Floating point overflow"},
};


} // namespace

// Both tests share one form and one error list, with no reset between them. Qt Test runs the slots
// in declaration order, so stillWorks gets the window as the thousand rounds left it.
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
        // Recording the error takes the place of the modal box, which would hold up each faulty
        // press until it was answered.
        Application->OnException = [this](TObject *sender, const Exception &e) {
            errors_.append({sender, QString::fromStdString(e.Message())});
        };
        Application->CreateForm(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    void thousandCalculations() {
        // A fixed seed repeats the same picks on each run with the same standard library; how
        // uniform_int_distribution maps the generator's output may differ between libraries.
        const std::uint32_t seed = 20240611;
        std::mt19937 rng(seed);
        const auto pick = [&](const QList<Case> &cases) -> const Case & {
            return cases[std::uniform_int_distribution<qsizetype>(0, cases.size() - 1)(rng)];
        };
        const QList<Case> *kinds[] = {&kGood, &kRejected, &kFaults};
        int reports = 0;
        // i % 3 chooses the kind and i % 2 the mouse or the keyboard, so six rounds in a row cover
        // each kind pressed both ways.
        for (int i = 0; i < 1000; ++i) {
            const Case &c = pick(*kinds[i % 3]);
            const bool good = i % 3 == 0;
            QStringList inputs = c.inputs;
            if (good && rng() % 2) // spaces around a number change nothing
                inputs[int(rng() % 10)].prepend("  ").append(' ');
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
                // value() gives an empty entry where last() would need one to exist: in round 0, a
                // good one, nothing has been reported yet.
                QVERIFY2(errors_.size() == errorsBefore,
                         where + ": " + errors_.value(errors_.size() - 1).message.toUtf8());
                QVERIFY2(Result() == c.outcome, where + ": " + Result().toUtf8());
                ++reports;
            } else {
                QVERIFY2(errors_.size() == errorsBefore + 1, where);
                QVERIFY2(errors_.last().message == c.outcome,
                         where + ": " + errors_.last().message.toUtf8());
                QVERIFY2(errors_.last().sender == Form1->Button1, where);
                // The text to keep is the report of the latest good round, since each good round
                // is followed by a rejected one and a fault.
                QVERIFY2(Result() == before, where + ": " + Result().toUtf8());
            }
            QVERIFY2(Inputs() == inputs, where);
        }
        // The multiples of 3 from 0 to 999 number 334, which leaves 666 rounds with one error
        // each.
        QCOMPARE(reports, 334);
        QCOMPARE(errors_.size(), 666);
    }

    // Afterwards the window still takes typing, calculates and closes.
    void stillWorks() {
        // The 666 recorded errors are still in the list, and the check below needs it empty.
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
        // U.x went from 1 to -1. The length of U is unchanged, so only the x values trade places:
        // 3 - 1.069 = 1.931 now comes first.
        QCOMPARE(Result(), QString("Pruseciky [1.931;4.138;4.207]; [4.069;-0.138;-2.207]"));
        QVERIFY(errors_.isEmpty());

        // This comes last because it closes the window that the earlier steps use.
        QVERIFY(RunEndsItself(Form1, [] { QTest::mouseClick(Form1->Button2, Qt::LeftButton); }));
        QVERIFY(!Form1->isVisible());
    }
};

QTEST_MAIN(TestSferonAbuse)
#include "tst_sferon_abuse.moc"
