/*
 * Holds the look of a sheet apart from any view and reports each real change through OnChange with
 * a severity: usRedraw for colours, usRecreate for border and shadow widths, usNone for cursors,
 * hint and menu. Assign copies from another set of options, and AssignTo carries the values over
 * to a TPaperView. CalcDimensions and Draw give the same frame without a view.
 */
#include "preview/view/paper_view_options.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "preview/view/paper_view.h"

namespace quenda::preview {

TPaperViewOptions::TPaperViewOptions() : FPaperColor(Qt::white) {
  FFrame.BorderColor = Qt::black;
  FFrame.ShadowColor = QGuiApplication::palette().color(QPalette::Dark);
}

void TPaperViewOptions::Change(TUpdateSeverity severity) {
  if (OnChange) {
    OnChange(*this, severity);
  }
}

// The field is stored before the notice goes out, so a handler reads the new value; setting an
// equal value stays silent.
template <typename T>
void TPaperViewOptions::Set(T& field, const T& value, TUpdateSeverity severity) {
  if (field != value) {
    field = value;
    Change(severity);
  }
}

void TPaperViewOptions::SetPaperColor(const QColor& value) {
  Set(FPaperColor, value, usRedraw);
}

void TPaperViewOptions::SetBorderColor(const QColor& value) {
  Set(FFrame.BorderColor, value, usRedraw);
}

void TPaperViewOptions::SetBorderWidth(int value) {
  // A width changes the outer size, not just the look: one pixel more border makes the box two
  // pixels larger each way.
  Set(FFrame.BorderWidth, std::max(value, 0), usRecreate);
}

void TPaperViewOptions::SetShadowColor(const QColor& value) {
  Set(FFrame.ShadowColor, value, usRedraw);
}

void TPaperViewOptions::SetShadowWidth(int value) {
  Set(FFrame.ShadowWidth, std::max(value, 0), usRecreate);
}

void TPaperViewOptions::SetCursor(TCursor value) {
  Set(FCursor, value, usNone);
}

void TPaperViewOptions::SetDragCursor(TCursor value) {
  Set(FDragCursor, value, usNone);
}

void TPaperViewOptions::SetGrabCursor(TCursor value) {
  Set(FGrabCursor, value, usNone);
}

void TPaperViewOptions::SetHint(const QString& value) {
  Set(FHint, value, usNone);
}

void TPaperViewOptions::SetPopupMenu(QMenu* value) {
  if (FPopupMenu != value) {
    FPopupMenu = value;
    Change(usNone);
  }
}

void TPaperViewOptions::Assign(const TPersistent& source) {
  const auto* options = dynamic_cast<const TPaperViewOptions*>(&source);
  if (options == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Going through the setters sends a separate notice for each value that differs, so one Assign
  // can call OnChange up to ten times, and handlers may see a half-copied state.
  SetBorderColor(options->BorderColor());
  SetBorderWidth(options->BorderWidth());
  SetShadowColor(options->ShadowColor());
  SetShadowWidth(options->ShadowWidth());
  SetCursor(options->Cursor());
  SetDragCursor(options->DragCursor());
  SetGrabCursor(options->GrabCursor());
  SetHint(options->Hint());
  SetPaperColor(options->PaperColor());
  SetPopupMenu(options->PopupMenu());
}

void TPaperViewOptions::AssignTo(TPersistent& dest) const {
  if (auto* options = dynamic_cast<TPaperViewOptions*>(&dest)) {
    // Assign recognises this type and does not come back here, so the two cannot call each other
    // endlessly.
    options->Assign(*this);
  } else if (auto* view = dynamic_cast<TPaperView*>(&dest)) {
    view->SetPaperColor(PaperColor());
    view->SetBorderColor(BorderColor());
    // Depending on the view's PreservePaperSize, each width set here may resize the control. The
    // drag and grab cursors are not passed on.
    view->SetBorderWidth(BorderWidth());
    view->SetShadowColor(ShadowColor());
    view->SetShadowWidth(ShadowWidth());
    view->SetCursor(Cursor());
    view->SetPopupMenu(PopupMenu());
    view->setToolTip(Hint());
  } else {
    TPersistent::AssignTo(dest);
  }
}

void TPaperViewOptions::CalcDimensions(int paperWidth, int paperHeight, QRect& paperRect,
                                       QRect& boxRect) const {
  const int bw = BorderWidth();
  const int sw = ShadowWidth();
  // Paper of 200 x 300 with border 1 and shadow 3 lies at (1, 1) in a box of 205 x 305; there is
  // no caption in this sum.
  paperRect = EdgesRect(bw, bw, paperWidth + bw, paperHeight + bw);
  boxRect = EdgesRect(0, 0, paperWidth + 2 * bw + sw, paperHeight + 2 * bw + sw);
}

void TPaperViewOptions::Draw(QPainter& canvas, const QRect& boxRect) const {
  // The canvas's current brush serves as the background, so the caller sets it before drawing.
  FFrame.Draw(canvas, boxRect, canvas.brush());
}

}  // namespace quenda::preview
