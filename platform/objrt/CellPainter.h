#pragma once
// The grid's cell painter: a cell drawn exactly as the style draws a view item, with
// one text layout where the style makes three (one to size the text, one to see whether
// it must be elided, one to draw it). That holds for the cells that make up a grid: a
// text that fits on one line of its cell, no icon, no check box, no focus frame, under a
// style that draws view items as Qt's common style does (Fusion, Windows) and no style
// sheet. Every other cell is drawn by the style itself. A screenful of a filled grid is
// some hundreds of cells, and their text layouts were most of its repaint.
#include <QStyledItemDelegate>

namespace objrt {

class CellPainter : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace objrt
