/*
 * Draws the pictures of the buttons by hand on transparent 32-pixel squares: page arrows, a
 * printer, a grid, a door with an arrow, a help sign, a refresh arrow and a reset mark. Each
 * drawing function starts from canvas() and paints on it with its own QPainter. buttonPicture
 * wraps the drawing for the kind it is given in a QIcon. Nothing is cached, so every call draws
 * anew.
 */
#include "platform/forms/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace forms {
namespace {

// Every coordinate in the drawings below assumes this 32 by 32 pixel square.
constexpr int kSize = 32;

QPixmap canvas() {
  QPixmap pm(kSize, kSize);
  // Transparent, so the button's own background shows around the drawing.
  pm.fill(Qt::transparent);
  return pm;
}

// An 11-pixel-wide triangle centred on row 16, with x as its left edge whichever way it points.
// For example, pointsLeft with x = 10 puts the tip at (10, 16) and the base from (21, 7) to (21,
// 25).
QPainterPath triangle(bool pointsLeft, double x, double halfHeight = 9) {
  QPainterPath path;
  const double tip = pointsLeft ? x : x + 11;
  const double base = pointsLeft ? x + 11 : x;
  path.moveTo(tip, 16);
  path.lineTo(base, 16 - halfHeight);
  path.lineTo(base, 16 + halfHeight);
  path.closeSubpath();
  return path;
}

// Page arrows: a triangle, two for first and last, with a bar at the far edge.
QPixmap arrow(bool pointsLeft, bool toEnd) {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 70, 150));
  if (toEnd) {
    // The 3-pixel bar covers rows 7 to 25, as the triangle does. The triangle is moved to meet it:
    // pointing left it starts at 9, just right of a bar ending at 8; pointing right it spans 12 to
    // 23, just before a bar starting at 24.
    p.fillRect(pointsLeft ? QRectF(5, 7, 3, 18) : QRectF(24, 7, 3, 18), QColor(30, 70, 150));
    p.drawPath(triangle(pointsLeft, pointsLeft ? 9 : 12));
  } else {
    // Alone, the triangle spans columns 10 to 21, close to the square's middle.
    p.drawPath(triangle(pointsLeft, 10));
  }
  return pm;
}

QPixmap printer() {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(Qt::white);
  // Drawn in this order so that each shape covers the one before it: the page coming out lies over
  // the lower part of the body.
  p.drawRect(QRectF(9, 3, 14, 10));  // paper going in
  p.setBrush(QColor(150, 150, 160));
  p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);  // body
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8, 19, 16, 10));  // page coming out
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.drawLine(QPointF(11, 23), QPointF(21, 23));
  p.drawLine(QPointF(11, 26), QPointF(19, 26));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 180, 60));
  p.drawEllipse(QPointF(25, 15.5), 1.5, 1.5);
  return pm;
}

// A white 24-pixel square with grey lines every 4 pixels, seven each way from 4 to 28. The middle
// lines and the border are then drawn over them in black, 2 pixels wide.
QPixmap grid() {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.fillRect(QRectF(4, 4, 24, 24), Qt::white);
  p.setPen(QPen(QColor(120, 120, 120), 1));
  for (int i = 4; i <= 28; i += 4) {
    p.drawLine(i, 4, i, 28);
    p.drawLine(4, i, 28, i);
  }
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(16, 4, 16, 28);
  p.drawLine(4, 16, 28, 16);
  p.drawRect(4, 4, 24, 24);
  return pm;
}

QPixmap exitDoor() {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(170, 110, 60));
  p.drawRect(QRectF(5, 4, 13, 24));
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(15, 16), 1.2, 1.2);
  p.setPen(QPen(QColor(200, 30, 30), 2.5));
  // A red arrow from the door's right edge out to column 29, with its head drawn as two strokes.
  p.drawLine(QPointF(19, 16), QPointF(29, 16));
  p.drawLine(QPointF(25, 12), QPointF(29, 16));
  p.drawLine(QPointF(25, 20), QPointF(29, 16));
  return pm;
}

QPixmap help() {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 90, 200));
  p.drawEllipse(QRectF(3, 3, 26, 26));
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(20);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
  return pm;
}

QPixmap refresh() {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 140, 60), 3, Qt::SolidLine, Qt::FlatCap));
  // Qt measures angles in sixteenths of a degree, counterclockwise from three o'clock. This arc
  // starts at 60° and runs 300°, leaving a gap at the upper right; the filled triangle sits at the
  // arc's starting end.
  p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 300 * 16);
  QPainterPath head;
  head.moveTo(19, 2);
  head.lineTo(27, 8);
  head.lineTo(18, 12);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 140, 60));
  p.drawPath(head);
  return pm;
}

QPixmap reset() {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(22);
  p.setFont(f);
  p.setPen(QColor(40, 40, 40));
  p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("0"));
  p.setPen(QPen(QColor(200, 30, 30), 2.5));
  // The red arc starts at 100° and runs 280°, leaving an 80° gap at the upper right of the bold
  // "0".
  p.drawArc(QRectF(3, 3, 26, 26), 100 * 16, 280 * 16);
  return pm;
}

}  // namespace

QIcon buttonPicture(ButtonPicture kind) {
  switch (kind) {
    case ButtonPicture::Printer:
      return QIcon(printer());
    case ButtonPicture::Grid:
      return QIcon(grid());
    case ButtonPicture::FirstPage:
      // First and last page use the arrow with a bar; previous and next use the single triangle.
      return QIcon(arrow(true, true));
    case ButtonPicture::PreviousPage:
      return QIcon(arrow(true, false));
    case ButtonPicture::NextPage:
      return QIcon(arrow(false, false));
    case ButtonPicture::LastPage:
      return QIcon(arrow(false, true));
    case ButtonPicture::Exit:
      return QIcon(exitDoor());
    case ButtonPicture::Help:
      return QIcon(help());
    case ButtonPicture::Refresh:
      return QIcon(refresh());
    case ButtonPicture::Reset:
      return QIcon(reset());
  }
  // Reached only for a value outside the enum; it gives an empty icon.
  return {};
}

}  // namespace forms
