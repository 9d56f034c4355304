#pragma once

#include <QColor>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

#include "preview/view/cursors.h"
#include "preview/view/persistent.h"
#include "preview/view/sheet_frame.h"
#include "preview/view/update_severity.h"

namespace quenda::preview {

class TPaperView;

// The look of a sheet: colours, widths, cursors, hint and context menu. Each setter that changes
// a value reports it through OnChange with the severity of what must be done about it.
class TPaperViewOptions : public TPersistent {
 public:
  using TPaperViewChangeEvent =
      std::function<void(TPaperViewOptions& sender, TUpdateSeverity severity)>;

  TPaperViewOptions();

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
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value);
  TCursor GrabCursor() const { return FGrabCursor; }
  void SetGrabCursor(TCursor value);
  QString Hint() const { return FHint; }
  void SetHint(const QString& value);
  // Not owned; forgotten when the menu is destroyed.
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* value);

  TPaperViewChangeEvent OnChange;

  void Assign(const TPersistent& source) override;
  const char* ClassName() const override { return "TPaperViewOptions"; }

  void CalcDimensions(int paperWidth, int paperHeight, QRect& paperRect, QRect& boxRect) const;
  // The frame of a sheet in `boxRect`; the corners beside the shadow take the canvas's current
  // brush, which the caller sets to the background beforehand.
  void Draw(QPainter& canvas, const QRect& boxRect) const;

 protected:
  void AssignTo(TPersistent& dest) const override;

 private:
  void Change(TUpdateSeverity severity);
  template <typename T>
  void Set(T& field, const T& value, TUpdateSeverity severity);

  QColor FPaperColor;
  TSheetFrame FFrame;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crHand;
  TCursor FGrabCursor = crGrab;
  QString FHint;
  QPointer<QMenu> FPopupMenu;
};

}  // namespace quenda::preview
