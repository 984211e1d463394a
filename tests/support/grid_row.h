// SPDX-License-Identifier: MIT
#pragma once

#include "grids.h"

#include <QStringList>

// The texts of a grid's first row, column by column, as the cells hold them.
inline QStringList Row(const TStringGrid *grid) {
    QStringList cells;
    for (int col = 0; col < grid->colCount(); ++col)
        cells << grid->cellText(col, 0);
    return cells;
}
