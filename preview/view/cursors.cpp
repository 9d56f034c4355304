#include "preview/view/cursors.h"

#include <QPixmap>
#include <map>

// Resources of a static library are registered by hand; the macro must stand outside namespaces.
static void InitCursorResources() {
  Q_INIT_RESOURCE(cursors);
}

namespace quenda::preview {

namespace {

std::map<TCursor, QCursor>& Registered() {
  static std::map<TCursor, QCursor> cursors;
  return cursors;
}

// The drawings are 16 pixels square; doubled without smoothing they keep their hard edges at
// the size of the system's cursors.
QCursor LoadResourceCursor(const char* name) {
  const QPixmap drawing(QStringLiteral(":/cursors/%1").arg(QLatin1String(name)));
  const QPixmap shape = drawing.scaled(drawing.size() * 2);
  return QCursor(shape, shape.width() / 2, shape.height() / 2);
}

void LoadEngineCursors() {
  static const bool loaded = [] {
    InitCursorResources();
    Registered().emplace(crHand, LoadResourceCursor("CURSOR_HAND"));
    Registered().emplace(crGrab, LoadResourceCursor("CURSOR_GRAB"));
    return true;
  }();
  (void)loaded;
}

}  // namespace

QCursor CursorOf(TCursor cursor) {
  LoadEngineCursors();
  switch (cursor) {
    case crArrow:
      return Qt::ArrowCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crDrag:
      return Qt::DragMoveCursor;
    case crNoDrop:
      return Qt::ForbiddenCursor;
    case crHourGlass:
      return Qt::WaitCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    default:
      break;
  }
  const auto found = Registered().find(cursor);
  return found == Registered().end() ? QCursor() : found->second;
}

}  // namespace quenda::preview
