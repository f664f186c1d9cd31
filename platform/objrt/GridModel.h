#pragma once
// The grid's table: rows of 8-bit texts kept exactly as the module gave them, shown
// through the host code page, with optional colours per cell. Rows and columns from 0.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>

#include "platform/objrt/ControlState.h"

namespace objrt {

class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit GridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Replaces the columns (and removes every row).
  void setColumns(std::vector<ColumnInfo> columns);
  const std::vector<ColumnInfo>& columns() const { return columns_; }
  // The index of the column named `name` (exact; trailing blanks of `name` ignored), -1.
  int columnWithName(std::string_view name) const;

  // Every row, those appended in an open batch included (rowCount() counts the rows the
  // views have been told of).
  int rows() const { return static_cast<int>(rows_.size()); }
  // Texts beyond the last column are dropped; missing ones are empty.
  int appendRow(const std::vector<std::string>& texts);
  // While a batch is open, appended rows are told to the views in one insertion when the
  // last batch closes (or before any other change of the table), not one by one: a fill
  // of thousands of rows pays the views' work once.
  void openAppendBatch() { ++appendBatches_; }
  void closeAppendBatch();
  // Inserts at `position`, clamped to 0 .. rows(); answers the row's index.
  int insertRow(int position, const std::vector<std::string>& texts);
  bool setRowTexts(int row, const std::vector<std::string>& texts);
  void clear();

  bool hasCell(int row, int column) const;
  // The cell's text; empty outside the table.
  std::string cellText(int row, int column) const;
  bool setCellText(int row, int column, std::string_view text);
  // OLE colours (0x00BBGGRR).
  bool setCellBackColor(int row, int column, std::uint32_t oleColour);
  bool setCellForeColor(int row, int column, std::uint32_t oleColour);
  std::optional<QColor> cellBackColor(int row, int column) const;
  std::optional<QColor> cellForeColor(int row, int column) const;

  static QColor fromOleColour(std::uint32_t oleColour);

 private:
  struct Colours {
    std::optional<QColor> back, fore;
  };
  // A row's texts in one block: how many are kept (up to the last that is not empty),
  // where each ends, then their bytes. One allocation a row, whatever its texts.
  class PackedTexts {
   public:
    PackedTexts() = default;
    PackedTexts(const std::vector<std::string>& texts, std::size_t columns);
    // The text of `column`; empty beyond the texts kept.
    std::string_view at(std::size_t column) const;
    std::vector<std::string> unpacked(std::size_t columns) const;

   private:
    std::uint32_t word(std::size_t i) const;
    std::unique_ptr<char[]> block_;  // null when no text is kept
  };
  struct RowData {
    PackedTexts texts;
    std::unique_ptr<std::vector<Colours>> colours;  // only for rows with coloured cells
  };
  RowData makeRow(const std::vector<std::string>& texts) const;
  // Tells the views of the rows appended in a batch.
  void announceAppendedRows();
  Colours* colours(int row, int column);

  // Column names hashed into a table of twice as many slots or more (a power of two),
  // each slot -1 or the index of the first column of its name, found by probing the
  // slots after the name's own: a lookup takes the same short time whatever the number
  // of columns, and the row builder makes dozens of them for every row.
  static std::size_t nameHash(std::string_view name);
  void indexColumnNames();

  std::vector<ColumnInfo> columns_;
  std::vector<int> nameSlots_;
  // Callers ask for the same names in the same order row after row: the column found
  // after column c last time (at c + 1; at 0 after a name that was not found) is tried
  // first, and the hash only when it bears another name.
  mutable std::vector<int> foundNext_;
  mutable int lastFound_ = -1;
  std::vector<RowData> rows_;
  int announcedRows_ = 0;  // the rows the views know: all but those of an open batch
  int appendBatches_ = 0;
};

}  // namespace objrt
