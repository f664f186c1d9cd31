#pragma once
// The objects of the GUI class library, as C++ value types with one member function
// per message (named after the message). Every object may be null: a reference that
// names nothing, a window or control that has been destroyed, a handle that was never
// issued. A message to a null object does nothing and answers null, 0 or an empty text.
//
// Rows and columns are numbered from 0 everywhere (row set, cell set, column set, row
// value arrays and the parameters of the grid's events).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>

#include "platform/objrt/GridControl.h"
#include "platform/objrt/Handles.h"

class QFrame;
class QRect;
class QWidget;

namespace objrt {

// A text answered by a message ("classname").
class TextObject {
 public:
  TextObject() = default;
  explicit TextObject(std::string text) : text_(std::move(text)) {}
  // The first `size` characters of the text, the rest spaces, in a 256-character field.
  std::string getvaluewithsize(std::int32_t size) const;

 private:
  std::string text_;
};

class Pane;

// The rectangle x, y, w, h as a widget can have it: positions and sizes clamped to the
// largest a widget takes (a negative size to 0), so that no sum of them overflows.
QRect WidgetRectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

// A window of the host (a QWidget of this process).
class Window {
 public:
  Window() = default;
  explicit Window(QWidget* widget) : widget_(widget) {}
  bool isNull() const { return widget_.isNull(); }
  QWidget* widget() const { return widget_.data(); }
  // The window's handle in the handle table (0 for a null window).
  Handle handle() const;

  // "mdichild" for an MDI child window (QMdiSubWindow), "mdiclient" for an MDI area,
  // "mainwindow" for a main window, "pane" for a client pane, "gridcontrol" for the
  // grid control's own window, "window" for any other widget.
  TextObject classname() const;
  // The parent window; an MDI child's parent is its MDI area (not the area's viewport).
  Window getancestor() const;
  // True once the window is an OLE container ("makeolecontainer").
  bool iscontainer() const;
  // Marks the window as a container of controls (a flag the window keeps).
  void makeolecontainer();
  // Records style bits the window no longer wants; Qt windows always clip their
  // children, so bit 25 (clip children) changes nothing visible.
  void removebasicapiflags(std::int32_t styleBits);
  // The window's client pane: a plain child widget inside `child`'s client area (an MDI
  // child's content widget, made empty for a child without one, or the window itself)
  // that fills it until placed, with a border until "noborder". A window has at most
  // one pane: a second call answers the same pane.
  Pane defineclientpane(const Window& child);
  // Records how embedded controls are shown: 0 normal, any other value is kept and
  // changes nothing else.
  void showobjects(std::int32_t mode);
  // Puts the window under its siblings (bottom of the z-order).
  void placeonbottom();

 protected:
  QPointer<QWidget> widget_;
};

// A client pane (see Window::defineclientpane).
class Pane : public Window {
 public:
  Pane() = default;
  explicit Pane(QFrame* frame);
  void noborder();
  // Converts a position or size of the host's to the pane's units in place. Both are
  // Qt's device-independent pixels, whatever the screen's device pixel ratio: the values
  // stay as they are.
  void scalexyup(std::int32_t& x, std::int32_t& y) const;
  // Places the pane at x, y with width w and height h (pixels, in its parent).
  void setrectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  // Makes the pane the view of `container` for the controls it holds.
  void makeoleview(const Window& container, std::nullptr_t);
};

// The manager of OLE in the process.
class Manager {
 public:
  // Nothing to set up over Qt; kept as a step for the callers.
  void initializeole() {}
};

// A character array ("chararry"): fixed-length 8-bit text.
class CharArray {
 public:
  CharArray() = default;
  explicit CharArray(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A saved control state read from host memory ("olestm" "frommemory").
class Stream {
 public:
  Stream() = default;
  explicit Stream(std::string bytes) : bytes_(std::make_shared<std::string>(std::move(bytes))) {}
  bool isNull() const { return !bytes_; }
  const std::string& bytes() const;

 private:
  std::shared_ptr<const std::string> bytes_;
};

// The bound of one dimension of a safe array: the number of elements and the index of
// the first. The class makes no array whose last index does not fit in 32 bits.
struct SafeArrayBound {
  std::int32_t elements = 0;
  std::int32_t lowerBound = 0;
};

// A one-dimensional array of values, each empty or a string ("olesafea"). Copies share
// the elements, as object references do.
class SafeArray {
 public:
  SafeArray() = default;
  // A null array when the index of the last element would not fit in 32 bits.
  SafeArray(std::int32_t elements, std::int32_t lowerBound);
  static bool boundsFit(std::int32_t elements, std::int32_t lowerBound);
  bool isNull() const { return !values_; }
  // Puts the first `length` characters of `text` at `index` as a string value; an index
  // outside the bounds, or a negative length, changes nothing.
  void putstringasvariant(std::int32_t index, std::int32_t length, const char* text);
  std::int32_t lowerBound() const { return lowerBound_; }
  std::int32_t size() const;
  // The value at `index`; empty when the element holds nothing or is out of bounds.
  std::optional<std::string> element(std::int32_t index) const;
  // The texts of the elements in order; an element that holds nothing gives an empty
  // text. Valid until the array is changed.
  const std::vector<std::string>& texts() const;
  // Whether another reference shares this array's elements.
  bool shared() const { return values_.use_count() > 1; }
  // Every element made empty again; the memory of its texts is kept for the next ones.
  void clear();

 private:
  struct Values {
    std::vector<std::string> texts;  // one per element: empty where it holds nothing
    std::vector<char> present;       // one per element: 1 where it holds a string
  };
  // The position of `index` in the elements; -1 out of bounds or for a null array.
  std::int64_t position(std::int32_t index) const;

  std::shared_ptr<Values> values_;
  std::int32_t lowerBound_ = 0;
};

// A cell of the grid.
class Cell {
 public:
  Cell() = default;
  Cell(GridControl* grid, std::int32_t row, std::int32_t column);
  // True when the cell is not (or no longer) in its grid.
  bool isNull() const;
  std::int32_t row() const { return row_; }
  std::int32_t column() const { return column_; }
  // The cell's text as the module gave it (8-bit); empty for a null cell.
  std::string getvalue() const;
  void setvalue(const CharArray& value);
  void setvalue(std::string_view value);
  // OLE colours: 0x00BBGGRR.
  void setbackcolor(std::int32_t colour);
  void setforecolor(std::int32_t colour);
  // The window that holds the grid control (the window the control was made in).
  Window getparent() const;

 private:
  QPointer<GridControl> grid_;
  std::int32_t row_ = -1;
  std::int32_t column_ = -1;
};

// A row of the grid.
class Row {
 public:
  Row() = default;
  Row(GridControl* grid, std::int32_t row) : grid_(grid), row_(row) {}
  // Replaces the row's texts with the array's values (element i to column i, counted
  // from the array's lower bound; an empty element gives an empty text).
  void setvalue(const SafeArray& values);

 private:
  QPointer<GridControl> grid_;
  std::int32_t row_ = -1;
};

class RowSet {
 public:
  RowSet() = default;
  explicit RowSet(GridControl* grid) : grid_(grid) {}
  // Inserts a row at `position` (clamped to 0 .. row count) and answers its index;
  // -1 for a null row set.
  std::int32_t add(std::int32_t position, const SafeArray& values);
  // Appends a row and answers its index; -1 for a null row set.
  std::int32_t append(const SafeArray& values);
  Row getitem(std::int32_t row) const;
  // Removes every row.
  void reset();
  // Selects (flag 1) or deselects (flag 0) rows first to last, clipped to the rows
  // there are. With selection type 1 only one row is ever selected: selecting a range
  // selects its first row alone. The first row selected becomes the current row.
  // This raises no row selection event: those come from the user's input only.
  void selectrange(std::int32_t first, std::int32_t last, std::int16_t flag);
  // 0 cells, 1 one row, 2 several rows; any other value is taken as 1.
  void setselecttype(std::int32_t type);

  // Not messages of the class library; for the grid commands.
  std::int32_t rowCount() const;
  // While an AppendBatch of the row set lives, its grid tells its view of the appended
  // rows once, when the batch ends, instead of row by row (see GridModel).
  class AppendBatch {
   public:
    explicit AppendBatch(const RowSet& rows);
    ~AppendBatch();
    AppendBatch(const AppendBatch&) = delete;
    AppendBatch& operator=(const AppendBatch&) = delete;

   private:
    QPointer<GridControl> grid_;
  };
  std::int32_t currentRow() const;                 // -1 when there is none
  std::vector<std::int32_t> selectedRows() const;  // ascending
  std::int32_t selectType() const;

 private:
  QPointer<GridControl> grid_;
};

class ColumnSet {
 public:
  ColumnSet() = default;
  explicit ColumnSet(GridControl* grid) : grid_(grid) {}
  // The index of the column with this name (exact case, trailing blanks of `name`
  // ignored); -1 when there is none.
  std::int32_t getcolwithname(std::string_view name) const;
  std::int32_t columnCount() const;

 private:
  QPointer<GridControl> grid_;
};

class CellSet {
 public:
  CellSet() = default;
  explicit CellSet(GridControl* grid) : grid_(grid) {}
  Cell getitem(std::int32_t row, std::int32_t column) const;

 private:
  QPointer<GridControl> grid_;
};

// The grid's data: rows, columns, cells and selection.
class Domain {
 public:
  Domain() = default;
  explicit Domain(GridControl* grid) : grid_(grid) {}
  bool isNull() const { return grid_.isNull(); }
  // The current cell at the time of the message (null when there is none).
  Cell getcurcell() const;
  RowSet getrowset() const { return RowSet(grid_); }
  ColumnSet getcolumnset() const { return ColumnSet(grid_); }
  CellSet getcellset() const { return CellSet(grid_); }
  // Puts the text of the selected rows on the clipboard (SelectedRowsText).
  void copy();
  // Repaints the grid.
  void refresh();
  // Removes every row and clears the selection; columns and selection type go back to
  // those the control was made with.
  void reset();
  // The text of the selected rows, in row order: the cells of a row separated by a tab,
  // each row ended by CR LF, 8-bit as the module gave it.
  std::string SelectedRowsText() const;

 private:
  QPointer<GridControl> grid_;
};

// The OLE document of a control site.
class Document {
 public:
  Document() = default;
  explicit Document(GridControl* grid) : grid_(grid) {}
  // The window the control sits in (the one it was made in).
  Window getactiveview() const;

 private:
  QPointer<GridControl> grid_;
};

class EntryCallback;

// A control site: the grid control made in a window.
class ControlSite {
 public:
  ControlSite() = default;
  explicit ControlSite(GridControl* grid) : grid_(grid) {}
  static ControlSite fromHandle(Handle handle);
  bool isNull() const { return grid_.isNull(); }
  GridControl* control() const { return grid_.data(); }
  Handle handle() const;

  void show();
  // Pixels, relative to the window the control sits in.
  void setrectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  void getrectangle(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) const;
  Window getcontrolwindow() const;
  Domain getdomainobject() const { return Domain(grid_); }
  // Binds event `event` to the entry named in the 256-character field (the name between
  // double quotes, or up to the first NUL or blank). The entry is found with dlsym in
  // the shared object that sends this message; an entry that cannot be found is
  // reported on stderr and nothing is bound.
  __attribute__((noinline)) void seteventtoentry(std::int32_t event, std::string_view entryField);
  // Binds event `event` to an entry callback object.
  void setevent(std::int32_t event, const EntryCallback& callback);
  Document getoledocument() const { return Document(grid_); }

 private:
  QPointer<GridControl> grid_;
};

// The event object passed to a bound entry, by reference to its 4-byte handle.
class EventObject {
 public:
  EventObject() = default;
  static EventObject fromHandle(Handle handle);
  bool isNull() const { return !data_; }
  // Parameter n (from 1); 0 when there is no such parameter.
  std::int32_t getparameterasinteger(std::int32_t n) const;
  // The control site that raised the event.
  ControlSite getobject() const;

 private:
  std::shared_ptr<EventData> data_;
};

// An object that calls an entry ("entrycll").
class EntryCallback {
 public:
  EntryCallback() = default;
  explicit EntryCallback(std::shared_ptr<EntryBinding> binding) : binding_(std::move(binding)) {}
  const std::shared_ptr<EntryBinding>& binding() const { return binding_; }
  // Drops this reference; a control that the callback was given to keeps it.
  void finalize() { binding_.reset(); }

 private:
  std::shared_ptr<EntryBinding> binding_;
};

// The value class of a dictionary ("comp5" of a size) and the association class.
struct ValueClass {
  std::int32_t size = 4;
};
struct AssociationClass {
  ValueClass value;
};

// A dictionary from an object reference (a handle) to a 4-byte value. Copies share the
// entries, as object references do. The null handle is never a key.
class Dictionary {
 public:
  Dictionary() = default;
  explicit Dictionary(std::int32_t size);
  bool isNull() const { return !entries_; }
  void atput(Handle key, std::int32_t value);
  // The value under `key`; 0 when there is none.
  std::int32_t at(Handle key) const;
  std::optional<std::int32_t> atornil(Handle key) const;
  void removekey(Handle key);
  std::size_t size() const { return entries_ ? entries_->size() : 0; }

 private:
  std::shared_ptr<std::map<Handle, std::int32_t>> entries_;
};

// A tooltip window for a window ("tooltip" "new"): it holds no text, so it shows nothing.
class Tooltip {
 public:
  Tooltip() = default;
  explicit Tooltip(const Window& window) : window_(window) {}
  Window window() const { return window_; }

 private:
  Window window_;
};

}  // namespace objrt
