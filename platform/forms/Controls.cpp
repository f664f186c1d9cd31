/*
 * Wraps Qt widgets as Control objects. A Control registers with its Window when built and
 * unregisters when destroyed. Each Control keeps its position and size in the window's units and
 * converts them to pixels with pixelsX and pixelsY. Qt signals reach user* methods, which check
 * acceptsInput before firing the on* callbacks. The programmatic setters fire those callbacks
 * directly, and QSignalBlocker stops the widget's echo of a programmatic change from being taken
 * as a user action.
 */
#include "platform/forms/Controls.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include "platform/forms/Keys.h"
#include "platform/forms/Services.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Window.h"

namespace forms {

// ---------------------------------------------------------------- Control

Control::Control(Window& window, QWidget* container, const std::string& name, QWidget* widget)
    : window_(window), name_(name), widget_(widget) {
  // Once reparented, the widget is owned by the container, which deletes it through Qt's
  // parent-child rule.
  widget->setParent(container);
  widget->setObjectName(QString::fromStdString(name));
  widget->setVisible(true);
  window_.registerControl(this);
}

// Unregistering leaves the window with no pointer to a destroyed control; the widget is left to
// its Qt parent.
Control::~Control() { window_.unregisterControl(this); }

void Control::applyGeometry() {
  if (!widget_) return;
  // Edges are rounded, not sizes, so that controls placed side by side meet exactly.
  const int x = pixelsX(left_);
  const int y = pixelsY(top_);
  // Example: edges at 10.4 and 20.6 pixels give x 10 and width 11, and a neighbour starting at
  // 20.6 begins at 21, so there is no gap. std::max keeps a negative size at zero.
  widget_->setGeometry(x, y, std::max(0, pixelsX(left_ + width_) - x), std::max(0, pixelsY(top_ + height_) - y));
}

// Each setter stores its value and lays the widget out again at once; move sets all four values
// with a single layout pass.
void Control::setLeft(double v) {
  left_ = v;
  applyGeometry();
}
void Control::setTop(double v) {
  top_ = v;
  applyGeometry();
}
void Control::setWidth(double v) {
  width_ = v;
  applyGeometry();
}
void Control::setHeight(double v) {
  height_ = v;
  applyGeometry();
}
void Control::move(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  applyGeometry();
}

// isHidden tests only this widget, so a control inside a hidden container still reports visible;
// acceptsInput uses isVisibleTo for that case.
bool Control::visible() const { return widget_ && !widget_->isHidden(); }
void Control::setVisible(bool on) { widget_->setVisible(on); }
// Reads only the control's own disabled flag, so a control whose parent is disabled still reports
// enabled.
bool Control::enabled() const { return widget_ && !widget_->testAttribute(Qt::WA_ForceDisabled); }
void Control::setEnabled(bool on) { widget_->setEnabled(on); }
void Control::setToolTip(const std::string& text) { widget_->setToolTip(QString::fromStdString(text)); }
std::string Control::toolTip() const { return widget_->toolTip().toStdString(); }

void Control::SetFocus() {
  if (!widget_) return;
  widget_->setFocus(Qt::OtherFocusReason);
  // focused_ is set directly, so hasFocus answers true at once without waiting for Qt's focus
  // event.
  window_.focused_ = this;
}

bool Control::hasFocus() const { return window_.focusedControl() == this; }

// The window's key handling gets the key first, and its return value says whether it used the key
// up.
bool Control::keyFromOwnWindow(QKeyEvent* event) { return window_.handleQtKey(widget_, event); }

bool Control::acceptsInput() const {
  // Input counts only while the window accepts it, the widget is enabled (including through its
  // parents) and it is visible up to the window's widget.
  return widget_ && window_.acceptsInput() && widget_->isEnabled() && widget_->isVisibleTo(window_.widget());
}

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(Window& window, QWidget* container, const std::string& name)
    : Control(window, container, name, new QPushButton), button_(static_cast<QPushButton*>(widget())) {
  // Clicks go through userClick, so a click made while input is blocked is dropped.
  QObject::connect(button_, &QPushButton::clicked, [this] { userClick(); });
}

void CommandButton::setCaption(const std::string& caption) { button_->setText(QString::fromStdString(caption)); }
std::string CommandButton::caption() const { return button_->text().toStdString(); }

void CommandButton::setPicture(const QIcon& picture) {
  button_->setIcon(picture);
  button_->setIconSize(QSize(20, 20));
}

void CommandButton::userClick() {
  if (!acceptsInput()) return;
  if (onClick) onClick();
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(Window& window, QWidget* container, const std::string& name)
    : Control(window, container, name, new QLineEdit), edit_(static_cast<QLineEdit*>(widget())) {
  // textChanged fires for setText as well as for typing, so onChange runs in both cases.
  QObject::connect(edit_, &QLineEdit::textChanged, [this] {
    if (onChange) onChange();
  });
}

std::string TextBox::text() const { return edit_->text().toStdString(); }

void TextBox::setText(const std::string& text) {
  const QString t = QString::fromStdString(text);
  // An unchanged text is skipped, so no textChanged signal and no onChange fire, and the caret
  // stays where it was.
  if (t == edit_->text()) return;
  edit_->setText(t);
  // A box the user cannot edit shows a long text from its start; an editable one keeps
  // the caret after the text, ready for typing.
  if (edit_->isReadOnly()) edit_->setCursorPosition(0);
}

// Zero or a negative length means no limit, given to Qt as 32767.
void TextBox::setMaxLength(int length) { edit_->setMaxLength(length > 0 ? length : 32767); }

void TextBox::setAlignment(Align align) {
  edit_->setAlignment(align == Align::Right    ? Qt::AlignRight | Qt::AlignVCenter
                      : align == Align::Center ? Qt::AlignHCenter | Qt::AlignVCenter
                                               : Qt::AlignLeft | Qt::AlignVCenter);
}

void TextBox::fitFont(const std::string& widest, const std::string& family, double largestPoints) {
  QFont font = edit_->font();
  if (!family.empty()) font.setFamily(QString::fromStdString(family));
  // The room for text inside the frame, as the edit box lays it out: its contents rectangle
  // less its text margins, its own margin of 2 pixels on each side and the caret.
  QStyleOptionFrame option;
  option.initFrom(edit_);
  option.rect = edit_->rect();
  option.lineWidth = edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_);
  const QMargins margins = edit_->textMargins();
  // Example: a contents rectangle 100 pixels wide with no text margins leaves 100 - 4 - 1 = 95
  // pixels.
  const int room = contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
  font.setPointSizeF(largestFittingPoints(font, QString::fromStdString(widest), room, edit_, largestPoints, 4));
  edit_->setFont(font);
}

double largestFittingPoints(QFont font, const QString& text, int room, const QWidget* widget, double largest,
                            double smallest) {
  // Steps down half a point at a time and returns the first size that fits; with largest 12 and
  // smallest 4 it tries 12, 11.5 … 4.5, then returns 4 without measuring it. If largest is not
  // above smallest, the loop does not run.
  for (double points = largest; points > smallest; points -= 0.5) {
    font.setPointSizeF(points);
    if (QFontMetrics(font, widget).horizontalAdvance(text) <= room) return points;
  }
  return smallest;
}

void TextBox::setLocked(bool on) { edit_->setReadOnly(on); }

void TextBox::setMenuBackground(bool on) {
  QPalette p = edit_->palette();
  // Turning this off takes the application's Base colour, not whatever the widget had before.
  p.setColor(QPalette::Base, QApplication::palette().color(on ? QPalette::Button : QPalette::Base));
  edit_->setPalette(p);
}

void TextBox::typeChar(int character) {
  // keyPress runs the checks and onKeyPress, which may change the character or set it to 0 to
  // cancel it; applyChar types only what is left.
  const int c = keyPress(character);
  if (c != 0) applyChar(c);
}

int TextBox::keyPress(int character) {
  // 0 means blocked, which typeChar treats the same as a character cancelled by onKeyPress.
  if (!acceptsInput()) return 0;
  int c = character;
  if (onKeyPress) onKeyPress(c);
  return c;
}

// The key stroke that types the character, handed to the edit box, which does its own
// editing with it (and keeps its length limit, its read-only state and its undo).
void TextBox::applyChar(int character) {
  // QChar holds one UTF-16 unit, so characters above 0xFFFF are dropped.
  if (character <= 0 || character > 0xFFFF) return;
  int key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  // The named keys are tested before the 1..26 range, so they win if their codes fall inside it.
  if (character == vk::Back)
    key = Qt::Key_Backspace;
  else if (character == vk::Return)
    key = Qt::Key_Return;
  else if (character == vk::Escape)
    key = Qt::Key_Escape;
  else if (character == vk::Tab)
    key = Qt::Key_Tab;
  else if (character >= 1 && character <= 26) {  // Ctrl+A .. Ctrl+Z
    key = Qt::Key_A + (character - 1);
    modifiers = Qt::ControlModifier;
  } else if (character >= 'a' && character <= 'z')
    key = Qt::Key_A + (character - 'a');
  else if (character >= 32 && character < 127)
    key = character;  // Qt's keys are these codes
  // Characters not matched above keep Key_unknown and reach the edit box only through the event's
  // text.
  QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(QChar(static_cast<char16_t>(character))));
  QCoreApplication::sendEvent(edit_, &press);
}

// ---------------------------------------------------------------- Label

Label::Label(Window& window, QWidget* container, const std::string& name)
    : Control(window, container, name, new QLabel), label_(static_cast<QLabel*>(widget())) {
  // A caption wider than the label goes on in lines below, from the top left corner.
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setTextFormat(Qt::PlainText);  // a caption is text as it stands ("<Stampa>" included)
}

std::string Label::caption() const { return label_->text().toStdString(); }
void Label::setCaption(const std::string& caption) { label_->setText(QString::fromStdString(caption)); }
void Label::setWordWrap(bool on) { label_->setWordWrap(on); }

// ---------------------------------------------------------------- ComboBox

namespace {

// Hands the key presses of a widget to a function first; what it uses up goes no further.
class KeyRouter : public QObject {
 public:
  KeyRouter(QObject* parent, std::function<bool(QKeyEvent*)> route) : QObject(parent), route_(std::move(route)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Only key presses go to route_, and what it returns decides whether the press is used up.
    if (event->type() == QEvent::KeyPress) return route_(static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(object, event);
  }

 private:
  std::function<bool(QKeyEvent*)> route_;
};

// A list acts on the mouse wheel only while it has the keyboard focus, as a Windows list
// does: Qt's own list takes the wheel under the pointer, focus or not (and takes the focus
// with it). Without the focus the wheel event is left to the list's containers, which
// give it no meaning.
class WheelOnlyWithFocus : public QObject {
 public:
  explicit WheelOnlyWithFocus(QWidget* list) : QObject(list), list_(list) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == list_ && event->type() == QEvent::Wheel && !list_->hasFocus()) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(object, event);
  }

 private:
  QWidget* list_;
};

}  // namespace

ComboBox::ComboBox(Window& window, QWidget* container, const std::string& name)
    : Control(window, container, name, new QComboBox), combo_(static_cast<QComboBox*>(widget())) {
  combo_->setEditable(false);
  combo_->setFocusPolicy(Qt::StrongFocus);  // the wheel gives no focus
  combo_->installEventFilter(new WheelOnlyWithFocus(combo_));
  QObject::connect(combo_, &QComboBox::currentIndexChanged, [this](int index) {
    // setListIndex sets listIndex_ before it changes the combo, so an index equal to listIndex_ is
    // an echo and not a user choice.
    if (index != listIndex_) userSelect(index);
  });
  // Scrolling the dropped-down list is reported as onScroll, and only while input is accepted.
  QObject::connect(combo_->view()->verticalScrollBar(), &QScrollBar::valueChanged, [this] { userScrollList(); });
  // The dropped-down list is a window of its own, which takes the keys while it is open:
  // they go through the window's key handling first (installed after the list's own
  // filter, so it runs before it).
  combo_->view()->installEventFilter(new KeyRouter(combo_, [this](QKeyEvent* e) { return keyFromOwnWindow(e); }));
}

void ComboBox::addItem(const std::string& item) {
  const QSignalBlocker block(combo_);
  combo_->addItem(QString::fromStdString(item));
  // Adding the first item to an empty box makes Qt select it, so the selection is put back to
  // listIndex_ (possibly -1) with signals blocked.
  combo_->setCurrentIndex(listIndex_);
}

int ComboBox::listCount() const { return combo_->count(); }
std::string ComboBox::list(int index) const { return combo_->itemText(index).toStdString(); }

void ComboBox::setListIndex(int index) {
  // An index out of range or equal to the current one is ignored, and -1 clears the selection.
  // onClick fires for program and user selections alike.
  if (index < -1 || index >= combo_->count() || index == listIndex_) return;
  listIndex_ = index;
  {
    const QSignalBlocker block(combo_);
    combo_->setCurrentIndex(index);
  }
  if (onClick) onClick();
}

// With no selection (-1) the text is empty.
std::string ComboBox::text() const { return listIndex_ >= 0 ? list(listIndex_) : std::string(); }

void ComboBox::userSelect(int index) {
  if (!acceptsInput()) {
    const QSignalBlocker block(combo_);
    // While input is blocked, the user's choice is undone by putting the combo back to listIndex_,
    // with no callback.
    combo_->setCurrentIndex(listIndex_);
    return;
  }
  setListIndex(index);
}

void ComboBox::userScrollList() {
  if (!acceptsInput()) return;
  if (onScroll) onScroll();
}

// ---------------------------------------------------------------- ScrollBar

ScrollBar::ScrollBar(Window& window, QWidget* container, const std::string& name, Orientation orientation)
    : Control(window, container, name,
              new QScrollBar(orientation == Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical)),
      bar_(static_cast<QScrollBar*>(widget())) {
  bar_->setRange(min_, max_);
  QObject::connect(bar_, &QScrollBar::valueChanged, [this](int v) {
    // A slider drag goes to userDrag, which fires onScroll; any other change (arrows, page clicks,
    // wheel) goes to userSetValue, which fires onChange.
    if (v == value_) return;
    if (bar_->isSliderDown())
      userDrag(v);
    else
      userSetValue(v);
  });
  QObject::connect(bar_, &QScrollBar::sliderReleased, [this] { userEndDrag(); });
}

void ScrollBar::setRange(int min, int max) {
  min_ = min;
  max_ = max;
  const QSignalBlocker block(bar_);
  bar_->setRange(min, max);
  // Clamping keeps value_ inside the new range, and no onChange fires even when the value moves.
  value_ = std::clamp(value_, min_, max_);
  bar_->setValue(value_);
}

void ScrollBar::setSmallChange(int step) {
  smallChange_ = step;
  bar_->setSingleStep(step);
}

void ScrollBar::setLargeChange(int step) {
  largeChange_ = step;
  bar_->setPageStep(step);
}

void ScrollBar::showValue() {
  const QSignalBlocker block(bar_);
  bar_->setValue(value_);
}

void ScrollBar::setValue(int value) {
  // The value is clamped into range; an unchanged value fires nothing.
  const int v = std::clamp(value, min_, max_);
  if (v == value_) return;
  value_ = v;
  showValue();
  if (onChange) onChange();
}

void ScrollBar::userSetValue(int value) {
  if (!acceptsInput()) {
    showValue();
    return;
  }
  setValue(value);
}

void ScrollBar::userDrag(int value) {
  if (!acceptsInput()) {
    showValue();
    return;
  }
  if (!dragging_) {
    dragging_ = true;
    // The value at the first drag move is stored, so userEndDrag can tell whether the drag changed
    // anything. Example: from 10 to 15 and back to 10 gives no onChange.
    valueAtDragStart_ = value_;
  }
  // During a drag, value_ changes without setValue, so each step fires onScroll and not onChange.
  value_ = std::clamp(value, min_, max_);
  showValue();
  if (onScroll) onScroll();
}

void ScrollBar::userEndDrag() {
  // A release with no accepted drag moves, for example while input was blocked, does nothing.
  if (!dragging_) return;
  dragging_ = false;
  if (value_ != valueAtDragStart_ && onChange) onChange();
}

// ---------------------------------------------------------------- PictureBox

namespace {

class PictureWidget : public QWidget {
 public:
  std::function<const QImage*()> source;
  std::function<void(QMouseEvent*)> pressed;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    // The source is asked at every paint, so calling refresh after the image changes is enough.
    // The image is drawn unscaled at the top left over the Base colour.
    const QImage* image = source ? source() : nullptr;
    if (image != nullptr && !image->isNull()) p.drawImage(0, 0, *image);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (pressed) pressed(event);
  }
};

}  // namespace

PictureBox::PictureBox(Window& window, QWidget* container, const std::string& name)
    : Control(window, container, name, new PictureWidget) {
  auto* w = static_cast<PictureWidget*>(widget());
  w->setAutoFillBackground(false);
  w->pressed = [this](QMouseEvent* e) {
    // Left, right and middle give 1, 2 and 4, any other button gives 0; twipsX and twipsY convert
    // the pixel position into the window's units.
    int button = 0;
    if (e->button() == Qt::LeftButton)
      button = 1;
    else if (e->button() == Qt::RightButton)
      button = 2;
    else if (e->button() == Qt::MiddleButton)
      button = 4;
    userMouseDown(button, shiftStateFromQt(e->modifiers()), twipsX(static_cast<int>(e->position().x())),
                  twipsY(static_cast<int>(e->position().y())));
  };
}

void PictureBox::setImageSource(std::function<const QImage*()> source) {
  static_cast<PictureWidget*>(widget())->source = std::move(source);
  refresh();
}

void PictureBox::refresh() { widget()->update(); }

void PictureBox::userMouseDown(int button, int shift, double x, double y) {
  if (!acceptsInput()) return;
  if (onMouseDown) onMouseDown(button, shift, x, y);
}

// ---------------------------------------------------------------- Frame, StatusBar

Frame::Frame(Window& window, QWidget* container, const std::string& name)
    : Control(window, container, name, new QFrame) {
  auto* f = static_cast<QFrame*>(widget());
  f->setFrameStyle(QFrame::Box | QFrame::Sunken);
  // A frame is opaque: controls of its container that lie behind it do not show through.
  f->setAutoFillBackground(true);
}

StatusBar::StatusBar(Window& window, QWidget* container, const std::string& name)
    : Control(window, container, name, new QFrame), panel_(new QLabel(widget())) {
  auto* layout = new QHBoxLayout(widget());
  // With 2-pixel margins and stretch 1, the single panel fills the bar.
  layout->setContentsMargins(2, 2, 2, 2);
  panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  layout->addWidget(panel_, 1);
}

void StatusBar::setPanelText(const std::string& text) { panel_->setText(QString::fromStdString(text)); }
std::string StatusBar::panelText() const { return panel_->text().toStdString(); }

// ---------------------------------------------------------------- UpDown

namespace {

class UpDownWidget : public QWidget {
 public:
  QToolButton* up = new QToolButton(this);
  QToolButton* down = new QToolButton(this);
  UpDownWidget() {
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
      // Holding a button repeats its clicks; NoFocus leaves the keyboard focus where it was.
      b->setAutoRepeat(true);
      b->setFocusPolicy(Qt::NoFocus);
    }
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // Example: a height of 21 gives the up button 10 pixels and the down button the 11 below them.
    const int half = height() / 2;
    up->setGeometry(0, 0, width(), half);
    down->setGeometry(0, half, width(), height() - half);
  }
};

}  // namespace

UpDown::UpDown(Window& window, QWidget* container, const std::string& name)
    : Control(window, container, name, new UpDownWidget),
      up_(static_cast<UpDownWidget*>(widget())->up),
      down_(static_cast<UpDownWidget*>(widget())->down) {
  QObject::connect(up_, &QToolButton::clicked, [this] { userUp(); });
  QObject::connect(down_, &QToolButton::clicked, [this] { userDown(); });
}

void UpDown::setRange(int min, int max) {
  min_ = min;
  max_ = max;
  // Clamps without firing onChange, unlike setValue; the range lives only in this object and not
  // in any Qt widget.
  value_ = std::clamp(value_, min_, max_);
}

void UpDown::setValue(int value) {
  // Example: with range 0..10, value 9 and increment 5, Up gives 14, which is clamped to 10 and
  // fires onChange; a second Up leaves 10 and fires nothing.
  const int v = std::clamp(value, min_, max_);
  if (v == value_) return;
  value_ = v;
  if (onChange) onChange();
}

void UpDown::userUp() {
  if (!acceptsInput()) return;
  setValue(value_ + increment_);
}

void UpDown::userDown() {
  if (!acceptsInput()) return;
  setValue(value_ - increment_);
}

}  // namespace forms
