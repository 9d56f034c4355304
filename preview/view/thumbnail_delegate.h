#pragma once

#include <QStyledItemDelegate>

namespace quenda::preview {

class TThumbnailView;

// Draws one thumbnail of a view: its page into the view's shared picture, the marker when it is
// the preview's current page, the picture centred at the top of the item and the page number
// under it.
class TThumbnailDelegate : public QStyledItemDelegate {
 public:
  explicit TThumbnailDelegate(TThumbnailView& view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where the picture of an item whose rectangle is `itemRect` goes.
  QPoint PictureOrigin(const QRect& itemRect) const;
  int CaptionHeight() const;

 private:
  void PaintPage(int pageNo) const;
  void PaintCaption(QPainter& painter, const QStyleOptionViewItem& option, const QString& text,
                    const QRect& rect) const;

  TThumbnailView& FView;
};

}  // namespace quenda::preview
