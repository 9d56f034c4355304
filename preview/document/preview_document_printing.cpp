// Printing the document: recorded pages played onto the printer one at a time, and direct
// printing, where BeginDoc .. EndDoc draw on the printer instead of recording.
#include <algorithm>
#include <exception>

#include "platform/printing/printer.h"
#include "platform/printing/printer_device_metrics.h"
#include "preview/document/event_raising.h"
#include "preview/document/page_graphics.h"
#include "preview/document/preview_document.h"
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
    InitializePrinting();
    bool succeeded = false;
    try {
      gdi::TRect sheet;
      GetPrinterPhysicalPageBounds(sheet);
      const int count = pages.Count();
      bool cancelled = false;
      for (int i = 0; i < count && !cancelled; ++i) {
        DoProgress(i, count);
        const int pageNo = pages.Items(i);
        switch (DoPageProcessing(pageNo)) {
          case pcAccept: {
            if (FAnyPagePrinted) {
              Printer().NewPage();
            }
            TPrinterCanvas canvas(Printer());
            PrintPage(pageNo, canvas, sheet);
            FAnyPagePrinted = true;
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
        DoProgress(count, count);
        succeeded = true;
      }
    } catch (...) {
      FinalizePrinting(false);
      throw;
    }
    FinalizePrinting(succeeded);
  });
}

void TPreviewDocument::InitializePrinting() {
  DoBeforePrint();
  if (!FUsePrinterOptions) {
    SetPrinterOptions();
  }
  Printer().SetTitle(FPrintJobTitle);
  Printer().BeginDoc();
  FAnyPagePrinted = false;
  if (!FUsePrinterOptions) {
    ResetPrinterDC();
  }
}

void TPreviewDocument::PrintPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) {
  // Fetched first, so that a page the document lacks stops the job before anything is drawn.
  const emf::TMetafile& page = FPageList.Metafiles(pageNo - 1);
  DoPrintLayer(lBackground, pageNo, canvas);
  if (FGrayscale.Contains(gsPrint)) {
    StretchDrawGrayscale(canvas, rect, page, FGrayBrightness, FGrayContrast);
  } else {
    canvas.StretchDraw(rect, page);
  }
  DoPrintLayer(lAnnotation, pageNo, canvas);
}

void TPreviewDocument::FinalizePrinting(bool succeeded) {
  printing::TPrinter& printer = Printer();
  // A queue that refuses the job at its end is reported, after the job's end was announced.
  std::exception_ptr failure;
  try {
    if (!succeeded && printer.Printing()) {
      printer.Abort();
    }
    if (printer.Printing()) {
      if (FAnyPagePrinted) {
        printer.EndDoc();
      } else {
        printer.EndDocWithoutPages();
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  printer.SetTitle({});
  DoAfterPrint();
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
  FDirectPrinting = true;
  FDirectPrintPageCount = 0;
  try {
    if (FUsePrinterOptions) {
      GetPrinterOptions();
    } else {
      SetPrinterOptions();
    }
    Printer().SetTitle(FPrintJobTitle);
    Printer().BeginDoc();
    FReferenceDevice = printing::PrinterDeviceMetrics(SelectedPrinter()->Metrics());
  } catch (...) {
    // No job is running, so no EndDoc could close this document.
    FDirectPrinting = false;
    if (Printer().Printing()) {
      Printer().Abort();
    }
    ChangeState(psReady);
    throw;
  }
}

void TPreviewDocument::NewDirectPage() {
  if (FPageCanvas) {
    ++FDirectPrintPageCount;
    ClosePrinterCanvas(FPageCanvas);
    Printer().NewPage();
  }
  CreatePrinterCanvas(FPageCanvas);
}

void TPreviewDocument::EndDirectDoc() {
  ++FDirectPrintPageCount;
  ClosePrinterCanvas(FPageCanvas);
  FDirectPrinting = false;
  if (Printer().Printing()) {
    Printer().EndDoc();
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

void TPreviewDocument::DoBeforePrint() {
  Raise(OnBeforePrint, *this);
}

void TPreviewDocument::DoAfterPrint() {
  Raise(OnAfterPrint, *this);
}

void TPreviewDocument::DoPrintLayer(TLayer layer, int pageNo, gdi::vcl::TCanvas& canvas) {
  Raise(layer == lAnnotation ? OnPrintAnnotation : OnPrintBackground, *this, pageNo, canvas);
}

}  // namespace quenda::preview
