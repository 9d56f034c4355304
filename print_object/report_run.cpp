// TReportRun: the print run (start, page breaks, finish, abort), the progress window, printing the
// recorded pages and the replay of a recorded page onto the current canvas.

#include "print_object/report_run.h"

#include <QCoreApplication>
#include <cmath>
#include <utility>

#include "platform/printing/printer.h"
#include "print_object/brush_keeper.h"
#include "print_object/print_errors.h"
#include "print_object/print_strings.h"

namespace quenda::print_object {
namespace {

// Runs one stage of finishing a run; a failure is reported through `windows` with `message` and
// the run goes on.
template <class Stage>
void Guarded(TPrintWindows& windows, const char* message, Stage&& stage) {
  try {
    // The catch takes every exception type, so the caller always gets to its next stage. Whatever
    // the stage had left to do after the throw is skipped.
    stage();
  } catch (...) {
    windows.ShowError(QString::fromUtf8(message));
  }
}

// The cast is not checked at run time. A caller must have looked at Command() first and name the
// class that kind is recorded with, as the cases of ReplayCommand do.
template <class Command>
const Command& As(const TMWPrintCommand& command) {
  return static_cast<const Command&>(command);
}

}  // namespace

// All the parts are held by reference and nothing is opened here, so they must outlive this
// object. The destructor still uses the run record.
TReportRun::TReportRun(TMWPrintObject& owner, TPrintRun& run, TPrintTarget& target,
                       TPageGeometry& geometry, TTextWriter& text, TGraphicsPainter& graphics,
                       TPageFurniture& furniture, printing::TPrinter& printer,
                       TPrintWindows& windows, std::function<void(TRunEvent)> fire)
    : FOwner(owner),
      FRun(run),
      FTarget(target),
      FGeometry(geometry),
      FText(text),
      FGraphics(graphics),
      FFurniture(furniture),
      FPrinter(printer),
      FWindows(windows),
      FFire(std::move(fire)) {}

// Each pointer is compared with this object's owner before it is cleared, because the run record
// is shared and another print object may hold it by now.
TReportRun::~TReportRun() {
  if (FRun.ActivePrintObject == &FOwner)
    FRun.ActivePrintObject = nullptr;
  // A run its caller never ended must not keep the program's commands refused.
  if (FRun.Owner == &FOwner)
    LeaveRun();
}

void TReportRun::SetPrnPrinter(gdi::vcl::TBitmap& current) {
  if (!RunAllows(TRunCommand::ShowPage))
    throw ERunUnderWay();
  // Only the address is kept, so the bitmap must stay alive for as long as it serves as the
  // canvas.
  FTarget.ThePrinter = &current;
}

// The canvas moves to the preview's current page only when preview is switched on inside an open
// run, and the preview window must exist by then. Switching it off leaves the canvas pointer as it
// was.
void TReportRun::SetPreviewMode(bool value) {
  if (FTarget.PrintingOK && value)
    FTarget.ThePrinter = &FRun.PreviewWindow->GetCurrentPage();
  FTarget.PreviewMode = value;
}

void TReportRun::Start() {
  // Tested before anything is written, so a refused start leaves the record of the run already
  // under way untouched.
  if (!RunAllows(TRunCommand::StartRun))
    throw ERunUnderWay();
  FRun.Owner = &FOwner;
  // Before anything that lets events through: the progress window below does.
  SetRunPhase(TRunPhase::Recording);
  try {
    OpenRun();
  } catch (...) {
    // The run was claimed before OpenRun, so a failure there has to give it up again, or every
    // later Start would find it still taken.
    LeaveRun();
    throw;
  }
}

// An image canvas set beforehand makes this a run of direct drawing, which gets no preview window,
// no recorded pages and no progress window. Without one the report is recorded first and shown or
// printed by Quit.
void TReportRun::OpenRun() {
  FTarget.ImagePrinting = FTarget.ImageCanvas != nullptr;
  FTarget.PrintingOK = true;
  // Made this early because the orientation and SetPreviewMode below both dereference the window.
  if (!FTarget.ImagePrinting)
    FRun.PreviewWindow = FWindows.MakePreview();
  FGeometry.ReadPrinterSpecs(true);
  FGeometry.WritePrinterSpecs(false);
  FRun.PaperHeightInches = PaperSizeRow(FGeometry.PaperSize()).Height;
  FRun.PaperWidthInches = PaperSizeRow(FGeometry.PaperSize()).Width;
  if (!FTarget.ImagePrinting) {
    FRun.PreviewWindow->SetOrient(FGeometry.Orientation());
    // Recording begins with one page already in the list, which is why TotalPages starts at 1. The
    // range 1 to 1 holds only until Quit widens it to all the recorded pages.
    FRun.ReportPages = std::make_unique<TMWPages>();
    FRun.ReportPages->NewPage();
    FRun.ReportPages->SetFromPage(1);
    FRun.ReportPages->SetToPage(1);
  }
  SetPreviewMode(!FTarget.ImagePrinting);
  // While this is set, NewPage adds a recorded page and not a printer sheet. Quit clears it before
  // the pages are shown or printed.
  FTarget.DryRun = !FTarget.ImagePrinting;
  FRun.TotalPages = 1;
  FGeometry.ResetScale();
  if (!FTarget.ImagePrinting && UseProgress)
    OpenProgress(false);
  FGeometry.MeasurePrintableArea();
  FFurniture.ClearForRun();
  FGeometry.ClearPosition();
  FGeometry.SetAutoPaging(FGeometry.AutomaticPaging());
}

// The order matters: furniture and OnNewPage belong to the page being closed, then the page
// changes, and AfterNewPage already draws on the new one.
void TReportRun::NewPage() {
  // A cancelled run also has PrintingOK false, so a caller that keeps reporting after a cancel
  // adds no more pages.
  if (FTarget.ImagePrinting || !FTarget.PrintingOK)
    return;
  // The furniture and both events may change the font. Restoring it at the end lets the body text
  // go on in the font it had before the break.
  FText.SaveCurrentFont();
  FFurniture.WritePageFurniture();
  const bool paging = FGeometry.AutomaticPaging();
  // Automatic paging is off while the handler runs, so that output near the page's end cannot
  // start another page break from inside this one. The same holds for AfterNewPage below.
  FGeometry.SetAutoPaging(false);
  FFire(TRunEvent::OnNewPage);
  FGeometry.SetAutoPaging(paging);
  // Recording adds a page to the list and printing starts a sheet. In preview mode outside
  // recording neither happens, and the position is not placed above the detail area.
  if (FTarget.DryRun || !FTarget.PreviewMode) {
    if (FTarget.DryRun) {
      FRun.ReportPages->NewPage();
      // Kept in step with the page list: two calls after Start give 1 + 2 = 3 pages, the total the
      // print dialog is offered.
      ++FRun.TotalPages;
    } else {
      FTarget.PrinterPage->NewPage();
    }
    FGeometry.PlaceAboveDetailArea();
  }
  FGeometry.SetAutoPaging(false);
  FFire(TRunEvent::AfterNewPage);
  FGeometry.SetAutoPaging(paging);
  // Comes after the event, so the body starts at the top of the page wherever the handler left the
  // position.
  FGeometry.SetTopOfPage();
  FText.RestoreCurrentFont();
}

void TReportRun::ClearReportSettings() {
  FFurniture.ClearAreas();
  FGeometry.ClearColumns();
  FGeometry.SetTab(0);
}

// Quit and Abort both call this first and stop when it returns true, since a drawing run has no
// pages, preview or print job to finish. Dropping the canvas makes the next Start a recorded run
// unless a new canvas is set.
bool TReportRun::EndImageDrawing() {
  if (!FTarget.ImagePrinting)
    return false;
  FTarget.ImageCanvas = nullptr;
  FTarget.PrintingOK = false;
  LeaveRun();
  return true;
}

// The owner is not compared here, so only code that knows the run is this object's may call it.
void TReportRun::LeaveRun() {
  FRun.Owner = nullptr;
  SetRunPhase(TRunPhase::Idle);
}

void TReportRun::EndRun() {
  CloseProgress();
  FRun.ReportPages.reset();
  FTarget.DryRun = false;
  FTarget.PrintingOK = false;
  FTarget.ImagePrinting = false;
  // The canvas may be a page of the preview window, so the pointer is cleared before the window is
  // destroyed.
  FTarget.ThePrinter = nullptr;
  FRun.PreviewWindow.reset();
  FGeometry.WritePrinterSpecs(true);
  // The run is given up last, once the state above has been reset for the next one.
  LeaveRun();
}

void TReportRun::Quit() {
  if (EndImageDrawing())
    return;
  // False after a cancel: nothing is shown or printed then, but the cleanup and EndRun below still
  // take place.
  if (FTarget.PrintingOK) {
    // The last page is closed as NewPage would close it, but AfterNewPage is not fired because no
    // page follows.
    Guarded(FWindows, "Error in completing last page.", [&] {
      FFurniture.WritePageFurniture();
      FFire(TRunEvent::OnNewPage);
    });
    Guarded(FWindows, "Error preparing final report.", [&] {
      // Recording ends here. The range then covers everything, for example 1 to 3 for three
      // recorded pages, and the print dialog may narrow it later.
      FTarget.DryRun = false;
      CloseProgress();
      FRun.ReportPages->SetFromPage(1);
      FRun.ReportPages->SetToPage(FRun.ReportPages->Count());
    });
    // Both settings are the caller's and are put back after the preview or printing. The page
    // breaks are already recorded, so automatic paging must not add its own during the replay.
    // Since the stage between is guarded, a failure there does not skip the restoring.
    const bool paging = FGeometry.AutomaticPaging();
    const MeasureType measure = FGeometry.Measurement();
    FGeometry.SetAutomaticPaging(false);
    FGeometry.SetMeasurement(mtInches);
    Guarded(FWindows, "Error showing/printing final report.", [&] {
      if (ActualPreview) {
        // The modal window runs its own event loop, so the phase has to tell what may be called
        // meanwhile. It ends with this block.
        const TRunPhaseScope previewing(TRunPhase::Previewing);
        FRun.PreviewWindow->ShowModal(FOwner);
      } else
        PrintFromPreview();
    });
    FGeometry.SetMeasurement(measure);
    FGeometry.SetAutomaticPaging(paging);
  } else {
    CloseProgress();
  }
  Guarded(FWindows, "Error cleaning up report pages.", [&] {
    ClearReportSettings();
    FRun.ReportPages.reset();
  });
  // Called outside the guards on both paths, so a cancelled or failed run is given up like a
  // finished one.
  EndRun();
}

// The progress window is hidden while the question is open. When the user declines, it comes back
// and nothing else changes.
void TReportRun::OnCancelPrint() {
  if (ProgressBar)
    ProgressBar->Hide();
  if (FWindows.AskAbortPrinting()) {
    // Clearing this flag is the whole cancel: NewPage then does nothing, the page loop of
    // PrintFromPreview stops after the current page, and Quit skips its output.
    FTarget.PrintingOK = false;
    // OnCancel is told only for a cancel during recording. One during printing ends in the page
    // loop without it.
    if (!FTarget.IsPrinting)
      FFire(TRunEvent::OnCancel);
  }
  // Tested again because the OnCancel handler may have ended the run and closed the window.
  if (ProgressBar)
    ProgressBar->Show();
}

void TReportRun::OpenProgress(bool printing) {
  ProgressBar = FWindows.MakeProgress();
  if (!printing)
    ProgressBar->SetColors(BarFormColor, BarTextColor);
  // Printing can always be cancelled; ShowCancel decides only for the recording window.
  ProgressBar->SetCancelButton(printing || ShowCancel, LoadStr(sCancel));
  FRun.ActivePrintObject = &FOwner;
  ProgressBar->SetDisplayText(LoadStr(printing ? sPrintingReport : sPreparingReport));
  // Printing counts in percent, recording in the caller's own units up to ProgressMax.
  ProgressBar->SetMax(printing ? 100 : ProgressMax);
  if (printing)
    ProgressBar->PlaceOverMainWindow();
  ProgressBar->Show();
  ProgressBar->UpdateBar(0);
}

// May be called with no window open. Quit relies on this: it closes the window itself and EndRun
// does so again.
void TReportRun::CloseProgress() {
  ProgressBar.reset();
  if (FRun.ActivePrintObject == &FOwner)
    FRun.ActivePrintObject = nullptr;
}

void TReportRun::SetProgressMax(std::int32_t max) {
  // The value is kept even when no window is open, and the next recording window takes it as its
  // maximum.
  ProgressMax = ToWord(max);
  if (ProgressBar)
    ProgressBar->SetMax(ProgressMax);
}

void TReportRun::IncBar(std::int32_t x) {
  if (ProgressShowing())
    ProgressBar->IncBar(x);
}

// With the default step of 1 and maximum of 100, a hundred calls fill the bar.
void TReportRun::Increment() {
  IncBar(ProgressInc);
}

void TReportRun::UpdateBar(std::int32_t x) {
  if (!FTarget.ImagePrinting && ProgressShowing())
    ProgressBar->UpdateBar(x);
}

void TReportRun::Abort() {
  if (EndImageDrawing())
    return;
  ClearReportSettings();
  // PrintFromPreview turns PreviewMode off while it prints, so a call made during printing passes
  // the preview by and aborts the print job.
  if (FTarget.PreviewMode && FRun.PreviewWindow)
    FRun.PreviewWindow->Abort();
  else if (FPrinter.Printing())
    FPrinter.Abort();
  EndRun();
}

bool TReportRun::SetPrintOptions() {
  TMWPages& pages = FTarget.Pages();
  const std::int32_t total = FRun.TotalPages;
  // The dialog is offered all the recorded pages, 1 to 5 for a report of five. If it is cancelled,
  // the page list keeps the range it had.
  TPageRange range{1, total, 1, total};
  if (!FWindows.ExecutePrintDialog(FPrinter, range))
    return false;
  pages.SetFromPage(range.FromPage);
  pages.SetToPage(range.ToPage);
  if (printing::TPrinterDevice* device = FPrinter.Device()) {
    // Any orientation other than portrait counts as landscape. Without a device the geometry is
    // left alone and just the page range is taken.
    FGeometry.SetOrientation(device->DeviceMode().Orientation == printing::TDeviceMode::kPortrait
                                 ? poPortrait
                                 : poLandscape);
    // The report keeps its own paper whatever the dialog chose.
    printing::TDeviceMode mode;
    // Only the paper size is marked as filled in, so the dialog's other choices are not meant to
    // change with it.
    mode.Fields = printing::TDeviceMode::dmPaperSize;
    mode.PaperSize = PaperSizeRow(FGeometry.PaperSize()).Code;
    device->SetDeviceMode(mode);
  }
  return true;
}

void TReportRun::PrintFromPreview() {
  if (FTarget.ImagePrinting)
    return;
  if (!RunAllows(TRunCommand::PrintPages))
    throw ERunUnderWay();
  TMWPages& pages = FTarget.Pages();
  printing::TPrinter& printer = FPrinter;
  FGeometry.SetAutomaticPaging(false);
  FGeometry.WritePrinterSpecs(false);
  // A cancelled dialog returns before the phase, the canvas or the progress window has changed.
  // With the dialog switched off, the range already in the page list is printed.
  if (ShowDialog && !SetPrintOptions())
    return;
  // Until the preview image is the canvas again: the page loop lets events through.
  const TRunPhaseScope printing(TRunPhase::Printing);
  FTarget.PreviewMode = false;
  // Both ends of the range count: pages 2 to 3 give 100 / (3 + 1 - 2) = 50 for each page. Three
  // pages give 33.3 each, shown as 33, 67 and 100.
  const Single step = 100.0f / static_cast<Single>(pages.ToPage() + 1 - pages.FromPage());
  Single progress = 0;
  if (UseProgress)
    OpenProgress(true);
  FTarget.IsPrinting = true;
  // The preview image is the canvas again however printing ends.
  const auto backToPreview = [this] {
    FTarget.PrinterPage.reset();
    FTarget.PreviewMode = true;
    CloseProgress();
    FTarget.IsPrinting = false;
  };
  try {
    FFire(TRunEvent::BeforePrint);
    printer.SetTitle(DocumentTitle);
    printer.BeginDoc();
    // The page canvas lives only inside the document: it is made after BeginDoc and released
    // before EndDoc or Abort.
    FTarget.PrinterPage = std::make_unique<TPrinterPageCanvas>(printer);
    FGeometry.CalculateMeasurements();
    FFire(TRunEvent::OnFirstPage);
    for (std::int32_t page = pages.FromPage(); page <= pages.ToPage(); ++page) {
      PrintPage(*pages.Get(page), page);
      progress += step;
      if (ProgressBar)
        ProgressBar->UpdateBar(static_cast<std::int32_t>(std::nearbyint(progress)));
      // Lets a click on the cancel button reach OnCancelPrint, which clears the flag tested next.
      QCoreApplication::processEvents();
      // A cancel stops before the next sheet is started, so no blank sheet comes out.
      if (!FTarget.PrintingOK)
        break;
      // Sheets are started only between pages, since the document brings its first one: pages 2 to
      // 3 need a single NewPage.
      if (page < pages.ToPage()) {
        FTarget.PrinterPage->NewPage();
        FGeometry.SetTopOfPage();
      }
    }
    // A cancelled loop arrives here too, so the closing events fire and the document is ended with
    // the pages drawn so far.
    FFire(TRunEvent::OnLastPage);
    if (ProgressBar)
      ProgressBar->UpdateBar(100);
    FTarget.PrinterPage.reset();
    printer.EndDoc();
    FFire(TRunEvent::AfterPrint);
  } catch (...) {
    FTarget.PrinterPage.reset();
    // The failure may have come before BeginDoc, for instance from the BeforePrint handler, and
    // then there is no job to abort.
    if (printer.Printing())
      printer.Abort();
    backToPreview();
    throw;
  }
  backToPreview();
}

void TReportRun::PrintPage(const TMWPageList& page, std::int32_t pageNumber) {
  FGeometry.SetTopOfPage();
  // Positions in a page count from 1. A page-number sequence takes several of them:
  // ReplayPageNumber returns where it stopped and the loop goes on from the next. If it throws,
  // index is unchanged and the rest of the sequence goes through ReplayCommand.
  for (std::int32_t index = 1; index <= page.Count(); ++index) {
    if (page.Get(index)->Command() == commWritePage)
      Guarded(FWindows, "Error writing page number information.",
              [&] { index = FFurniture.ReplayPageNumber(page, index, pageNumber); });
    else
      ReplayCommand(*page.Get(index));
  }
}

// Most commands are guarded one by one, so a failing one is reported by its own message and the
// rest of the page is still drawn. Orientation, automatic paging and the saving and restoring of Y
// are not guarded; an exception there reaches the caller of PrintPage.
void TReportRun::ReplayCommand(const TMWPrintCommand& command) {
  const auto guarded = [this](const char* message, auto&& action) {
    Guarded(FWindows, message, action);
  };
  switch (command.Command()) {
    case commNewLine:
      guarded("Error in Next Line command.", [&] { FGeometry.NextLine(); });
      break;
    case commDetailArea:
      guarded("Error in Setting Detail Top/Bottom settings.", [&] {
        // In this record X and Y carry the top and bottom of the detail area, not a point.
        const auto& detail = As<TMWDetail>(command);
        FGeometry.SetDetailTopBottom(detail.X(), detail.Y());
      });
      break;
    case commFont:
      guarded("Error in Changing Font information",
              [&] { FText.SetFontInfo(As<TMWFont>(command).Font()); });
      break;
    case commMargins:
      guarded("Error in Setting Margins.", [&] {
        const auto& margins = As<TMWMargins>(command);
        FGeometry.SetMargins(margins.X1(), margins.Y1(), margins.X2(), margins.Y2());
      });
      break;
    case commOrient:
      FGeometry.SetOrientation(As<TMWOrient>(command).Orientation());
      break;
    case commTab:
      guarded("Error Setting Tab.", [&] { FGeometry.SetTab(As<TMWTab>(command).Tab()); });
      break;
    case commTopOfPage:
      guarded("Error Setting Top of Page.", [&] { FGeometry.SetTopOfPage(); });
      break;
    case commSetY:
      guarded("Error Setting Vertical Position.",
              [&] { FGeometry.SetYPosition(As<TMWSetY>(command).yPosition()); });
      break;
    case commText:
      guarded("Error Writing Line of Text.", [&] {
        const auto& text = As<TMWText>(command);
        // Declared before the colour is changed, so the keeper sees the brush as it was and the
        // text's background colour stays with this line.
        const TBrushKeeper brushKeeper(FTarget.Canvas());
        FTarget.Canvas().Brush().SetColor(text.BrushColor());
        FText.WriteLine(text.X(), text.Y(), text.Text());
      });
      break;
    case commColumn:
      guarded("Error Creating Column Setting.", [&] {
        const auto& column = As<TMWColumn>(command);
        FGeometry.CreateColumn(column.Number(), column.XPosition(), column.Length());
      });
      break;
    case commAutoPageTrue:
    case commAutoPageFalse:
      FGeometry.SetAutoPaging(command.Command() == commAutoPageTrue);
      break;
    case commSaveY:
      FGeometry.SaveCurrentY();
      break;
    case commRestoreY:
      FGeometry.RestoreCurrentY();
      break;
    case commFColor:
      guarded("Error in Font Color change.",
              [&] { FText.SetFontColor(As<TMWFColor>(command).Color()); });
      break;
    case commBColor:
      guarded("Error in Brush Color change.",
              [&] { FGraphics.SetBrushColor(As<TMWBColor>(command).Color()); });
      break;
    case commLine:
      guarded("Error in Line Drawing command.", [&] {
        const auto& line = As<TMWLine>(command);
        FGraphics.DrawLine(line.X1(), line.Y1(), line.X2(), line.Y2(), line.LineWidth());
      });
      break;
    case commGraphic:
      guarded("Error in Graphics Drawing routine.", [&] {
        const auto& graphic = As<TMWGraphic>(command);
        FGraphics.PrintGraphic(graphic.X(), graphic.Y(), graphic.Height(), graphic.Width(),
                               graphic.BitMap());
      });
      break;
    case commHeaderDim:
    case commFooterDim:
      guarded(command.Command() == commHeaderDim ? "Error in Setting Header Dimensions."
                                                 : "Error in Setting Footer Dimensions.",
              [&] {
                // Header and footer share one record class; the command kind alone tells which
                // area is meant. The area lines below work the same way.
                const auto& dim = As<TMWAreaDim>(command);
                FFurniture.SetAreaDimensions(command.Command() == commHeaderDim
                                                 ? TPageFurniture::TArea::Header
                                                 : TPageFurniture::TArea::Footer,
                                             {dim.X1(), dim.Y1(), dim.X2(), dim.Y2(), dim.Boxed(),
                                              dim.Shading(), dim.LineWidth()},
                                             false);
              });
      break;
    case commHeaderInf:
    case commFooterInf:
      guarded(command.Command() == commHeaderInf ? "Error in Setting Header Information."
                                                 : "Error in Setting Footer Information.",
              [&] {
                const auto& line = As<TMWAreaLine>(command);
                FFurniture.SetAreaLine(
                    command.Command() == commHeaderInf ? TPageFurniture::TArea::Header
                                                       : TPageFurniture::TArea::Footer,
                    line.Line(), line.yPosition(), line.Text(), line.Alignment(), line.Font());
              });
      break;
    case commPageNumber:
      // This only sets how page numbers look. The numbers are written by the commWritePage
      // sequences that PrintPage handles.
      guarded("Error Setting Page Number Information.", [&] {
        const auto& number = As<TMWPageNumber>(command);
        FFurniture.SetPageNumberInfo(number.yPosition(), number.Text(), number.Alignment(),
                                     number.IncludeTotal(), number.Font());
      });
      break;
    case commLineWidth:
      guarded("Error in Setting Line Width.",
              [&] { FGraphics.SetLineWidth(As<TMWLineWidth>(command).LineWidth()); });
      break;
    case commPColor:
      guarded("Error in Pen Color change.",
              [&] { FGraphics.SetPenColor(As<TMWPColor>(command).Color()); });
      break;
    case commMoveTo:
      guarded("Error in MoveTo command.", [&] {
        const auto& point = As<TMWGraphicPoint>(command);
        FGraphics.MoveTo(point.X1(), point.Y1());
      });
      break;
    case commLineTo:
      guarded("Error in LineTo command.", [&] {
        // A line starts where the previous MoveTo or LineTo ended, so these commands depend on
        // being replayed in recorded order.
        const auto& point = As<TMWGraphicPoint>(command);
        FGraphics.LineTo(point.X1(), point.Y1());
      });
      break;
    case commEllipse:
      guarded("Error in Ellipse command.", [&] {
        const auto& shape = As<TMWTwoPointShape>(command);
        FGraphics.Ellipse(shape.X1(), shape.Y1(), shape.X2(), shape.Y2());
      });
      break;
    case commBrushStyle:
      guarded("Error Setting Brush Style.",
              [&] { FGraphics.SetBrushStyle(As<TMWBrushStyle>(command).Style()); });
      break;
    case commFloodFill:
      guarded("Error in FloodFill command.", [&] {
        const auto& fill = As<TMWFloodFill>(command);
        FGraphics.FloodFill(fill.X(), fill.Y(), fill.Color(), fill.FillStyle());
      });
      break;
    case commFillRect:
      guarded("Error in FillRect command.", [&] {
        const auto& shape = As<TMWTwoPointShape>(command);
        FGraphics.FillRect(shape.X1(), shape.Y1(), shape.X2(), shape.Y2());
      });
      break;
    case commFrameRect:
      guarded("Error in FrameRect command.", [&] {
        const auto& shape = As<TMWTwoPointShape>(command);
        FGraphics.FrameRect(shape.X1(), shape.Y1(), shape.X2(), shape.Y2());
      });
      break;
    case commArc:
    case commPie:
      guarded(command.Command() == commArc ? "Error in Arc command." : "Error in Pie command.",
              [&] {
                // Arc and pie share a record of four points, and the kind is passed on so that the
                // painter knows which to draw.
                const auto& p = As<TMWPieArc>(command);
                FGraphics.DrawArcOrPie(command.Command(), {p.X1(), p.Y1(), p.X2(), p.Y2(), p.X3(),
                                                           p.Y3(), p.X4(), p.Y4()});
              });
      break;
    case commPolyLine:
      guarded("Error in PolyLine command.",
              [&] { FGraphics.PolyLine(As<TMWPolygon>(command).Values()); });
      break;
    case commPolygon:
      guarded("Error in Polygon command.",
              [&] { FGraphics.Polygon(As<TMWPolygon>(command).Values()); });
      break;
    case commPStyle:
      guarded("Error setting pen style.",
              [&] { FGraphics.SetPenStyle(As<TMWPStyle>(command).Style()); });
      break;
    case commPMode:
      guarded("Error setting pen mode.",
              [&] { FGraphics.SetPenMode(As<TMWPMode>(command).Mode()); });
      break;
    default:
      // Reserved kinds and a unit outside a page-number sequence.
      break;
  }
}

}  // namespace quenda::print_object
