// SPDX-License-Identifier: MIT
#pragma once

#include "grids.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>

// The texts of a grid's first row, column by column, as the cells hold them.
inline QStringList Row(const TStringGrid *grid) {
    QStringList cells;
    for (int col = 0; col < grid->colCount(); ++col)
        cells << grid->cellText(col, 0);
    return cells;
}

// Opens a cell's in-place editor as a user does: the cell made current, then `key` typed, which
// the editor takes. The editor, or null where none opened.
inline QLineEdit *TypeIntoCell(TStringGrid *grid, int row, int column, char key) {
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, key);
    return grid->findChild<QLineEdit *>();
}
