#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QIODevice>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/emf/metafile.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/painter_dc.h"
#include "platform/gdi/vcl_canvas.h"
#include "platform/gdi/vcl_font.h"
#include "preview/control/grayscale_options.h"
#include "preview/control/page_processing.h"
#include "preview/control/preview_states.h"
#include "preview/control/thumbnail_viewer.h"
#include "preview/control/zoom_state.h"
#include "preview/metafile_list.h"
#include "preview/page_info.h"
#include "preview/paper_sizes.h"
#include "preview/paper_view.h"
#include "preview/paper_view_options.h"
#include "preview/preview_errors.h"
#include "preview/units.h"

namespace quenda::printing {
class TPrinterDevice;
}

namespace quenda::preview {

// A page canvas that could not be made or completed.
class EOutOfMemory : public EPreviewError {
 public:
  EOutOfMemory() : EPreviewError("There is not enough memory to create a new page") {}
};

// The preview document: pages recorded as metafiles in the document's units, kept in a page
// store, edited page by page, saved to and loaded from page files, on one paper whose type,
// size, orientation and printer form name stay consistent. The current page is shown on a paper
// view inside the control's scrollable area, zoomed, scrolled by keys, wheel and dragging.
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

  explicit TPreviewControl(QWidget* parent = nullptr);
  ~TPreviewControl() override;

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
  gdi::TPoint ScreenToPreview(std::int32_t x, std::int32_t y) const;
  gdi::TPoint PreviewToScreen(std::int32_t x, std::int32_t y) const;

  // --- Paper
  TPaperType PaperType() const { return FPaperType; }
  void SetPaperType(TPaperType value);
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation value);
  std::int32_t PaperWidth() const { return FPageExt.X; }
  void SetPaperWidth(std::int32_t value) { SetPaperSize(value, FPageExt.Y); }
  std::int32_t PaperHeight() const { return FPageExt.Y; }
  void SetPaperHeight(std::int32_t value) { SetPaperSize(FPageExt.X, value); }
  // Works in any state: the paper as the printer or the page-setup dialog has it.
  void SetPaperSizeOrientation(std::int32_t width, std::int32_t height,
                               TPrinterOrientation orientation);
  bool IsPaperCustom() const { return FPaperType == pCustom; }
  bool IsPaperRotated() const { return FOrientation == poLandscape; }
  gdi::TPoint PageSize() const { return FPageExt; }
  gdi::TPoint PageDevicePixels() const { return FDeviceExt; }
  gdi::TPoint PageLogicalPixels() const { return FLogicalExt; }
  gdi::TRect PageBounds() const { return {0, 0, FPageExt.X, FPageExt.Y}; }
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

  // --- Printer (the selected one of printing::TPrinter::Global())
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

  // --- Document
  TPreviewState State() const { return FState; }
  QString PrintJobTitle() const { return FPrintJobTitle; }
  void SetPrintJobTitle(const QString& value) { FPrintJobTitle = value; }
  const gdi::vcl::TFont& Font() const { return FFont; }
  void SetFont(const gdi::vcl::TFont& value) { FFont.Assign(value); }
  int CacheSize() const { return FPageList.CacheSize(); }
  void SetCacheSize(int value) { FPageList.SetCacheSize(value); }
  // The canvas of the page being recorded; null when none is.
  gdi::vcl::TCanvas* Canvas() const { return FPageCanvas.get(); }
  int CanvasPageNo() const { return FCanvasPageNo; }
  int TotalPages() const { return FPageList.Count(); }
  // The page's picture, brought into the store's cache; null outside 1..TotalPages. Valid until
  // the store brings in another page.
  emf::TMetafile* Pages(int pageNo);
  int CurrentPage() const { return FCurrentPage; }
  void SetCurrentPage(int value);
  TPaperView* PaperViewControl() const { return FPaperView; }
  TPaperViewOptions& PaperView() { return *FPaperViewOptions; }
  // Copies the look field by field into the control's own options.
  void SetPaperView(const TPaperViewOptions& value) { FPaperViewOptions->Assign(value); }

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

  // --- Painting
  TGrayscaleOptions Grayscale() const { return FGrayscale; }
  void SetGrayscale(TGrayscaleOptions value);
  int GrayBrightness() const { return FGrayBrightness; }
  void SetGrayBrightness(int value);
  int GrayContrast() const { return FGrayContrast; }
  void SetGrayContrast(int value);
  bool ShowPrintableArea() const { return FShowPrintableArea; }
  void SetShowPrintableArea(bool value);
  QColor PrintableAreaColor() const { return FPrintableAreaColor; }
  void SetPrintableAreaColor(const QColor& value);
  // The page scaled into `rect` of any canvas; nothing for a page outside the document.
  virtual void DrawPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect, bool gray);
  // The page with its background and annotation layers, as the screen shows it.
  virtual void PreviewPage(int pageNo, gdi::vcl::TCanvas& canvas, const gdi::TRect& rect);

  // --- Thumbnail views following the current page and the visible part (not owned)
  void RegisterThumbnailViewer(TThumbnailViewer* view);
  void UnregisterThumbnailViewer(TThumbnailViewer* view);
  void SyncThumbnail();
  void RebuildThumbnails();
  void UpdateThumbnails(int startIndex, int endIndex);
  void RepaintThumbnails(int startIndex, int endIndex);
  void RecolorThumbnails(bool onlyGrays);

  // --- Multi-page TIFF
  bool CanSaveAsTIF() const;
  // Every accepted page as one frame; nothing, and no file, without pages or TIFF support.
  void SaveAsTIF(const QString& fileName);
  // The same at `dotsPerInch` (0: each page's own resolution); answers the frames written.
  int SaveAsTIF(const QString& fileName, int dotsPerInch);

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
  void Clear() { FPageList.Clear(); }

  // Only in psReady: raises EPreviewError while a page is recorded or edited.
  void LoadFromStream(QIODevice& stream);
  void SaveToStream(QIODevice& stream);
  void LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName);

  // --- Layers drawn over and under the current page on screen
  bool Annotation() const { return FAnnotation; }
  void SetAnnotation(bool value);
  bool Background() const { return FBackground; }
  void SetBackground(bool value);
  void UpdateAnnotation();
  void UpdateBackground();
  const emf::TMetafile* AnnotationMetafile() const { return FAnnotationMetafile.get(); }
  const emf::TMetafile* BackgroundMetafile() const { return FBackgroundMetafile.get(); }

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
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseMove;
  TMouseEvent OnMouseUp;

 protected:
  virtual void DoPaperChange();
  virtual void DoAnnotation(int pageNo);
  virtual void DoBackground(int pageNo);
  virtual void DoProgress(int done, int total);
  virtual TPageProcessingChoice DoPageProcessing(int pageNo);
  // Sizes, places and scrolls the paper view; (x, y), the point of the page in logical pixels
  // to show at the view's top-left, or (-1, -1) to keep the relative scroll position.
  virtual void UpdateZoomEx(int x, int y);
  virtual void UpdateExtends();
  virtual void CreateMetafileCanvas(std::unique_ptr<emf::TMetafile>& metafile,
                                    std::unique_ptr<gdi::vcl::TCanvas>& canvas);
  virtual void CloseMetafileCanvas(std::unique_ptr<emf::TMetafile>& metafile,
                                   std::unique_ptr<gdi::vcl::TCanvas>& canvas);
  virtual void ScaleCanvas(gdi::vcl::TCanvas& canvas) const;
  virtual bool LoadPageInfo(QIODevice& stream);
  virtual void SavePageInfo(QIODevice& stream) const;

  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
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
  // Null when no printer is installed.
  static printing::TPrinterDevice* SelectedPrinter();
  void ChangeState(TPreviewState value);
  // Runs `operation` and returns to psReady after it, also when it fails.
  void RunThenReady(const std::function<void()>& operation);
  bool DocumentOpen() const { return FState == psCreating; }
  bool EditablePage(int pageNo) const;
  // Enters `state` with a blank page canvas for page `pageNo`.
  void StartPage(TPreviewState state, int pageNo);
  // Completes the recorded page and, unless `discard`, hands it to `store`; the recorded
  // picture is gone afterwards in every case.
  void FinishPage(bool discard, const std::function<void(const emf::TMetafile&)>& store);
  void EndPageEdit(TPreviewState state, bool cancel);
  void BuildLayer(bool on, const TPreviewPageDrawEvent& event,
                  std::unique_ptr<emf::TMetafile>& layer, int pageNo);
  void PagesChanged(int startIndex, int endIndex);
  void PageChanged(int index);
  void SetPaperSize(std::int32_t width, std::int32_t height);
  // The type's size in `units`, as oriented by the document's orientation.
  gdi::TPoint OrientedPaperSize(TPaperType paperType, TUnits units) const;
  gdi::TPoint PortraitSize() const;
  QString MatchForms() const;

  // The view area without scroll bars, less the margins.
  QSize ViewArea() const;
  void ScrollMessage(Qt::Orientation orientation, TScrollRequest request, int position = 0);
  void PaintPage(TPaperView& sender, QPainter& canvas, const QRect& rect);
  void DrawPrintableArea(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect);
  // Brightness or contrast, kept to -100..100.
  void SetGrayLevel(int& level, int value);
  void PaperMouseDown(TPaperView& sender, QMouseEvent& event);
  void PaperMouseMove(TPaperView& sender, QMouseEvent& event);
  void PaperMouseUp(TPaperView& sender, QMouseEvent& event);
  // A paper-view mouse event in the control's client coordinates.
  QMouseEvent ToClient(const QMouseEvent& event) const;
  void PaperViewOptionsChanged(TUpdateSeverity severity);

  TPaperView* FPaperView;
  std::unique_ptr<TPaperViewOptions> FPaperViewOptions;
  QString FPrintJobTitle;
  TMetafileList FPageList;
  std::unique_ptr<gdi::vcl::TCanvas> FPageCanvas;
  TUnits FUnits = mmHiMetric;
  gdi::TPoint FDeviceExt;
  gdi::TPoint FLogicalExt;
  gdi::TPoint FPageExt;
  TPrinterOrientation FOrientation = poPortrait;
  int FCurrentPage = 0;
  TPaperType FPaperType = pCustom;
  TPreviewState FState = psReady;
  bool FUsePrinterOptions = false;
  int FCanvasPageNo = 0;
  mutable QString FFormName;
  mutable QString FVirtualFormName;
  bool FAnnotation = false;
  bool FBackground = false;
  gdi::vcl::TFont FFont;
  std::unique_ptr<emf::TMetafile> FPageMetafile;
  std::unique_ptr<emf::TMetafile> FAnnotationMetafile;
  std::unique_ptr<emf::TMetafile> FBackgroundMetafile;
  // The device pages are recorded for; absent for the screen.
  std::optional<gdi::TDeviceMetrics> FReferenceDevice;
  gdi::TDeviceMetrics FScreen;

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
  TGrayscaleOptions FGrayscale;
  int FGrayBrightness = 0;
  int FGrayContrast = 0;
  bool FShowPrintableArea = false;
  QColor FPrintableAreaColor{0xC0, 0xC0, 0xC0};
  std::vector<TThumbnailViewer*> FThumbnailViews;
};

}  // namespace quenda::preview
