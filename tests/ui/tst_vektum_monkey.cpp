// SPDX-License-Identifier: MIT
// The vector-sum window under a seeded monkey (monkey.h). After every step: u and v read as
// they were set, the w row holds only its heading until the first press of the window and the
// sum after it, no error is reported and no box opens, and no cell shows an infinity or a NaN.
#include "form1.h"
#include "grid_row.h"
#include "monkey.h"
#include "window_test.h"

#include <memory>

namespace {

// Each row is the heading followed by the three components as text, the way Row reads them off a
// grid. kWAfter is the sum column by column: 3+6=9, 2+8=10, 1+9=10. Whole numbers carry no decimal
// separator, so the same text holds under both locales that RandomLocale picks from.
const QStringList kU{"u=", "3", "2", "1"};
const QStringList kV{"v=", "6", "8", "9"};
const QStringList kWBefore{"w=", "", "", ""};
const QStringList kWAfter{"w=", "9", "10", "10"};

} // namespace

class TestVektumMonkey : public QObject {
    Q_OBJECT

    QStringList errors_;
    Monkey *m_ = nullptr;
    bool pressed_ = false; // since the window opened
    int presses_ = 0, starts_ = 0;

    void Start() {
        m_->Open(Form1);
        pressed_ = false;
        ++starts_;
        // Counts a press however it comes, by ClickOn, a stray random click or Space on the
        // focused button, so pressed_ follows the button and not the step that was drawn.
        connect(Form1->Button1, &QAbstractButton::clicked, this, [this] {
            pressed_ = true;
            ++presses_;
        });
        // The failure is only noted here. The watcher still answers the box afterwards, which lets
        // the step return so that Run can stop.
        m_->WatchBoxes(Form1, [this](TErrorBox *box) {
            m_->Fail(QStringLiteral("a box opened: \"%1\"").arg(box->Text()));
        });
    }
    // The order matters: the quit left by the closed window has to be used up before Start opens
    // the next one.
    void Restart() {
        CloseMainWindow(Form1);
        Monkey::ForgetEndedProgram();
        Start();
    }

    void CheckWindow() {
        const QList<QStringList> want{kU, kV, pressed_ ? kWAfter : kWBefore};
        const QList<QStringList> got{Row(Form1->StringGrid_U), Row(Form1->StringGrid_V),
                                     Row(Form1->StringGrid_W)};
        if (got != want)
            m_->Fail(QStringLiteral("the rows read %1 | %2 | %3")
                         .arg(got[0].join(' '), got[1].join(' '), got[2].join(' ')));
        for (const QStringList &row : got)
            for (const QString &cell : row)
                if (cell.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
                    cell.contains(QLatin1String("nan"), Qt::CaseInsensitive))
                    m_->Fail(QStringLiteral("a cell shows \"%1\"").arg(cell));
        if (!errors_.isEmpty())
            m_->Fail(QStringLiteral("an error was reported: \"%1\"").arg(errors_.first()));
        if (QWidget *modal = QApplication::activeModalWidget())
            m_->Fail(QStringLiteral("a modal %1 is open").arg(modal->metaObject()->className()));
    }

    void Step(Monkey &m) {
        // An open menu takes the input first, so it is answered before any other step is drawn.
        if (QWidget *menu = QApplication::activePopupWidget())
            return m.AnswerMenu(menu, Form1);
        QWindow *keys = Monkey::KeyWindow(Form1);
        // Out of 1000 draws: 450 keys, 250 mouse actions, 80 pastes, 150 button presses, 5
        // closings, 50 resizes and 15 locale changes. At 3000 steps that makes about 15 closings.
        const int r = m.Below(1000);
        if (r < 450) {
            m.RandomKey(keys);
        } else if (r < 700) {
            m.RandomMouse(Form1);
        } else if (r < 780) {
            m.Paste(keys);
        } else if (r < 930) {
            // A random resize can leave the button outside the window, where a click could not
            // reach it. The step then restores the size, and a later draw can press again.
            if (Form1->rect().contains(Form1->Button1->geometry().center())) {
                m.ClickOn(Form1->Button1);
            } else {
                m.Trace(QStringLiteral("resize to the design size"));
                m.Timed([] { Form1->resize(287, 194); });
            }
        } else if (r < 935) {
            m.CloseBox(Form1);
        } else if (r < 985) {
            m.RandomResize(Form1, {60, 30}, {700, 500});
        } else {
            m.RandomLocale();
        }
    }

private slots:
    void initTestCase() {
        SetLocale("C");
        StartApplication("/opt/geometry/Vektum.bin");
        RecordErrors(errors_);
    }
    void cleanupTestCase() { CloseMainWindow(Form1); }

    void monkey() {
        Monkey m(20261223, 3000);
        m_ = &m;
        Start();
        // A hidden form means that the step ended the program. Run restarts it before checking, so
        // CheckWindow meets a fresh window with pressed_ false and expects the bare heading in w.
        if (!m.Run([&] { Step(m); }, [] { return !Form1->isVisible(); }, [this] { Restart(); },
                   [this] { CheckWindow(); }))
            QFAIL(qPrintable(m.failure() + '\n' + m.Where()));
        qInfo("monkey: %lld steps, %d presses, %d starts", static_cast<long long>(m.steps()),
              presses_, starts_);
        for (const QString &line : m.TimeReport())
            qInfo("monkey: %s", qPrintable(line));
        m_ = nullptr;
    }
};

WINDOW_TEST_MAIN("Vektum", TestVektumMonkey)
#include "tst_vektum_monkey.moc"
