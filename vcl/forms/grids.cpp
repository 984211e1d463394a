// SPDX-License-Identifier: MIT
#include "grids.h"

#include "stdctrls.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// What a cell says of itself beyond its text: the labels of its row and column, which a
// definition gives as the grid's (hidden) header items, "x" for the first row of a point.
QString CellLabels(const QTableWidget *grid, int col, int row) {
    QStringList labels;
    for (const QTableWidgetItem *h :
         {grid->verticalHeaderItem(row), grid->horizontalHeaderItem(col)})
        if (h && !h->text().isEmpty())
            labels << h->text();
    return labels.join(QLatin1Char(' '));
}

// A cell; assistive technology reads its text as the cell's name and its labels as the
// description, so a screen reader can tell the x of a point from its y.
class GridCell : public QTableWidgetItem {
public:
    QTableWidgetItem *clone() const override { return new GridCell(*this); }
    QVariant data(int role) const override {
        if (role == Qt::AccessibleDescriptionRole && tableWidget() &&
            !QTableWidgetItem::data(role).isValid())
            return CellLabels(tableWidget(), column(), row());
        return QTableWidgetItem::data(role);
    }
};

// The in-place editor hands every keystroke to the cell at once, so a cell being edited
// already holds what is typed in it. It carries the grid's name and the cell's labels, which
// is what a screen reader announces while the cell is edited.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override {
        auto *editor = new TEdit(parent); // an edit box's paste, whole up to a line break
        editor->setFrame(false);
        if (auto *grid = qobject_cast<QWidget *>(this->parent()))
            editor->setAccessibleName(grid->accessibleName());
        editor->setAccessibleDescription(index.data(Qt::AccessibleDescriptionRole).toString());
        connect(editor, &QLineEdit::textEdited, this,
                [this, editor] { emit const_cast<CellDelegate *>(this)->commitData(editor); });
        return editor;
    }
    // The cell takes each keystroke from its editor, and the view hands the cell's text back:
    // the same text set again would put the text cursor at its end.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        const auto *edit = qobject_cast<QLineEdit *>(editor);
        if (edit && edit->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
    // Without the goTabs option Tab and Shift+Tab leave the grid, from an open editor too (Qt's
    // editor would move on to the next cell): the typed text stays in the cell and the focus
    // goes on along the window's tab order, as from the grid itself.
    bool eventFilter(QObject *object, QEvent *event) override {
        auto *grid = qobject_cast<QAbstractItemView *>(parent());
        auto *editor = qobject_cast<QWidget *>(object);
        if (event->type() == QEvent::KeyPress && grid && editor && !grid->tabKeyNavigation()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                emit commitData(editor);
                emit closeEditor(editor, NoHint); // the grid has the focus again
                QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(grid, &again);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
    // A cell shows what fits in it; eliding a pasted megabyte on every paint would stall.
    QString displayText(const QVariant &value, const QLocale &locale) const override {
        constexpr qsizetype kShown = 256;
        const QString text = QStyledItemDelegate::displayText(value, locale);
        return text.size() > kShown ? text.left(kShown) : text;
    }
};

} // namespace

TStringGrid::TStringGrid(QWidget *parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView *h : {horizontalHeader(), verticalHeader()}) {
        h->setMinimumSectionSize(0);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setSectionsMovable(false);
    }
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    // Cut at the cell's edge, as much of it as fits, as a platform grid draws it; never "…".
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setItemDelegate(new CellDelegate(this));
    setItemPrototype(new GridCell);
    QTableWidget::setColumnCount(5);
    QTableWidget::setRowCount(5);
    ReBuild();
}

void TStringGrid::setColCount(int n) {
    setColumnCount(n < 1 ? 1 : n);
    ReBuild();
}
void TStringGrid::setRowCount(int n) {
    QTableWidget::setRowCount(n < 1 ? 1 : n);
    ReBuild();
}
void TStringGrid::setFixedCols(int n) {
    fixedCols_ = n < 0 ? 0 : n;
    ReBuild();
}
void TStringGrid::setFixedRows(int n) {
    fixedRows_ = n < 0 ? 0 : n;
    ReBuild();
}
void TStringGrid::setDefaultColWidth(int w) {
    colWidth_ = w;
    ReBuild();
}
void TStringGrid::setDefaultRowHeight(int h) {
    rowHeight_ = h;
    ReBuild();
}
void TStringGrid::setScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    ReBuild();
}
void TStringGrid::setOptions(TGridOptions o) {
    options_ = o;
    ReBuild();
}

QString TStringGrid::cellText(int col, int row) const {
    EnsureBuilt();
    const QTableWidgetItem *it = Cell(col, row);
    return it ? it->text() : QString();
}

void TStringGrid::setCellText(int col, int row, const QString &text) {
    EnsureBuilt();
    if (QTableWidgetItem *it = Cell(col, row))
        it->setText(text);
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    if (!next.isValid() || fixedRows_ >= QTableWidget::rowCount() || fixedCols_ >= columnCount())
        return next;
    return model()->index(std::max(next.row(), fixedRows_), std::max(next.column(), fixedCols_));
}

void TStringGrid::mousePressEvent(QMouseEvent *e) {
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid() && IsFixed(at.column(), at.row())) {
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QTableWidget::mousePressEvent(e);
}

void TStringGrid::ReBuild() {
    stale_ = true;
    if (polished_)
        Build();
}

void TStringGrid::EnsureBuilt() const {
    if (stale_)
        const_cast<TStringGrid *>(this)->Build();
}

bool TStringGrid::event(QEvent *e) {
    if (e->type() == QEvent::Polish) {
        polished_ = true;
        EnsureBuilt();
    }
    return QTableWidget::event(e);
}

void TStringGrid::Build() {
    stale_ = false;
    const bool vert = options_.testFlag(goVertLine);
    const bool horz = options_.testFlag(goHorzLine);
    setShowGrid(vert || horz);
    const int line = (vert || horz) ? 1 : 0;
    horizontalHeader()->setDefaultSectionSize(colWidth_ + line);
    verticalHeader()->setDefaultSectionSize(rowHeight_ + line);

    const bool h = scrollBars_ == ssBoth || scrollBars_ == ssHorizontal;
    const bool v = scrollBars_ == ssBoth || scrollBars_ == ssVertical;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

    setSelectionMode(options_.testFlag(goRangeSelect) ? QAbstractItemView::ContiguousSelection
                                                      : QAbstractItemView::SingleSelection);
    const bool editing = options_.testFlag(goEditing);
    setEditTriggers(editing ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::DoubleClicked
                            : QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(options_.testFlag(goTabs));

    for (int col = 0; col < columnCount(); ++col) {
        for (int row = 0; row < QTableWidget::rowCount(); ++row) {
            QTableWidgetItem *it = Cell(col, row);
            if (!it) {
                it = new GridCell;
                setItem(row, col, it);
            }
            if (IsFixed(col, row)) {
                it->setFlags(Qt::ItemIsEnabled);
                it->setBackground(palette().button());
            } else {
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                             (editing ? Qt::ItemIsEditable : Qt::NoItemFlags));
                it->setBackground(QBrush());
            }
        }
    }
    if (fixedRows_ < QTableWidget::rowCount() && fixedCols_ < columnCount())
        setCurrentCell(fixedRows_, fixedCols_, QItemSelectionModel::NoUpdate);
}
