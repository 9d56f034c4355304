#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "preview/view/cursors.h"
#include "preview/view/persistent.h"
#include "preview/view/sheet_frame.h"

namespace quenda::preview {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// One sheet of paper on screen: the paper area, a border around it, a drop shadow to the right
// and below, and an optional caption band under it. What stands on the paper is the owner's,
// painted through OnPaint in client coordinates with the whole paper rectangle as reference.
//
// Geometry: width = paper width + 2 * BorderWidth + ShadowWidth; height = paper height +
// 2 * BorderWidth + ShadowWidth + caption height.
//
// The view keeps an off-screen copy of what it painted at two levels: the frame, and the paper
// contents. A repaint, or a scroll, only asks the owner for paper that is not in the copy yet.
class TPaperView : public QWidget, public TPersistent {
  Q_OBJECT

 public:
  using TPaperPaintEvent =
      std::function<void(TPaperView& sender, QPainter& canvas, const QRect& pageRect)>;
  using TNotifyEvent = std::function<void(TPaperView& sender)>;
  using TMouseEvent = std::function<void(TPaperView& sender, QMouseEvent& event)>;

  explicit TPaperView(QWidget* parent = nullptr);
  ~TPaperView() override;

  const char* ClassName() const override { return "TPaperView"; }

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  // The colour of the caption band and of the corners beside the shadow.
  QColor Color() const { return FColor; }
  void SetColor(const QColor& value);
  QColor PaperColor() const { return FPaperColor; }
  void SetPaperColor(const QColor& value);
  QColor BorderColor() const { return FFrame.BorderColor; }
  void SetBorderColor(const QColor& value);
  int BorderWidth() const { return FFrame.BorderWidth; }
  void SetBorderWidth(int value);
  QColor ShadowColor() const { return FFrame.ShadowColor; }
  void SetShadowColor(const QColor& value);
  int ShadowWidth() const { return FFrame.ShadowWidth; }
  void SetShadowWidth(int value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  // When the border, shadow or caption changes: keep the paper and resize the control (true),
  // or keep the control and let the paper shrink or grow (false).
  bool PreservePaperSize() const { return FPreservePaperSize; }
  void SetPreservePaperSize(bool value) { FPreservePaperSize = value; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* value) { FPopupMenu = value; }

  int PaperWidth() const { return LogicalWidth(width()); }
  void SetPaperWidth(int value);
  int PaperHeight() const { return LogicalHeight(height()); }
  void SetPaperHeight(int value);
  QPoint PaperSize() const { return {PaperWidth(), PaperHeight()}; }
  void SetPaperSize(const QPoint& value);
  QRect PageRect() const;
  int CaptionHeight() const { return FCaptionHeight; }

  QPoint ClientToPaper(const QPoint& pt) const;
  QPoint PaperToClient(const QPoint& pt) const;
  void SetBoundsEx(int left, int top, int paperWidth, int paperHeight);

  virtual int ActualWidth(int value) const;
  virtual int ActualHeight(int value) const;
  virtual int LogicalWidth(int value) const;
  virtual int LogicalHeight(int value) const;

  // The paper's contents changed: the frame stays, the owner paints the paper again.
  void Invalidate();
  // The look changed: frame and paper are painted again.
  virtual void InvalidateAll();

  TPaperPaintEvent OnPaint;
  TNotifyEvent OnResize;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseMove;
  TMouseEvent OnMouseUp;

 protected:
  // Draws the frame (caption band, shadow, corners, border) in client coordinates.
  virtual void DrawPage(QPainter& canvas);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int CaptionFlags() const;
  void UpdateCaptionHeight();
  // Applies a change of border, shadow or caption height as PreservePaperSize says.
  void ChangeFrameGeometry(const std::function<void()>& change);
  // Makes the copy cover `visible`, keeping what it already holds of it.
  void PrepareOffScreen(const QRect& visible);
  void PaintPaper(const QRegion& area);
  void Notify(const TNotifyEvent& event);
  void NotifyMouse(const TMouseEvent& event, QMouseEvent* mouse);

  bool FPreservePaperSize = true;
  QColor FColor;
  QColor FPaperColor;
  TSheetFrame FFrame;
  bool FShowCaption = false;
  TAlignment FAlignment = taCenter;
  bool FWordWrap = true;
  int FCaptionHeight = 0;
  QString FCaption;
  TCursor FCursor = crDefault;
  QPointer<QMenu> FPopupMenu;
  bool FPressed = false;

  QImage OffScreen;
  bool IsOffScreenPrepared = false;
  QRect LastVisibleRect;
  // The parts of the paper whose contents the copy holds.
  QRegion PaperInOffScreen;
};

}  // namespace quenda::preview
