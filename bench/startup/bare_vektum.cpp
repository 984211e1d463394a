// SPDX-License-Identifier: MIT
// The reference for Vektum's start-up: a bare Qt window with the same client area, controls,
// texts and geometry as vectorsum/form1.ui, in plain code, in the default font.
#include "first_frame.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

namespace {

void Grid(QWidget *form, int y, const char *values[4]) {
    auto *grid = new QTableWidget(1, 4, form);
    grid->setGeometry(8, y, 265, 33);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(64);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int col = 0; col < 4; ++col)
        grid->setItem(0, col, new QTableWidgetItem(QString::fromLatin1(values[col])));
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget form;
    form.setWindowTitle(QStringLiteral("Součet vektorů"));
    form.move(200, 108);
    form.resize(287, 194);

    const char *u[4] = {"u=", "3", "2", "1"}, *v[4] = {"v=", "6", "8", "9"},
               *w[4] = {"w=", "", "", ""};
    Grid(&form, 16, u);
    Grid(&form, 56, v);
    Grid(&form, 96, w);
    auto *button = new QPushButton(QStringLiteral("Výpočet"), &form);
    button->setGeometry(8, 152, 121, 33);

    FirstFrameProbe probe(&form);
    form.show();
    return QApplication::exec();
}
