// TMWPrintObject: what the owner does itself, where a public name needs more than one part or
// the program's run.

#include "print_object/print_object.h"

#include "print_object/print_commands.h"
#include "print_object/print_errors.h"
#include "print_object/print_run.h"

namespace quenda::print_object {
namespace {

// Runs `body` with `flag` forced to `value`, putting the flag back however `body` ends.
template <class Body>
void WithFlag(bool& flag, bool value, Body&& body) {
  const bool saved = flag;
  flag = value;
  try {
    body();
  } catch (...) {
    flag = saved;
    throw;
  }
  flag = saved;
}

}  // namespace

TMWPrintObject::TMWPrintObject(printing::TPrinter& printer, TPrintWindows& windows)
    : FPrinter(printer),
      FWindows(windows),
      FTarget(PrintRun()),
      FGeometry(FTarget, printer, windows, [this] { NewPage(); }),
      FText(FTarget, FGeometry, windows, [this] { NewPage(); }),
      FGraphics(FTarget, FGeometry, printer, windows),
      FFurniture(FTarget, FGeometry, FText, FGraphics, printer, windows) {}

// --- Geometry -----------------------------------------------------------------------------------

void TMWPrintObject::SetScale(Single scaleFactor) {
  // The printed pages are replayed at the scale they started with.
  if (!RunAllows(TRunCommand::ShowPage))
    throw ERunUnderWay();
  FGeometry.SetScale(scaleFactor);
}

void TMWPrintObject::GetPrinterSpecs() {
  WithFlag(FTarget.PrintingOK, true, [this] { FGeometry.ReadPrinterSpecs(false); });
}

void TMWPrintObject::SetPrinterSpecs() {
  WithFlag(FTarget.PrintingOK, true, [this] { FGeometry.WritePrinterSpecs(false); });
}

// --- Graphics and text
// ----------------------------------------------------------------------------

void TMWPrintObject::DrawTextBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                 Word LineWidth, Word Shading, const QString& Text,
                                 std::int32_t Column, Word Alignment) {
  TextColumnBox(XTop, YTop, XBottom, YBottom, LineWidth, GreyLevel(Shading), Text, Column,
                Alignment);
}

void TMWPrintObject::TextColumnBox(Single XTop, Single YTop, Single XBottom, Single YBottom,
                                   Word LineWidth, gdi::vcl::TColor Shading, const QString& Text,
                                   std::int32_t Column, Word Alignment) {
  if (!FTarget.PrintingOK)
    return;
  // A column that cannot exist fails before anything is drawn.
  const Word column = ToWord(Column);
  FGraphics.DrawFramedBox(XTop, YTop, XBottom, YBottom, LineWidth, Shading, true);
  FText.WriteInColumn(column, Alignment, TTextWriter::kCurrentLine, Text);
}

}  // namespace quenda::print_object
