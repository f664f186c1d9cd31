// The grid's objects: control site, domain, row, column and cell sets, cells.
#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QClipboard>

#include "platform/objrt/Classes.h"
#include "platform/objrt/ControlState.h"
#include "platform/objrt/GridControl.h"
#include "platform/objrt/Objects.h"

namespace objrt {

// Cells

Cell::Cell(GridControl* grid, std::int32_t row, std::int32_t column) : grid_(grid), row_(row), column_(column) {}

// Checked anew on every message: the cell goes null when the grid is destroyed (the QPointer
// clears) or when the table no longer has that row and column, and becomes usable again if rows
// are added back to cover it.
bool Cell::isNull() const { return grid_.isNull() || !grid_->table().hasCell(row_, column_); }

std::string Cell::getvalue() const { return isNull() ? std::string() : grid_->table().cellText(row_, column_); }

void Cell::setvalue(const CharArray& value) { setvalue(std::string_view(value.text())); }

void Cell::setvalue(std::string_view value) {
  if (!isNull()) grid_->table().setCellText(row_, column_, value);
}

// The cast keeps the bits, so -1 becomes 0xFFFFFFFF rather than being clamped.
void Cell::setbackcolor(std::int32_t colour) {
  if (!isNull()) grid_->table().setCellBackColor(row_, column_, static_cast<std::uint32_t>(colour));
}

void Cell::setforecolor(std::int32_t colour) {
  if (!isNull()) grid_->table().setCellForeColor(row_, column_, static_cast<std::uint32_t>(colour));
}

Window Cell::getparent() const { return isNull() ? Window() : Window(grid_->container()); }

// No bounds check here: a cell outside the table is made anyway and simply answers null on each
// message.
Cell CellSet::getitem(std::int32_t row, std::int32_t column) const { return grid_ ? Cell(grid_, row, column) : Cell(); }

// Rows

void Row::setvalue(const SafeArray& values) {
  // The array's texts are handed over in element order, so the lower bound only shifts which index
  // fills column 0.
  if (grid_) grid_->table().setRowTexts(row_, values.texts());
}

std::int32_t RowSet::add(std::int32_t position, const SafeArray& values) {
  if (!grid_) return -1;
  return grid_->table().insertRow(position, values.texts());
}

std::int32_t RowSet::append(const SafeArray& values) {
  if (!grid_) return -1;
  return grid_->table().appendRow(values.texts());
}

// Opened here and closed in the destructor on the same grid, so a batch always ends when its scope
// ends; if the grid is destroyed meanwhile, the QPointer skips the close.
RowSet::AppendBatch::AppendBatch(const RowSet& rows) : grid_(rows.grid_) {
  if (grid_) grid_->table().openAppendBatch();
}

RowSet::AppendBatch::~AppendBatch() {
  if (grid_) grid_->table().closeAppendBatch();
}

Row RowSet::getitem(std::int32_t row) const { return grid_ ? Row(grid_, row) : Row(); }

void RowSet::reset() {
  if (grid_) grid_->table().clear();
}

void RowSet::selectrange(std::int32_t first, std::int32_t last, std::int16_t flag) {
  if (grid_) grid_->selectRows(first, last, flag != 0);
}

void RowSet::setselecttype(std::int32_t type) {
  if (grid_) grid_->setSelectType(type);
}

std::int32_t RowSet::rowCount() const { return grid_ ? grid_->table().rows() : 0; }
std::int32_t RowSet::currentRow() const { return grid_ ? grid_->currentRowNumber() : -1; }
// A null row set answers the default one-row type rather than 0, which would mean cell selection.
std::int32_t RowSet::selectType() const { return grid_ ? grid_->selectType() : SelectOneRow; }

std::vector<std::int32_t> RowSet::selectedRows() const {
  if (!grid_) return {};
  const std::vector<int> rows = grid_->selectedRowNumbers();
  // Converts the grid's int row numbers to 32-bit values in the same order.
  return {rows.begin(), rows.end()};
}

// Columns

std::int32_t ColumnSet::getcolwithname(std::string_view name) const {
  return grid_ ? grid_->table().columnWithName(name) : -1;
}

std::int32_t ColumnSet::columnCount() const { return grid_ ? grid_->table().columnCount() : 0; }

// Domain

Cell Domain::getcurcell() const {
  if (!grid_) return Cell();
  const QModelIndex i = grid_->currentIndex();
  // An invalid index (no current cell) gives a null cell, not row -1 or column -1 of a live grid.
  return i.isValid() ? Cell(grid_, i.row(), i.column()) : Cell();
}

std::string Domain::SelectedRowsText() const {
  std::string out;
  if (!grid_) return out;
  const GridModel& t = grid_->table();
  // Example: rows 2 and 5 selected in a three-column grid give "a\tb\tc\r\n" per row, no tab after
  // the last cell, and CR LF after the last row too; no selection gives an empty text.
  for (const int r : grid_->selectedRowNumbers()) {
    for (int c = 0; c < t.columnCount(); ++c) {
      if (c > 0) out += '\t';
      out += t.cellText(r, c);
    }
    out += "\r\n";
  }
  return out;
}

void Domain::copy() {
  if (!grid_) return;
  // The clipboard pointer is tested, so a missing clipboard makes copy do nothing.
  if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(HostToQString(SelectedRowsText()));
}

void Domain::refresh() {
  // Schedules a repaint of the visible area instead of painting at once.
  if (grid_) grid_->viewport()->update();
}

void Domain::reset() {
  if (grid_) grid_->resetToInitialState();
}

Window Document::getactiveview() const { return grid_ ? Window(grid_->container()) : Window(); }

// Control site

ControlSite ControlSite::fromHandle(Handle handle) { return ControlSite(qobject_cast<GridControl*>(objectOf(handle))); }

// A destroyed grid yields a null pointer here, which handleOfObject answers with 0.
Handle ControlSite::handle() const { return handleOfObject(grid_.data()); }

void ControlSite::show() {
  if (grid_) grid_->show();
}

// Each value is clamped separately: a width of -5 becomes 0, an x of 2^31-1 becomes
// QWIDGETSIZE_MAX, and positions may go down to its negative.
QRect WidgetRectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  const auto clamp = [](std::int32_t v, std::int32_t low) { return std::clamp(v, low, QWIDGETSIZE_MAX); };
  return QRect(clamp(x, -QWIDGETSIZE_MAX), clamp(y, -QWIDGETSIZE_MAX), clamp(w, 0), clamp(h, 0));
}

void ControlSite::setrectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (grid_) grid_->setGeometry(WidgetRectangle(x, y, w, h));
}

void ControlSite::getrectangle(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) const {
  // On a null site the out parameters are left as the caller had them.
  if (!grid_) return;
  const QRect r = grid_->geometry();
  x = r.x();
  y = r.y();
  w = r.width();
  h = r.height();
}

Window ControlSite::getcontrolwindow() const { return Window(grid_.data()); }

void ControlSite::seteventtoentry(std::int32_t event, std::string_view entryField) {
  if (!grid_) return;
  // The return address lies in the code that sent the message, which identifies the sending shared
  // object; the noinline declaration keeps this frame so the address is not the caller's caller.
  grid_->bind(event, BindEntry(entryField, __builtin_return_address(0)));
}

void ControlSite::setevent(std::int32_t event, const EntryCallback& callback) {
  // The grid keeps the shared binding, so a later finalize on the callback does not unbind the
  // event.
  if (grid_) grid_->bind(event, callback.binding());
}

ControlSite ControlSiteClass::new_(const Window& window, const CharArray& className) {
  std::string name = className.text();
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  if (window.isNull()) {
    std::fprintf(stderr, "objrt: control \"%s\": no window to make it in\n", name.c_str());
    return ControlSite();
  }
  const std::optional<ControlState> state = FindControlClass(name);
  if (!state) {
    std::fprintf(stderr, "objrt: no control class is named \"%s\"\n", name.c_str());
    return ControlSite();
  }
  // The control is made in the window's widget with a copy of the class's registered state.
  return ControlSite(new GridControl(window.widget(), *state));
}

ControlSite ControlSiteClass::fromstream(const Window& window, const Stream& stream) {
  if (window.isNull()) {
    std::fprintf(stderr, "objrt: control from a saved state: no window to make it in\n");
    return ControlSite();
  }
  if (stream.isNull()) {
    std::fprintf(stderr, "objrt: control from a saved state: no saved state\n");
    return ControlSite();
  }
  std::string error;
  std::optional<ControlState> state = ReadControlState(stream.bytes(), error);
  if (!state) {
    std::fprintf(stderr, "objrt: saved control state cannot be read (%s); the grid has no columns\n", error.c_str());
    // Unlike an unknown class name in new_, an unreadable saved state still makes a grid, starting
    // from an empty ControlState.
    state = ControlState{};
  }
  return ControlSite(new GridControl(window.widget(), *state));
}

}  // namespace objrt
