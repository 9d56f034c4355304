#include "preview/view/thumbnail_model.h"

#include <algorithm>

namespace quenda::preview {

void TThumbnailModel::SetCount(int value) {
  value = std::max(value, 0);
  if (value == FCount) {
    return;
  }
  // Rows come and go at the end, so the selection of the rows that stay is kept.
  if (value > FCount) {
    beginInsertRows(QModelIndex(), FCount, value - 1);
    FCount = value;
    endInsertRows();
  } else {
    beginRemoveRows(QModelIndex(), value, FCount - 1);
    FCount = value;
    endRemoveRows();
  }
}

int TThumbnailModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FCount;
}

QVariant TThumbnailModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= FCount) {
    return {};
  }
  return QString::number(index.row() + 1);
}

}  // namespace quenda::preview
