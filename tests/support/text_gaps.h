// SPDX-License-Identifier: MIT
#pragma once

// The static texts of a window are laid out with spaces where controls sit on them (the line's
// "x =           +            t" under the grids): no ink of such a text may fall under a
// control stacked above it. Checked on the drawn pixels, so it holds at any device pixel ratio.

#include "vcl.h"

#include <QImage>
#include <QStringList>

namespace text_gaps {

// Columns of `image` holding ink: a solid, dark pixel (the background is light or clear).
inline QList<int> InkColumns(const QImage &image) {
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 96 && qGray(p) < 128) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

// Every fault found in `form` drawn at `ratio`, one line each; `checked` is set to the number
// of static texts that have a control above them.
inline QStringList InkUnderControls(const QWidget *form, double ratio, int &checked) {
    QStringList faults;
    checked = 0;
    const QList<QWidget *> children = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (TStaticText *st : form->findChildren<TStaticText *>(Qt::FindDirectChildrenOnly)) {
        QList<QWidget *> above; // created after it, not a label
        for (qsizetype i = children.indexOf(st) + 1; i < children.size(); ++i)
            if (!qobject_cast<TCustomLabel *>(children[i]) &&
                children[i]->geometry().intersects(st->geometry()))
                above << children[i];
        if (above.isEmpty())
            continue;
        ++checked;
        const QList<int> ink = InkColumns(st->grab().toImage());
        if (ink.size() <= 4 * ratio)
            faults << st->objectName() + QStringLiteral(": hardly any ink");
        for (int column : ink) {
            const double x = st->x() + column / ratio; // the column's left edge, logical
            for (const QWidget *control : above)
                if (x + 1 / ratio > control->x() && x < control->x() + control->width())
                    faults << QStringLiteral("%1: ink at %2 under %3")
                                  .arg(st->objectName())
                                  .arg(x)
                                  .arg(control->objectName());
        }
    }
    return faults;
}

} // namespace text_gaps
