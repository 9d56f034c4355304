#pragma once

#include <QColor>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/emf/metafile.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/painter_dc.h"
#include "platform/gdi/vcl_bitmap.h"
#include "platform/gdi/vcl_canvas.h"
#include "platform/gdi/vcl_font.h"
#include "platform/printing/printer.h"
#include "preview/document/graphic_placement.h"
#include "preview/document/grayscale_options.h"
#include "preview/document/page_exports.h"
#include "preview/document/page_processing.h"
#include "preview/document/page_setup.h"
#include "preview/document/paper.h"
#include "preview/document/pdf_library.h"
#include "preview/document/preview_document_observer.h"
#include "preview/document/preview_states.h"
#include "preview/document/print_job.h"
#include "preview/store/integer_list.h"
#include "preview/store/metafile_list.h"
#include "preview/store/page_info.h"
#include "preview/store/paper_sizes.h"
#include "preview/store/preview_errors.h"
#include "preview/store/units.h"

namespace quenda::preview {

// A page canvas that could not be made or completed.
class EOutOfMemory : public EPreviewError {
 public:
  EOutOfMemory() : EPreviewError("There is not enough memory to create a new page") {}
};

// The preview document: pages recorded as metafiles in the document's units, kept in a page
// store, edited page by page, saved to and loaded from page files and exported, on one paper
// whose type, size, orientation and printer form name stay consistent. It shows nothing itself:
// views (preview controls) show it, following it as its observers, and tools use it without any
// display. It prints on the printer object it is given, the program's unless told otherwise.
class TPreviewDocument final {
 public:
  using TNotifyEvent = std::function<void(TPreviewDocument& sender)>;
  using TPreviewPageDrawEvent =
      std::function<void(TPreviewDocument& sender, int pageNo, gdi::vcl::TCanvas& canvas)>;
  using TPreviewProgressEvent = std::function<void(TPreviewDocument& sender, int done, int total)>;
  using TPreviewPageProcessingEvent =
      std::function<void(TPreviewDocument& sender, int pageNo, TPageProcessingChoice& choice)>;

  explicit TPreviewDocument(printing::TPrinter& printer = printing::TPrinter::Global());
  ~TPreviewDocument();
  TPreviewDocument(const TPreviewDocument&) = delete;
  TPreviewDocument& operator=(const TPreviewDocument&) = delete;

  // --- Views following the document (not owned; each removes itself before it goes)
  void AddObserver(TPreviewDocumentObserver& observer);
  void RemoveObserver(TPreviewDocumentObserver& observer);

  // --- Units
  TUnits Units() const { return FUnits; }
  // Keeps the physical paper; while a page is being recorded, drawing goes on in the new units.
  void SetUnits(TUnits value);
  std::int32_t HorzPixelsPerInch() const;
  std::int32_t VertPixelsPerInch() const;
  std::int32_t ConvertX(std::int32_t x, TUnits inUnits, TUnits outUnits) const;
  std::int32_t ConvertY(std::int32_t y, TUnits inUnits, TUnits outUnits) const;
  gdi::TPoint ConvertXY(std::int32_t x, std::int32_t y, TUnits inUnits, TUnits outUnits) const;
  void ConvertPoints(std::span<gdi::TPoint> points, TUnits inUnits, TUnits outUnits) const;
  std::int32_t XFrom(TUnits units, std::int32_t x) const { return ConvertX(x, units, FUnits); }
  std::int32_t YFrom(TUnits units, std::int32_t y) const { return ConvertY(y, units, FUnits); }
  gdi::TPoint PointFrom(TUnits units, std::int32_t x, std::int32_t y) const;
  gdi::TRect RectFrom(TUnits units, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom) const;
  gdi::TRect BoundsFrom(TUnits units, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) const;
  // Between screen pixels at zoom 100 and the document's units.
  gdi::TPoint ScreenToPreview(std::int32_t x, std::int32_t y) const;
  gdi::TPoint PreviewToScreen(std::int32_t x, std::int32_t y) const;

  // --- Paper
  // How the document measures its paper.
  TMeasure Measure() const;
  TPaperType PaperType() const { return FPaper.Type(); }
  void SetPaperType(TPaperType value);
  TPrinterOrientation Orientation() const { return FPaper.Orientation(); }
  void SetOrientation(TPrinterOrientation value);
  std::int32_t PaperWidth() const { return FPaper.Size().X; }
  void SetPaperWidth(std::int32_t value) { SetPaperSize(value, PaperHeight()); }
  std::int32_t PaperHeight() const { return FPaper.Size().Y; }
  void SetPaperHeight(std::int32_t value) { SetPaperSize(PaperWidth(), value); }
  // Works in any state: the paper as the printer or the page-setup dialog has it.
  void SetPaperSizeOrientation(std::int32_t width, std::int32_t height,
                               TPrinterOrientation orientation);
  bool IsPaperCustom() const { return PaperType() == pCustom; }
  bool IsPaperRotated() const { return Orientation() == poLandscape; }
  gdi::TPoint PageSize() const { return FPaper.Size(); }
  gdi::TPoint PageDevicePixels() const { return FDeviceExt; }
  // The page in screen pixels at zoom 100.
  gdi::TPoint PageLogicalPixels() const { return FLogicalExt; }
  gdi::TRect PageBounds() const { return {0, 0, PaperWidth(), PaperHeight()}; }
  // A portrait size in the document's units.
  TPaperType FindPaperTypeBySize(std::int32_t width, std::int32_t height) const;
  // The type's portrait size in `outUnits`; false for pCustom, which has none.
  bool GetPaperTypeSize(TPaperType paperType, std::int32_t& width, std::int32_t& height,
                        TUnits outUnits) const;

  // --- Printer forms (of the selected printer)

  // The printer form of the paper's size, else a made-up or turned form's name; empty without a
  // printer.
  QString FormName() const;
  void SetFormName(const QString& value);
  // No real form carries the paper's size as oriented.
  bool IsDummyFormName() const;
  bool GetFormSize(const QString& formName, std::int32_t& formWidth,
                   std::int32_t& formHeight) const;
  bool AddNewForm(const QString& formName, std::int32_t formWidth, std::int32_t formHeight);
  bool RemoveForm(const QString& formName);
  bool FetchFormNames(QStringList& formNames) const;
  static TUnits SystemDefaultUnits();
  static TUnits UserDefaultUnits();
  bool UsePrinterOptions() const { return FUsePrinterOptions; }
  void SetUsePrinterOptions(bool value) { FUsePrinterOptions = value; }

  // --- Printer (the selected one of the document's printer object)
  bool PrinterInstalled() const;
  // Pushes paper type, size, orientation and a real form's name into the printer's settings.
  void SetPrinterOptions();
  // Takes paper type, size and orientation from the selected printer's settings.
  void GetPrinterOptions();
  void ResetPrinterDC();
  // The printable area in the document's units from the sheet's corner; the whole page without
  // a printer.
  gdi::TRect GetPrinterPageBounds() const;
  // The whole sheet in printer pixels from the printable area's corner: the printer's own paper
  // with UsePrinterOptions, else the document's. False, and an empty rectangle, without a
  // printer.
  bool GetPrinterPhysicalPageBounds(gdi::TRect& rect) const;
  gdi::TRect PrinterPageBounds() const { return GetPrinterPageBounds(); }
  gdi::TRect PrinterPhysicalPageBounds() const;
  // Gives a page-setup dialog the paper as shown here, in the dialog's unit, and turns the
  // printer as the paper is; its margins are left as they are.
  void SetPageSetupParameters(TPageSetupParameters& dialog);
  // Takes the confirmed paper and orientation (the printer is turned with it) and answers the
  // page inside the dialog's margins, in the document's units.
  gdi::TRect GetPageSetupParameters(const TPageSetupParameters& dialog);
  // The document unit of a page-setup dialog's values.
  static TUnits PageSetupUnits(TPageMeasureUnits units);
  // The printer object whose selected printer the document prints on.
  printing::TPrinter& Printer() const { return FPrinter; }
  QString PrintJobTitle() const { return FPrintJobTitle; }
  void SetPrintJobTitle(const QString& value) { FPrintJobTitle = value; }

  // --- Printing the recorded pages on the selected printer
  // Every page.
  void Print();
  // Pages fromPage..toPage, kept to the document; nothing when the range is empty.
  void PrintPages(int fromPage, int toPage);
  // The pages in the list's order, a page listed twice printed twice; only in psReady, with a
  // printer, and for a list that is not empty. A page number outside the document aborts the job
  // with the store's index error.
  void PrintPagesEx(const TIntegerList& pages);

  // --- Direct printing: BeginDoc .. EndDoc draw straight on the printer, one job, and leave the
  // recorded pages as they were.
  bool DirectPrint() const { return FDirectPrint; }
  void SetDirectPrint(bool value);
  // The device pages are recorded for: the printer's while direct printing uses it; null for
  // the screen.
  const gdi::TDeviceMetrics* ReferenceDC() const {
    return FReferenceDevice ? &*FReferenceDevice : nullptr;
  }

  // --- Document
  TPreviewState State() const { return FState; }
  const gdi::vcl::TFont& Font() const { return FFont; }
  void SetFont(const gdi::vcl::TFont& value) { FFont.Assign(value); }
  int CacheSize() const { return FPageList.CacheSize(); }
  void SetCacheSize(int value) { FPageList.SetCacheSize(value); }
  // The canvas of the page being recorded (a printer's in direct printing); null when none is.
  gdi::vcl::TCanvas* Canvas() const { return FPageCanvas.get(); }
  int CanvasPageNo() const { return FCanvasPageNo; }
  // The pages printed so far while a direct-printing document is open, else the stored pages.
  int TotalPages() const { return FDirectJob ? FDirectJob->SheetsPrinted() : FPageList.Count(); }
  // The page's picture, brought into the store's cache; null outside 1..TotalPages. Valid until
  // the store brings in another page.
  emf::TMetafile* Pages(int pageNo);
  // The page shown and annotated: 1..TotalPages, 0 without pages.
  int CurrentPage() const { return FCurrentPage; }
  void SetCurrentPage(int value);

  void BeginDoc();
  void NewPage();
  void EndDoc();
  bool BeginEdit(int pageNo);
  void EndEdit(bool cancel);
  bool BeginReplace(int pageNo);
  void EndReplace(bool cancel);
  bool BeginInsert(int pageNo);
  void EndInsert(bool cancel);
  bool BeginAppend();
  void EndAppend(bool cancel) { EndInsert(cancel); }
  bool Delete(int pageNo);
  bool Move(int pageNo, int newPageNo);
  bool Exchange(int pageNo1, int pageNo2);
  // Refused while pages are recorded, edited, printed or saved: they would go from under the run.
  void Clear() {
    if (FState == psReady) {
      FPageList.Clear();
    }
  }

  // Only in psReady: raises EPreviewError while a page is recorded or edited.
  void LoadFromStream(QIODevice& stream);
  void SaveToStream(QIODevice& stream);
  void LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName);

  // --- Pictures on the page being recorded (document units; EPreviewError without a page)
  // At its natural size (screen pixels) from (x, y); answers the bottom-right corner.
  gdi::TPoint PaintGraphic(std::int32_t x, std::int32_t y, const gdi::vcl::TGraphic& graphic);
  // Fitted into `rect` (see PlaceInRect); answers the rectangle drawn.
  gdi::TRect PaintGraphicEx(const gdi::TRect& rect, const gdi::vcl::TGraphic& graphic,
                            bool proportinal, bool shrinkOnly, bool center);
  // Shrunk to fit if need be and aligned (see AlignInRect); answers the rectangle drawn.
  gdi::TRect PaintGraphicEx2(const gdi::TRect& rect, const gdi::vcl::TGraphic& graphic,
                             TVertAlign vertAlign, THorzAlign horzAlign);

  // --- Rich text over pages
  // Lays `text` from *offset (0 without one) into `rect` (document units) on the page being
  // recorded, and on further pages through NewPage while text is left and fewer than `maxPages`
  // (< 1: no limit) are filled; answers the pages filled. *offset becomes the first character
  // left over, or -1 when all text was placed. Raises EPreviewError without a page canvas, and
  // richtext::ETextAreaTooSmall for text to place into a rectangle under 10 mm either way.
  int PaintRichText(const gdi::TRect& rect, const QTextDocument& text, int maxPages,
                    int* offset = nullptr);
  // Measures without drawing: sets rect.Bottom to the bottom of the text from *offset that fits
  // in `rect` (rect.Top when none is left) and answers it; *offset as PaintRichText sets it.
  std::int32_t GetRichTextRect(gdi::TRect& rect, const QTextDocument& text,
                               int* offset = nullptr) const;

  // --- Layers of the current page, drawn by OnBackground and OnAnnotation
  bool Annotation() const { return FAnnotation; }
  void SetAnnotation(bool value);
  bool Background() const { return FBackground; }
  void SetBackground(bool value);
  void UpdateAnnotation();
  void UpdateBackground();
  const emf::TMetafile* AnnotationMetafile() const { return FAnnotationMetafile.get(); }
  const emf::TMetafile* BackgroundMetafile() const { return FBackgroundMetafile.get(); }

  // --- Drawing pages
  TGrayscaleOptions Grayscale() const { return FGrayscale; }
  void SetGrayscale(TGrayscaleOptions value);
  // Brightness and contrast of grey pages, kept to -100..100.
  int GrayBrightness() const { return FGrayBrightness; }
  void SetGrayBrightness(int value);
  int GrayContrast() const { return FGrayContrast; }
  void SetGrayContrast(int value);
  // The colour of the paper where a page leaves it blank: of grey pages and exported frames.
  QColor PaperColor() const { return FPaperColor; }
  void SetPaperColor(const QColor& value) { FPaperColor = value; }
  // The page scaled into `rect` of any canvas; nothing for a page outside the document.
  void DrawPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect, bool gray);
  // The page with its background and annotation layers, as the screen shows it.
  void PreviewPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect);

  // --- Multi-page TIFF
  bool CanSaveAsTIF() const;
  // Every accepted page as one frame; nothing, and no file, without pages or TIFF support.
  void SaveAsTIF(const QString& fileName);
  // The same at `dotsPerInch` (0: each page's own resolution); answers the frames written.
  int SaveAsTIF(const QString& fileName, int dotsPerInch);
  // Why the last SaveAsTIF left a page out (the first reason, naming the file); empty when it
  // took every page.
  const QString& TIFFRefusal() const { return FTiffExport.Refusal(); }

  // --- PDF
  bool CanSaveAsPDF() const;
  // Every accepted page, each on a sheet of its size, with the document information; the file
  // takes the place of an existing one only once it is complete. Raises EPDFLibraryError
  // without the program's PDF library, EPreviewError outside psReady, and the library's error
  // when the file cannot be written. A failure while a page is drawn finishes the file with the
  // pages before it, then raises.
  void SaveAsPDF(const QString& fileName);
  // The same through another PDF library.
  void SaveAsPDF(const QString& fileName, TPdfLibrary& library);
  const TPDFDocumentInfo& PDFDocumentInfo() const { return FPdfExport.DocumentInfo(); }
  TPDFDocumentInfo& PDFDocumentInfo() { return FPdfExport.DocumentInfo(); }
  void SetPDFDocumentInfo(const TPDFDocumentInfo& value) {
    FPdfExport.DocumentInfo().Assign(value);
  }

  TNotifyEvent OnBeginDoc;
  TNotifyEvent OnEndDoc;
  TNotifyEvent OnNewPage;
  TNotifyEvent OnEndPage;
  TNotifyEvent OnChange;
  TNotifyEvent OnStateChange;
  TNotifyEvent OnPaperChange;
  TPreviewPageDrawEvent OnAnnotation;
  TPreviewPageDrawEvent OnBackground;
  TPreviewProgressEvent OnProgress;
  TPreviewPageProcessingEvent OnPageProcessing;
  TNotifyEvent OnBeforePrint;
  TNotifyEvent OnAfterPrint;
  // Draw under and over each printed page, in printer pixels from the printable area's corner.
  TPreviewPageDrawEvent OnPrintBackground;
  TPreviewPageDrawEvent OnPrintAnnotation;

 private:
  // The steps of a print job: set-up (its errors end the job before it began), one page onto
  // the printer's canvas over `rect` (the sheet in printer pixels), and the end, which aborts a
  // job that did not succeed and always raises OnAfterPrint.
  void InitializePrinting(TPrintJob& job);
  void PrintPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect);
  void FinalizePrinting(TPrintJob& job, bool succeeded);
  void UpdateExtends();
  void CreateMetafileCanvas(std::unique_ptr<emf::TMetafile>& metafile,
                            std::unique_ptr<gdi::vcl::TCanvas>& canvas);
  void CloseMetafileCanvas(std::unique_ptr<emf::TMetafile>& metafile,
                           std::unique_ptr<gdi::vcl::TCanvas>& canvas);
  // A canvas on the printer's current page, scaled to the document's units.
  void CreatePrinterCanvas(std::unique_ptr<gdi::vcl::TCanvas>& canvas);
  void ClosePrinterCanvas(std::unique_ptr<gdi::vcl::TCanvas>& canvas);
  void ScaleCanvas(gdi::vcl::TCanvas& canvas) const;
  bool LoadPageInfo(QIODevice& stream);
  void SavePageInfo(QIODevice& stream) const;

  // Raises `event`, then tells every observer through `notice`.
  void Announce(const TNotifyEvent& event, void (TPreviewDocumentObserver::*notice)());
  // Tells every observer, in the order they were added.
  template <class Notice>
  void Tell(const Notice& notice) {
    // Those there when the notice began, each while it is still there: an observer may remove
    // itself or another while it is told.
    const std::vector<TPreviewDocumentObserver*> observers = FObservers;
    for (TPreviewDocumentObserver* observer : observers) {
      if (std::find(FObservers.begin(), FObservers.end(), observer) != FObservers.end()) {
        notice(*observer);
      }
    }
  }
  void AnnounceProgress(int done, int total);
  TPageProcessingChoice AskPageProcessing(int pageNo);
  // Whether anyone draws the layer on screen, and its drawing.
  bool LayerDrawn(TPageLayer layer) const;
  void DrawLayer(TPageLayer layer, int pageNo, gdi::vcl::TCanvas& canvas);
  void DrawPrintLayer(TPageLayer layer, int pageNo, gdi::vcl::TCanvas& canvas);
  // Null when no printer is installed.
  printing::TPrinterDevice* SelectedPrinter() const;
  void ChangeState(TPreviewState value);
  // Runs `operation` and returns to psReady after it, also when it fails.
  void RunThenReady(const std::function<void()>& operation);
  // The walk of an export over the pages: progress before the first page and after each, the
  // page-processing choice of each, and an end when the handler cancels or clears the document.
  void ExportAcceptedPages(const std::function<void(const emf::TMetafile& page)>& exportPage);
  TPageWalk AcceptedPages();
  bool DocumentOpen() const { return FDirectJob ? FState == psPrinting : FState == psCreating; }
  // The printer side of BeginDoc, NewPage and EndDoc in direct printing.
  void SetPrinterOrientation(TPrinterOrientation orientation);
  void BeginDirectDoc();
  void NewDirectPage();
  void EndDirectDoc();
  // The page drawn grey into a bitmap of `size` pixels, over `pageRect` of it, on the paper's
  // colour, which stays transparent.
  std::unique_ptr<gdi::vcl::TBitmap> GrayPageBitmap(const emf::TMetafile& page,
                                                    const gdi::TPoint& size,
                                                    const gdi::TRect& pageRect) const;
  bool EditablePage(int pageNo) const;
  QRect TwipsRect(const gdi::TRect& rect) const;
  // The canvas of the page being recorded; raises EPreviewError when there is none.
  gdi::vcl::TCanvas& DrawingCanvas() const;
  gdi::TPoint NaturalSize(const gdi::vcl::TGraphic& graphic) const;
  // Enters `state` with a blank page canvas for page `pageNo`.
  void StartPage(TPreviewState state, int pageNo);
  // Completes the recorded page and, unless `discard`, hands it to `store`; the recorded
  // picture is gone afterwards in every case.
  void FinishPage(bool discard, const std::function<void(const emf::TMetafile&)>& store);
  void EndPageEdit(TPreviewState state, bool cancel);
  void BuildLayer(TPageLayer layer, int pageNo);
  void BuildLayers(int pageNo);
  bool LayerOn(TPageLayer layer) const { return layer == lAnnotation ? FAnnotation : FBackground; }
  std::unique_ptr<emf::TMetafile>& LayerMetafile(TPageLayer layer);
  void SetLayer(TPageLayer layer, bool value);
  void UpdateLayer(TPageLayer layer);
  void StorePagesChanged(int startIndex, int endIndex);
  void StorePageChanged(int index);
  void SetPaperSize(std::int32_t width, std::int32_t height);
  // Announces a change of the sheet when `changed`.
  void PaperChangedIf(bool changed);
  void SetGrayLevel(int& level, int value);

  QString FPrintJobTitle;
  TMetafileList FPageList;
  std::unique_ptr<gdi::vcl::TCanvas> FPageCanvas;
  TUnits FUnits = mmHiMetric;
  gdi::TPoint FDeviceExt;
  gdi::TPoint FLogicalExt;
  TPaper FPaper;
  int FCurrentPage = 0;
  TPreviewState FState = psReady;
  bool FUsePrinterOptions = false;
  bool FDirectPrint = false;
  // The job of a direct-printing document while it is open.
  std::unique_ptr<TPrintJob> FDirectJob;
  int FCanvasPageNo = 0;
  bool FAnnotation = false;
  bool FBackground = false;
  gdi::vcl::TFont FFont;
  std::unique_ptr<emf::TMetafile> FPageMetafile;
  std::unique_ptr<emf::TMetafile> FAnnotationMetafile;
  std::unique_ptr<emf::TMetafile> FBackgroundMetafile;
  // The device pages are recorded for; absent for the screen.
  std::optional<gdi::TDeviceMetrics> FReferenceDevice;
  gdi::TDeviceMetrics FScreen;
  printing::TPrinter& FPrinter;
  std::vector<TPreviewDocumentObserver*> FObservers;
  TGrayscaleOptions FGrayscale;
  int FGrayBrightness = 0;
  int FGrayContrast = 0;
  QColor FPaperColor{Qt::white};
  TPdfExport FPdfExport;
  TTiffExport FTiffExport;
};

}  // namespace quenda::preview
