// Printing the document: recorded pages played onto the printer one at a time, and direct
// printing, where BeginDoc .. EndDoc draw on the printer instead of recording.
#include <algorithm>
#include <exception>
#include <tuple>

#include "platform/printing/printer.h"
#include "platform/printing/printer_device_metrics.h"
#include "preview/document/event_raising.h"
#include "preview/document/page_graphics.h"
#include "preview/document/preview_document.h"
#include "preview/document/print_job.h"
#include "preview/document/printer_canvas.h"

namespace quenda::preview {

// --- Printing recorded pages

void TPreviewDocument::Print() {
  PrintPages(1, TotalPages());
}

void TPreviewDocument::PrintPages(int fromPage, int toPage) {
  fromPage = std::max(fromPage, 1);
  toPage = std::min(toPage, TotalPages());
  if (fromPage > TotalPages()) {
    return;
  }
  TIntegerList pages;
  for (int page = fromPage; page <= toPage; ++page) {
    pages.Add(page);
  }
  PrintPagesEx(pages);
}

void TPreviewDocument::PrintPagesEx(const TIntegerList& pages) {
  if (FState != psReady || !PrinterInstalled() || pages.Count() == 0) {
    return;
  }
  ChangeState(psPrinting);
  RunThenReady([this, &pages] {
    TPrintJob job(Printer());
    InitializePrinting(job);
    bool succeeded = false;
    try {
      gdi::TRect sheet;
      GetPrinterPhysicalPageBounds(sheet);
      const int count = pages.Count();
      bool cancelled = false;
      for (int i = 0; i < count && !cancelled; ++i) {
        AnnounceProgress(i, count);
        const int pageNo = pages.Items(i);
        switch (AskPageProcessing(pageNo)) {
          case pcAccept: {
            job.StartSheet();
            TPrinterCanvas canvas(Printer());
            PrintPage(pageNo, canvas, sheet);
            job.SheetPrinted();
            break;
          }
          case pcIgnore:
            break;
          case pcCancellAll:
            cancelled = true;
            break;
        }
      }
      if (!cancelled) {
        AnnounceProgress(count, count);
        succeeded = true;
      }
    } catch (...) {
      FinalizePrinting(job, false);
      throw;
    }
    FinalizePrinting(job, succeeded);
  });
}

void TPreviewDocument::InitializePrinting(TPrintJob& job) {
  Announce(OnBeforePrint, &TPreviewDocumentObserver::PrintingStarts);
  if (!FUsePrinterOptions) {
    SetPrinterOptions();
  }
  job.Begin(FPrintJobTitle);
  if (!FUsePrinterOptions) {
    ResetPrinterDC();
  }
}

void TPreviewDocument::PrintPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) {
  // Fetched first, so that a page the document lacks stops the job before anything is drawn.
  const emf::TMetafile& page = FPageList.Metafiles(pageNo - 1);
  DrawPrintLayer(lBackground, pageNo, canvas);
  if (FGrayscale.Contains(gsPrint)) {
    StretchDrawGrayscale(canvas, rect, page, FGrayBrightness, FGrayContrast);
  } else {
    canvas.StretchDraw(rect, page);
  }
  DrawPrintLayer(lAnnotation, pageNo, canvas);
}

void TPreviewDocument::FinalizePrinting(TPrintJob& job, bool succeeded) {
  // A queue that refuses the job at its end is reported, after the job's end was announced.
  const std::exception_ptr failure = job.End(succeeded);
  Announce(OnAfterPrint, &TPreviewDocumentObserver::PrintingEnded);
  if (failure) {
    std::rethrow_exception(failure);
  }
}

// --- Direct printing

void TPreviewDocument::SetDirectPrint(bool value) {
  if (value == FDirectPrint) {
    return;
  }
  FDirectPrint = value;
  if (value && PrinterInstalled()) {
    FReferenceDevice = printing::PrinterDeviceMetrics(SelectedPrinter()->Metrics());
  } else {
    FReferenceDevice.reset();
  }
  UpdateExtends();
}

void TPreviewDocument::BeginDirectDoc() {
  ChangeState(psPrinting);
  // The job stands for the document's pages from here on, while the printer is set up too.
  FDirectJob = std::make_unique<TPrintJob>(Printer());
  try {
    if (FUsePrinterOptions) {
      GetPrinterOptions();
    } else {
      SetPrinterOptions();
    }
    FDirectJob->Begin(FPrintJobTitle);
    FReferenceDevice = printing::PrinterDeviceMetrics(SelectedPrinter()->Metrics());
  } catch (...) {
    // No EndDoc could close this document: the job ends here, and the first error is reported.
    FDirectJob.reset();
    ChangeState(psReady);
    throw;
  }
}

void TPreviewDocument::NewDirectPage() {
  if (FPageCanvas) {
    FDirectJob->SheetPrinted();
    ClosePrinterCanvas(FPageCanvas);
  }
  FDirectJob->StartSheet();
  CreatePrinterCanvas(FPageCanvas);
}

void TPreviewDocument::EndDirectDoc() {
  const std::unique_ptr<TPrintJob> job = std::move(FDirectJob);
  job->SheetPrinted();
  ClosePrinterCanvas(FPageCanvas);
  if (const std::exception_ptr failure = job->End(true)) {
    std::rethrow_exception(failure);
  }
}

void TPreviewDocument::CreatePrinterCanvas(std::unique_ptr<gdi::vcl::TCanvas>& canvas) {
  auto printerCanvas = std::make_unique<TPrinterCanvas>(Printer());
  printerCanvas->SetFont(FFont);
  ScaleCanvas(*printerCanvas);
  canvas = std::move(printerCanvas);
}

void TPreviewDocument::ClosePrinterCanvas(std::unique_ptr<gdi::vcl::TCanvas>& canvas) {
  canvas.reset();
}

// --- Events

void TPreviewDocument::DrawPrintLayer(TPageLayer layer, int pageNo, gdi::vcl::TCanvas& canvas) {
  Raise(layer == lAnnotation ? OnPrintAnnotation : OnPrintBackground, *this, pageNo, canvas);
  Tell([&](TPreviewDocumentObserver& observer) { observer.DrawPrintLayer(layer, pageNo, canvas); });
}

}  // namespace quenda::preview
