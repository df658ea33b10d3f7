// The mark of the chosen photo where photos show side by side (the main window's nine cells): the theme's
// rose frame on a pale ground, the same as the selected tile of the photo lists.
#pragma once

#include <QList>

class QWidget;

namespace lumiset::ui {

// Puts the mark on `widget` or takes it away (the style sheet draws it from the "marked" property).
void SetSelectionMark(QWidget* widget, bool marked);
bool HasSelectionMark(const QWidget* widget);

// Marks the cell showing photo row `selectedRow` (-1: none) and unmarks the rest; the cells show the
// rows from `firstRow` on, one each.
template <typename Cell> void MarkSelectedCell(const QList<Cell*>& cells, int selectedRow, int firstRow) {
    for (int k = 0; k < cells.size(); ++k)
        SetSelectionMark(cells[k], selectedRow >= 0 && selectedRow == firstRow + k);
}

} // namespace lumiset::ui
