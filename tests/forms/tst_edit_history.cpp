// SPDX-License-Identifier: MIT
// The edit boxes' undo history on its own, with no box: which edits make one step, and what an
// undo or redo gives back, the text and where the cursor goes.
#include "edithistory.h"

#include <QTest>

class TestEditHistory : public QObject {
    Q_OBJECT
private slots:
    // Each row runs its actions in turn, as an edit box would feed them:
    //   "type:T"     a key that types or deletes one character makes the text T;
    //   "edit:T"     any other edit (a paste, a cut, a drop, a typed-over selection) makes it T;
    //   "restart:T"  the history starts afresh at T, as when the program sets the box's text;
    //   "undo", "redo"  when the history can: noted as "text|cursor"; when not, as "-".
    // clang-format off
    void steps_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("noted");
        QTest::newRow("a typed run is one step")
            << QStringList{"restart:12", "type:125", "type:1256", "undo", "undo", "redo", "redo"}
            << QStringList{"12|2", "-", "1256|4", "-"};
        QTest::newRow("typing before the same character goes on with the run")
            << QStringList{"restart:45", "type:415", "type:41.5", "type:41.55", "undo", "undo"}
            << QStringList{"45|1", "-"};
        QTest::newRow("Backspace beside the same character goes on with the run")
            << QStringList{"restart:12322", "type:1222", "type:122", "undo", "undo"}
            << QStringList{"12322|3", "-"};
        QTest::newRow("typing elsewhere is a step of its own")
            << QStringList{"restart:12", "type:125", "type:0125", "undo", "undo", "undo"}
            << QStringList{"125|0", "12|2", "-"};
        QTest::newRow("a Backspace run is one step")
            << QStringList{"restart:12345", "type:1245", "type:145", "undo", "undo"}
            << QStringList{"12345|3", "-"};
        QTest::newRow("a Delete run is one step")
            << QStringList{"restart:12345", "type:1345", "type:145", "undo", "undo"}
            << QStringList{"12345|3", "-"};
        QTest::newRow("Backspace after Delete is one step")
            << QStringList{"restart:12345", "type:1245", "type:125", "type:15", "undo", "undo"}
            << QStringList{"12345|4", "-"};
        QTest::newRow("deleting after typing is a step of its own")
            << QStringList{"restart:1", "type:12", "type:1", "undo", "undo", "undo"}
            << QStringList{"12|2", "1|1", "-"};
        QTest::newRow("typing after deleting is a step of its own")
            << QStringList{"restart:12", "type:1", "type:13", "undo", "undo", "undo"}
            << QStringList{"1|1", "12|2", "-"};
        QTest::newRow("a paste is one step, between typed runs")
            << QStringList{"restart:12", "type:123", "edit:12xx3", "type:12xx34", "undo", "undo",
                           "undo", "undo"}
            << QStringList{"12xx3|5", "123|2", "12|2", "-"};
        QTest::newRow("a paste of one character joins no typed run")
            << QStringList{"restart:1", "type:12", "edit:123", "type:1234", "undo", "undo", "undo"}
            << QStringList{"123|3", "12|2", "1|1"};
        QTest::newRow("a key that types two characters joins no typed run")
            << QStringList{"restart:1", "type:12", "type:12ab", "type:12abc", "undo", "undo", "undo"}
            << QStringList{"12ab|4", "12|2", "1|1"};
        QTest::newRow("a key typed over a selection is a step of its own")
            << QStringList{"restart:12", "type:13", "type:134", "undo", "undo", "undo"}
            << QStringList{"13|2", "12|2", "-"};
        QTest::newRow("a replaced middle comes back with the cursor after it")
            << QStringList{"restart:abcdef", "edit:abXYZef", "undo", "redo"}
            << QStringList{"abcdef|4", "abXYZef|5"};
        QTest::newRow("undo and redo in turn")
            << QStringList{"restart:1", "edit:1abc", "undo", "redo", "undo", "redo"}
            << QStringList{"1|1", "1abc|4", "1|1", "1abc|4"};
        QTest::newRow("a new edit drops what could be redone")
            << QStringList{"restart:1", "type:12", "undo", "edit:1x", "redo", "undo", "undo"}
            << QStringList{"1|1", "-", "1|1", "-"};
        QTest::newRow("a restart drops every step")
            << QStringList{"restart:1", "type:12", "edit:12ab", "undo", "restart:9", "undo", "redo"}
            << QStringList{"12|2", "-", "-"};
        QTest::newRow("nothing recorded, nothing to undo")
            << QStringList{"undo", "redo"} << QStringList{"-", "-"};
    }
    // clang-format on
    void steps() {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, noted);
        vcl::EditHistory history;
        QString shown; // the box's text
        QStringList seen;
        for (const QString &action : std::as_const(actions)) {
            const QString verb = action.section(QLatin1Char(':'), 0, 0);
            const QString text = action.section(QLatin1Char(':'), 1);
            if (verb == "type" || verb == "edit") {
                history.Record(text, verb == "type");
                shown = text;
                QCOMPARE(history.Text(), shown);
            } else if (verb == "restart") {
                history.Restart(text);
                shown = text;
                QCOMPARE(history.Text(), shown);
            } else if (verb == "undo" || verb == "redo") {
                const bool undo = verb == "undo";
                if (!(undo ? history.CanUndo() : history.CanRedo())) {
                    seen << "-";
                    continue;
                }
                const qsizetype size = undo ? history.SizeAfterUndo() : history.SizeAfterRedo();
                const qsizetype cursor = undo ? history.Undo() : history.Redo();
                shown = history.Text();
                QCOMPARE(shown.size(), size);
                seen << shown + "|" + QString::number(cursor);
            } else {
                QFAIL(qPrintable("no such action: " + action));
            }
        }
        QCOMPARE(seen, noted);
    }
};

QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edit_history.moc"
