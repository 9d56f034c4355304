#pragma once

// The recorded page commands: one class per kind of layout step, each holding the values the
// step was recorded with (positions already in inches, shapes in pixels of the recording
// surface). A command owns its font or picture copy. Commands are never changed once stored.

#include <QString>
#include <array>
#include <memory>
#include <span>
#include <stdexcept>

#include "platform/gdi/vcl_brush.h"
#include "platform/gdi/vcl_canvas.h"
#include "platform/gdi/vcl_color.h"
#include "platform/gdi/vcl_font.h"
#include "platform/gdi/vcl_pen.h"
#include "print_object/command_set.h"
#include "print_object/picture.h"
#include "print_object/print_types.h"

namespace quenda::print_object {

using gdi::vcl::TBrushStyle;
using gdi::vcl::TColor;
using gdi::vcl::TFillStyle;
using gdi::vcl::TFont;
using gdi::vcl::TFontStyles;
using gdi::vcl::TPenMode;
using gdi::vcl::TPenStyle;

struct TMWPoint {
  Single X = 0;
  Single Y = 0;
};

// A new font of the given attributes, as the font-carrying commands keep them.
TFont MakeFont(const QString& name, Word size, TFontStyles style, TColor color);

// The grey of level `shade` (its low byte): RGB(level, level, level).
TColor GreyLevel(Word shade);

// The base of every command, and the class of the commands that carry no data.
class TMWPrintCommand {
 public:
  explicit TMWPrintCommand(CommandSet command) : fCommand(command) {}
  TMWPrintCommand(const TMWPrintCommand&) = delete;
  TMWPrintCommand& operator=(const TMWPrintCommand&) = delete;
  virtual ~TMWPrintCommand() = default;

  CommandSet Command() const { return fCommand; }

 private:
  CommandSet fCommand;
};

class TMWLine : public TMWPrintCommand {
 public:
  TMWLine(Single x, Single y, Single x1, Single y1, Word width)
      : TMWPrintCommand(commLine), xTop(x), yTop(y), xBottom(x1), yBottom(y1), lWidth(width) {}
  Single X1() const { return xTop; }
  Single Y1() const { return yTop; }
  Single X2() const { return xBottom; }
  Single Y2() const { return yBottom; }
  Word LineWidth() const { return lWidth; }

 private:
  Single xTop, yTop, xBottom, yBottom;
  Word lWidth;
};

// A picture's graphic that could not be copied into its command; the text is the failure's.
class EGraphicCopyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture with a copy of its graphic. The field named xHeight holds the width and yWidth the
// height, as the print object hands them over.
class TMWGraphic : public TMWPrintCommand {
 public:
  // An empty picture; "Not enough memory for graphic." when none can be made.
  TMWGraphic(Single x, Single y, Single h, Single w);
  // Takes the source's sizing, then a copy of its graphic: bitmaps and icons are copied, any
  // other graphic leaves the copy empty. A failed copy raises EGraphicCopyError and leaves the
  // sizing taken and no graphic.
  void CopyPicture(const TMWPicture& source);
  Single X() const { return xTop; }
  Single Y() const { return yTop; }
  Single Height() const { return xHeight; }
  Single Width() const { return yWidth; }
  const TMWPicture& BitMap() const { return *image; }
  std::int32_t ImageType() const { return iType; }

 private:
  Single xTop, yTop, xHeight, yWidth;
  std::unique_ptr<TMWPicture> image;
  std::int32_t iType = 0;
};

class TMWDetail : public TMWPrintCommand {
 public:
  TMWDetail(Single top, Single bottom)
      : TMWPrintCommand(commDetailArea), xTop(top), xBottom(bottom) {}
  Single X() const { return xTop; }
  Single Y() const { return xBottom; }

 private:
  Single xTop, xBottom;
};

class TMWFont : public TMWPrintCommand {
 public:
  explicit TMWFont(TFont font) : TMWPrintCommand(commFont), fFont(std::move(font)) {}
  const TFont& Font() const { return fFont; }
  QString Name() const { return fFont.Name(); }
  std::int32_t Size() const { return fFont.Size(); }
  TFontStyles Style() const { return fFont.Style(); }
  TColor Color() const { return fFont.Color(); }

 private:
  TFont fFont;
};

// The box around the header or the footer area.
class TMWAreaDim : public TMWPrintCommand {
 public:
  TMWAreaDim(CommandSet kind, Single x, Single y, Single x1, Single y1, bool boxed, Word width,
             TColor shading)
      : TMWPrintCommand(kind),
        xTop(x),
        yTop(y),
        xBottom(x1),
        yBottom(y1),
        isBox(boxed),
        lWidth(width),
        shade(shading) {}
  Single X1() const { return xTop; }
  Single Y1() const { return yTop; }
  Single X2() const { return xBottom; }
  Single Y2() const { return yBottom; }
  bool Boxed() const { return isBox; }
  Word LineWidth() const { return lWidth; }
  TColor Shading() const { return shade; }

 private:
  Single xTop, yTop, xBottom, yBottom;
  bool isBox;
  Word lWidth;
  TColor shade;
};

class TMWFooterDim : public TMWAreaDim {
 public:
  TMWFooterDim(Single x, Single y, Single x1, Single y1, bool boxed, Word width, TColor shading)
      : TMWAreaDim(commFooterDim, x, y, x1, y1, boxed, width, shading) {}
};

class TMWHeaderDim : public TMWAreaDim {
 public:
  TMWHeaderDim(Single x, Single y, Single x1, Single y1, bool boxed, Word width, TColor shading)
      : TMWAreaDim(commHeaderDim, x, y, x1, y1, boxed, width, shading) {}
};

// One header or footer line.
class TMWAreaLine : public TMWPrintCommand {
 public:
  TMWAreaLine(CommandSet kind, std::int32_t line, Single y, QString text, Word alignment,
              TFont font)
      : TMWPrintCommand(kind),
        iLine(line),
        yBottom(y),
        sText(std::move(text)),
        wAlign(alignment),
        fFont(std::move(font)) {}
  std::int32_t Line() const { return iLine; }
  Single yPosition() const { return yBottom; }
  const QString& Text() const { return sText; }
  Word Alignment() const { return wAlign; }
  const TFont& Font() const { return fFont; }
  QString FontName() const { return fFont.Name(); }
  std::int32_t Size() const { return fFont.Size(); }
  TFontStyles Style() const { return fFont.Style(); }
  TColor Color() const { return fFont.Color(); }

 private:
  std::int32_t iLine;
  Single yBottom;
  QString sText;
  Word wAlign;
  TFont fFont;
};

class TMWFooterInf : public TMWAreaLine {
 public:
  TMWFooterInf(std::int32_t line, Single y, QString text, Word alignment, TFont font)
      : TMWAreaLine(commFooterInf, line, y, std::move(text), alignment, std::move(font)) {}
};

class TMWHeaderInf : public TMWAreaLine {
 public:
  TMWHeaderInf(std::int32_t line, Single y, QString text, Word alignment, TFont font)
      : TMWAreaLine(commHeaderInf, line, y, std::move(text), alignment, std::move(font)) {}
};

class TMWLineWidth : public TMWPrintCommand {
 public:
  explicit TMWLineWidth(Word width) : TMWPrintCommand(commLineWidth), lWidth(width) {}
  Word LineWidth() const { return lWidth; }

 private:
  Word lWidth;
};

// Top, bottom, left and right, in the sense of SetMargins.
class TMWMargins : public TMWPrintCommand {
 public:
  TMWMargins(Single top, Single bottom, Single left, Single right)
      : TMWPrintCommand(commMargins), xTop(top), yTop(bottom), xBottom(left), yBottom(right) {}
  Single X1() const { return xTop; }
  Single Y1() const { return yTop; }
  Single X2() const { return xBottom; }
  Single Y2() const { return yBottom; }

 private:
  Single xTop, yTop, xBottom, yBottom;
};

class TMWOrient : public TMWPrintCommand {
 public:
  explicit TMWOrient(TPrinterOrientation orient) : TMWPrintCommand(commOrient), pOrient(orient) {}
  TPrinterOrientation Orientation() const { return pOrient; }

 private:
  TPrinterOrientation pOrient;
};

class TMWPageNumber : public TMWPrintCommand {
 public:
  TMWPageNumber(Single y, QString text, Word alignment, TFont font, bool total)
      : TMWPrintCommand(commPageNumber),
        yBottom(y),
        sText(std::move(text)),
        wAlign(alignment),
        fFont(std::move(font)),
        DoTotal(total) {}
  Single yPosition() const { return yBottom; }
  const QString& Text() const { return sText; }
  Word Alignment() const { return wAlign; }
  const TFont& Font() const { return fFont; }
  QString FontName() const { return fFont.Name(); }
  std::int32_t Size() const { return fFont.Size(); }
  TFontStyles Style() const { return fFont.Style(); }
  TColor Color() const { return fFont.Color(); }
  bool IncludeTotal() const { return DoTotal; }

 private:
  Single yBottom;
  QString sText;
  Word wAlign;
  TFont fFont;
  bool DoTotal;
};

class TMWTab : public TMWPrintCommand {
 public:
  explicit TMWTab(Single inches) : TMWPrintCommand(commTab), sTab(inches) {}
  Single Tab() const { return sTab; }

 private:
  Single sTab;
};

class TMWSetY : public TMWPrintCommand {
 public:
  explicit TMWSetY(Single y) : TMWPrintCommand(commSetY), yBottom(y) {}
  Single yPosition() const { return yBottom; }

 private:
  Single yBottom;
};

// A font, brush or pen colour, by its kind.
class TMWColorCommand : public TMWPrintCommand {
 public:
  TMWColorCommand(CommandSet kind, TColor color) : TMWPrintCommand(kind), iColor(color) {}
  TColor Color() const { return iColor; }

 private:
  TColor iColor;
};

class TMWFColor : public TMWColorCommand {
 public:
  explicit TMWFColor(TColor color) : TMWColorCommand(commFColor, color) {}
};

class TMWBColor : public TMWColorCommand {
 public:
  explicit TMWBColor(TColor color) : TMWColorCommand(commBColor, color) {}
};

class TMWPColor : public TMWColorCommand {
 public:
  explicit TMWPColor(TColor color) : TMWColorCommand(commPColor, color) {}
};

class TMWPStyle : public TMWPrintCommand {
 public:
  explicit TMWPStyle(TPenStyle style) : TMWPrintCommand(commPStyle), penStyle(style) {}
  TPenStyle Style() const { return penStyle; }

 private:
  TPenStyle penStyle;
};

class TMWPMode : public TMWPrintCommand {
 public:
  explicit TMWPMode(TPenMode mode) : TMWPrintCommand(commPMode), penMode(mode) {}
  TPenMode Mode() const { return penMode; }

 private:
  TPenMode penMode;
};

class TMWBrushStyle : public TMWPrintCommand {
 public:
  explicit TMWBrushStyle(TBrushStyle style) : TMWPrintCommand(commBrushStyle), fStyle(style) {}
  TBrushStyle Style() const { return fStyle; }

 private:
  TBrushStyle fStyle;
};

// A text at X (inches, or a negative marker) and Y (inches), with the brush colour behind it.
class TMWText : public TMWPrintCommand {
 public:
  TMWText(Single x, Single y, QString text, TColor brushColor)
      : TMWPrintCommand(commText), xTop(x), yTop(y), sText(std::move(text)), bColor(brushColor) {}
  Single X() const { return xTop; }
  Single Y() const { return yTop; }
  const QString& Text() const { return sText; }
  TColor BrushColor() const { return bColor; }

 private:
  Single xTop, yTop;
  QString sText;
  TColor bColor;
};

class TMWColumn : public TMWPrintCommand {
 public:
  TMWColumn(Word number, Single position, Single length)
      : TMWPrintCommand(commColumn), Numb(number), sPosition(position), sLength(length) {}
  Word Number() const { return Numb; }
  Single XPosition() const { return sPosition; }
  Single Length() const { return sLength; }

 private:
  Word Numb;
  Single sPosition, sLength;
};

class TMWMeasure : public TMWPrintCommand {
 public:
  explicit TMWMeasure(std::int32_t measure) : TMWPrintCommand(commMeasure), Measure(measure) {}
  std::int32_t Value() const { return Measure; }

 private:
  std::int32_t Measure;
};

// A pen move or a line to a point (commMoveTo, commLineTo).
class TMWGraphicPoint : public TMWPrintCommand {
 public:
  TMWGraphicPoint(CommandSet kind, TMWPoint point) : TMWPrintCommand(kind), lPoint(point) {}
  Single X1() const { return lPoint.X; }
  Single Y1() const { return lPoint.Y; }

 private:
  TMWPoint lPoint;
};

// A shape given by two opposite corners.
class TMWTwoPointShape : public TMWPrintCommand {
 public:
  TMWTwoPointShape(CommandSet kind, TMWPoint p1, TMWPoint p2)
      : TMWPrintCommand(kind), Point1(p1), Point2(p2) {}
  Single X1() const { return Point1.X; }
  Single Y1() const { return Point1.Y; }
  Single X2() const { return Point2.X; }
  Single Y2() const { return Point2.Y; }

 private:
  TMWPoint Point1, Point2;
};

class TMWEllipse : public TMWTwoPointShape {
 public:
  TMWEllipse(TMWPoint p1, TMWPoint p2) : TMWTwoPointShape(commEllipse, p1, p2) {}
};

class TMWFillRect : public TMWTwoPointShape {
 public:
  TMWFillRect(TMWPoint p1, TMWPoint p2) : TMWTwoPointShape(commFillRect, p1, p2) {}
};

class TMWFrameRect : public TMWTwoPointShape {
 public:
  TMWFrameRect(TMWPoint p1, TMWPoint p2) : TMWTwoPointShape(commFrameRect, p1, p2) {}
};

class TMWFloodFill : public TMWPrintCommand {
 public:
  TMWFloodFill(Single x, Single y, TColor color, TFillStyle fill)
      : TMWPrintCommand(commFloodFill), lX(x), lY(y), lColor(color), lFill(fill) {}
  Single X() const { return lX; }
  Single Y() const { return lY; }
  TColor Color() const { return lColor; }
  TFillStyle FillStyle() const { return lFill; }

 private:
  Single lX, lY;
  TColor lColor;
  TFillStyle lFill;
};

// An arc or a pie (commArc, commPie): the bounding box's corners, then the start and end rays.
class TMWPieArc : public TMWPrintCommand {
 public:
  TMWPieArc(CommandSet kind, TMWPoint p1, TMWPoint p2, TMWPoint p3, TMWPoint p4)
      : TMWPrintCommand(kind), Point1(p1), Point2(p2), Point3(p3), Point4(p4) {}
  Single X1() const { return Point1.X; }
  Single Y1() const { return Point1.Y; }
  Single X2() const { return Point2.X; }
  Single Y2() const { return Point2.Y; }
  Single X3() const { return Point3.X; }
  Single Y3() const { return Point3.Y; }
  Single X4() const { return Point4.X; }
  Single Y4() const { return Point4.Y; }

 private:
  TMWPoint Point1, Point2, Point3, Point4;
};

// An open polyline or a closed polygon (commPolyLine, commPolygon): up to 100 values, X and Y
// alternating.
class TMWPolygon : public TMWPrintCommand {
 public:
  static constexpr std::size_t kMaxValues = 100;
  // ERangeError for more than kMaxValues values.
  TMWPolygon(CommandSet kind, std::span<const Single> values);
  std::span<const Single> Values() const { return {Points.data(), static_cast<std::size_t>(Num)}; }

 private:
  std::array<Single, kMaxValues> Points{};
  std::int32_t Num = 0;
};

}  // namespace quenda::print_object
