/*
 * Parses the texts of a loan's inputs, computes the schedule and records it as a table on a
 * landscape Letter page. RunReport drives this: the rows are computed first, then the run is
 * started, the page furniture set, the table written and the run ended. The print object is the
 * shared state, and its unit of measure and current font carry over from one call to the next.
 * Each step relies on the unit left before it or switches it: inches for boxes, millimetres for
 * columns and rows, pixels for the picture.
 */
#include "amortization/amortization_report.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <array>
#include <memory>

#include "platform/app/data_folder.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_font.h"
#include "print_object/picture.h"
#include "print_object/print_commands.h"

namespace quenda::amortization {
namespace {

using print_object::MakeFont;
using print_object::Single;
using namespace gdi::vcl;

// The page limits in inches from the paper's top-left corner: a landscape Letter sheet less half
// an inch on every side.
constexpr Single kLeft = 0.5f;
constexpr Single kTop = 0.5f;
constexpr Single kRight = 10.5f;
constexpr Single kBottom = 8.0f;
// The grey of the column-head boxes.
constexpr print_object::Word kHeadShading = 235;
constexpr std::int32_t kColumnCount = 5;
constexpr int kPercentDone = 100;

// Text such as "2,5" ends in EScheduleInput, with `what` naming the input. Both markers are filled
// in one pass, so a "%1" inside the typed text stays as it is.
long double NumberOf(const QString& text, const char* what) {
  if (const std::optional<long double> value = ParseDecimal(text))
    return *value;
  throw EScheduleInput(QString("The %1 is not a number: \"%2\".").arg(what, text).toStdString());
}

// The default locale decides the form: 7 June 2023 reads 7/6/23 under Spanish (Spain).
QString ShortDate(const QDate& date) {
  return QLocale().toString(date, QLocale::ShortFormat);
}

}  // namespace

// Amount, rate and term are checked in that order, and the first bad one is reported. An unknown
// period is no error here: it becomes pkNone and the table goes without dates.
TScheduleInput ScheduleInputOf(const TReportInputs& inputs) {
  TScheduleInput input;
  input.Disbursement = inputs.Disbursement;
  input.Amount = NumberOf(inputs.AmountText, "amount");
  input.Rate = NumberOf(inputs.RateText, "rate");
  input.PeriodKind = PeriodKindOf(inputs.PeriodText);
  bool whole = false;
  // toInt returns 0 for text it cannot read, so the flag decides; the range 1 to 30 is left to
  // ComputeSchedule.
  input.Term = inputs.TermText.toInt(&whole);
  if (!whole)
    throw EScheduleInput(
        QString("The term is not a whole number: \"%1\".").arg(inputs.TermText).toStdString());
  return input;
}

TAmortizationReport::TAmortizationReport(print_object::TMWPrintObject& prn, QString pictureFolder)
    : Prn(prn), PictureFolder(std::move(pictureFolder)) {}

void TAmortizationReport::ConfigurePrintObject(print_object::TMWPrintObject& prn) {
  prn.SetAutomaticPaging(false);
  prn.SetTitle("Print Preview Test");
  prn.SetPreview(true);
  prn.SetShowProgress(true);
  prn.SetShowCancelBtn(true);
  prn.SetProgressFormColor(clAqua);
  prn.SetProgressTextColor(clBlack);
  prn.SetShowPrintDialog(true);
  prn.SetOrientation(print_object::poLandscape);
  prn.SetShowTotalPages(true);
  prn.SetPrintPageNumbers(true);
  prn.SetProgressBarMax(kPercentDone);
  prn.SetProgressBarInc(1);
  prn.SetTransparent(true);
  prn.SetStartPercent(print_object::P2_Sixty);
  prn.SetPaperSize(print_object::PAPER_LETTER);
  prn.SetMeasurement(print_object::mtInches);
}

void TAmortizationReport::RunReport(const TReportInputs& inputs) {
  const std::vector<TScheduleRow> rows = ComputeSchedule(ScheduleInputOf(inputs));
  Prn.SetOrientation(print_object::poLandscape);
  Prn.Start();
  try {
    SetPageDefaults();
    PrintAmortizationTable(inputs, rows);
  } catch (...) {
    // Every exception type is caught, since a damaged picture file, for one, throws from inside
    // the table code. Quit is skipped on this path.
    Prn.Abort();
    throw;
  }
  Prn.Quit();
}

void TAmortizationReport::SetPageDefaults() {
  Prn.SetOrientation(print_object::poLandscape);
  Prn.SetMeasure(print_object::mtInches);
  TFont font = MakeFont("Times New Roman", 10, {}, clBlack);
  Prn.SetFontInfo(font);
  // The limits go in as top, bottom, left, right, whereas SetHeaderDim and SetFooterDim take left,
  // top, right, bottom.
  Prn.SetMargins(kTop, kBottom, kLeft, kRight);

  font.SetColor(clGreen);
  font.SetSize(12);
  font.SetStyle({fsBold});
  Prn.SetHeaderInfo(1, 0.6f, "Zentavo", 1, font);
  font.SetColor(clRed);
  Prn.SetHeaderInfo(2, 0.75f, "La Tierra de La Vessa Tárnis", 1, font);

  // The 16-point font is made current just to measure its line; without the save and restore the
  // table would be set in it.
  Prn.SaveCurrentFont();
  font.SetSize(16);
  font.SetStyle({fsBold});
  Prn.SetFontInfo(font);
  const Single headingLine = Prn.GetLineHeightInches();
  // With a heading line of 0.25 inch, say, the box ends at 1.0 and the detail area starts at
  // 1.125, half a line lower.
  Prn.SetHeaderDim(kLeft, 0.5f, kRight, 1.5f * headingLine + 0.625f, true, 0,
                   RgbColor(255, 255, 230));
  Prn.SetDetailTopBottom(2 * headingLine + 0.625f, kBottom - 0.5f);
  Prn.RestoreCurrentFont();

  font = MakeFont("Times New Roman", 8, {}, clBlack);
  // Measured on the restored 10-point body font, not on the 8-point `font` just made, which goes
  // to the page number.
  const Single bodyLine = Prn.GetLineHeightInches();
  Prn.SetPageNumberInfo(kBottom + bodyLine, "Page %d", 1, true, font);

  font = MakeFont("Arial", 10, {}, clBlue);
  Prn.SetFooterDim(kLeft, kBottom - 0.4f, kRight, kBottom, true, 0, RgbColor(240, 185, 155));
  Prn.SetFooterInfo(1, kBottom - 0.25f, "::La Union de Los Cuatro Elementos en Uno.", 1, font);
}

// The columns run from 0.5 to 2.0 inches for the first up to 8.5 to 10.0 for the fifth, inside the
// right limit of 10.5. The unit is put back to inches for the head boxes, whose 0.02 margins are
// inches.
void TAmortizationReport::CreateTableColumns() {
  Prn.SetMeasure(print_object::mtMM);
  for (std::int32_t column = 1; column <= kColumnCount; ++column) {
    // Five columns 1.5 inches wide, 2 inches apart.
    const Single left = 0.5f + 2.0f * static_cast<Single>(column - 1);
    Prn.CreateColumn(static_cast<print_object::Word>(column), Prn.InchesToMM(left),
                     Prn.InchesToMM(1.5f));
  }
  Prn.SetMeasure(print_object::mtInches);
}

void TAmortizationReport::PrintAmortizationTable(const TReportInputs& inputs,
                                                 const std::vector<TScheduleRow>& rows) {
  // The heads take one step and each row another, so the longest schedule, 30 rows, reaches 62 of
  // 100; UpdateBar at the end fills the rest.
  Prn.SetProgressBarInc(2);
  Prn.SetAutomaticPaging(false);
  Prn.SetTopOfPage();

  Prn.SetFontColor(clBlue);
  Prn.WriteLineCenter(-1, "Tabla de Amortización");
  Prn.WriteLineCenter(-1, "Sistema Frances");
  Prn.WriteLineCenter(-1, "Cuota Fija, Amortización Creciente, Interes Decreciente");
  Prn.WriteLineCenter(-1, "Fecha del Prestamo: " + ShortDate(inputs.Disbursement));
  Prn.WriteLineCenter(-1, "Importe del Prestamo: " + inputs.AmountText +
                              "      Interes: " + inputs.RateText + "% ");
  Prn.WriteLineCenter(-1, "Periodo: " + inputs.PeriodText + "     Plazo: " + inputs.TermText);

  Prn.SetFontColor(clBlack);
  Prn.NextLine();
  Prn.NextLine();
  CreateTableColumns();

  static const std::array<QString, kColumnCount> heads{"Fecha", "Cuota", "Capital", "Interes",
                                                       "Saldo"};
  for (std::int32_t column = 1; column <= kColumnCount; ++column) {
    const auto number = static_cast<print_object::Word>(column);
    const Single y = Prn.GetYPosition();
    Prn.DrawTextBox(Prn.GetColumnLeft(number), y - 0.02f, Prn.GetColumnRight(number),
                    y + Prn.GetLineHeightInches() + 0.02f, 1, kHeadShading,
                    heads[static_cast<std::size_t>(column - 1)], column, 1);
  }

  Prn.NextLine();
  Prn.Increment();
  Prn.SetMeasure(print_object::mtMM);
  Prn.SetFontColor(clBlack);
  Prn.NextLine();

  for (const TScheduleRow& row : rows) {
    // Without a date the cell is skipped; the amounts keep columns 2 to 5 because each call names
    // its column.
    if (row.DueDate)
      Prn.WriteLineColumnRight(1, -2, ShortDate(*row.DueDate));
    Prn.WriteLineColumnRight(2, -2, FormatAmount(row.Cuota));
    Prn.WriteLineColumnRight(3, -2, FormatAmount(row.Capital));
    Prn.WriteLineColumnRight(4, -2, FormatAmount(row.Interes));
    Prn.WriteLineColumnRight(5, -2, FormatAmount(row.Saldo));
    Prn.NextLine();
    Prn.Increment();
  }

  Prn.NewLines(3);
  // The bitmap's size is in pixels, so the position is converted too: at 96 pixels per inch the
  // corner lies at 48, 768.
  Prn.SetMeasure(print_object::mtPixels);
  const QString pictureFile = QDir(PictureFolder).filePath(kPictureFileName);
  if (QFileInfo::exists(pictureFile)) {
    // A hidden picture that takes the bitmap's own size.
    print_object::TMWPicture picture;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(pictureFile);
    picture.AutoSize = true;
    // The size is read before the move below empties `bitmap`.
    picture.Width = bitmap->Width();
    picture.Height = bitmap->Height();
    picture.Graphic = std::move(bitmap);
    Prn.PrintGraphic(static_cast<Single>(Prn.InchesToPixelsHorizontal(kLeft)),
                     static_cast<Single>(Prn.InchesToPixelsVertical(kBottom)),
                     static_cast<Single>(picture.Width), static_cast<Single>(picture.Height),
                     picture);
  }
  Prn.SetMeasure(print_object::mtInches);
  if (Prn.PrintingStatus()) {
    Prn.SetPenColor(clBlack);
    Prn.UpdateBar(kPercentDone);
  }
}

QString PictureFolder() {
  return app::DataFolder(
      [](const QString& folder) { return QFileInfo::exists(QDir(folder).filePath(kPictureFileName)); });
}

}  // namespace quenda::amortization
