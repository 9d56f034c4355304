#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

#include "platform/gdi/geometry.h"
#include "platform/printing/printer_device.h"
#include "preview/store/page_info.h"
#include "preview/store/paper_sizes.h"
#include "preview/store/units.h"

namespace quenda::preview {

// The units a locale measures paper in: hundredths of a millimetre for a metric locale,
// thousandths of an inch otherwise.
TUnits DefaultUnitsOf(const QLocale& locale);

// How a document measures: its units, and the resolution that stands for a pixel (the
// reference device's), since only mmPixel depends on one.
struct TMeasure {
  TUnits Units = mmHiMetric;
  gdi::TPoint PixelsPerInch{96, 96};

  std::int32_t ConvertX(std::int32_t x, TUnits inUnits, TUnits outUnits) const {
    return ConvertUnits(x, PixelsPerInch.X, inUnits, outUnits);
  }
  std::int32_t ConvertY(std::int32_t y, TUnits inUnits, TUnits outUnits) const {
    return ConvertUnits(y, PixelsPerInch.Y, inUnits, outUnits);
  }
  gdi::TPoint ConvertXY(gdi::TPoint point, TUnits inUnits, TUnits outUnits) const {
    return {ConvertX(point.X, inUnits, outUnits), ConvertY(point.Y, inUnits, outUnits)};
  }
};

// The sheet a document lays its pages out on, as a value: its type, its size as oriented in the
// document's units, its orientation, and the printer form that names it. The three stay
// consistent: a standard type brings its own size, a size that is a standard paper's takes that
// paper's type, and turning the sheet exchanges width and height but keeps the type. Any change
// of the sheet forgets the form's name, which is looked for again when next asked.
class TPaper {
 public:
  TPaperType Type() const { return FType; }
  TPrinterOrientation Orientation() const { return FOrientation; }
  gdi::TPoint Size() const { return FSize; }
  gdi::TPoint PortraitSize() const;

  // Each answers whether the sheet changed. A custom type keeps the size as it is, and is no
  // change of the sheet.
  bool SetType(TPaperType type, const TMeasure& measure);
  // At least 1 by 1; the type follows the size.
  bool SetSize(gdi::TPoint size, const TMeasure& measure);
  bool SetOrientation(TPrinterOrientation orientation);
  bool SetSizeOrientation(gdi::TPoint size, TPrinterOrientation orientation,
                          const TMeasure& measure);
  // The same sheet measured anew: a standard type's size from its table, a custom size converted.
  void Remeasure(const TMeasure& from, const TMeasure& to);
  // Takes all three as a page file recorded them (the size in hundredths of a millimetre).
  void Assign(const TPageInfo& info, const TMeasure& measure);
  // The sheet as a page file records it.
  TPageInfo Info(const TMeasure& measure) const;

  // The type's portrait size in `outUnits`; false for pCustom, which has none.
  static bool TypeSize(TPaperType type, const TMeasure& measure, TUnits outUnits,
                       std::int32_t& width, std::int32_t& height);
  // The type of a portrait size in the measure's units.
  static TPaperType TypeOfSize(gdi::TPoint portrait, const TMeasure& measure);

  // --- The printer form naming the sheet, among the printer's forms
  // The form of the sheet's size; else a turned form's name, or a made-up one in the measure's
  // system (metric unless the units are English, or the user's locale is when they are neither),
  // either with " Rotated" where the sheet lies turned against it. Without a printer, the name
  // found last.
  const QString& FormName(const printing::TPrinterDevice* printer, const TMeasure& measure) const;
  // The name FormName gives is no real form's.
  bool IsDummyFormName(const printing::TPrinterDevice* printer, const TMeasure& measure) const;
  // A real form was chosen for the sheet (sized to it already).
  void TakeFormName(const QString& formName);
  // A form was added to the printer: a made-up name of it is looked for again.
  void FormAdded(const QString& formName);
  // A form was removed from the printer: its name, if it named the sheet, lives on as a made-up
  // one.
  void FormRemoved(const QString& formName);
  bool IsFormName(const QString& formName) const;

 private:
  void ForgetFormNames();
  gdi::TPoint Oriented(gdi::TPoint portrait) const;
  const QString& MatchForms(const printing::TPrinterDevice& printer, const TMeasure& measure) const;

  TPaperType FType = pCustom;
  TPrinterOrientation FOrientation = poPortrait;
  gdi::TPoint FSize;
  // Found when asked, so cached: a printer's forms are not looked through on every read.
  mutable QString FFormName;
  mutable QString FMadeUpFormName;
};

}  // namespace quenda::preview
