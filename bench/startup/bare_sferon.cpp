// SPDX-License-Identifier: MIT
// The reference for Sferon's start-up: a bare Qt window with the same client area, controls,
// texts and geometry as intersection/form1.ui, in plain code, in the default font.
#include "first_frame.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

namespace {

void Label(QWidget *form, int x, int y, int w, int h, const QString &text) {
    auto *label = new QLabel(text, form);
    label->setGeometry(x, y, w, h);
}

void Grid(QWidget *form, int x, const char *values[3]) {
    auto *grid = new QTableWidget(3, 1, form);
    grid->setGeometry(x, 16, 40, 73);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(40);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < 3; ++row)
        grid->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(values[row])));
}

void Edit(QWidget *form, int x, const char *text) {
    auto *edit = new QLineEdit(QString::fromLatin1(text), form);
    edit->setGeometry(x, 16, 49, 21);
}

void Button(QWidget *form, int x, const QString &text) {
    auto *button = new QPushButton(text, form);
    button->setGeometry(x, 80, 75, 25);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget form;
    form.setWindowTitle(QStringLiteral("Průsečíky přímky s kulovou plochou"));
    form.move(191, 1);
    form.resize(578, 112);

    Label(&form, 8, 16, 9, 20, QStringLiteral("p"));
    Label(&form, 24, 16, 9, 20, QStringLiteral("≡"));
    Label(&form, 48, 18, 133, 24, QStringLiteral("x =           +            t"));
    Label(&form, 48, 42, 133, 24, QStringLiteral("y =           +            t"));
    Label(&form, 48, 66, 134, 24, QStringLiteral("z =           +            t"));
    const char *u[3] = {"1", "2", "3"}, *a[3] = {"3", "2", "1"};
    Grid(&form, 128, u);
    Grid(&form, 72, a);
    Label(&form, 200, 16, 289, 24,
          QStringLiteral("(x-             ) + (y-            ) + (z-             ) = "));
    Edit(&form, 222, "3");
    Edit(&form, 316, "2");
    Edit(&form, 411, "1");
    for (int x : {276, 368, 464, 536})
        Label(&form, x, 4, 6, 13, QStringLiteral("2"));
    Label(&form, 200, 56, 115, 20, QStringLiteral("Zpráva o výsledku"));
    Edit(&form, 483, "4");
    Button(&form, 392, QStringLiteral("Výpočet"));
    Button(&form, 480, QStringLiteral("Konec"));

    FirstFrameProbe probe(&form);
    form.show();
    return QApplication::exec();
}
