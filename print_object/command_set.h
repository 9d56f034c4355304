#pragma once

#include <cstdint>

namespace quenda::print_object {

// The kinds of recorded page commands, in their fixed order. Some are reserved and never
// recorded; commNewPage is turned into a page break instead of being stored.
enum CommandSet : std::uint8_t {
  commLine,
  commNewLine,
  commNewPage,
  commGraphic,
  commWritePage,
  commDetailArea,
  commFont,
  commFooterDim,
  commFooterInf,
  commGraphicFile,
  commHeaderDim,
  commHeaderInf,
  commLineWidth,
  commMargins,
  commOrient,
  commPageNumber,
  commTab,
  commTopOfPage,
  commSetY,
  commText,
  commColumn,
  commSetPrint,
  commGetPrint,
  commSizeLetter,
  commSizeLegal,
  commAutoPageTrue,
  commAutoPageFalse,
  commSaveY,
  commRestoreY,
  commFColor,
  commBColor,
  commPColor,
  commMoveTo,
  commLineTo,
  commEllipse,
  commBrushStyle,
  commFloodFill,
  commFillRect,
  commFrameRect,
  commArc,
  commPie,
  commPolyLine,
  commPolygon,
  commMeasure,
  commPStyle,
  commPMode,
};

}  // namespace quenda::print_object
