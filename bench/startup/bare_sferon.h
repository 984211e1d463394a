// SPDX-License-Identifier: MIT
#pragma once

// The same window as intersection/form1.ui written by hand in plain Qt: the same controls,
// texts, geometry, faces and sizes, and the same icon. The reference for Sferon's start-up and
// for a press of "Výpočet".

#include "bare_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace bare {

namespace detail {

// The parent form owns the label. The font has to be set before sizeHint() is asked, since the
// hint is measured with the current font and the label is fixed at that size.
inline QLabel *Label(QWidget *form, int x, int y, const QString &text, int pixels) {
    auto *label = new QLabel(text, form);
    label->setFont(Face(pixels));
    label->move(x, y);
    label->resize(label->sizeHint());
    return label;
}

// The height fits the rows exactly: 3 rows of 23 make 69, plus 2 px of panel frame above and below
// gives 73. The column's 41 is wider than the 36 px left inside the frame, so no strip shows
// beside it, and the hidden scroll bars keep that overhang from taking space.
inline QTableWidget *Grid(QWidget *form, int x, const QString &name, const char *values[3]) {
    auto *grid = new QTableWidget(3, 1, form);
    grid->setAccessibleName(name);
    grid->setGeometry(x, 16, 40, 73);
    grid->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(41);
    grid->verticalHeader()->setDefaultSectionSize(23);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::DoubleClicked);
    // Every cell gets an item, which the grid then owns; the twin's Calculate dereferences
    // item(row, 0) without a null check.
    for (int row = 0; row < 3; ++row)
        grid->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(values[row])));
    // NoUpdate makes the first cell current without selecting it, so it is not drawn highlighted.
    grid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    return grid;
}

inline QLineEdit *Edit(QWidget *form, int x, const QString &name, const char *text) {
    auto *edit = new QLineEdit(QString::fromLatin1(text), form);
    edit->setAccessibleName(name);
    edit->setGeometry(x, 16, 49, 21);
    return edit;
}

inline QPushButton *Button(QWidget *form, int x, const QString &text) {
    auto *button = new QPushButton(text, form);
    button->setAutoDefault(false);
    button->setGeometry(x, 80, 75, 25);
    return button;
}

} // namespace detail

// The controls a press reads and writes.
struct SferonControls {
    // Plain pointers to children of the form, valid only while that form lives.
    QTableWidget *a, *u;
    QLineEdit *s1, *s2, *s3, *r;
    QLabel *result;
    QPushButton *calculate;
};

inline SferonControls BuildSferon(QWidget &form) {
    using namespace detail;
    SetUpWindow(form, QStringLiteral("Průsečíky přímky s kulovou plochou"),
                QStringLiteral("sferon"), QRect(191, 1, 578, 112));

    // These texts leave gaps for the grids, which are created later and so stack above the labels.
    Label(&form, 48, 18, QStringLiteral("x =           +            t"), 16);
    Label(&form, 48, 42, QStringLiteral("y =           +            t"), 16);
    Label(&form, 48, 66, QStringLiteral("z =           +            t"), 16);
    // With the sphere's default centre (3, 2, 1) and radius 4, the line starts at the centre, so t
    // = ±4/√14 ≈ ±1.069 and the points are about (4.069, 4.138, 4.207) and (1.931, -0.138,
    // -2.207).
    const char *u[3] = {"1", "2", "3"}, *a[3] = {"3", "2", "1"};
    SferonControls c{};
    // U is created before A although it stands to its right; creation order is the default tab
    // order, so Tab reaches U first.
    c.u = Grid(&form, 128, QStringLiteral("Směrový vektor U"), u);
    c.a = Grid(&form, 72, QStringLiteral("Bod přímky A"), a);
    Label(&form, 200, 16,
          QStringLiteral("(x-             ) + (y-            ) + (z-             ) = "), 16);
    c.s1 = Edit(&form, 222, QStringLiteral("Střed s1"), "3");
    c.s2 = Edit(&form, 316, QStringLiteral("Střed s2"), "2");
    c.s3 = Edit(&form, 411, QStringLiteral("Střed s3"), "1");
    c.result = Label(&form, 200, 56, QStringLiteral("Zpráva o výsledku"), 13);
    c.result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Must follow the call above, which gives the label a click-focus policy of its own.
    c.result->setFocusPolicy(Qt::NoFocus);
    c.r = Edit(&form, 483, QStringLiteral("Poloměr r"), "4");
    c.calculate = Button(&form, 392, QStringLiteral("Výpočet"));
    QPushButton *end = Button(&form, 480, QStringLiteral("Konec"));
    QObject::connect(end, &QPushButton::clicked, &form, &QWidget::close);
    QWidget::setTabOrder(c.s1, c.s2);
    QWidget::setTabOrder(c.s2, c.s3);
    QWidget::setTabOrder(c.s3, c.r);
    QWidget::setTabOrder(c.r, c.calculate);

    // Drawn on the window's own surface, beneath the other controls.
    QLabel *labels[] = {Label(&form, 8, 16, QStringLiteral("p"), 16),
                        Label(&form, 24, 16, QStringLiteral("≡"), 16),
                        Label(&form, 276, 4, QStringLiteral("2"), 11),
                        Label(&form, 368, 4, QStringLiteral("2"), 11),
                        Label(&form, 464, 4, QStringLiteral("2"), 11),
                        Label(&form, 536, 4, QStringLiteral("2"), 11)};
    // Created last, these would otherwise stack on top.
    for (QLabel *label : labels)
        label->lower();
    return c;
}

} // namespace bare
