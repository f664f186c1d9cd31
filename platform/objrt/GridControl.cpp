#include "platform/objrt/GridControl.h"

#include <algorithm>
#include <set>
#include <utility>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/forms/Keys.h"
#include "platform/objrt/CellPainter.h"

namespace objrt {
namespace {

std::int32_t buttonsOf(Qt::MouseButtons b) {
  std::int32_t out = 0;
  if (b & Qt::LeftButton) out |= 1;
  if (b & Qt::RightButton) out |= 2;
  if (b & Qt::MiddleButton) out |= 4;
  return out;
}

}  // namespace

int CharacterCodeOf(const QKeyEvent* e) {
  const int key = e->key();
  const auto mods = e->modifiers();
  if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
  if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) return 0;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Delete:
      return 0;
    default:
      break;
  }
  const QList<uint> text = e->text().toUcs4();
  if (text.isEmpty()) return 0;
  const char32_t c = text.front();
  if (c == 0x7F) return 0;
  return HostByteOf(c);
}

// Counts real input while one of the handlers runs, so that the selection changes it
// causes raise the row events; an entry called out from the handler may destroy the
// control, after which the scope touches nothing.
class GridControl::InputScope {
 public:
  explicit InputScope(GridControl* grid) : grid_(grid) { ++grid->userInput_; }
  ~InputScope() {
    if (grid_) --grid_->userInput_;
  }
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;
  bool alive() const { return !grid_.isNull(); }

 private:
  QPointer<GridControl> grid_;
};

GridControl::GridControl(QWidget* window, const ControlState& state)
    : QTableView(window), initialState_(state), container_(window) {
  setModel(&model_);
  setItemDelegate(new CellPainter(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->viewport()->installEventFilter(this);
  applyState(state);
  hide();
}

GridControl::~GridControl() {
  raise(event::Destroyed, {});
  horizontalHeader()->viewport()->removeEventFilter(this);
}

void GridControl::applyState(const ControlState& state) {
  model_.setColumns(state.columns);
  // While the heading does not repaint, a resized column only records its width: with
  // updates on, each one works out the positions of all columns before it to repaint
  // them, and a state of many columns would take a time that grows with their square.
  QHeaderView* heading = horizontalHeader();
  const bool updates = heading->updatesEnabled();
  heading->setUpdatesEnabled(false);
  for (std::size_t i = 0; i < state.columns.size(); ++i) setColumnWidth(static_cast<int>(i), state.columns[i].width);
  heading->setUpdatesEnabled(updates);
  setSelectType(state.selectionType);
}

void GridControl::resetToInitialState() {
  clearSelection();
  applyState(initialState_);
}

void GridControl::bind(std::int32_t event, std::shared_ptr<EntryBinding> binding) {
  if (binding) bindings_[event] = std::move(binding);
}

void GridControl::raise(std::int32_t event, std::vector<std::int32_t> parameters) {
  const auto it = bindings_.find(event);
  if (it == bindings_.end()) return;
  const std::shared_ptr<EntryBinding> binding = it->second;  // alive during the call
  // What the entry does (the messages it sends) is no user input, even inside a handler.
  QPointer<GridControl> self(this);
  const int input = std::exchange(userInput_, 0);
  CallEntry(*binding, this, std::move(parameters));
  if (self) userInput_ = input;
}

bool GridControl::raisePendingRowEvents(const InputScope& input) {
  while (input.alive() && !pendingRowEvents_.empty()) {
    const auto [event, row] = pendingRowEvents_.front();
    pendingRowEvents_.erase(pendingRowEvents_.begin());
    raise(event, {row});
  }
  return input.alive();
}

void GridControl::setSelectType(int type) {
  if (type != objrt::SelectCells && type != objrt::SelectRows) type = objrt::SelectOneRow;
  selectType_ = type;
  setSelectionBehavior(type == objrt::SelectCells ? SelectItems : QAbstractItemView::SelectRows);
  setSelectionMode(type == objrt::SelectRows ? ExtendedSelection : SingleSelection);
}

void GridControl::selectRows(int first, int last, bool select) {
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, model_.rows() - 1);
  if (first > last || model_.columnCount() == 0) return;
  const int lastColumn = model_.columnCount() - 1;
  if (!select) {
    selectionModel()->select(QItemSelection(model_.index(first, 0), model_.index(last, lastColumn)),
                             QItemSelectionModel::Deselect);
    return;
  }
  if (selectType_ != objrt::SelectRows) last = first;
  const auto flags =
      selectType_ == objrt::SelectRows ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
  selectionModel()->select(QItemSelection(model_.index(first, 0), model_.index(last, lastColumn)), flags);
  const int column = std::max(currentIndex().column(), 0);
  selectionModel()->setCurrentIndex(model_.index(first, column), QItemSelectionModel::NoUpdate);
}

std::vector<int> GridControl::selectedRowNumbers() const {
  std::set<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) rows.insert(i.row());
  return {rows.begin(), rows.end()};
}

int GridControl::currentRowNumber() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

std::vector<std::int32_t> GridControl::cellParameters(const QMouseEvent* e, int row, int column) const {
  return {forms::shiftStateFromQt(e->modifiers()), row, column};
}

void GridControl::mousePressEvent(QMouseEvent* e) {
  InputScope input(this);
  pressed_ = true;
  // A right press is a right click only: it neither selects nor moves the current row.
  if (e->button() == Qt::RightButton) return;
  QTableView::mousePressEvent(e);
  raisePendingRowEvents(input);
}

void GridControl::mouseReleaseEvent(QMouseEvent* e) {
  InputScope input(this);
  QTableView::mouseReleaseEvent(e);
  if (!raisePendingRowEvents(input)) return;
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (afterDoubleClick_) {  // the release that ends a double click is no click
    afterDoubleClick_ = false;
    return;
  }
  if (!wasPressed) return;
  const QModelIndex i = indexAt(e->position().toPoint());
  const int row = i.isValid() ? i.row() : -1;
  const int column = i.isValid() ? i.column() : -1;
  if (e->button() == Qt::LeftButton) raise(event::Click, cellParameters(e, row, column));
  if (e->button() == Qt::RightButton) raise(event::RightClick, cellParameters(e, row, column));
}

void GridControl::mouseDoubleClickEvent(QMouseEvent* e) {
  InputScope input(this);
  afterDoubleClick_ = true;
  // Qt treats a double click on another cell as a press there; that press selects (and
  // raises the row events) before the double click, but is no click of its own.
  QTableView::mouseDoubleClickEvent(e);
  if (!raisePendingRowEvents(input)) return;
  pressed_ = false;
  if (e->button() == Qt::LeftButton) {
    const QModelIndex i = indexAt(e->position().toPoint());
    raise(event::DoubleClick, cellParameters(e, i.isValid() ? i.row() : -1, i.isValid() ? i.column() : -1));
  }
}

void GridControl::mouseMoveEvent(QMouseEvent* e) {
  InputScope input(this);
  const QPoint p = e->position().toPoint();
  raise(event::MouseMove, {buttonsOf(e->buttons()), forms::shiftStateFromQt(e->modifiers()), p.x(), p.y()});
  if (!input.alive()) return;
  QTableView::mouseMoveEvent(e);
  raisePendingRowEvents(input);
}

void GridControl::keyPressEvent(QKeyEvent* e) {
  InputScope input(this);
  if (const int code = forms::keyCodeFromQt(e->key()); code != 0) {
    raise(event::KeyDown, {code, forms::shiftStateFromQt(e->modifiers())});
  }
  if (!input.alive()) return;
  if (const int c = CharacterCodeOf(e); c != 0) raise(event::KeyPress, {c});
  if (!input.alive()) return;
  // Ctrl+A is a character of the host's; it does not select every row.
  if (e->matches(QKeySequence::SelectAll)) return;
  QTableView::keyPressEvent(e);
  raisePendingRowEvents(input);
}

void GridControl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (userInput_ == 0 || selectType_ == objrt::SelectCells) return;
  std::set<int> gone, added;
  for (const QModelIndex& i : deselected.indexes()) {
    if (!selectionModel()->isRowSelected(i.row(), QModelIndex())) gone.insert(i.row());
  }
  for (const QModelIndex& i : selected.indexes()) added.insert(i.row());
  // Raised once Qt's handler has returned (raisePendingRowEvents): an entry may destroy
  // the control, and Qt's handler goes on with it after the selection changed.
  for (const int r : gone) pendingRowEvents_.emplace_back(event::RowUnselect, r);
  for (const int r : added) pendingRowEvents_.emplace_back(event::RowSelect, r);
}

bool GridControl::eventFilter(QObject* watched, QEvent* e) {
  // The column headings lie outside the cells: row -1, the heading's column.
  if (watched == horizontalHeader()->viewport() &&
      (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick)) {
    const auto* m = static_cast<QMouseEvent*>(e);
    const int column = horizontalHeader()->logicalIndexAt(m->position().toPoint());
    const auto params = cellParameters(m, -1, column);
    QPointer<GridControl> self(this);
    if (e->type() == QEvent::MouseButtonDblClick && m->button() == Qt::LeftButton) {
      headerAfterDoubleClick_ = true;
      raise(event::DoubleClick, params);
    } else if (e->type() == QEvent::MouseButtonRelease && headerAfterDoubleClick_) {
      headerAfterDoubleClick_ = false;  // the release that ends a double click is no click
    } else if (e->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
      raise(event::Click, params);
    } else if (e->type() == QEvent::MouseButtonRelease && m->button() == Qt::RightButton) {
      raise(event::RightClick, params);
    }
    // An entry that destroyed the control took the heading with it: the event ends here.
    if (self.isNull()) return true;
  }
  return QTableView::eventFilter(watched, e);
}

}  // namespace objrt
