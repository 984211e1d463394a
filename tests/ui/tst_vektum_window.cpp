// SPDX-License-Identifier: MIT
#include "form1.h"
#include "grid_row.h"
#include "window_test.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include <memory>

// Vektum's own window whose creation handler fails once it has set everything up, the way an
// error from the platform would leave it.
class TFailingForm1 : public TForm1 {
    Q_OBJECT
public:
    using TForm1::TForm1;

    // The base handler runs first, so the rows and vectors are already filled when the exception
    // leaves. That is why the window can still be used in
    // errorInNastaveniIsReportedAndWindowOpens.
    void Nastaveni(TObject *Sender) {
        TForm1::Nastaveni(Sender);
        throw EOverflow();
    }
    // Both handlers are listed again under this class: Nastaveni is then the throwing one above,
    // Vypocet the inherited one.
    static constexpr THandler Published[] = {
        VCL_PUBLISHED(TFailingForm1, Nastaveni),
        VCL_PUBLISHED(TFailingForm1, Vypocet),
    };
};

namespace {

// The ways a user might try to change a cell. typingChangesNothing tries each of them on each of
// the three grids.
enum class Input { Keys, F2ThenKeys, DoubleClickThenKeys, Erase };

} // namespace

// The functions run in declaration order on the one window: everything up to `vypocet` sees
// the window as it opened.
class TestVektumWindow : public QObject {
    Q_OBJECT

    QList<QPair<TObject *, QString>> errors_;

    // Looks a grid up by object name, because the data rows carry names. The result is null when
    // no grid has that name, which startRows checks before using it.
    TStringGrid *grid(const QString &name) const { return Form1->findChild<TStringGrid *>(name); }
    QList<QStringList> allRows() const {
        return {Row(Form1->StringGrid_U), Row(Form1->StringGrid_V), Row(Form1->StringGrid_W)};
    }

private slots:
    void initTestCase() {
        SetLocale("C");
        StartApplication();
        // Installed before the window opens, so an error reported during opening is kept too and
        // fails the first cleanup. The message is copied into a QString because the exception does
        // not outlive the call.
        Application->OnException = [this](TObject *sender, const Exception &e) {
            errors_.append({sender, QString::fromStdString(e.Message())});
        };
        QVERIFY(OpenMainWindow(Form1, true));
        QCOMPARE(Application->MainForm(), Form1);
    }
    void cleanup() {
        // Every error a test expects it takes out of the list itself.
        QVERIFY(errors_.isEmpty());
    }
    void cleanupTestCase() { CloseMainWindow(Form1); }

    void startRows_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("u") << "StringGrid_U" << QStringList{"u=", "3", "2", "1"};
        QTest::newRow("v") << "StringGrid_V" << QStringList{"v=", "6", "8", "9"};
        QTest::newRow("w only its heading") << "StringGrid_W" << QStringList{"w=", "", "", ""};
    }
    void startRows() {
        QFETCH(QString, grid);
        QFETCH(QStringList, cells);
        const TStringGrid *g = this->grid(grid);
        QVERIFY(g);
        QCOMPARE(Row(g), cells);
        // All four cells in full view: the grid has no scroll bars to reach a hidden one.
        for (int col = 0; col < g->colCount(); ++col)
            QVERIFY2(g->viewport()->rect().contains(g->visualRect(g->model()->index(0, col))),
                     qPrintable(QString("column %1").arg(col)));
    }

    // Tab has to leave a grid at once instead of walking through its cells. Each key goes to the
    // widget that really has the focus, so a wrong stop shows up at that step. The last two keys
    // check the wrap backwards from U to the button and leave the focus in U again.
    void focusStartsInUAndTabLeavesEachGrid() {
        QCOMPARE(QApplication::focusWidget(), Form1->StringGrid_U);
        const QList<QWidget *> forward{Form1->StringGrid_V, Form1->StringGrid_W, Form1->Button1,
                                       Form1->StringGrid_U};
        for (QWidget *next : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->StringGrid_U);
    }

    void buttonIsNeitherDefaultNorCancel() {
        // Drawn as a default button, or pressed by Enter or Esc from a grid, it would be one.
        QVERIFY(!Form1->Button1->isDefault());
        QVERIFY(!Form1->Button1->autoDefault());
        // An empty w row proves that no key pressed the button, since a press would have filled in
        // 9, 10, 10. This holds only while the function runs before vypocet.
        for (TStringGrid *g : {Form1->StringGrid_U, Form1->StringGrid_W}) {
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Return);
            QTest::keyClick(g, Qt::Key_Enter, Qt::KeypadModifier);
            QTest::keyClick(g, Qt::Key_Escape);
        }
        QVERIFY(Form1->isVisible());
        QCOMPARE(Row(Form1->StringGrid_W), (QStringList{"w=", "", "", ""}));
    }

    void typingChangesNothing_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<Input>("input");
        const QPair<const char *, Input> inputs[] = {
            {"keys", Input::Keys},
            {"F2 then keys", Input::F2ThenKeys},
            {"double click then keys", Input::DoubleClickThenKeys},
            {"backspace and delete", Input::Erase},
        };
        // Three grids by four inputs give twelve rows, named like "StringGrid_U, keys".
        for (const char *g : {"StringGrid_U", "StringGrid_V", "StringGrid_W"})
            for (const auto &[name, input] : inputs)
                QTest::newRow(qPrintable(QString("%1, %2").arg(g, name))) << g << input;
    }
    void typingChangesNothing() {
        QFETCH(QString, grid);
        QFETCH(Input, input);
        TStringGrid *g = this->grid(grid);
        g->setFocus();
        QCOMPARE(QApplication::focusWidget(), g);
        const QList<QStringList> before = allRows();
        // Remembered rather than assumed, because the functions share one window and an earlier
        // one may have moved the cursor.
        const int currentColumn = g->currentColumn();

        const QString keys = QStringLiteral("u7,5x");
        // The middle component, clear of the heading in column 0. visualRect gives viewport
        // coordinates, so the double click is sent to the viewport and not to the grid.
        const QPoint cell = g->visualRect(g->model()->index(0, 2)).center();
        switch (input) {
        case Input::Keys:
            QTest::keyClicks(g, keys);
            break;
        case Input::F2ThenKeys:
            QTest::keyClick(g, Qt::Key_F2);
            // Sent to the focus widget because an open cell editor would hold the focus. Keys sent
            // straight to the grid could miss the editor and hide the change.
            QTest::keyClicks(QApplication::focusWidget(), keys);
            break;
        case Input::DoubleClickThenKeys:
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
            QTest::keyClicks(QApplication::focusWidget(), keys);
            break;
        case Input::Erase:
            QTest::keyClick(g, Qt::Key_Backspace);
            QTest::keyClick(g, Qt::Key_Delete);
            break;
        }
        QCOMPARE(QApplication::focusWidget(), g); // no cell editor opened
        QCOMPARE(allRows(), before);
        // The double click lands in column 2 and may rightly move the cursor there. The other
        // inputs must leave it where it was.
        if (input != Input::DoubleClickThenKeys)
            QCOMPARE(g->currentColumn(), currentColumn);
    }

    // The cursor may stand in columns 1 to 3 only. End goes to 3, Home stops at 1 instead of 0,
    // and Left from 1 stays there.
    void cursorStaysOutOfHeading() {
        TStringGrid *g = Form1->StringGrid_V;
        g->setFocus();
        QTest::keyClick(g, Qt::Key_End);
        QCOMPARE(g->currentColumn(), 3);
        QTest::keyClick(g, Qt::Key_Home);
        QCOMPARE(g->currentColumn(), 1);
        QTest::keyClick(g, Qt::Key_Left);
        QCOMPARE(g->currentColumn(), 1);

        // The focus is moved away first, so that the click on the heading is seen to bring it back
        // to V. The column is still 1 from the keys above, and the click must neither change it
        // nor select the heading.
        Form1->StringGrid_U->setFocus();
        const QModelIndex heading = g->model()->index(0, 0);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(heading).center());
        QCOMPARE(QApplication::focusWidget(), g);
        QCOMPARE(g->currentColumn(), 1);
        QVERIFY(!g->selectionModel()->isSelected(heading));
    }

    void vypocet() {
        const QList<QStringList> sum{
            {"u=", "3", "2", "1"}, {"v=", "6", "8", "9"}, {"w=", "9", "10", "10"}};
        // The second press must give the same sum as the first. If results piled up, the first
        // component would read 18 after it.
        for (int press = 1; press <= 2; ++press) {
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            QCOMPARE(allRows(), sum);
            QCOMPARE(w.x, 9.0);
            QCOMPARE(w.y, 10.0);
            QCOMPARE(w.z, 10.0);
        }
    }

    void componentsFollowDecimalSeparator_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QStringList>("cells");
        // The sums are 0.5+0.25=0.75, 1+9=10 and -2+0.5=-1.5. Halves and quarters are exact in
        // binary, so no rounding digits reach the text, and the whole 10 shows no separator in
        // either locale.
        QTest::newRow("point") << QByteArray("C") << QStringList{"w=", "0.75", "10", "-1.5"};
        QTest::newRow("comma") << QByteArray("cs_CZ.UTF-8")
                               << QStringList{"w=", "0,75", "10", "-1,5"};
    }
    void componentsFollowDecimalSeparator() {
        QFETCH(QByteArray, locale);
        QFETCH(QStringList, cells);
        // The vectors back as they were, once the locale is (guards end in reverse order).
        const auto vectors = qScopeGuard([] { Form1->Nastaveni(Form1); });
        const auto restore = ChangeLocale(locale);
        u = {0.5, 1, -2};
        v = {0.25, 9, 0.5};
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Row(Form1->StringGrid_W), cells);
    }

    // Opens a second form beside Form1. An exception in the creation handler must be reported
    // once, with the form as its sender, and still leave a form that can be shown.
    void errorInNastaveniIsReportedAndWindowOpens() {
        TFailingForm1 *form = nullptr;
        Application->CreateForm(form);
        QVERIFY(form);
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(errors_[0].first, form);
        QCOMPARE(errors_[0].second, QString("Floating point overflow"));
        // The expected error is taken out here, or cleanup would fail on it.
        errors_.clear();

        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(Row(form->StringGrid_U), (QStringList{"u=", "3", "2", "1"}));
        // The button still computes on a form whose creation handler threw.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(Row(form->StringGrid_W), (QStringList{"w=", "9", "10", "10"}));
        // Closing the second form must leave the main window open, which cleanupTestCase closes
        // later.
        form->close();
        QVERIFY(Form1->isVisible());
    }
};

WINDOW_TEST_MAIN("Vektum", TestVektumWindow)
#include "tst_vektum_window.moc"
