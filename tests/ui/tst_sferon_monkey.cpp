// SPDX-License-Identifier: MIT
// The intersection window under a seeded monkey (monkey.h), with the standard error report's
// real boxes. After every step: the result line holds the start text, "Pruseciky nenalezeny" or
// a well-formed report, and only a press changes it; each press gives what the calculation gives
// for the texts the window shows, or exactly one box with the message of the first failure in
// reading order; nothing the program writes shows an infinity or a NaN; no input holds a line
// break; the result line never has the keyboard focus.
// `memory` (opt-in, MONKEY_MEMORY=1) holds resident memory after 100,000 presses against that
// after 1,000; it reads /proc, so not on Windows.
#include "calculation.h"
#include "form1.h"
#include "monkey.h"
#include "sferon_inputs.h"
#include "window_test.h"

#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>

#include <fstream>
#include <limits>
#include <memory>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

const QString kStart = QString::fromUtf8("Zpráva o výsledku");
const QString kMiss = QStringLiteral("Pruseciky nenalezeny");

bool WellFormedReport(const QString &s) {
    static const QString c = QStringLiteral(R"((?:-?\d+\.\d{3}|[ -]\d\.\dE[+-]\d{4}))");
    static const QRegularExpression re(
        QStringLiteral(R"(^Pruseciky \[%1;%1;%1\]; \[%1;%1;%1\]$)").arg(c));
    return re.match(s).hasMatch();
}

bool ShowsInfOrNan(const QString &s) {
    return s.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
           s.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

// What an input shows: while a cell is being edited, the text in its editor.
QString Shown(TStringGrid *grid, int row) {
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(row, 0)));
    return editor && editor->isVisible() ? editor->text() : grid->cellText(0, row);
}

// The inputs as shown, in reading order.
QStringList ShownInputs() {
    QStringList v;
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const TForm1::Input &in = Form1->InputControl(i);
        v << (in.grid ? Shown(in.grid, kProblemInputs[i].row) : in.edit->text());
    }
    return v;
}

struct Outcome {
    bool error;
    QString text; // the error's message, or the result line
};

// What a press must give for these texts: what the window's own calculation gives, run on
// the texts the window shows.
Outcome Expected(const QStringList &texts, const TFormatSettings &fs) {
    try {
        ProblemTexts shown;
        for (std::size_t i = 0; i < kInputCount; ++i)
            shown[i] = texts[qsizetype(i)].toStdString();
        TLine line;
        TSphere sphere;
        ReadProblem(shown, fs, line, sphere);
        return {false, QString::fromStdString(IntersectionReport(sphere, line))};
    } catch (const Exception &e) {
        return {true, QString::fromStdString(e.Message())};
    }
}

// Whole exercises, typed in: the window tests' cases, reports, rejected texts and faults.
const QList<QStringList> kExercises = [] {
    QList<QStringList> all;
    for (const QList<sferon::Case> *table :
         {&sferon::kReports, &sferon::kRejected, &sferon::kFaults})
        for (const sferon::Case &c : *table)
            all << c.inputs;
    return all;
}();

const QStringList kMessages = {"Invalid floating point operation",
                               "Floating point division by zero", "Floating point overflow"};

#ifndef Q_OS_WIN
// Resident memory of this process, in bytes.
qint64 ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    qint64 pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}
#endif

// The line breaks a pasted text is cut at.
bool HoldsLineBreak(const QString &s) {
    static const QRegularExpression re(QStringLiteral("[\\n\\r\\v\\f\\x{85}\\x{2028}\\x{2029}]"));
    return re.match(s).hasMatch();
}

} // namespace

class TestSferonMonkey : public QObject {
    Q_OBJECT

    QStringList boxes_; // the whole text of each box since the last press
    QString result_;    // what the result line must show
    Monkey *m_ = nullptr;
    int presses_ = 0, starts_ = 0;
    QMap<QString, int> outcomes_; // kind of outcome -> presses that gave it

    void Start() {
        m_->Open(Form1);
        result_ = kStart;
        boxes_.clear();
        ++starts_;
        // After the handler bound by the definition: sees what Vypocet left.
        connect(Form1->Button1, &QAbstractButton::clicked, this, &TestSferonMonkey::Pressed);
        m_->WatchBoxes(Form1, [this](TErrorBox *box) { CheckBox(box); });
    }
    void Restart() {
        CloseMainWindow(Form1);
        Monkey::ForgetEndedProgram();
        Start();
    }

    void Pressed() {
        ++presses_;
        const Outcome want = Expected(ShownInputs(), Application->FormatSettings());
        const QString wantBox =
            want.error ? QString::fromStdString(TApplication::ReportText(want.text.toStdString()))
                       : QString();
        const QString got = boxes_.isEmpty() ? QStringLiteral("no box") : boxes_.last().left(200);
        if (boxes_.size() > 1)
            m_->Fail(QStringLiteral("one press showed %1 boxes").arg(boxes_.size()));
        else if (want.error && (boxes_.size() != 1 || boxes_[0] != wantBox))
            m_->Fail(QStringLiteral("press: wanted the box \"%1\", got \"%2\"")
                         .arg(wantBox.left(200), got));
        else if (want.error && Result() != result_)
            m_->Fail(QStringLiteral("an error changed the result line to \"%1\"").arg(Result()));
        else if (!want.error && !boxes_.isEmpty())
            m_->Fail(
                QStringLiteral("press: wanted \"%1\", got the box \"%2\"").arg(want.text, got));
        else if (!want.error && Result() != want.text)
            m_->Fail(QStringLiteral("press: wanted \"%1\", the line shows \"%2\"")
                         .arg(want.text, Result()));
        if (!want.error)
            result_ = want.text;
        boxes_.clear();
        ++outcomes_[!want.error                  ? (want.text == kMiss ? "miss" : "report")
                    : want.text.startsWith('\'') ? "rejected text"
                                                 : want.text];
    }

    // The box as the standard report draws it: the message whole with its full stop, the
    // quoted part between isolates, on the screen.
    void CheckBox(TErrorBox *box) {
        const QString whole = box->Text();
        const QString shown = whole;
        boxes_ << whole;
        if (box->windowTitle() != QLatin1String("Sferon") || !box->OkButton() ||
            box->findChildren<QAbstractButton *>().size() != 1)
            m_->Fail(QStringLiteral("the box is not the standard error report"));
        if (box->MessageView()->toPlainText() != TErrorBox::Isolated(whole))
            m_->Fail(QStringLiteral("the box draws \"%1\" for \"%2\"")
                         .arg(box->MessageView()->toPlainText().left(200), whole.left(200)));
        if (!box->screen()->availableGeometry().contains(box->frameGeometry()))
            m_->Fail(QStringLiteral("the box runs off the screen"));
        const bool conversion =
            whole.startsWith('\'') &&
            whole.endsWith(QLatin1String("' is not a valid floating point value."));
        if (!conversion && !kMessages.contains(whole.chopped(1)))
            m_->Fail(
                QStringLiteral("a message not named for this window: \"%1\"").arg(whole.left(200)));
        // The quoted text is the user's own; the rest is the program's.
        QString own = shown;
        if (conversion)
            own = own.left(1) + own.mid(own.lastIndexOf('\''));
        if (ShowsInfOrNan(own))
            m_->Fail(QStringLiteral("the box shows an infinity or NaN: \"%1\"").arg(own.left(200)));
    }

    void CheckWindow() {
        const QString r = Result();
        if (r != result_)
            m_->Fail(QStringLiteral("the result line shows \"%1\", wanted \"%2\"").arg(r, result_));
        if (r != kStart && r != kMiss && !WellFormedReport(r))
            m_->Fail(QStringLiteral("not a well-formed report: \"%1\"").arg(r));
        QStringList own{Form1->windowTitle(), r};
        for (const TCustomLabel *label : Form1->findChildren<TCustomLabel *>())
            own << label->text();
        for (const QAbstractButton *button : Form1->findChildren<QAbstractButton *>())
            own << button->text();
        for (const QString &text : own)
            if (ShowsInfOrNan(text))
                m_->Fail(QStringLiteral("the window shows an infinity or NaN: \"%1\"").arg(text));
        if (QWidget *modal = QApplication::activeModalWidget())
            m_->Fail(QStringLiteral("a modal %1 is still open after its step")
                         .arg(modal->metaObject()->className()));
        if (!boxes_.isEmpty())
            m_->Fail(
                QStringLiteral("a box with no press behind it: \"%1\"").arg(boxes_[0].left(200)));
        for (const QString &input : ShownInputs())
            if (HoldsLineBreak(input))
                m_->Fail(
                    QStringLiteral("an input holds a line break: \"%1\"").arg(input.left(200)));
        // The monkey pastes no isolate of its own: one on the clipboard was copied from an
        // error box's drawing.
        const QString clip = QGuiApplication::clipboard()->text();
        if (clip.contains(QChar(0x2068)) || clip.contains(QChar(0x2069)))
            m_->Fail(QStringLiteral("the clipboard holds a bidi isolate"));
        if (QApplication::focusWidget() == Form1->StaticText5)
            m_->Fail(QStringLiteral("the result line has the keyboard focus"));
    }

    // Whether the window shows point `p` of a control; in a window made too small for it, the
    // user enlarges the window instead.
    bool Reachable(QWidget *control, QPoint p) {
        if (Form1->rect().contains(control->mapTo(Form1, p)))
            return true;
        m_->Trace(QStringLiteral("resize to the design size"));
        m_->Timed([] { Form1->resize(578, 112); });
        return false;
    }
    bool ButtonReachable(QWidget *button) { return Reachable(button, button->rect().center()); }

    // Input `input` (in reading order) clicked, and `text` typed over what it held.
    void Fill(Monkey &m, std::size_t input, const QString &text) {
        const TForm1::Input &in = Form1->InputControl(input);
        if (TStringGrid *grid = in.grid) {
            const QModelIndex index = grid->model()->index(kProblemInputs[input].row, 0);
            const QPoint cell = grid->visualRect(index).center();
            if (!Reachable(grid->viewport(), cell))
                return;
            m.Click(Form1->windowHandle(), grid->viewport()->mapTo(Form1, cell), Qt::LeftButton);
        } else {
            TEdit *edit = in.edit;
            if (!ButtonReachable(edit))
                return;
            m.ClickOn(edit);
            m.Key(Form1->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        }
        for (QChar c : text)
            m.Char(Form1->windowHandle(), char(c.unicode()));
    }

    void Step(Monkey &m) {
        if (QWidget *menu = QApplication::activePopupWidget())
            return m.AnswerMenu(menu, Form1);
        QWindow *keys = Monkey::KeyWindow(Form1);
        const int r = m.Below(1000);
        if (r < 380) {
            m.RandomKey(keys);
        } else if (r < 560) {
            m.RandomMouse(Form1);
        } else if (r < 640) {
            m.Paste(keys);
        } else if (r < 700) {
            // A number typed into the focused control, over its text or not.
            if (m.Percent(50))
                m.Key(keys, Qt::Key_A, Qt::ControlModifier);
            for (QChar c : m.RandomNumber())
                m.Char(keys, char(c.unicode()));
        } else if (r < 750) {
            // An input clicked and filled in: a number, a small whole one, or 0.
            const int kind = m.Below(10);
            Fill(m, std::size_t(m.Below(int(kInputCount))),
                 kind < 5   ? m.RandomNumber()
                 : kind < 8 ? QString::number(m.Below(21) - 10)
                            : QStringLiteral("0"));
        } else if (r < 760) {
            // A whole exercise typed in, among them ones the arithmetic rejects.
            const QStringList &exercise = kExercises[m.Below(int(kExercises.size()))];
            for (std::size_t input = 0; input < kInputCount; ++input)
                Fill(m, input, exercise[qsizetype(input)]);
        } else if (r < 900) {
            if (ButtonReachable(Form1->Button1))
                m.ClickOn(Form1->Button1);
        } else if (r < 903) {
            if (!ButtonReachable(Form1->Button2))
                return;
            m.Trace(QStringLiteral("Konec"));
            if (!RunEndsItself(Form1, [&m] { m.ClickOn(Form1->Button2); }))
                m.Fail(QStringLiteral("Konec did not end the program"));
        } else if (r < 905) {
            m.CloseBox(Form1);
        } else if (r < 955) {
            m.RandomResize(Form1, {100, 30}, {900, 600});
        } else {
            m.RandomLocale();
        }
    }

private slots:
    void initTestCase() {
        SetLocale("C");
        // No OnException: errors go to the standard report, whose real boxes the monkey answers.
        StartApplication("/opt/geometry/Sferon.bin");
    }
    void cleanupTestCase() { CloseMainWindow(Form1); }

    void monkey() {
        Monkey m(20261222, 3000);
        m_ = &m;
        Start();
        if (!m.Run([&] { Step(m); }, [] { return !Form1->isVisible(); }, [this] { Restart(); },
                   [this] { CheckWindow(); }))
            QFAIL(qPrintable(m.failure() + '\n' + m.Where()));
        qInfo("monkey: %lld steps, %d presses, %d boxes, %d starts",
              static_cast<long long>(m.steps()), presses_, m.boxesShown(), starts_);
        for (auto it = outcomes_.cbegin(); it != outcomes_.cend(); ++it)
            qInfo("monkey: %6d x %s", it.value(), qPrintable(it.key()));
        for (const QString &line : m.TimeReport())
            qInfo("monkey: %s", qPrintable(line));
        m_ = nullptr;
    }

    // Presses with changing inputs, good and bad, each error answered in its box.
    void memory() {
#ifdef Q_OS_WIN
        QSKIP("resident memory is read from /proc, which Windows has not");
#else
        if (qEnvironmentVariableIntValue("MONKEY_MEMORY") == 0)
            QSKIP("opt-in: MONKEY_MEMORY=1 (scripts/soak runs it)");
        Monkey m(7, 0);
        m_ = &m;
        Restart();
        std::mt19937 rng(7);
        const auto number = [&] {
            return QString::number(int(rng() % 2001) - 1000) + '.' + QString::number(rng() % 1000);
        };
        qint64 after1000 = 0, after100000 = 0;
        for (int press = 1; press <= 100000 && m.failure().isEmpty(); ++press) {
            m.BeginStep(press);
            QStringList inputs;
            for (std::size_t i = 0; i < kInputCount; ++i)
                inputs << number();
            switch (press % 4) {
            case 1:
                inputs[qsizetype(rng() % kInputCount)] = "x" + number();
                break; // rejected
            case 2:
                inputs[3] = inputs[4] = inputs[5] = "0";
                break; // zero direction
            default:
                break;
            }
            SetInputs(inputs);
            m.ClickOn(Form1->Button1);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            CheckWindow();
            m.EndStep();
            if (press == 1000)
                after1000 = ResidentBytes();
            if (press == 100000)
                after100000 = ResidentBytes();
        }
        if (!m.failure().isEmpty())
            QFAIL(qPrintable(m.failure() + '\n' + m.Where()));
        qInfo("memory: resident %lld KiB after 1,000 presses, %lld KiB after 100,000 "
              "(%+lld KiB); %d boxes",
              static_cast<long long>(after1000 / 1024), static_cast<long long>(after100000 / 1024),
              static_cast<long long>((after100000 - after1000) / 1024), m.boxesShown());
#if defined(__SANITIZE_ADDRESS__)
        // Freed memory waits in the sanitizer's quarantine, which counts as resident: only
        // leaks, reported at exit, tell here.
        qInfo("memory: not compared under AddressSanitizer");
#else
        QVERIFY(after100000 - after1000 <= 1024 * 1024);
#endif
        m_ = nullptr;
#endif
    }
};

WINDOW_TEST_MAIN("Sferon", TestSferonMonkey)
#include "tst_sferon_monkey.moc"
