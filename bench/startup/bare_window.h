// SPDX-License-Identifier: MIT
#pragma once

// What the bare reference windows share, written as plain Qt code: the face and sizes the
// definitions name, and the program's icon from the same pictures the program compiles in.

#include <QDir>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>

namespace bare {

// Liberation Sans at `pixels`, its spaces narrowed as the programs' texts are laid out for.
inline QFont Face(int pixels) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setWordSpacing(-1.3 / 16.0 * pixels);
    return font;
}

// A top-level window on the button-face colour, titled, placed and sized (client area), in the
// 11 px window font, with the icon :/icons/<N>x<N>/<id>.png.
inline void SetUpWindow(QWidget &form, const QString &title, const QString &id, QRect client) {
    form.setWindowTitle(title);
    form.setAutoFillBackground(true);
    form.setBackgroundRole(QPalette::Button);
    form.setFont(Face(11));
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString &size : icons.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int side = size.section(QLatin1Char('x'), 0, 0).toInt();
        icon.addFile(icons.filePath(size + QLatin1Char('/') + id + QStringLiteral(".png")),
                     QSize(side, side));
    }
    form.setWindowIcon(icon);
    form.move(client.topLeft());
    form.resize(client.size());
}

} // namespace bare
