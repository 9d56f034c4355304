#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QMouseEvent>
#include <functional>
#include <memory>
#include <vector>

#include "platform/richtext/rich_edit.h"
#include "preview/document/preview_document.h"
#include "preview/view/page_setup_dialog.h"
#include "preview/view/paper_view.h"
#include "preview/view/paper_view_options.h"
#include "preview/view/thumbnail_viewer.h"
#include "preview/view/zoom_state.h"

namespace quenda::preview {

// The view of one preview document: its current page on a paper view inside a scrollable area,
// zoomed, scrolled by keys, wheel and dragging, painted smooth or grey with its layers and the
// printer's printable area. The document's own names are the control's too, forwarded to the
// document it shows, which it follows as one of the document's observers: the document's
// events reach the control's handlers with the control as sender.
class TPreviewControl : public QAbstractScrollArea {
 public:
  using TNotifyEvent = std::function<void(TPreviewControl& sender)>;
  using TPreviewPageDrawEvent =
      std::function<void(TPreviewControl& sender, int pageNo, gdi::vcl::TCanvas& canvas)>;
  using TPreviewProgressEvent = std::function<void(TPreviewControl& sender, int done, int total)>;
  using TPreviewPageProcessingEvent =
      std::function<void(TPreviewControl& sender, int pageNo, TPageProcessingChoice& choice)>;
  // Positions are in the control's client (viewport) coordinates.
  using TMouseEvent = std::function<void(TPreviewControl& sender, QMouseEvent& event)>;

  // Shows a document of its own.
  explicit TPreviewControl(QWidget* parent = nullptr);
  // Shows `document`, which outlives the control; other views may show it too.
  explicit TPreviewControl(TPreviewDocument& document, QWidget* parent = nullptr);
  ~TPreviewControl() override;

  // The document shown; its events are the control's (see above).
  TPreviewDocument& Document() { return *FDocument; }
  const TPreviewDocument& Document() const { return *FDocument; }

  // ===== The document's public names, forwarded =========================================
  // Each calls the same name of Document(); nothing of the control's own is here.

  // --- Units (the document's)
  TUnits Units() const { return FDocument->Units(); }
  void SetUnits(TUnits value) { FDocument->SetUnits(value); }
  std::int32_t HorzPixelsPerInch() const { return FDocument->HorzPixelsPerInch(); }
  std::int32_t VertPixelsPerInch() const { return FDocument->VertPixelsPerInch(); }
  std::int32_t ConvertX(std::int32_t x, TUnits inUnits, TUnits outUnits) const {
    return FDocument->ConvertX(x, inUnits, outUnits);
  }
  std::int32_t ConvertY(std::int32_t y, TUnits inUnits, TUnits outUnits) const {
    return FDocument->ConvertY(y, inUnits, outUnits);
  }
  gdi::TPoint ConvertXY(std::int32_t x, std::int32_t y, TUnits inUnits, TUnits outUnits) const {
    return FDocument->ConvertXY(x, y, inUnits, outUnits);
  }
  void ConvertPoints(std::span<gdi::TPoint> points, TUnits inUnits, TUnits outUnits) const {
    FDocument->ConvertPoints(points, inUnits, outUnits);
  }
  std::int32_t XFrom(TUnits units, std::int32_t x) const { return FDocument->XFrom(units, x); }
  std::int32_t YFrom(TUnits units, std::int32_t y) const { return FDocument->YFrom(units, y); }
  gdi::TPoint PointFrom(TUnits units, std::int32_t x, std::int32_t y) const {
    return FDocument->PointFrom(units, x, y);
  }
  gdi::TRect RectFrom(TUnits units, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom) const {
    return FDocument->RectFrom(units, left, top, right, bottom);
  }
  gdi::TRect BoundsFrom(TUnits units, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) const {
    return FDocument->BoundsFrom(units, left, top, width, height);
  }
  gdi::TPoint ScreenToPreview(std::int32_t x, std::int32_t y) const {
    return FDocument->ScreenToPreview(x, y);
  }
  gdi::TPoint PreviewToScreen(std::int32_t x, std::int32_t y) const {
    return FDocument->PreviewToScreen(x, y);
  }

  // --- Paper (the document's)
  TPaperType PaperType() const { return FDocument->PaperType(); }
  void SetPaperType(TPaperType value) { FDocument->SetPaperType(value); }
  TPrinterOrientation Orientation() const { return FDocument->Orientation(); }
  void SetOrientation(TPrinterOrientation value) { FDocument->SetOrientation(value); }
  std::int32_t PaperWidth() const { return FDocument->PaperWidth(); }
  void SetPaperWidth(std::int32_t value) { FDocument->SetPaperWidth(value); }
  std::int32_t PaperHeight() const { return FDocument->PaperHeight(); }
  void SetPaperHeight(std::int32_t value) { FDocument->SetPaperHeight(value); }
  void SetPaperSizeOrientation(std::int32_t width, std::int32_t height,
                               TPrinterOrientation orientation) {
    FDocument->SetPaperSizeOrientation(width, height, orientation);
  }
  bool IsPaperCustom() const { return FDocument->IsPaperCustom(); }
  bool IsPaperRotated() const { return FDocument->IsPaperRotated(); }
  gdi::TPoint PageSize() const { return FDocument->PageSize(); }
  gdi::TPoint PageDevicePixels() const { return FDocument->PageDevicePixels(); }
  gdi::TPoint PageLogicalPixels() const { return FDocument->PageLogicalPixels(); }
  gdi::TRect PageBounds() const { return FDocument->PageBounds(); }
  TPaperType FindPaperTypeBySize(std::int32_t width, std::int32_t height) const {
    return FDocument->FindPaperTypeBySize(width, height);
  }
  bool GetPaperTypeSize(TPaperType paperType, std::int32_t& width, std::int32_t& height,
                        TUnits outUnits) const {
    return FDocument->GetPaperTypeSize(paperType, width, height, outUnits);
  }

  // --- Printer forms and the printer (the document's)
  QString FormName() const { return FDocument->FormName(); }
  void SetFormName(const QString& value) { FDocument->SetFormName(value); }
  bool IsDummyFormName() const { return FDocument->IsDummyFormName(); }
  bool GetFormSize(const QString& formName, std::int32_t& formWidth,
                   std::int32_t& formHeight) const {
    return FDocument->GetFormSize(formName, formWidth, formHeight);
  }
  bool AddNewForm(const QString& formName, std::int32_t formWidth, std::int32_t formHeight) {
    return FDocument->AddNewForm(formName, formWidth, formHeight);
  }
  bool RemoveForm(const QString& formName) { return FDocument->RemoveForm(formName); }
  bool FetchFormNames(QStringList& formNames) const { return FDocument->FetchFormNames(formNames); }
  static TUnits SystemDefaultUnits() { return TPreviewDocument::SystemDefaultUnits(); }
  static TUnits UserDefaultUnits() { return TPreviewDocument::UserDefaultUnits(); }
  bool UsePrinterOptions() const { return FDocument->UsePrinterOptions(); }
  void SetUsePrinterOptions(bool value) { FDocument->SetUsePrinterOptions(value); }
  bool PrinterInstalled() const { return FDocument->PrinterInstalled(); }
  void SetPrinterOptions() { FDocument->SetPrinterOptions(); }
  void GetPrinterOptions() { FDocument->GetPrinterOptions(); }
  void ResetPrinterDC() { FDocument->ResetPrinterDC(); }
  gdi::TRect GetPrinterPageBounds() const { return FDocument->GetPrinterPageBounds(); }
  bool GetPrinterPhysicalPageBounds(gdi::TRect& rect) const {
    return FDocument->GetPrinterPhysicalPageBounds(rect);
  }
  gdi::TRect PrinterPageBounds() const { return FDocument->PrinterPageBounds(); }
  gdi::TRect PrinterPhysicalPageBounds() const { return FDocument->PrinterPhysicalPageBounds(); }
  printing::TPrinter& Printer() const { return FDocument->Printer(); }
  void SetPageSetupParameters(TPageSetupDialog& dialog) {
    FDocument->SetPageSetupParameters(dialog.Parameters());
  }
  gdi::TRect GetPageSetupParameters(const TPageSetupDialog& dialog) {
    return FDocument->GetPageSetupParameters(dialog.Parameters());
  }

  // --- Printing (the document's)
  void Print() { FDocument->Print(); }
  void PrintPages(int fromPage, int toPage) { FDocument->PrintPages(fromPage, toPage); }
  void PrintPagesEx(const TIntegerList& pages) { FDocument->PrintPagesEx(pages); }
  bool DirectPrint() const { return FDocument->DirectPrint(); }
  void SetDirectPrint(bool value) { FDocument->SetDirectPrint(value); }
  const gdi::TDeviceMetrics* ReferenceDC() const { return FDocument->ReferenceDC(); }

  // --- The document's state, recording and editing (the document's)
  TPreviewState State() const { return FDocument->State(); }
  QString PrintJobTitle() const { return FDocument->PrintJobTitle(); }
  void SetPrintJobTitle(const QString& value) { FDocument->SetPrintJobTitle(value); }
  const gdi::vcl::TFont& Font() const { return FDocument->Font(); }
  void SetFont(const gdi::vcl::TFont& value) { FDocument->SetFont(value); }
  int CacheSize() const { return FDocument->CacheSize(); }
  void SetCacheSize(int value) { FDocument->SetCacheSize(value); }
  gdi::vcl::TCanvas* Canvas() const { return FDocument->Canvas(); }
  int CanvasPageNo() const { return FDocument->CanvasPageNo(); }
  int TotalPages() const { return FDocument->TotalPages(); }
  emf::TMetafile* Pages(int pageNo) { return FDocument->Pages(pageNo); }
  int CurrentPage() const { return FDocument->CurrentPage(); }
  void SetCurrentPage(int value) { FDocument->SetCurrentPage(value); }

  void BeginDoc() { FDocument->BeginDoc(); }
  void NewPage() { FDocument->NewPage(); }
  void EndDoc() { FDocument->EndDoc(); }
  bool BeginEdit(int pageNo) { return FDocument->BeginEdit(pageNo); }
  void EndEdit(bool cancel) { FDocument->EndEdit(cancel); }
  bool BeginReplace(int pageNo) { return FDocument->BeginReplace(pageNo); }
  void EndReplace(bool cancel) { FDocument->EndReplace(cancel); }
  bool BeginInsert(int pageNo) { return FDocument->BeginInsert(pageNo); }
  void EndInsert(bool cancel) { FDocument->EndInsert(cancel); }
  bool BeginAppend() { return FDocument->BeginAppend(); }
  void EndAppend(bool cancel) { FDocument->EndAppend(cancel); }
  bool Delete(int pageNo) { return FDocument->Delete(pageNo); }
  bool Move(int pageNo, int newPageNo) { return FDocument->Move(pageNo, newPageNo); }
  bool Exchange(int pageNo1, int pageNo2) { return FDocument->Exchange(pageNo1, pageNo2); }
  void Clear() { FDocument->Clear(); }
  void LoadFromStream(QIODevice& stream) { FDocument->LoadFromStream(stream); }
  void SaveToStream(QIODevice& stream) { FDocument->SaveToStream(stream); }
  void LoadFromFile(const QString& fileName) { FDocument->LoadFromFile(fileName); }
  void SaveToFile(const QString& fileName) { FDocument->SaveToFile(fileName); }

  // --- Pictures on the page being recorded (the document's)
  gdi::TPoint PaintGraphic(std::int32_t x, std::int32_t y, const gdi::vcl::TGraphic& graphic) {
    return FDocument->PaintGraphic(x, y, graphic);
  }
  gdi::TRect PaintGraphicEx(const gdi::TRect& rect, const gdi::vcl::TGraphic& graphic,
                            bool proportinal, bool shrinkOnly, bool center) {
    return FDocument->PaintGraphicEx(rect, graphic, proportinal, shrinkOnly, center);
  }
  gdi::TRect PaintGraphicEx2(const gdi::TRect& rect, const gdi::vcl::TGraphic& graphic,
                             TVertAlign vertAlign, THorzAlign horzAlign) {
    return FDocument->PaintGraphicEx2(rect, graphic, vertAlign, horzAlign);
  }

  // --- Rich text over pages (the document's)
  int PaintRichText(const gdi::TRect& rect, const richtext::TRichEdit& richEdit, int maxPages,
                    int* offset = nullptr) {
    return FDocument->PaintRichText(rect, richEdit.Document(), maxPages, offset);
  }
  std::int32_t GetRichTextRect(gdi::TRect& rect, const richtext::TRichEdit& richEdit,
                               int* offset = nullptr) const {
    return FDocument->GetRichTextRect(rect, richEdit.Document(), offset);
  }

  // --- Layers drawn over and under the current page on screen (the document's)
  bool Annotation() const { return FDocument->Annotation(); }
  void SetAnnotation(bool value) { FDocument->SetAnnotation(value); }
  bool Background() const { return FDocument->Background(); }
  void SetBackground(bool value) { FDocument->SetBackground(value); }
  void UpdateAnnotation() { FDocument->UpdateAnnotation(); }
  void UpdateBackground() { FDocument->UpdateBackground(); }
  const emf::TMetafile* AnnotationMetafile() const { return FDocument->AnnotationMetafile(); }
  const emf::TMetafile* BackgroundMetafile() const { return FDocument->BackgroundMetafile(); }

  // --- Drawing pages, smooth or grey (the document's)
  TGrayscaleOptions Grayscale() const { return FDocument->Grayscale(); }
  void SetGrayscale(TGrayscaleOptions value) { FDocument->SetGrayscale(value); }
  int GrayBrightness() const { return FDocument->GrayBrightness(); }
  void SetGrayBrightness(int value) { FDocument->SetGrayBrightness(value); }
  int GrayContrast() const { return FDocument->GrayContrast(); }
  void SetGrayContrast(int value) { FDocument->SetGrayContrast(value); }
  // The page scaled into `rect` of any canvas; nothing for a page outside the document.
  void DrawPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect, bool gray) {
    FDocument->DrawPage(pageNo, canvas, rect, gray);
  }
  // The page with its background and annotation layers, as the screen shows it.
  void PreviewPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect) {
    FDocument->PreviewPage(pageNo, canvas, rect);
  }

  // --- Multi-page TIFF (the document's, on the paper view's paper colour)
  bool CanSaveAsTIF() const { return FDocument->CanSaveAsTIF(); }
  void SaveAsTIF(const QString& fileName) { FDocument->SaveAsTIF(fileName); }
  int SaveAsTIF(const QString& fileName, int dotsPerInch) {
    return FDocument->SaveAsTIF(fileName, dotsPerInch);
  }

  // --- PDF (the document's)
  bool CanSaveAsPDF() const { return FDocument->CanSaveAsPDF(); }
  void SaveAsPDF(const QString& fileName) { FDocument->SaveAsPDF(fileName); }
  const TPDFDocumentInfo& PDFDocumentInfo() const { return FDocument->PDFDocumentInfo(); }
  TPDFDocumentInfo& PDFDocumentInfo() { return FDocument->PDFDocumentInfo(); }
  void SetPDFDocumentInfo(const TPDFDocumentInfo& value) { FDocument->SetPDFDocumentInfo(value); }

  // ===== The control's own =================================================================

  // --- The paper view and its look
  TPaperView* PaperViewControl() const { return FPaperView; }
  TPaperViewOptions& PaperView() { return *FPaperViewOptions; }
  // Copies the look field by field into the control's own options.
  void SetPaperView(const TPaperViewOptions& value) { FPaperViewOptions->Assign(value); }

  // --- Widgets captured as pictures on the page being recorded
  gdi::TPoint PaintWinControl(std::int32_t x, std::int32_t y, QWidget& winControl);
  gdi::TRect PaintWinControlEx(const gdi::TRect& rect, QWidget& winControl, bool proportinal,
                               bool shrinkOnly, bool center);
  gdi::TRect PaintWinControlEx2(const gdi::TRect& rect, QWidget& winControl, TVertAlign vertAlign,
                                THorzAlign horzAlign);

  // --- Zoom and the visible part (the page in logical pixels: screen pixels at zoom 100)
  int Zoom() const { return FZoom; }
  void SetZoom(int value);
  TZoomState ZoomState() const { return FZoomState; }
  void SetZoomState(TZoomState value);
  int ZoomMin() const { return FZoomMin; }
  void SetZoomMin(int value);
  int ZoomMax() const { return FZoomMax; }
  void SetZoomMax(int value);
  int ZoomStep() const { return FZoomStep; }
  void SetZoomStep(int value) { FZoomStep = value; }
  bool ZoomSavePos() const { return FZoomSavePos; }
  void SetZoomSavePos(bool value) { FZoomSavePos = value; }
  bool CanScrollHorz() const { return FCanScrollHorz; }
  bool CanScrollVert() const { return FCanScrollVert; }
  // Space kept free around the paper view on each side, in pixels.
  int HorzScrollMargin() const { return FHorzMargin; }
  void SetHorzScrollMargin(int value);
  int VertScrollMargin() const { return FVertMargin; }
  void SetVertScrollMargin(int value);
  void UpdateZoom() { UpdateZoomEx(-1, -1); }
  // The paper view's size for a view area of `space` in the current zoom state; the fit states
  // set the zoom they come to.
  virtual void CalculateViewSize(const QSize& space, QSize& size);
  QRect GetVisiblePageRect() const;
  void SetVisiblePageRect(const QRect& value);

  // --- Between screen or client points and points on the page in the document's units
  QPoint ScreenToPaper(const QPoint& pt) const;
  QPoint PaperToScreen(const QPoint& pt) const;
  QPoint ClientToPaper(const QPoint& pt) const;
  QPoint PaperToClient(const QPoint& pt) const;

  // --- Painting: the printable area
  bool ShowPrintableArea() const { return FShowPrintableArea; }
  void SetShowPrintableArea(bool value);
  QColor PrintableAreaColor() const { return FPrintableAreaColor; }
  void SetPrintableAreaColor(const QColor& value);

  // --- Thumbnail views following the current page and the visible part (not owned)
  void RegisterThumbnailViewer(TThumbnailViewer* view);
  void UnregisterThumbnailViewer(TThumbnailViewer* view);
  void SyncThumbnail();
  void RebuildThumbnails();
  void UpdateThumbnails(int startIndex, int endIndex);
  void RepaintThumbnails(int startIndex, int endIndex);
  void RecolorThumbnails(bool onlyGrays);
  void ThumbnailsDocumentReady();

  TNotifyEvent OnBeginDoc;
  TNotifyEvent OnEndDoc;
  TNotifyEvent OnNewPage;
  TNotifyEvent OnEndPage;
  TNotifyEvent OnChange;
  TNotifyEvent OnStateChange;
  TNotifyEvent OnPaperChange;
  TPreviewPageDrawEvent OnAnnotation;
  TPreviewPageDrawEvent OnBackground;
  TNotifyEvent OnZoomChange;
  TPreviewProgressEvent OnProgress;
  TPreviewPageProcessingEvent OnPageProcessing;
  TNotifyEvent OnBeforePrint;
  TNotifyEvent OnAfterPrint;
  TPreviewPageDrawEvent OnPrintBackground;
  TPreviewPageDrawEvent OnPrintAnnotation;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseMove;
  TMouseEvent OnMouseUp;

 protected:
  // Sizes, places and scrolls the paper view; (x, y), the point of the page in logical pixels
  // to show at the view's top-left, or (-1, -1) to keep the relative scroll position.
  virtual void UpdateZoomEx(int x, int y);

  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Follows the document for the control: shows its changes and raises the control's events.
  class TDocumentFollower;

  TPreviewControl(std::unique_ptr<TPreviewDocument> ownDocument, TPreviewDocument* document,
                  QWidget* parent);

  // What a scroll bar is asked to do, as keys and the wheel ask it.
  enum class TScrollRequest : std::uint8_t {
    ToStart,
    ToEnd,
    LineBack,
    LineForward,
    PageBack,
    PageForward,
    ToPosition
  };
  void PagesShown(int startIndex, int endIndex, bool firstPages);
  void PageShown(int index);
  void CurrentPageShown();
  void GrayShown(bool levelsOnly);
  // The view area without scroll bars, less the margins.
  QSize ViewArea() const;
  void ScrollMessage(Qt::Orientation orientation, TScrollRequest request, int position = 0);
  void PaintPage(TPaperView& sender, QPainter& canvas, const QRect& rect);
  void DrawPrintableArea(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect);
  void PaperMouseDown(TPaperView& sender, QMouseEvent& event);
  void PaperMouseMove(TPaperView& sender, QMouseEvent& event);
  void PaperMouseUp(TPaperView& sender, QMouseEvent& event);
  // A paper-view mouse event in the control's client coordinates.
  QMouseEvent ToClient(const QMouseEvent& event) const;
  void PaperViewOptionsChanged(TUpdateSeverity severity);

  std::unique_ptr<TPreviewDocument> FOwnDocument;
  TPreviewDocument* FDocument;
  std::unique_ptr<TDocumentFollower> FFollower;
  TPaperView* FPaperView;
  std::unique_ptr<TPaperViewOptions> FPaperViewOptions;
  int FZoom = 100;
  TZoomState FZoomState = zsZoomToFit;
  int FZoomMin = 10;
  int FZoomMax = 1000;
  int FZoomStep = 10;
  bool FZoomSavePos = true;
  int FLastZoom = 100;
  int FHorzMargin = 0;
  int FVertMargin = 0;
  bool FCanScrollHorz = false;
  bool FCanScrollVert = false;
  bool FInLayout = false;
  bool FIsDragging = false;
  QPoint FOldMousePos;
  int WheelAccumulator = 0;
  bool FShowPrintableArea = false;
  QColor FPrintableAreaColor{0xC0, 0xC0, 0xC0};
  std::vector<TThumbnailViewer*> FThumbnailViews;
};

}  // namespace quenda::preview
