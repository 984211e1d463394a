// SPDX-License-Identifier: MIT
#include "accessible_tree.h"
#include "box_watcher.h"
#include "context_menu.h"
#include "form1.h"
#include "grid_row.h"
#include "window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace accessible;

namespace {

const QString kDefaultReport = "Pruseciky [4.069;4.138;4.207]; [1.931;-0.138;-2.207]";

QString Result() { return QString::fromStdString(Form1->StaticText5->Caption); }

QAccessibleInterface *Window() { return Of(Form1); }

// The one node of the window with this role and name.
QAccessibleInterface *The(QAccessible::Role role, const QString &name) {
    const QList<QAccessibleInterface *> found = Find(Window(), role, name);
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

// What a screen reader finds in Sferon's window, read through Qt's accessibility interfaces
// (the same ones its AT-SPI bridge serves), and the result line's mouse selection.
class TestSferonAccessibility : public QObject {
    Q_OBJECT

    QStringList errors_;

private slots:
    void initTestCase() {
        StartApplication("/usr/bin/Sferon");
        QAccessible::setActive(true);
    }

    void init() {
        RecordErrors(errors_);
        QVERIFY(OpenMainWindow(Form1));
    }

    void cleanup() { CloseMainWindow(Form1); }

    // A window, which AT-SPI serves as a frame (a plain widget's client role is a "filler").
    void windowIsAFrameNamedByItsCaption() {
        QCOMPARE(Window()->role(), QAccessible::Window);
        QCOMPARE(Name(Window()), QString("Průsečíky přímky s kulovou plochou"));
        QCOMPARE(Window()->childCount(),
                 Form1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
    }

    // Each input says which quantity it holds, and no two share a name.
    void inputsAreNamed_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        for (std::size_t i = 0; i < kInputCount; ++i) {
            const ProblemInput &in = kProblemInputs[i];
            if (i > 0 && QLatin1String(in.control) == kProblemInputs[i - 1].control)
                continue; // a grid's further cells
            const bool edit = in.row < 0;
            QTest::newRow(in.control)
                << in.control << int(edit ? QAccessible::EditableText : QAccessible::Table)
                << in.accessibleName << (edit ? in.defaultText : "");
        }
    }
    void inputsAreNamed() {
        QFETCH(QString, widget);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QAccessibleInterface *node = The(QAccessible::Role(role), name);
        QVERIFY2(node, qPrintable(name));
        QCOMPARE(node->object()->objectName(), widget);
        if (role == QAccessible::EditableText) // the name is beside the text, not instead of it
            QCOMPARE(Value(node), value);
    }

    // A cell's name is its value; its row's label (x, y, z) is its description and the
    // table's row header, so a reader can say "x, 3".
    void cellsTellValueAndRow_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        const char *labels[] = {"x", "y", "z"};
        for (const ProblemInput &in : kProblemInputs)
            if (in.row >= 0)
                QTest::newRow(in.name)
                    << in.accessibleName << in.row << in.defaultText << labels[in.row];
    }
    void cellsTellValueAndRow() {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(QString, value);
        QFETCH(QString, label);
        QAccessibleInterface *table = The(QAccessible::Table, grid);
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->tableInterface()->rowCount(), 3);
        QCOMPARE(table->tableInterface()->columnCount(), 1);
        QAccessibleInterface *cell = table->tableInterface()->cellAt(row, 0);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(Name(cell), value);
        QCOMPARE(Description(cell), label);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
        QCOMPARE(table->tableInterface()->rowDescription(row), label);
        QCOMPARE(Find(table, QAccessible::RowHeader, label).size(), 1);
        // The header stays hidden: the window shows what it always showed.
        QVERIFY(!qobject_cast<QTableView *>(table->object())->verticalHeader()->isVisible());
    }

    // What is typed into a cell is what a reader hears, from the editor and from the cell.
    void cellBeingEditedExposesTypedText() {
        QLineEdit *editor = TypeIntoCell(Form1->StringGridU, 1, 0, '-');
        QVERIFY(editor);
        QTest::keyClicks(editor, "2.5");

        QAccessibleInterface *focused = Of(QApplication::focusWidget());
        QCOMPARE(focused->object(), editor);
        QCOMPARE(focused->role(), QAccessible::EditableText);
        QCOMPARE(Value(focused), QString("-2.5"));
        QCOMPARE(Name(focused), QString("Směrový vektor U"));
        QCOMPARE(Description(focused), QString("y"));

        QAccessibleInterface *table = The(QAccessible::Table, "Směrový vektor U");
        QCOMPARE(Name(table->tableInterface()->cellAt(1, 0)), QString("-2.5"));
    }

    // Labels and static texts are read by their own text, buttons by their captions.
    void textsAreNotRenamed() {
        for (TCustomLabel *label : Form1->findChildren<TCustomLabel *>()) {
            QAccessibleInterface *node = Of(label);
            QCOMPARE(node->role(), QAccessible::StaticText);
            QCOMPARE(Name(node), label->text());
        }
        QVERIFY(The(QAccessible::StaticText, QString::fromUtf8("≡")));
        for (const char *caption : {"Výpočet", "Konec"})
            QVERIFY2(The(QAccessible::Button, QString::fromUtf8(caption)), caption);
    }

    void pressingVypocetThroughItsActionCalculates() {
        QAccessibleInterface *result = Of(Form1->StaticText5);
        QCOMPARE(Name(result), QString("Zpráva o výsledku"));
        QVERIFY(Press(The(QAccessible::Button, "Výpočet")));
        QTRY_COMPARE(Name(result), kDefaultReport);
        QCOMPARE(Result(), kDefaultReport);
        QCOMPARE(errors_, QStringList());

        // A later calculation is read the same way.
        QAccessibleInterface *r = The(QAccessible::EditableText, "Poloměr r");
        r->editableTextInterface()->replaceText(0, int(Value(r).size()), "1");
        QCOMPARE(Form1->EditR->text(), QString("1"));
        QVERIFY(Press(The(QAccessible::Button, "Výpočet")));
        QTRY_COMPARE(Name(result), QString("Pruseciky [3.267;2.535;1.802]; [2.733;1.465;0.198]"));
    }

    void konecThroughItsActionEndsTheProgram() {
        QVERIFY(RunEndsItself(Form1, [] { Press(The(QAccessible::Button, "Konec")); }));
        QVERIFY(!Form1->isVisible());
    }

    // The error box is an alert named by its title, its message is its value and a text of
    // its own, and its OK button can be pressed the same way.
    void errorBoxReadsTitleAndMessage() {
        Application->OnException = nullptr;
        const QString message = "'abc' is not a valid floating point value.";
        int role = -1;
        QString title, value;
        bool messageText = false, pressedOk = false;
        // The press lands a moment later, and the box then runs its own loop until closed.
        const BoxWatcher<> watcher([&](QWidget *box) {
            QAccessibleInterface *alert = Of(box);
            role = alert->role();
            title = Name(alert);
            value = Value(alert);
            messageText = Find(alert, QAccessible::StaticText, message).size() == 1;
            const QList<QAccessibleInterface *> ok = Find(alert, QAccessible::Button, "OK");
            pressedOk = ok.size() == 1 && Press(ok.first());
            if (!pressedOk)
                box->close();
        });
        Form1->EditS2->Text = "abc";
        QVERIFY(Press(The(QAccessible::Button, "Výpočet")));
        QTRY_COMPARE(role, int(QAccessible::AlertMessage));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(title, QString("Sferon"));
        QCOMPARE(value, message);
        QVERIFY(messageText);
        QVERIFY(pressedOk);
        QCOMPARE(Result(), QString("Zpráva o výsledku"));
    }

    // The report can be selected with the mouse and copied from the label's menu, while the
    // keyboard focus stays where it was and Tab never lands on the label.
    void resultLineCanBeSelectedAndCopied() {
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Result(), kDefaultReport);
        Form1->EditS2->setFocus();

        TStaticText *st = Form1->StaticText5;
        QCOMPARE(st->focusPolicy(), Qt::NoFocus);
        const int y = st->height() / 2;
        QTest::mousePress(st, Qt::LeftButton, {}, QPoint(0, y));
        QTest::mouseMove(st, QPoint(st->width() / 2, y));
        QTest::mouseMove(st, QPoint(st->width() - 1, y));
        QTest::mouseRelease(st, Qt::LeftButton, {}, QPoint(st->width() - 1, y));
        QCOMPARE(st->selectedText(), kDefaultReport);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->EditS2));

        QGuiApplication::clipboard()->clear();
        const QPoint at(st->width() / 2, y);
        QVERIFY(TriggerContextMenuAction(st, at, "edit-copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), kDefaultReport);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->EditS2));

        // Tab from the box before the label in the keyboard order goes straight past it.
        QTest::keyClick(Form1->EditS2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->EditS3));
        QTest::keyClick(Form1->EditS3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->EditR));

        // A new result drops the old selection; the menu's Select All, with no drag first,
        // takes the whole new text.
        Form1->EditR->Text = "4.5";
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        const QString report = Result();
        QVERIFY(report != kDefaultReport);
        QVERIFY(!st->hasSelectedText());
        QTest::mousePress(st, Qt::RightButton, {}, at);
        QVERIFY(TriggerContextMenuAction(st, at, "select-all"));
        QCOMPARE(st->selectedText(), report);
        Form1->EditR->Text = "4";
    }
};

WINDOW_TEST_MAIN("Sferon", TestSferonAccessibility)
#include "tst_accessibility_sferon.moc"
