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
  // The memory of the rows appended in batches (a fill's): their packed texts one after
  // the other in blocks of 256 KiB, a longer row in a block of its own. When every row is
  // removed the blocks are kept and filled again from the first: a fill that follows
  // another takes no memory of its own, row by row or from the system, and the removal
  // gives none back.
  class RowBlocks {
   public:
    char* allocate(std::size_t bytes);
    // No row holds memory of the blocks any longer.
    void reuse();

   private:
    static constexpr std::size_t kBlockBytes = 256 * 1024;
    struct Block {
      std::unique_ptr<char[]> bytes;
      std::size_t size;
    };
    std::vector<Block> blocks_;
    std::size_t current_ = 0;  // the block being filled
    std::size_t used_ = 0;     // of it
  };
  // A row's texts in one block: how many are kept (up to the last that is not empty),
  // where each ends, then their bytes. The block is the row's own, or memory of the
  // row blocks (a row appended in a batch).
  class PackedTexts {
   public:
    PackedTexts() = default;
    PackedTexts(const std::vector<std::string>& texts, std::size_t columns, RowBlocks* blocks = nullptr);
    // The text of `column`; empty beyond the texts kept.
    std::string_view at(std::size_t column) const;
    std::vector<std::string> unpacked(std::size_t columns) const;

   private:
    std::uint32_t word(std::size_t i) const;
    const char* block_ = nullptr;  // null when no text is kept
    std::unique_ptr<char[]> own_;  // the block, when it is the row's own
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
  RowBlocks rowBlocks_;
  int announcedRows_ = 0;  // the rows the views know: all but those of an open batch
  int appendBatches_ = 0;
};

}  // namespace objrt
