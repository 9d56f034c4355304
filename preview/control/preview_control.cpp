/*
 * Records pages as metafiles on a canvas scaled to the chosen units, keeps them in a page list and
 * shows the current one. BeginDoc, NewPage and EndDoc build a document; the edit, replace and
 * insert pairs record one page aside and store it at their end unless cancelled. FState decides
 * which of these may start, so a Begin needs its matching End. The list reports changes back
 * through PagesChanged and PageChanged, which rebuild the layers and refresh the view and
 * thumbnails. FCurrentPage, counted from 1 with 0 for none, is therefore adjusted before the list
 * is altered.
 */
#include "preview/control/preview_control.h"

#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "platform/emf/emf_recorder.h"
#include "platform/emf/metafile_canvas.h"
#include "platform/gdi/mul_div.h"
#include "preview/control/event_raising.h"
#include "preview/file_transfer.h"

namespace quenda::preview {

namespace {

// Names the program in every recorded page, after the class that recorded it.
const QString kMetafileDescription = QStringLiteral("TPreviewControl - https://quenda.example.org");

}  // namespace

TPreviewControl::TPreviewControl(QWidget* parent)
    : QAbstractScrollArea(parent),
      FPaperView(new TPaperView(viewport())),
      FPaperViewOptions(std::make_unique<TPaperViewOptions>()),
      FScreen(emf::ScreenReferenceDevice()) {
  setFocusPolicy(Qt::TabFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The background is painted around the paper view, never erased under it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (!FInLayout) {
        SyncThumbnail();
      }
    });
  }
  FFont.SetName(QStringLiteral("Arial"));
  FFont.SetSize(8);
  FPageList.OnMultipleChange = [this](TMetafileList&, int startIndex, int endIndex) {
    PagesChanged(startIndex, endIndex);
  };
  FPageList.OnSingleChange = [this](TMetafileList&, int index) { PageChanged(index); };
  FPaperViewOptions->OnChange = [this](TPaperViewOptions&, TUpdateSeverity severity) {
    PaperViewOptionsChanged(severity);
  };
  FPaperView->Assign(*FPaperViewOptions);
  FPaperView->setFocusPolicy(Qt::NoFocus);
  FPaperView->OnPaint = [this](TPaperView& sender, QPainter& canvas, const QRect& rect) {
    PaintPage(sender, canvas, rect);
  };
  FPaperView->OnClick = [this](TPaperView&) { Raise(OnClick, *this); };
  FPaperView->OnDblClick = [this](TPaperView&) { Raise(OnDblClick, *this); };
  FPaperView->OnMouseDown = [this](TPaperView& sender, QMouseEvent& event) {
    PaperMouseDown(sender, event);
  };
  FPaperView->OnMouseMove = [this](TPaperView& sender, QMouseEvent& event) {
    PaperMouseMove(sender, event);
  };
  FPaperView->OnMouseUp = [this](TPaperView& sender, QMouseEvent& event) {
    PaperMouseUp(sender, event);
  };
  // Stays hidden until PagesChanged sees the first page.
  FPaperView->hide();
  SetPaperType(pA4);
  UpdateExtends();
}

TPreviewControl::~TPreviewControl() {
  // The store outlives nothing it reports to: its last notices would reach a half-destroyed
  // control.
  FPageList.OnMultipleChange = nullptr;
  FPageList.OnSingleChange = nullptr;
}

// --- Units

void TPreviewControl::SetUnits(TUnits value) {
  if (value == FUnits) {
    return;
  }
  // A named paper is looked up afresh in the new units, so going back and forth adds up no
  // rounding errors; a custom size exists only as FPageExt and has to be converted.
  const gdi::TPoint pageExt = FPaperType == pCustom
                                  ? ConvertXY(FPageExt.X, FPageExt.Y, FUnits, value)
                                  : OrientedPaperSize(FPaperType, value);
  if (FPageCanvas) {
    gdi::vcl::TPen& pen = FPageCanvas->Pen();
    pen.SetWidth(ConvertX(pen.Width(), FUnits, value));
  }
  FUnits = value;
  FPageExt = pageExt;
  if (FPageCanvas) {
    ScaleCanvas(*FPageCanvas);
  }
}

// The reference device, when there is one, sets the size of a pixel for the conversions; otherwise
// the screen does. A change of FReferenceDevice therefore calls for UpdateExtends.
std::int32_t TPreviewControl::HorzPixelsPerInch() const {
  return FReferenceDevice ? FReferenceDevice->LogPixelsX : FScreen.LogPixelsX;
}

std::int32_t TPreviewControl::VertPixelsPerInch() const {
  return FReferenceDevice ? FReferenceDevice->LogPixelsY : FScreen.LogPixelsY;
}

std::int32_t TPreviewControl::ConvertX(std::int32_t x, TUnits inUnits, TUnits outUnits) const {
  return ConvertUnits(x, HorzPixelsPerInch(), inUnits, outUnits);
}

std::int32_t TPreviewControl::ConvertY(std::int32_t y, TUnits inUnits, TUnits outUnits) const {
  return ConvertUnits(y, VertPixelsPerInch(), inUnits, outUnits);
}

gdi::TPoint TPreviewControl::ConvertXY(std::int32_t x, std::int32_t y, TUnits inUnits,
                                       TUnits outUnits) const {
  return {ConvertX(x, inUnits, outUnits), ConvertY(y, inUnits, outUnits)};
}

void TPreviewControl::ConvertPoints(std::span<gdi::TPoint> points, TUnits inUnits,
                                    TUnits outUnits) const {
  for (gdi::TPoint& point : points) {
    point = ConvertXY(point.X, point.Y, inUnits, outUnits);
  }
}

gdi::TPoint TPreviewControl::PointFrom(TUnits units, std::int32_t x, std::int32_t y) const {
  return ConvertXY(x, y, units, FUnits);
}

// Converts the two corners rather than a size, so rectangles that share an edge still share it
// after rounding. BoundsFrom adds width and height before converting for the same effect.
gdi::TRect TPreviewControl::RectFrom(TUnits units, std::int32_t left, std::int32_t top,
                                     std::int32_t right, std::int32_t bottom) const {
  const gdi::TPoint topLeft = PointFrom(units, left, top);
  const gdi::TPoint bottomRight = PointFrom(units, right, bottom);
  return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

gdi::TRect TPreviewControl::BoundsFrom(TUnits units, std::int32_t left, std::int32_t top,
                                       std::int32_t width, std::int32_t height) const {
  return RectFrom(units, left, top, left + width, top + height);
}

// Goes from screen pixels to reference pixels and only then to units. With a 96-per-inch screen
// and a 600-per-inch reference, x = 48 becomes 48 * 600 / 96 = 300 reference pixels, half an inch.
gdi::TPoint TPreviewControl::ScreenToPreview(std::int32_t x, std::int32_t y) const {
  return {ConvertX(gdi::MulDiv(x, HorzPixelsPerInch(), FScreen.LogPixelsX), mmPixel, FUnits),
          ConvertY(gdi::MulDiv(y, VertPixelsPerInch(), FScreen.LogPixelsY), mmPixel, FUnits)};
}

gdi::TPoint TPreviewControl::PreviewToScreen(std::int32_t x, std::int32_t y) const {
  return {gdi::MulDiv(ConvertX(x, FUnits, mmPixel), FScreen.LogPixelsX, HorzPixelsPerInch()),
          gdi::MulDiv(ConvertY(y, FUnits, mmPixel), FScreen.LogPixelsY, VertPixelsPerInch())};
}

// FDeviceExt is the sheet in reference pixels, FLogicalExt the same sheet in screen pixels: 4800
// reference pixels at 600 per inch are 8 inches, or 768 pixels on a 96-per-inch screen. A change
// of units alone does not need this call, as the sheet keeps its physical size.
void TPreviewControl::UpdateExtends() {
  FDeviceExt = ConvertXY(FPageExt.X, FPageExt.Y, FUnits, mmPixel);
  FLogicalExt = {gdi::MulDiv(FDeviceExt.X, FScreen.LogPixelsX, HorzPixelsPerInch()),
                 gdi::MulDiv(FDeviceExt.Y, FScreen.LogPixelsY, VertPixelsPerInch())};
}

void TPreviewControl::DoProgress(int done, int total) {
  Raise(OnProgress, *this, done, total);
}

TPageProcessingChoice TPreviewControl::DoPageProcessing(int pageNo) {
  // Stays pcAccept unless a handler changes it.
  TPageProcessingChoice choice = pcAccept;
  Raise(OnPageProcessing, *this, pageNo, choice);
  return choice;
}

// --- Page canvases

void TPreviewControl::ScaleCanvas(gdi::vcl::TCanvas& canvas) const {
  gdi::TDeviceContext& dc = canvas.RequiredHandle();
  const std::int32_t width = FPageExt.X;
  const std::int32_t height = FPageExt.Y;
  const std::int32_t viewportWidth =
      ConvertUnits(width, dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsX), FUnits, mmPixel);
  const std::int32_t viewportHeight =
      ConvertUnits(height, dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsY), FUnits, mmPixel);
  // Set first: GDI ignores window and viewport extents in the fixed mapping modes.
  dc.SetMapMode(gdi::TMapMode::Anisotropic);
  dc.SetWindowExt({width, height});
  dc.SetViewportExt({viewportWidth, viewportHeight});
  // Logical (0, 0) is the sheet's corner even where the printable area starts inside it.
  dc.SetViewportOrg({-dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalOffsetX),
                     -dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalOffsetY)});
  // Point sizes must come out right in the scaled space.
  gdi::vcl::TFont& font = canvas.Font();
  // The size in points follows from the height and the pixels per inch, so it is read before the
  // latter changes and set again after.
  const std::int32_t points = font.Size();
  // Gives page units per inch: a height of 2970 units on 7016 pixels at 600 per inch gives 600 *
  // 2970 / 7016 = 254, right for tenths of a millimetre.
  font.SetPixelsPerInch(
      gdi::MulDiv(dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsY), height, viewportHeight));
  font.SetSize(points);
  canvas.Refresh();
}

// Fills both pointers only once everything has worked, so a failure leaves the caller's pair
// alone. The pair must be empty or closed on entry, because the metafile is replaced before the
// canvas that records into it.
void TPreviewControl::CreateMetafileCanvas(std::unique_ptr<emf::TMetafile>& metafile,
                                           std::unique_ptr<gdi::vcl::TCanvas>& canvas) {
  auto newMetafile = std::make_unique<emf::TMetafile>();
  newMetafile->SetWidth(FDeviceExt.X);
  newMetafile->SetHeight(FDeviceExt.Y);
  auto newCanvas = std::make_unique<emf::TMetafileCanvas>(*newMetafile, FReferenceDevice,
                                                          FPrintJobTitle, kMetafileDescription);
  if (!newCanvas->HandleAllocated()) {
    throw EOutOfMemory();
  }
  // Comes before ScaleCanvas, which adapts this font to the mapping.
  newCanvas->SetFont(FFont);
  ScaleCanvas(*newCanvas);
  gdi::TDeviceContext& dc = newCanvas->RequiredHandle();
  dc.SetBkColor(gdi::Rgb(255, 255, 255));
  dc.SetBkMode(gdi::TBkMode::Transparent);
  metafile = std::move(newMetafile);
  canvas = std::move(newCanvas);
}

// Destroying the canvas completes the metafile, so the test for emptiness comes after it. A
// metafile still empty then counts as a failed recording: it is dropped and EOutOfMemory is
// thrown.
void TPreviewControl::CloseMetafileCanvas(std::unique_ptr<emf::TMetafile>& metafile,
                                          std::unique_ptr<gdi::vcl::TCanvas>& canvas) {
  canvas.reset();
  if (metafile && metafile->Empty()) {
    metafile.reset();
    throw EOutOfMemory();
  }
}

// --- Recording

void TPreviewControl::ChangeState(TPreviewState value) {
  if (value == FState) {
    return;
  }
  FState = value;
  Raise(OnStateChange, *this);
}

// Returns to psReady whether the operation ends or throws; the exception goes on to the caller
// after the state change.
void TPreviewControl::RunThenReady(const std::function<void()>& operation) {
  try {
    operation();
  } catch (...) {
    ChangeState(psReady);
    throw;
  }
  ChangeState(psReady);
}

// Takes the metafile out of the member first, so no half-finished page is left there if closing or
// storing throws. store gets a closed metafile and has to copy what it keeps, as the original is
// destroyed on return.
void TPreviewControl::FinishPage(bool discard,
                                 const std::function<void(const emf::TMetafile&)>& store) {
  std::unique_ptr<emf::TMetafile> metafile = std::move(FPageMetafile);
  if (FPageCanvas) {
    CloseMetafileCanvas(metafile, FPageCanvas);
  }
  if (metafile && !discard) {
    store(*metafile);
  }
}

void TPreviewControl::BeginDoc() {
  if (FState != psReady) {
    return;
  }
  FPageCanvas.reset();
  Clear();
  ChangeState(psCreating);
  if (FUsePrinterOptions) {
    GetPrinterOptions();
  }
  FReferenceDevice.reset();
  // Without a reference device the screen's resolution applies, and NewPage takes the metafile's
  // size from the extents computed here.
  UpdateExtends();
  Raise(OnBeginDoc, *this);
  NewPage();
}

void TPreviewControl::NewPage() {
  if (!DocumentOpen()) {
    return;
  }
  if (FPageCanvas) {
    // Raised while the canvas is still open, so a handler can add to the ending page, a footer for
    // example. On the first call after BeginDoc there is no page to end.
    Raise(OnEndPage, *this);
    FinishPage(false, [this](const emf::TMetafile& page) { FPageList.Add(page); });
  }
  CreateMetafileCanvas(FPageMetafile, FPageCanvas);
  ++FCanvasPageNo;
  Raise(OnNewPage, *this);
}

void TPreviewControl::EndDoc() {
  if (!DocumentOpen()) {
    return;
  }
  Raise(OnEndPage, *this);
  FCanvasPageNo = 0;
  FinishPage(false, [this](const emf::TMetafile& page) { FPageList.Add(page); });
  Raise(OnEndDoc, *this);
  ChangeState(psReady);
}

// --- Editing

bool TPreviewControl::EditablePage(int pageNo) const {
  return FState == psReady && pageNo >= 1 && pageNo <= TotalPages();
}

emf::TMetafile* TPreviewControl::Pages(int pageNo) {
  if (pageNo < 1 || pageNo > TotalPages()) {
    return nullptr;
  }
  return &FPageList.Metafiles(pageNo - 1);
}

void TPreviewControl::StartPage(TPreviewState state, int pageNo) {
  ChangeState(state);
  CreateMetafileCanvas(FPageMetafile, FPageCanvas);
  FCanvasPageNo = pageNo;
}

bool TPreviewControl::BeginEdit(int pageNo) {
  if (!EditablePage(pageNo)) {
    return false;
  }
  StartPage(psEditing, pageNo);
  // The stored page is played into a new recording, so what is drawn next lies on top. The stored
  // one is untouched until EndEdit, which leaves a cancelled edit nothing to undo.
  FPageCanvas->StretchDraw(PageBounds(), FPageList.Metafiles(pageNo - 1));
  return true;
}

// Does nothing unless the state is the one the matching Begin set, so EndEdit cannot close a
// replacement. The index is kept aside because FCanvasPageNo is cleared before the page is stored.
void TPreviewControl::EndPageEdit(TPreviewState state, bool cancel) {
  if (FState != state) {
    return;
  }
  const int index = FCanvasPageNo - 1;
  FCanvasPageNo = 0;
  RunThenReady([this, cancel, index] {
    FinishPage(cancel, [this, index](const emf::TMetafile& page) {
      FPageList.Metafiles(index).Assign(page);
    });
  });
}

void TPreviewControl::EndEdit(bool cancel) {
  EndPageEdit(psEditing, cancel);
}

bool TPreviewControl::BeginReplace(int pageNo) {
  if (!EditablePage(pageNo)) {
    return false;
  }
  StartPage(psReplacing, pageNo);
  Raise(OnNewPage, *this);
  return true;
}

void TPreviewControl::EndReplace(bool cancel) {
  EndPageEdit(psReplacing, cancel);
}

bool TPreviewControl::BeginInsert(int pageNo) {
  if (FState != psReady) {
    return false;
  }
  // With 3 pages, 0 becomes 1 and 9 becomes 4, the place behind the last page; BeginAppend relies
  // on this upper bound.
  StartPage(psInserting, std::clamp(pageNo, 1, TotalPages() + 1));
  Raise(OnNewPage, *this);
  return true;
}

bool TPreviewControl::BeginAppend() {
  return BeginInsert(std::numeric_limits<int>::max());
}

void TPreviewControl::EndInsert(bool cancel) {
  if (FState != psInserting) {
    return;
  }
  const int pageNo = FCanvasPageNo;
  FCanvasPageNo = 0;
  RunThenReady([this, cancel, pageNo] {
    FinishPage(cancel, [this, pageNo](const emf::TMetafile& page) {
      // Adjusted before Insert, because PagesChanged reads it. Inserting at 2 while page 2 shows
      // makes it 3; in an empty document it stays 0, by which PagesChanged knows the first pages.
      if (FCurrentPage >= pageNo) {
        ++FCurrentPage;  // the shown page stays the same page
      }
      FPageList.Insert(pageNo - 1, page);
    });
  });
}

bool TPreviewControl::Delete(int pageNo) {
  if (!EditablePage(pageNo)) {
    return false;
  }
  // With 5 pages and 4 shown, deleting 2 makes it 3, the same page. Deleting the shown page keeps
  // the number, so the next page moves up, except at the end: with 5 shown, deleting 5 leaves 4.
  // Deleting the only page gives 0.
  if (pageNo < FCurrentPage || (pageNo == FCurrentPage && pageNo == TotalPages())) {
    --FCurrentPage;
  }
  FPageList.Delete(pageNo - 1);
  return true;
}

bool TPreviewControl::Move(int pageNo, int newPageNo) {
  if (pageNo == newPageNo || !EditablePage(pageNo) || !EditablePage(newPageNo)) {
    return false;
  }
  // The moved page is the one shown afterwards, whether it was shown before or arrives at the
  // shown number.
  if (pageNo == FCurrentPage || newPageNo == FCurrentPage) {
    FCurrentPage = newPageNo;
  }
  FPageList.Move(pageNo - 1, newPageNo - 1);
  return true;
}

bool TPreviewControl::Exchange(int pageNo1, int pageNo2) {
  if (pageNo1 == pageNo2 || !EditablePage(pageNo1) || !EditablePage(pageNo2)) {
    return false;
  }
  if (pageNo1 == FCurrentPage) {
    FCurrentPage = pageNo2;
  } else if (pageNo2 == FCurrentPage) {
    FCurrentPage = pageNo1;
  }
  FPageList.Exchange(pageNo1 - 1, pageNo2 - 1);
  return true;
}

void TPreviewControl::SetCurrentPage(int value) {
  const int page = TotalPages() == 0 ? 0 : std::clamp(value, 1, TotalPages());
  if (page == FCurrentPage) {
    return;
  }
  FCurrentPage = page;
  // Both layers are drawn for one page number, so a new current page needs new ones before the
  // repaint.
  DoBackground(FCurrentPage);
  DoAnnotation(FCurrentPage);
  FPaperView->Invalidate();
  SyncThumbnail();
  Raise(OnChange, *this);
}

// --- The store's notices

void TPreviewControl::PagesChanged(int startIndex, int endIndex) {
  bool firstPages = false;
  // A negative end index means that no pages are left.
  if (endIndex < 0) {
    FCurrentPage = 0;
    FPaperView->hide();
    viewport()->update();
  } else {
    firstPages = FCurrentPage == 0;
    // FCurrentPage at 0 means that nothing was shown so far. The zoom is worked out before the
    // view appears.
    if (firstPages) {
      FCurrentPage = 1;
      UpdateZoomEx(-1, -1);
      FPaperView->show();
    }
    // The indices count from 0: a change from 1 to 3 covers pages 2 to 4.
    if (FCurrentPage >= startIndex + 1 && FCurrentPage <= endIndex + 1) {
      DoBackground(FCurrentPage);
      DoAnnotation(FCurrentPage);
      FPaperView->Invalidate();
    }
    viewport()->update();
  }
  if (firstPages) {
    RebuildThumbnails();
  } else {
    UpdateThumbnails(startIndex, endIndex);
  }
  Raise(OnChange, *this);
}

void TPreviewControl::PageChanged(int index) {
  if (FCurrentPage == index + 1) {
    DoBackground(FCurrentPage);
    DoAnnotation(FCurrentPage);
    FPaperView->Invalidate();
  }
  RepaintThumbnails(index, index);
  Raise(OnChange, *this);
}

// --- Layers

void TPreviewControl::BuildLayer(bool on, const TPreviewPageDrawEvent& event,
                                 std::unique_ptr<emf::TMetafile>& layer, int pageNo) {
  // Dropped first, so a layer that is switched off, has no handler or has no page ends up absent
  // rather than stale.
  layer.reset();
  if (!on || pageNo <= 0 || !event) {
    return;
  }
  std::unique_ptr<gdi::vcl::TCanvas> canvas;
  CreateMetafileCanvas(layer, canvas);
  try {
    event(*this, pageNo, *canvas);
  } catch (...) {
    CloseMetafileCanvas(layer, canvas);
    throw;
  }
  CloseMetafileCanvas(layer, canvas);
}

void TPreviewControl::DoAnnotation(int pageNo) {
  BuildLayer(FAnnotation, OnAnnotation, FAnnotationMetafile, pageNo);
}

void TPreviewControl::DoBackground(int pageNo) {
  BuildLayer(FBackground, OnBackground, FBackgroundMetafile, pageNo);
}

void TPreviewControl::SetAnnotation(bool value) {
  if (value == FAnnotation) {
    return;
  }
  FAnnotation = value;
  // With the flag now off, this only discards the layer.
  DoAnnotation(FCurrentPage);
  FPaperView->Invalidate();
}

void TPreviewControl::SetBackground(bool value) {
  if (value == FBackground) {
    return;
  }
  FBackground = value;
  DoBackground(FCurrentPage);
  FPaperView->Invalidate();
}

void TPreviewControl::UpdateAnnotation() {
  if (FAnnotation) {
    DoAnnotation(FCurrentPage);
    FPaperView->Invalidate();
  }
}

void TPreviewControl::UpdateBackground() {
  if (FBackground) {
    DoBackground(FCurrentPage);
    FPaperView->Invalidate();
  }
}

// --- Page files

void TPreviewControl::SavePageInfo(QIODevice& stream) const {
  TPageInfo info;
  info.Orientation = FOrientation;
  info.PaperType = FPaperType;
  // Stored in hundredths of a millimetre whatever units are in use, so LoadPageInfo can convert to
  // those of the loading control.
  info.Width = ConvertX(FPageExt.X, FUnits, mmHiMetric);
  info.Height = ConvertY(FPageExt.Y, FUnits, mmHiMetric);
  WritePageInfo(stream, info);
}

bool TPreviewControl::LoadPageInfo(QIODevice& stream) {
  TPageInfo info;
  // Read into a local first, so a failed read changes nothing in the control.
  if (!ReadPageInfo(stream, info)) {
    return false;
  }
  FOrientation = info.Orientation;
  FPaperType = info.PaperType;
  // A form name found for the old paper would name the new one wrongly.
  FFormName.clear();
  FVirtualFormName.clear();
  FPageExt = ConvertXY(info.Width, info.Height, mmHiMetric, FUnits);
  UpdateExtends();
  return true;
}

void TPreviewControl::SaveToStream(QIODevice& stream) {
  ChangeState(psSaving);
  RunThenReady([this, &stream] {
    SavePageInfo(stream);
    FPageList.SaveToStream(stream);
  });
}

void TPreviewControl::LoadFromStream(QIODevice& stream) {
  if (FState != psReady) {
    // The open page would be lost, and with it the document's end.
    throw EPreviewError("A document cannot be loaded while pages are being recorded or edited");
  }
  ChangeState(psLoading);
  RunThenReady([this, &stream] {
    // The order mirrors SaveToStream: the pages follow the page data and are read only if that
    // succeeded.
    if (!LoadPageInfo(stream) || !FPageList.LoadFromStream(stream)) {
      throw EPreviewLoadError();
    }
  });
}

void TPreviewControl::SaveToFile(const QString& fileName) {
  WriteToFileSafely(fileName, [this](QIODevice& file) { SaveToStream(file); });
}

void TPreviewControl::LoadFromFile(const QString& fileName) {
  ReadFromFile(fileName, [this](QIODevice& file) { LoadFromStream(file); });
}

}  // namespace quenda::preview
