#include "platform/objrt/GridModel.h"

namespace objrt {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!hasCell(index.row(), index.column())) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return HostToQString(rows_[index.row()].texts[index.column()]);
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

void GridModel::setColumns(std::vector<ColumnInfo> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  columnIndex_.clear();
  columnIndex_.reserve(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) columnIndex_.emplace(columns_[i].name, static_cast<int>(i));
  rows_.clear();
  endResetModel();
}

int GridModel::columnWithName(std::string_view name) const {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const auto it = columnIndex_.find(name);
  return it == columnIndex_.end() ? -1 : it->second;
}

GridModel::RowData GridModel::makeRow(std::vector<std::string> texts) const {
  texts.resize(columns_.size());
  return RowData{std::move(texts), nullptr};
}

int GridModel::appendRow(std::vector<std::string> texts) { return insertRow(rows(), std::move(texts)); }

int GridModel::insertRow(int position, std::vector<std::string> texts) {
  position = std::clamp(position, 0, rows());
  beginInsertRows(QModelIndex(), position, position);
  rows_.insert(rows_.begin() + position, makeRow(std::move(texts)));
  endInsertRows();
  return position;
}

bool GridModel::setRowTexts(int row, std::vector<std::string> texts) {
  if (row < 0 || row >= rows()) return false;
  rows_[row].texts = makeRow(std::move(texts)).texts;
  if (!columns_.empty()) emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
  return true;
}

void GridModel::clear() {
  if (rows_.empty()) return;
  beginRemoveRows(QModelIndex(), 0, rows() - 1);
  rows_.clear();
  endRemoveRows();
}

bool GridModel::hasCell(int row, int column) const {
  return row >= 0 && row < rows() && column >= 0 && column < static_cast<int>(columns_.size());
}

std::string GridModel::cellText(int row, int column) const {
  return hasCell(row, column) ? rows_[row].texts[column] : std::string();
}

bool GridModel::setCellText(int row, int column, std::string_view text) {
  if (!hasCell(row, column)) return false;
  rows_[row].texts[column] = std::string(text);
  emit dataChanged(index(row, column), index(row, column));
  return true;
}

GridModel::Colours* GridModel::colours(int row, int column) {
  if (!hasCell(row, column)) return nullptr;
  auto& c = rows_[row].colours;
  if (!c) c = std::make_unique<std::vector<Colours>>(columns_.size());
  return &(*c)[column];
}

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

std::optional<QColor> GridModel::cellBackColor(int row, int column) const {
  if (!hasCell(row, column) || !rows_[row].colours) return std::nullopt;
  return (*rows_[row].colours)[column].back;
}

std::optional<QColor> GridModel::cellForeColor(int row, int column) const {
  if (!hasCell(row, column) || !rows_[row].colours) return std::nullopt;
  return (*rows_[row].colours)[column].fore;
}

}  // namespace objrt
