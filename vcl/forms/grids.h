// SPDX-License-Identifier: MIT
#pragma once

#include "classes.h"

#include <QTableWidget>

// A grid of text cells, addressed as Cells[column][row].
// Options and ScrollBars are typed: a definition names them as <set> and <enum> values, which
// uic writes out as C++ names, so a misspelt one does not compile.
// Column widths and row heights are those of the cells, each grid line adding one pixel.
// The (hidden) header items of a definition label rows and columns for assistive technology:
// a cell's accessible name is its text, its description the labels of its row and column.
class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    enum TGridOption {
        goFixedVertLine = 0x01,
        goFixedHorzLine = 0x02,
        goVertLine = 0x04,
        goHorzLine = 0x08,
        goRangeSelect = 0x10,
        goEditing = 0x20,
        goTabs = 0x40, // Tab moves between cells instead of leaving the grid
    };
    Q_DECLARE_FLAGS(TGridOptions, TGridOption)
    enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

    explicit TStringGrid(QWidget *parent = nullptr);

    int colCount() const { return columnCount(); }
    void setColCount(int n);
    int rowCount() const { return QTableWidget::rowCount(); }
    void setRowCount(int n);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int n);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int defaultColWidth() const { return colWidth_; }
    void setDefaultColWidth(int w);
    int defaultRowHeight() const { return rowHeight_; }
    void setDefaultRowHeight(int h);
    TScrollStyle scrollBars() const { return scrollBars_; }
    void setScrollBars(TScrollStyle s);
    TGridOptions options() const { return options_; }
    void setOptions(TGridOptions o);

    // The cell's text; while the cell is being edited, the text typed so far.
    QString cellText(int col, int row) const;
    void setCellText(int col, int row, const QString &text);

    class CellRef {
    public:
        CellRef(TStringGrid *g, int col, int row) : g_(g), col_(col), row_(row) {}
        operator String() const { return vcl::FromQString(g_->cellText(col_, row_)); }
        CellRef &operator=(const String &s) {
            g_->setCellText(col_, row_, vcl::ToQString(s));
            return *this;
        }
        CellRef &operator=(const char *s) { return *this = String(s); }
        CellRef &operator=(const CellRef &other) { return *this = String(other); }

    private:
        TStringGrid *g_;
        int col_, row_;
    };
    class ColumnRef {
    public:
        ColumnRef(TStringGrid *g, int col) : g_(g), col_(col) {}
        CellRef operator[](int row) const { return {g_, col_, row}; }

    private:
        TStringGrid *g_;
        int col_;
    };
    class CellsProperty {
    public:
        explicit CellsProperty(TStringGrid *g) : g_(g) {}
        CellsProperty(const CellsProperty &) = delete;
        CellsProperty &operator=(const CellsProperty &) = delete;
        ColumnRef operator[](int col) const { return {g_, col}; }

    private:
        TStringGrid *g_;
    };
    CellsProperty Cells{this};

protected:
    // The cursor never enters a fixed cell, by keyboard or by mouse.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool event(QEvent *e) override;

private:
    // A definition sets the grid's properties one by one: the cells are made and set up once,
    // when the grid is polished or a cell is first used, and at once for every later change.
    void ReBuild();
    void EnsureBuilt() const;
    void Build();
    bool IsFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
    // Qt's item(), column first like every other cell address here.
    QTableWidgetItem *Cell(int col, int row) const { return item(row, col); }

    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int colWidth_ = 64;
    int rowHeight_ = 24;
    TScrollStyle scrollBars_ = ssBoth;
    TGridOptions options_{goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                          goRangeSelect};
    bool stale_ = false;
    bool polished_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TStringGrid::TGridOptions)
// uic writes a <set> without its class, as the class library spells it: goVertLine|goEditing.
using enum TStringGrid::TGridOption;
