#pragma once

// TReportRun: one print object's run of a report. It owns the run's settings (preview or print,
// title, print dialog, progress window and its look, the preview's first zoom), opens and ends
// the run in the program's run record, breaks pages, shows the recorded pages or prints them, and
// replays a recorded page onto the current canvas through the other parts. It is the only part
// that changes the print target. A failing stage of finishing a run is reported through the
// print windows and the run goes on; what a caller starts that the run's phase forbids throws.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_color.h"
#include "platform/printing/printer.h"
#include "print_object/graphics_painter.h"
#include "print_object/page_furniture.h"
#include "print_object/page_geometry.h"
#include "print_object/print_run.h"
#include "print_object/print_target.h"
#include "print_object/print_types.h"
#include "print_object/print_windows.h"
#include "print_object/progress_display.h"
#include "print_object/recorded_pages.h"
#include "print_object/text_writer.h"

namespace quenda::print_object {

class TMWPrintObject;

// What a run tells its print object's caller, by the name of the print object's event.
enum class TRunEvent {
  OnNewPage,
  AfterNewPage,
  OnFirstPage,
  OnLastPage,
  BeforePrint,
  AfterPrint,
  OnCancel
};

class TReportRun {
 public:
  // `owner` is the print object the run is of: its owner in the program's run record and the
  // one the preview shows. `fire` tells the caller of `owner` what happened.
  TReportRun(TMWPrintObject& owner, TPrintRun& run, TPrintTarget& target, TPageGeometry& geometry,
             TTextWriter& text, TGraphicsPainter& graphics, TPageFurniture& furniture,
             printing::TPrinter& printer, TPrintWindows& windows,
             std::function<void(TRunEvent)> fire);
  TReportRun(const TReportRun&) = delete;
  TReportRun& operator=(const TReportRun&) = delete;
  // A run its caller never ended must not keep the program's commands refused.
  ~TReportRun();

  bool Preview() const { return ActualPreview; }
  void SetPreview(bool value) { ActualPreview = value; }
  QString Title() const { return DocumentTitle; }
  void SetTitle(const QString& value) { DocumentTitle = value; }
  bool ShowProgress() const { return UseProgress; }
  void SetShowProgress(bool value) { UseProgress = value; }
  bool ShowPrintDialog() const { return ShowDialog; }
  void SetShowPrintDialog(bool value) { ShowDialog = value; }
  bool ShowCancelBtn() const { return ShowCancel; }
  void SetShowCancelBtn(bool value) { ShowCancel = value; }
  Word ProgressBarMax() const { return ProgressMax; }
  void SetProgressBarMax(Word value) { ProgressMax = value; }
  Word ProgressBarInc() const { return ProgressInc; }
  void SetProgressBarInc(Word value) { ProgressInc = value; }
  gdi::vcl::TColor ProgressFormColor() const { return BarFormColor; }
  void SetProgressFormColor(gdi::vcl::TColor value) { BarFormColor = value; }
  gdi::vcl::TColor ProgressTextColor() const { return BarTextColor; }
  void SetProgressTextColor(gdi::vcl::TColor value) { BarTextColor = value; }
  Percentages StartPercent() const { return PreviewPercent; }
  void SetStartPercent(Percentages value) { PreviewPercent = value; }

  void Start();
  void NewPage();
  void Quit();
  void Abort();
  void OnCancelPrint();
  void PrintFromPreview();
  void PrintPage(const TMWPageList& page, std::int32_t pageNumber);
  void SetPrnPrinter(gdi::vcl::TBitmap& current);

  void SetProgressMax(std::int32_t max);
  void IncBar(std::int32_t x);
  void Increment();
  void UpdateBar(std::int32_t x);

 private:
  void ClearReportSettings();
  // Ends a run of direct image drawing; false for a run of another kind.
  bool EndImageDrawing();
  // What ending any recorded run leaves: no document, no preview, the printer's own paper.
  void EndRun();
  // Start's work once the run is this object's.
  void OpenRun();
  // Gives the run up: another may start.
  void LeaveRun();
  void SetPreviewMode(bool value);
  // The print dialog: the pages to print and the printer's settings; false when cancelled.
  bool SetPrintOptions();
  // Opens the progress window; `printing` for printing the recorded pages, else recording.
  void OpenProgress(bool printing);
  void CloseProgress();
  bool ProgressShowing() const { return FTarget.PrintingOK && ProgressBar; }
  void ReplayCommand(const TMWPrintCommand& command);

  TMWPrintObject& FOwner;
  TPrintRun& FRun;
  TPrintTarget& FTarget;
  TPageGeometry& FGeometry;
  TTextWriter& FText;
  TGraphicsPainter& FGraphics;
  TPageFurniture& FFurniture;
  printing::TPrinter& FPrinter;
  TPrintWindows& FWindows;
  std::function<void(TRunEvent)> FFire;

  bool ActualPreview = false;
  QString DocumentTitle;
  bool ShowDialog = true;
  Percentages PreviewPercent = P6_Full;

  std::unique_ptr<TProgressDisplay> ProgressBar;
  bool UseProgress = true;
  bool ShowCancel = false;
  Word ProgressMax = 100;
  Word ProgressInc = 1;
  gdi::vcl::TColor BarFormColor = gdi::vcl::clInfoBk;
  gdi::vcl::TColor BarTextColor = gdi::vcl::clBlack;
};

}  // namespace quenda::print_object
