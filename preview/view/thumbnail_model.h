#pragma once

#include <QAbstractListModel>

namespace quenda::preview {

// The rows of a thumbnail view: as many as the preview has pages, holding nothing but their
// number. Row i is captioned with page number i + 1; the pictures are drawn on demand.
class TThumbnailModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int Count() const { return FCount; }
  void SetCount(int value);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  int FCount = 0;
};

}  // namespace quenda::preview
