// SPDX-License-Identifier: MIT
#include "accessible_tree.h"
#include "form1.h"
#include "window_test.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace accessible;

// What a screen reader finds in Vektum's window: three named tables whose cells say which
// component (x, y, z) they hold, and the button that fills in the sum.
class TestVektumAccessibility : public QObject {
    Q_OBJECT

    static QAccessibleInterface *table(const QString &name) {
        const QList<QAccessibleInterface *> found = Find(Of(Form1), QAccessible::Table, name);
        // Null when no table or more than one bears the name, so a caller that checks the result
        // also checks that the name is unique.
        return found.size() == 1 ? found.first() : nullptr;
    }
    // Name and description of each cell of a table's only row.
    static QList<QPair<QString, QString>> row(QAccessibleInterface *t) {
        QList<QPair<QString, QString>> cells;
        // Column 0 holds the row's heading, such as u=, so a vector table gives four pairs; t must
        // be non-null and offer a table interface.
        for (int col = 0; col < t->tableInterface()->columnCount(); ++col) {
            QAccessibleInterface *cell = t->tableInterface()->cellAt(0, col);
            cells.append({Name(cell), Description(cell)});
        }
        return cells;
    }
    static QList<QPair<QString, QString>> components(const QString &heading,
                                                     const QStringList &xyz) {
        // The heading cell carries no description, and xyz must hold three values: w= with 9, 10,
        // 10 gives (w=, empty), (9, x), (10, y), (10, z).
        return {{heading, ""}, {xyz[0], "x"}, {xyz[1], "y"}, {xyz[2], "z"}};
    }

private slots:
    // The window is opened once for all the tests here, so a change made by one test is seen by
    // those after it.
    void initTestCase() {
        StartApplication("/usr/bin/Vektum");
        QAccessible::setActive(true);
        QVERIFY(OpenMainWindow(Form1));
    }
    void cleanupTestCase() { CloseMainWindow(Form1); }

    void windowIsAFrameNamedByItsCaption() {
        QCOMPARE(Of(Form1)->role(), QAccessible::Window);
        QCOMPARE(Name(Of(Form1)), QString("Součet vektorů"));
    }

    void tablesAreNamedAndCellsTellTheirComponent_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("u") << "StringGrid_U"
                           << "Vektor u" << QStringList{"u=", "3", "2", "1"};
        QTest::newRow("v") << "StringGrid_V"
                           << "Vektor v" << QStringList{"v=", "6", "8", "9"};
        // Holds only until the button is pressed; Qt Test runs the slots in declaration order, so
        // the pressing test has to stay below this one.
        QTest::newRow("w before Výpočet") << "StringGrid_W"
                                          << "Součet w" << QStringList{"w=", "", "", ""};
    }
    void tablesAreNamedAndCellsTellTheirComponent() {
        QFETCH(QString, widget);
        QFETCH(QString, name);
        QFETCH(QStringList, cells);
        QAccessibleInterface *t = table(name);
        QVERIFY2(t, qPrintable(name));
        QCOMPARE(t->object()->objectName(), widget);
        QCOMPARE(row(t), components(cells[0], cells.mid(1)));
        for (const char *label : {"x", "y", "z"})
            QCOMPARE(Find(t, QAccessible::ColumnHeader, label).size(), 1);
        // Component x is column 1, since column 0 is the heading.
        QCOMPARE(t->tableInterface()->columnDescription(1), QString("x"));
    }

    void pressingVypocetThroughItsActionShowsTheSum() {
        const QList<QAccessibleInterface *> buttons =
            Find(Of(Form1), QAccessible::Button, "Výpočet");
        QCOMPARE(buttons.size(), 1);
        QVERIFY(Press(buttons.first()));
        // The sums are 3+6=9, 2+8=10 and 1+9=10. The comparison is retried because the press may
        // take effect only after the event loop has run.
        QTRY_COMPARE(row(table("Součet w")), components("w=", {"9", "10", "10"}));
        QCOMPARE(row(table("Vektor u")), components("u=", {"3", "2", "1"}));
    }
};

WINDOW_TEST_MAIN("Vektum", TestVektumAccessibility)
#include "tst_accessibility_vektum.moc"
