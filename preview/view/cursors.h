#pragma once

#include <QCursor>

namespace quenda::preview {

// Cursor numbers as the controls' properties carry them: 0 and below are the system's shapes,
// positive numbers are cursors the program registered.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
// Sizing from the top-left to the bottom-right corner.
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crHandPoint = -21;
// Drawn for the engine: shown where a sheet can be dragged and while it is being dragged.
inline constexpr TCursor crHand = 10;
inline constexpr TCursor crGrab = 11;

// The cursor for a number. The first call loads the engine's cursor resources "CURSOR_HAND" and
// "CURSOR_GRAB" under crHand and crGrab. Unknown numbers give the default cursor.
QCursor CursorOf(TCursor cursor);

}  // namespace quenda::preview
