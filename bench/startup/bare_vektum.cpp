// SPDX-License-Identifier: MIT
// The reference for Vektum's start-up: the same window as vectorsum/form1.ui written by hand in
// plain Qt: the same controls, texts, geometry, face and size, and the same icon.
#include "bare_window.h"
#include "first_frame.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Builds a grid of one row and four columns at height `y`, a heading followed by three values.
// Four columns of 65 make 260, which with a frame of 2 on each side fits the width of 265.
void Grid(QWidget *form, int y, const QString &name, const char *values[4]) {
    auto *grid = new QTableWidget(1, 4, form);
    grid->setAccessibleName(name);
    grid->setGeometry(8, y, 265, 33);
    grid->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(65);
    grid->verticalHeader()->setDefaultSectionSize(25);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // No user action opens an editor in these cells, though the values can still be selected.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int col = 0; col < 4; ++col) {
        auto *cell = new QTableWidgetItem(QString::fromLatin1(values[col]));
        if (col == 0) { // the heading
            // Enabled alone leaves out selectable and editable, so the heading looks normal but
            // cannot join a selection.
            cell->setFlags(Qt::ItemIsEnabled);
            // The same palette role as the window's background, so the heading blends into the
            // form.
            cell->setBackground(form->palette().button());
        }
        grid->setItem(0, col, cell);
    }
    // Starts on the first value, past the heading, without selecting it.
    grid->setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget form;
    bare::SetUpWindow(form, QStringLiteral("Součet vektorů"), QStringLiteral("vektum"),
                      QRect(200, 108, 287, 194));

    const char *u[4] = {"u=", "3", "2", "1"}, *v[4] = {"v=", "6", "8", "9"},
               *w[4] = {"w=", "", "", ""};
    // Grids 33 high at steps of 40 leave gaps of 7.
    Grid(&form, 16, QStringLiteral("Vektor u"), u);
    Grid(&form, 56, QStringLiteral("Vektor v"), v);
    Grid(&form, 96, QStringLiteral("Součet w"), w);
    auto *button = new QPushButton(QStringLiteral("Výpočet"), &form);
    button->setAutoDefault(false);
    button->setGeometry(8, 152, 121, 33);

    // Must exist before show() to be there for the first frame.
    FirstFrameProbe probe(&form);
    form.show();
    return QApplication::exec();
}
