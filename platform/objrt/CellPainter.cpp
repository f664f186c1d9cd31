#include "platform/objrt/CellPainter.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QTextLayout>

namespace objrt {
namespace {

// Styles whose view items are Qt's common style's: a panel, then the text.
bool CommonViewItems(const QStyle* style) {
  if (qobject_cast<const QProxyStyle*>(style) != nullptr || style->inherits("QStyleSheetStyle")) return false;
  const QString name = style->name();
  return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

// A cell with nothing but a text (no icon, check box, focus frame or editor), left to
// right, its selection drawn over the whole cell.
bool TextOnly(const QStyleOptionViewItem& opt) {
  constexpr QStyleOptionViewItem::ViewItemFeatures kOthers =
      QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
  return !(opt.features & kOthers) && opt.icon.isNull() && opt.direction == Qt::LeftToRight &&
         opt.showDecorationSelected && !(opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) &&
         opt.decorationPosition == QStyleOptionViewItem::Left;
}

// The text laid out on one line of `width`, as the style lays it out, or false when it
// takes more than one line or does not fit (the style then elides it).
bool LayOutOneLine(QTextLayout& layout, qreal width, qreal height) {
  layout.beginLayout();
  QTextLine line = layout.createLine();
  bool one = line.isValid();
  if (one) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    one = !layout.createLine().isValid() && line.naturalTextWidth() <= width && line.height() <= height;
  }
  layout.endLayout();
  return one;
}

}  // namespace

void CellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  if (!CommonViewItems(style) || !TextOnly(opt)) {
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    return;
  }
  // The text's place: the cell less the focus frame's margin on either side, the line
  // aligned in it as its bounding box, from the left edge.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
  QTextOption textOption;
  textOption.setWrapMode(opt.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap
                                                                       : QTextOption::ManualWrap);
  textOption.setTextDirection(opt.direction);
  textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
  QTextLayout layout(opt.text, opt.font);
  layout.setTextOption(textOption);
  layout.setCacheEnabled(true);  // drawn with the glyphs shaped for the layout, not shaped again
  if (!opt.text.isEmpty() && !LayOutOneLine(layout, textRect.width(), textRect.height())) {
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    return;
  }

  painter->save();
  // Inside the cell, and inside the clip the caller has set, if any, as the style clips.
  if (painter->hasClipping()) {
    painter->setClipRegion(painter->clipRegion() & opt.rect);
  } else {
    painter->setClipRect(opt.rect);
  }
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
  if (!opt.text.isEmpty()) {
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->setPen(
        opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                             layout.boundingRect().size().toSize(), textRect);
    layout.draw(painter, QPointF(textRect.x(), placed.top()));
  }
  painter->restore();
}

}  // namespace objrt
