#pragma once
// The grid control: a QTableView over a GridModel, made in a host window. Real mouse
// and keyboard input raises the numbered events of Events.h, which call the entries
// bound to them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QTableView>

#include "platform/objrt/ControlState.h"
#include "platform/objrt/Events.h"
#include "platform/objrt/GridModel.h"

namespace objrt {

class GridControl : public QTableView {
  Q_OBJECT

 public:
  // Made as a child of `window` (its container), hidden until shown.
  GridControl(QWidget* window, const ControlState& state);
  // Raises the Destroyed event while the control is still whole.
  ~GridControl() override;

  GridModel& table() { return model_; }
  const GridModel& table() const { return model_; }
  QWidget* container() const { return container_.data(); }

  void bind(std::int32_t event, std::shared_ptr<EntryBinding> binding);
  bool isBound(std::int32_t event) const { return bindings_.count(event) != 0; }
  // Calls the entry bound to `event`, if any. The entry may destroy the control.
  void raise(std::int32_t event, std::vector<std::int32_t> parameters);

  int selectType() const { return selectType_; }
  void setSelectType(int type);
  // Selects or deselects rows first..last (clipped); raises no event.
  void selectRows(int first, int last, bool select);
  std::vector<int> selectedRowNumbers() const;
  int currentRowNumber() const;
  // The columns and selection type back to those the control was made with, no rows.
  void resetToInitialState();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Typed characters belong to the host (key-press event); they do not move the current
  // row to a matching text.
  void keyboardSearch(const QString&) override {}

 private:
  class InputScope;
  // Raises the row events that the input's selection changes queued; false when an
  // entry destroyed the control.
  bool raisePendingRowEvents(const InputScope& input);
  void applyState(const ControlState& state);
  std::vector<std::int32_t> cellParameters(const QMouseEvent* e, int row, int column) const;

  GridModel model_;
  ControlState initialState_;
  QPointer<QWidget> container_;
  std::map<std::int32_t, std::shared_ptr<EntryBinding>> bindings_;
  int selectType_ = objrt::SelectOneRow;
  int userInput_ = 0;  // > 0 while real input is being handled (0 during an entry)
  std::vector<std::pair<std::int32_t, int>> pendingRowEvents_;  // event number, row
  bool pressed_ = false;                                        // a button went down on the cells
  bool afterDoubleClick_ = false;
  bool headerAfterDoubleClick_ = false;
};

// The character code of a key stroke as the key-press event gives it: Ctrl+A..Ctrl+Z
// 1-26, Enter 13, Esc 27, Backspace 8, Tab 9, otherwise the typed character in the
// host code page; 0 when the key types nothing (Delete, function keys, Alt chords).
int CharacterCodeOf(const QKeyEvent* e);

}  // namespace objrt
