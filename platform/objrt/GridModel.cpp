/*
 * Holds the grid's rows as packed 8-bit texts and serves them to Qt views, with optional per-cell
 * colours. rowCount reports announcedRows_, not rows_, so rows appended during an open batch stay
 * hidden until announceAppendedRows tells the views in one insertion. Every other change calls
 * announceAppendedRows first, so the views never see a change made against rows they have not been
 * told of. Column names are looked up through an open-addressed hash table, tried after a guess
 * remembered from the previous lookup. Batch rows take their memory from RowBlocks, which
 * setColumns and clear recycle.
 */
#include "platform/objrt/GridModel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace objrt {

// Indexing the empty column list gives 16 empty slots and a one-entry foundNext_, so
// columnWithName works before any setColumns.
GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) { indexColumnNames(); }

// Only announced rows are counted, so a view never asks for a row of an open batch.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : announcedRows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!hasCell(index.row(), index.column())) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      // at() answers an empty text for columns beyond the last non-empty one kept.
      return HostToQString(rows_[index.row()].texts.at(index.column()));
    case Qt::BackgroundRole:
      if (auto c = cellBackColor(index.row(), index.column())) return *c;
      return {};
    case Qt::ForegroundRole:
      if (auto c = cellForeColor(index.row(), index.column())) return *c;
      return {};
    default:
      return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section;
  if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
  return columns_[section].heading;
}

// Pending batch rows are announced before the reset; rows_ is emptied first, so no row still
// points into the recycled blocks.
void GridModel::setColumns(std::vector<ColumnInfo> columns) {
  announceAppendedRows();
  beginResetModel();
  columns_ = std::move(columns);
  indexColumnNames();
  rows_.clear();
  rowBlocks_.reuse();
  announcedRows_ = 0;
  endResetModel();
}

// The final shift folds high bits into the low ones, the only bits the slot mask keeps.
std::size_t GridModel::nameHash(std::string_view name) {
  std::size_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h ^ (h >> 29);
}

// The slot count is the smallest power of two of at least 16 and at least twice the columns: 20
// columns need 40, so 16 doubles to 64 (mask 63). With half the slots or more always empty, each
// probe loop ends. foundNext_ and lastFound_ are reset because old column indices no longer hold.
void GridModel::indexColumnNames() {
  std::size_t size = 16;
  while (size < 2 * columns_.size()) size *= 2;
  nameSlots_.assign(size, -1);
  foundNext_.assign(columns_.size() + 1, -1);
  lastFound_ = -1;
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    for (std::size_t s = nameHash(columns_[i].name) & mask;; s = (s + 1) & mask) {
      if (nameSlots_[s] < 0) {
        nameSlots_[s] = static_cast<int>(i);
        break;
      }
      // A later column with a repeated name gets no slot, so lookups always answer the first.
      if (columns_[static_cast<std::size_t>(nameSlots_[s])].name == columns_[i].name) break;  // the first one stays
    }
  }
}

namespace {

// memcpy reads a word from any address, aligned or not.
template <class Word>
Word Load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Column names are a few characters long: a name of 4 to 16 is compared as two words
// that may overlap, which costs less than a call of the library's compare for each of
// the dozens of lookups of a row.
[[gnu::always_inline]] inline bool SameName(const std::string& a, std::string_view b) {
  // For 8 to 16 bytes the first and last 8 cover every byte, overlapping below 16: with 10 bytes,
  // 0-7 and 2-9. Lengths under 4 or over 16 use memcmp.
  const std::size_t n = b.size();
  if (a.size() != n) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n >= 8 && n <= 16)
    return Load<std::uint64_t>(p) == Load<std::uint64_t>(q) &&
           Load<std::uint64_t>(p + n - 8) == Load<std::uint64_t>(q + n - 8);
  if (n >= 4 && n < 8)
    return Load<std::uint32_t>(p) == Load<std::uint32_t>(q) &&
           Load<std::uint32_t>(p + n - 4) == Load<std::uint32_t>(q + n - 4);
  return std::memcmp(p, q, n) == 0;
}

}  // namespace

// "Total  " is looked up as "Total". The guess slot is chosen before lastFound_ changes: after
// rows looking up "A" then "B", foundNext_[A+1] holds B, so the next row finds B with one compare.
// A name not found answers -1 and leaves -1 in the guess slot, so the next lookup goes back to the
// hash.
int GridModel::columnWithName(std::string_view name) const {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  int& next = foundNext_[static_cast<std::size_t>(lastFound_ + 1)];
  if (next >= 0 && SameName(columns_[static_cast<std::size_t>(next)].name, name)) return lastFound_ = next;
  const std::size_t mask = nameSlots_.size() - 1;
  for (std::size_t s = nameHash(name) & mask;; s = (s + 1) & mask) {
    const int column = nameSlots_[s];
    if (column < 0 || SameName(columns_[static_cast<std::size_t>(column)].name, name)) {
      next = column;
      return lastFound_ = column;
    }
  }
}

// Sizes round up to a multiple of 4 (13 becomes 16). Blocks too full for the row are skipped,
// their tails left unused until reuse; past the last block a new one of max(bytes, 256 KiB) is
// added.
char* GridModel::RowBlocks::allocate(std::size_t bytes) {
  bytes = (bytes + 3) & ~std::size_t{3};  // each row's words on a boundary of 4
  while (current_ < blocks_.size() && used_ + bytes > blocks_[current_].size) {
    ++current_;
    used_ = 0;
  }
  if (current_ == blocks_.size()) {
    const std::size_t size = std::max(bytes, kBlockBytes);
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), size});
  }
  char* at = blocks_[current_].bytes.get() + used_;
  used_ += bytes;
  return at;
}

void GridModel::RowBlocks::reuse() {
  current_ = 0;
  used_ = 0;
}

// Texts {"ab", "", "cde", ""} with 4 columns keep 3 (the trailing empty text is dropped), with end
// words 2, 2, 5 and 4*4+5 = 21 bytes. When every text is empty no block is made and block_ stays
// null.
GridModel::PackedTexts::PackedTexts(const std::vector<std::string>& texts, std::size_t columns, RowBlocks* blocks) {
  std::size_t kept = std::min(texts.size(), columns);
  while (kept > 0 && texts[kept - 1].empty()) --kept;
  if (kept == 0) return;
  std::size_t bytes = 0;
  for (std::size_t c = 0; c < kept; ++c) bytes += texts[c].size();
  const std::size_t total = 4 * (kept + 1) + bytes;
  char* out = nullptr;
  if (blocks != nullptr) {
    out = blocks->allocate(total);
  } else {
    own_ = std::make_unique_for_overwrite<char[]>(total);
    out = own_.get();
  }
  block_ = out;
  const auto put = [&out](std::uint32_t w) {
    std::memcpy(out, &w, 4);
    out += 4;
  };
  put(static_cast<std::uint32_t>(kept));
  std::uint32_t end = 0;
  for (std::size_t c = 0; c < kept; ++c) put(end += static_cast<std::uint32_t>(texts[c].size()));
  for (std::size_t c = 0; c < kept; ++c) {
    std::memcpy(out, texts[c].data(), texts[c].size());
    out += texts[c].size();
  }
}

std::uint32_t GridModel::PackedTexts::word(std::size_t i) const {
  std::uint32_t w = 0;
  std::memcpy(&w, block_ + 4 * i, 4);
  return w;
}

// Word c+1 is where column c ends and word c where it begins (0 for column 0); the bytes start
// after the kept+1 words. Column 2 above: begin 2, end 5, "cde".
std::string_view GridModel::PackedTexts::at(std::size_t column) const {
  if (!block_) return {};
  const std::size_t kept = word(0);
  if (column >= kept) return {};
  const std::size_t begin = column == 0 ? 0 : word(column);
  return std::string_view(block_ + 4 * (kept + 1) + begin, word(column + 1) - begin);
}

std::vector<std::string> GridModel::PackedTexts::unpacked(std::size_t columns) const {
  std::vector<std::string> texts(columns);
  for (std::size_t c = 0; c < columns; ++c) texts[c] = std::string(at(c));
  return texts;
}

// The texts get a block of their own, so the row does not depend on the row blocks.
GridModel::RowData GridModel::makeRow(const std::vector<std::string>& texts) const {
  return RowData{PackedTexts(texts, columns_.size()), nullptr};
}

// Outside a batch the row goes through insertRow and is announced at once; inside one,
// announcedRows_ is left behind.
int GridModel::appendRow(const std::vector<std::string>& texts) {
  if (appendBatches_ == 0) return insertRow(rows(), texts);
  rows_.push_back(RowData{PackedTexts(texts, columns_.size(), &rowBlocks_), nullptr});
  return rows() - 1;
}

// A close without an open batch does nothing; only the outermost close announces.
void GridModel::closeAppendBatch() {
  if (appendBatches_ > 0 && --appendBatches_ == 0) announceAppendedRows();
}

// With 100 rows announced and 150 held, the views are told of rows 100 to 149.
void GridModel::announceAppendedRows() {
  if (announcedRows_ == rows()) return;
  beginInsertRows(QModelIndex(), announcedRows_, rows() - 1);
  announcedRows_ = rows();
  endInsertRows();
}

// With 10 rows, position -5 becomes 0 and 999 becomes 10, an append.
int GridModel::insertRow(int position, const std::vector<std::string>& texts) {
  announceAppendedRows();
  position = std::clamp(position, 0, rows());
  beginInsertRows(QModelIndex(), position, position);
  rows_.insert(rows_.begin() + position, makeRow(texts));
  announcedRows_ = rows();
  endInsertRows();
  return position;
}

bool GridModel::setRowTexts(int row, const std::vector<std::string>& texts) {
  announceAppendedRows();
  if (row < 0 || row >= rows()) return false;
  // The colours of the row are kept; only its texts are replaced.
  rows_[row].texts = makeRow(texts).texts;
  if (!columns_.empty()) emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
  return true;
}

void GridModel::clear() {
  announceAppendedRows();
  if (rows_.empty()) return;
  beginRemoveRows(QModelIndex(), 0, rows() - 1);
  rows_.clear();
  rowBlocks_.reuse();
  announcedRows_ = 0;
  endRemoveRows();
}

bool GridModel::hasCell(int row, int column) const {
  return row >= 0 && row < rows() && column >= 0 && column < static_cast<int>(columns_.size());
}

std::string GridModel::cellText(int row, int column) const {
  return hasCell(row, column) ? std::string(rows_[row].texts.at(column)) : std::string();
}

// The row is repacked into a block of its own, so a batch row leaves the row blocks; the cost
// grows with the whole row.
bool GridModel::setCellText(int row, int column, std::string_view text) {
  announceAppendedRows();
  if (!hasCell(row, column)) return false;
  std::vector<std::string> texts = rows_[row].texts.unpacked(columns_.size());
  texts[column] = std::string(text);
  rows_[row].texts = PackedTexts(texts, columns_.size());
  emit dataChanged(index(row, column), index(row, column));
  return true;
}

// A row's colour list, one entry per column, is made on its first coloured cell.
GridModel::Colours* GridModel::colours(int row, int column) {
  announceAppendedRows();
  if (!hasCell(row, column)) return nullptr;
  auto& c = rows_[row].colours;
  if (!c) c = std::make_unique<std::vector<Colours>>(columns_.size());
  return &(*c)[column];
}

// The low byte is red: 0x0000FF00 gives pure green.
QColor GridModel::fromOleColour(std::uint32_t ole) {
  return QColor(static_cast<int>(ole & 0xFF), static_cast<int>((ole >> 8) & 0xFF),
                static_cast<int>((ole >> 16) & 0xFF));
}

bool GridModel::setCellBackColor(int row, int column, std::uint32_t oleColour) {
  Colours* c = colours(row, column);
  if (c == nullptr) return false;
  c->back = fromOleColour(oleColour);
  emit dataChanged(index(row, column), index(row, column), {Qt::BackgroundRole});
  return true;
}

bool GridModel::setCellForeColor(int row, int column, std::uint32_t oleColour) {
  Colours* c = colours(row, column);
  if (c == nullptr) return false;
  c->fore = fromOleColour(oleColour);
  emit dataChanged(index(row, column), index(row, column), {Qt::ForegroundRole});
  return true;
}

// A cell of a coloured row that has no back colour also answers an empty optional.
std::optional<QColor> GridModel::cellBackColor(int row, int column) const {
  if (!hasCell(row, column) || !rows_[row].colours) return std::nullopt;
  return (*rows_[row].colours)[column].back;
}

std::optional<QColor> GridModel::cellForeColor(int row, int column) const {
  if (!hasCell(row, column) || !rows_[row].colours) return std::nullopt;
  return (*rows_[row].colours)[column].fore;
}

}  // namespace objrt
