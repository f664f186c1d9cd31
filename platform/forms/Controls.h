#pragma once
// The controls of the forms layer, each over a Qt widget: command button, text box,
// label, combo box (drop-down list), scroll bar, picture box, frame, status bar and
// up-down control.
//
// Positions and sizes are twips inside the control's container (the window or a frame),
// kept exactly as set. Events are std::function members that the window binds to its
// handlers. Code that sets a value raises the control's change or click handling exactly
// as the user's action does; the user's actions are the functions named user* (and
// TextBox::typeChar), which do nothing while the control cannot take input (hidden,
// disabled, or its window disabled, hidden or unloaded).
#include <functional>
#include <string>
#include <vector>

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QLabel;
class QComboBox;
class QScrollBar;
class QPushButton;
class QToolButton;

namespace forms {

class Window;

class Control {
 public:
  Control(Window& window, QWidget* container, const std::string& name, QWidget* widget);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  Window& window() const { return window_; }
  QWidget* widget() const { return widget_; }
  // The widget that holds child controls (frames, picture boxes); the control's widget.
  QWidget* container() const { return widget_; }

  double left() const { return left_; }
  double top() const { return top_; }
  double width() const { return width_; }
  double height() const { return height_; }
  void setLeft(double v);
  void setTop(double v);
  void setWidth(double v);
  void setHeight(double v);
  void move(double left, double top, double width, double height);

  // The control's own visible and enabled settings (not those of its containers).
  bool visible() const;
  void setVisible(bool on);
  bool enabled() const;
  void setEnabled(bool on);
  void setToolTip(const std::string& text);
  std::string toolTip() const;

  void SetFocus();
  bool hasFocus() const;
  // True for a control that acts on the mouse wheel while it has the keyboard focus (a
  // list): the window sends it the wheel then, wherever the pointer is.
  virtual bool takesWheel() const { return false; }
  // Shown, enabled, inside a window that takes input.
  bool acceptsInput() const;

 protected:
  void applyGeometry();
  // A real key event that reached a window of the control's own (a list's drop-down):
  // it goes through the key handling of the control's window, key preview included, as if
  // the window had received it. True when it is used up there.
  bool keyFromOwnWindow(class QKeyEvent* event);

 private:
  Window& window_;
  std::string name_;
  QPointer<QWidget> widget_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

class CommandButton : public Control {
 public:
  CommandButton(Window& window, QWidget* container, const std::string& name);
  void setCaption(const std::string& caption);
  std::string caption() const;
  void setPicture(const QIcon& picture);
  void userClick();

  std::function<void()> onClick;

 private:
  QPushButton* button_;
};

class TextBox : public Control {
 public:
  enum class Align { Left, Right, Center };
  TextBox(Window& window, QWidget* container, const std::string& name);

  std::string text() const;
  void setText(const std::string& text);  // raises onChange when the text changes
  void setMaxLength(int length);          // 0: no limit; holds for typing, pasting and dropping
  void setAlignment(Align align);
  // The box's text drawn in family (the window's font family when empty) at the largest
  // size, in half points from largestPoints down to 4, at which the text widest shows whole
  // inside the box at its present width. Run again when the box's width changes.
  void fitFont(const std::string& widest, const std::string& family, double largestPoints);
  void setLocked(bool on);                 // read-only for the user
  void setMenuBackground(bool on = true);  // background in the system's menu colour, or the ordinary one

  // One typed character reaching the box: onKeyPress sees it by reference; a character
  // set to 0 is dropped, any other goes to the edit box, which edits with it as with the
  // key that types it (Backspace deletes, Enter does nothing in a one-line box, Ctrl+C/X/V
  // copy, cut and paste, others are inserted; the length limit holds).
  void typeChar(int character);
  // The two halves of typeChar: the KeyPress filter (the character as it comes out of
  // onKeyPress; 0: dropped), and the edit box's own editing with a character.
  int keyPress(int character);
  void applyChar(int character);

  std::function<void(int& character)> onKeyPress;
  std::function<void()> onChange;

 private:
  QLineEdit* edit_;
};

// The largest size of font, in half points from largest down to smallest, at which text is
// at most room pixels wide as widget draws it; smallest when none is.
double largestFittingPoints(QFont font, const QString& text, int room, const QWidget* widget, double largest,
                            double smallest);

class Label : public Control {
 public:
  Label(Window& window, QWidget* container, const std::string& name);
  std::string caption() const;
  void setCaption(const std::string& caption);
  // On (the default): a caption wider than the label goes on in lines below. Off: one line.
  void setWordWrap(bool on);

 private:
  QLabel* label_;
};

// A drop-down list. The mouse wheel changes its selection only while the list has the
// keyboard focus (its window active), wherever the pointer is (Window::wheelToFocusedControl);
// otherwise the wheel does nothing to it.
class ComboBox : public Control {
 public:
  ComboBox(Window& window, QWidget* container, const std::string& name);
  void addItem(const std::string& item);
  int listCount() const;
  std::string list(int index) const;
  int listIndex() const { return listIndex_; }
  // Selects an item (-1 none); a change of selection raises onClick.
  void setListIndex(int index);
  std::string text() const;
  // The user picks an item of the list.
  void userSelect(int index);
  // The user scrolls the open list.
  void userScrollList();
  bool takesWheel() const override { return true; }

  std::function<void()> onClick;
  std::function<void()> onScroll;

 private:
  QComboBox* combo_;
  int listIndex_ = -1;
};

class ScrollBar : public Control {
 public:
  enum class Orientation { Horizontal, Vertical };
  ScrollBar(Window& window, QWidget* container, const std::string& name, Orientation orientation);
  void setRange(int min, int max);
  void setSmallChange(int step);
  void setLargeChange(int step);
  int min() const { return min_; }
  int max() const { return max_; }
  int smallChange() const { return smallChange_; }
  int largeChange() const { return largeChange_; }
  int value() const { return value_; }
  // Sets the value (kept within min .. max); a change raises onChange.
  void setValue(int value);
  // The user clicks an arrow or the track, or uses the keys: a new value, onChange.
  void userSetValue(int value);
  // The user drags the thumb: onScroll at every position, onChange when it is let go.
  void userDrag(int value);
  void userEndDrag();

  std::function<void()> onChange;
  std::function<void()> onScroll;

 private:
  void showValue();
  QScrollBar* bar_;
  int min_ = 0, max_ = 32767, smallChange_ = 1, largeChange_ = 1, value_ = 0;
  int valueAtDragStart_ = 0;
  bool dragging_ = false;
};

// A picture box: shows an image drawn elsewhere (the page surface) and reports mouse presses.
class PictureBox : public Control {
 public:
  PictureBox(Window& window, QWidget* container, const std::string& name);
  // The image shown, painted 1:1 from the top left corner; repainted at every refresh().
  void setImageSource(std::function<const QImage*()> source);
  void refresh();
  // Mouse buttons as the handlers see them: 1 left, 2 right, 4 middle; x and y in twips.
  void userMouseDown(int button, int shift, double x, double y);

  std::function<void(int button, int shift, double x, double y)> onMouseDown;
};

class Frame : public Control {
 public:
  Frame(Window& window, QWidget* container, const std::string& name);
};

// A status bar with one panel of text. Docked along the window's bottom edge when asked.
class StatusBar : public Control {
 public:
  StatusBar(Window& window, QWidget* container, const std::string& name);
  void setPanelText(const std::string& text);
  std::string panelText() const;
  void setDockedBottom(bool on) { docked_ = on; }
  bool dockedBottom() const { return docked_; }

 private:
  QLabel* panel_;
  bool docked_ = false;
};

// An up-down control: two arrow buttons over a whole number.
class UpDown : public Control {
 public:
  UpDown(Window& window, QWidget* container, const std::string& name);
  void setRange(int min, int max);
  void setIncrement(int step) { increment_ = step; }
  int value() const { return value_; }
  // Sets the value (kept within min .. max); a change raises onChange.
  void setValue(int value);
  void userUp();
  void userDown();

  std::function<void()> onChange;

 private:
  QToolButton* up_;
  QToolButton* down_;
  int min_ = 0, max_ = 10, increment_ = 1, value_ = 0;
};

}  // namespace forms
