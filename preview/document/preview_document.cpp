/*
 * Records a document's pages as metafiles and keeps the page list, the current page, the paper and
 * the state in step. BeginDoc opens the first page, NewPage stores the finished page and opens the
 * next, and EndDoc stores the last; with a direct print job the pages go to the job instead.
 * Editing, replacing and inserting start only from psReady and use the same single page canvas,
 * which their End methods close. Changes in the page list come back through two notices that
 * correct the current page, rebuild its layers and inform the observers.
 */
#include "preview/document/preview_document.h"

#include <algorithm>
#include <limits>

#include "platform/emf/emf_recorder.h"
#include "platform/emf/metafile_canvas.h"
#include "platform/gdi/mul_div.h"
#include "preview/document/event_raising.h"
#include "preview/store/file_transfer.h"

namespace quenda::preview {

namespace {

// Names the program in every recorded page, after the class that recorded it.
const QString kMetafileDescription = QStringLiteral("TPreviewControl - https://quenda.example.org");

}  // namespace

TPreviewDocument::TPreviewDocument(printing::TPrinter& printer)
    : FScreen(emf::ScreenReferenceDevice()), FPrinter(printer) {
  FFont.SetName(QStringLiteral("Arial"));
  FFont.SetSize(8);
  // The two handlers hold `this`, which is why the destructor takes them away again.
  FPageList.OnMultipleChange = [this](TMetafileList&, int startIndex, int endIndex) {
    StorePagesChanged(startIndex, endIndex);
  };
  FPageList.OnSingleChange = [this](TMetafileList&, int index) { StorePageChanged(index); };
  // UpdateExtends() measures the paper, so the paper is chosen first.
  SetPaperType(pA4);
  UpdateExtends();
}

TPreviewDocument::~TPreviewDocument() {
  // The store outlives nothing it reports to: its last notices would reach a half-destroyed
  // document.
  FPageList.OnMultipleChange = nullptr;
  FPageList.OnSingleChange = nullptr;
}

// --- Units

void TPreviewDocument::SetUnits(TUnits value) {
  if (value == FUnits) {
    return;
  }
  // The old measure is kept because Remeasure() needs both, and Measure() answers in the new units
  // once FUnits is set.
  const TMeasure from = Measure();
  if (FPageCanvas) {
    // The pen's width is in document units; unconverted, the same number would draw a line of
    // another thickness. Example: 254 hundredths of a millimetre become 100 thousandths of an
    // inch.
    gdi::vcl::TPen& pen = FPageCanvas->Pen();
    pen.SetWidth(ConvertX(pen.Width(), FUnits, value));
  }
  FUnits = value;
  FPaper.Remeasure(from, Measure());
  if (FPageCanvas) {
    // The canvas maps one logical unit to one document unit, so an open page must be scaled anew
    // for the drawing that follows.
    ScaleCanvas(*FPageCanvas);
  }
}

// A pixel in this document is the reference device's; without such a device, the screen's.
std::int32_t TPreviewDocument::HorzPixelsPerInch() const {
  return FReferenceDevice ? FReferenceDevice->LogPixelsX : FScreen.LogPixelsX;
}

std::int32_t TPreviewDocument::VertPixelsPerInch() const {
  return FReferenceDevice ? FReferenceDevice->LogPixelsY : FScreen.LogPixelsY;
}

std::int32_t TPreviewDocument::ConvertX(std::int32_t x, TUnits inUnits, TUnits outUnits) const {
  return Measure().ConvertX(x, inUnits, outUnits);
}

std::int32_t TPreviewDocument::ConvertY(std::int32_t y, TUnits inUnits, TUnits outUnits) const {
  return Measure().ConvertY(y, inUnits, outUnits);
}

gdi::TPoint TPreviewDocument::ConvertXY(std::int32_t x, std::int32_t y, TUnits inUnits,
                                        TUnits outUnits) const {
  return {ConvertX(x, inUnits, outUnits), ConvertY(y, inUnits, outUnits)};
}

void TPreviewDocument::ConvertPoints(std::span<gdi::TPoint> points, TUnits inUnits,
                                     TUnits outUnits) const {
  for (gdi::TPoint& point : points) {
    point = ConvertXY(point.X, point.Y, inUnits, outUnits);
  }
}

gdi::TPoint TPreviewDocument::PointFrom(TUnits units, std::int32_t x, std::int32_t y) const {
  return ConvertXY(x, y, units, FUnits);
}

gdi::TRect TPreviewDocument::RectFrom(TUnits units, std::int32_t left, std::int32_t top,
                                      std::int32_t right, std::int32_t bottom) const {
  const gdi::TPoint topLeft = PointFrom(units, left, top);
  const gdi::TPoint bottomRight = PointFrom(units, right, bottom);
  return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

// Converts the far corner rather than the width and height, so two rectangles that share an edge
// still share it after rounding.
gdi::TRect TPreviewDocument::BoundsFrom(TUnits units, std::int32_t left, std::int32_t top,
                                        std::int32_t width, std::int32_t height) const {
  return RectFrom(units, left, top, left + width, top + height);
}

// Screen pixels are first turned into the reference device's pixels, which is what mmPixel means
// here. On a 96 dpi screen with a 600 dpi device, 48 becomes 300, half an inch, or 1270 hundredths
// of a millimetre.
gdi::TPoint TPreviewDocument::ScreenToPreview(std::int32_t x, std::int32_t y) const {
  return {ConvertX(gdi::MulDiv(x, HorzPixelsPerInch(), FScreen.LogPixelsX), mmPixel, FUnits),
          ConvertY(gdi::MulDiv(y, VertPixelsPerInch(), FScreen.LogPixelsY), mmPixel, FUnits)};
}

gdi::TPoint TPreviewDocument::PreviewToScreen(std::int32_t x, std::int32_t y) const {
  return {gdi::MulDiv(ConvertX(x, FUnits, mmPixel), FScreen.LogPixelsX, HorzPixelsPerInch()),
          gdi::MulDiv(ConvertY(y, FUnits, mmPixel), FScreen.LogPixelsY, VertPixelsPerInch())};
}

// Holds the sheet's size in the reference device's pixels and in the screen's. An 8.5 inch width
// at 600 dpi gives 5100 and, on a 96 dpi screen, 816. It must run again whenever the paper or the
// reference device changes.
void TPreviewDocument::UpdateExtends() {
  FDeviceExt = ConvertXY(PaperWidth(), PaperHeight(), FUnits, mmPixel);
  FLogicalExt = {gdi::MulDiv(FDeviceExt.X, FScreen.LogPixelsX, HorzPixelsPerInch()),
                 gdi::MulDiv(FDeviceExt.Y, FScreen.LogPixelsY, VertPixelsPerInch())};
}

// --- Page canvases

void TPreviewDocument::ScaleCanvas(gdi::vcl::TCanvas& canvas) const {
  gdi::TDeviceContext& dc = canvas.RequiredHandle();
  const std::int32_t width = PaperWidth();
  const std::int32_t height = PaperHeight();
  // The viewport is measured by the canvas's own resolution, which need not be the reference
  // device's.
  const std::int32_t viewportWidth =
      ConvertUnits(width, dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsX), FUnits, mmPixel);
  const std::int32_t viewportHeight =
      ConvertUnits(height, dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsY), FUnits, mmPixel);
  // The mode comes first because GDI ignores window and viewport extents in its fixed mapping
  // modes.
  dc.SetMapMode(gdi::TMapMode::Anisotropic);
  dc.SetWindowExt({width, height});
  dc.SetViewportExt({viewportWidth, viewportHeight});
  // Logical (0, 0) is the sheet's corner even where the printable area starts inside it.
  dc.SetViewportOrg({-dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalOffsetX),
                     -dc.GetDeviceCaps(gdi::TDeviceCap::PhysicalOffsetY)});
  // Point sizes must come out right in the scaled space.
  gdi::vcl::TFont& font = canvas.Font();
  // Read before the resolution changes and set again afterwards, so the font keeps its point size
  // and its height is worked out anew.
  const std::int32_t points = font.Size();
  // Gives the logical units in an inch. A sheet 25400 high, in hundredths of a millimetre, is 960
  // pixels at 96 dpi, and 96 * 25400 / 960 is 2540.
  font.SetPixelsPerInch(
      gdi::MulDiv(dc.GetDeviceCaps(gdi::TDeviceCap::LogPixelsY), height, viewportHeight));
  font.SetSize(points);
  canvas.Refresh();
}

void TPreviewDocument::CreateMetafileCanvas(std::unique_ptr<emf::TMetafile>& metafile,
                                            std::unique_ptr<gdi::vcl::TCanvas>& canvas) {
  // Both objects are built in locals and handed over at the end, so a failure on the way leaves
  // the caller's pair as it was.
  auto newMetafile = std::make_unique<emf::TMetafile>();
  newMetafile->SetWidth(FDeviceExt.X);
  newMetafile->SetHeight(FDeviceExt.Y);
  auto newCanvas = std::make_unique<emf::TMetafileCanvas>(*newMetafile, FReferenceDevice,
                                                          FPrintJobTitle, kMetafileDescription);
  if (!newCanvas->HandleAllocated()) {
    throw EOutOfMemory();
  }
  // The font goes in before ScaleCanvas(), which adjusts the canvas's font to the scaled space;
  // set afterwards, it would undo that.
  newCanvas->SetFont(FFont);
  ScaleCanvas(*newCanvas);
  gdi::TDeviceContext& dc = newCanvas->RequiredHandle();
  dc.SetBkColor(gdi::Rgb(255, 255, 255));
  dc.SetBkMode(gdi::TBkMode::Transparent);
  // The metafile is replaced before the canvas, so a canvas still recording into the old one must
  // be closed before this method is called.
  metafile = std::move(newMetafile);
  canvas = std::move(newCanvas);
}

void TPreviewDocument::CloseMetafileCanvas(std::unique_ptr<emf::TMetafile>& metafile,
                                           std::unique_ptr<gdi::vcl::TCanvas>& canvas) {
  // Releasing the canvas ends the recording and completes the metafile, so only after this does an
  // empty metafile mean that the recording failed.
  canvas.reset();
  if (metafile && metafile->Empty()) {
    metafile.reset();
    throw EOutOfMemory();
  }
}

// --- Recording

void TPreviewDocument::ChangeState(TPreviewState value) {
  if (value == FState) {
    return;
  }
  // Stored before the announcement, so handlers that read the state see the new one.
  FState = value;
  Announce(OnStateChange, &TPreviewDocumentObserver::StateChanged);
}

// Brings the state back to psReady whether `operation` returns or raises; an exception goes on to
// the caller after the state change is announced.
void TPreviewDocument::RunThenReady(const std::function<void()>& operation) {
  try {
    operation();
  } catch (...) {
    ChangeState(psReady);
    throw;
  }
  ChangeState(psReady);
}

void TPreviewDocument::ExportAcceptedPages(
    const std::function<void(const emf::TMetafile& page)>& exportPage) {
  // The total is fixed at the start. Of three pages with the second ignored, two are exported and
  // progress still runs 0, 1, 2, 3 of 3; cancelling ends it without a further report.
  const int total = TotalPages();
  AnnounceProgress(0, total);
  for (int pageNo = 1; pageNo <= total; ++pageNo) {
    const TPageProcessingChoice choice = AskPageProcessing(pageNo);
    if (choice == pcCancellAll) {
      break;
    }
    if (choice == pcAccept) {
      const emf::TMetafile* page = Pages(pageNo);
      if (page == nullptr) {
        break;  // the handler cleared the document: what it held is written
      }
      exportPage(*page);
    }
    AnnounceProgress(pageNo, total);
  }
}

void TPreviewDocument::FinishPage(bool discard,
                                  const std::function<void(const emf::TMetafile&)>& store) {
  // Moved to a local first, so the member is already empty if closing or storing raises.
  std::unique_ptr<emf::TMetafile> metafile = std::move(FPageMetafile);
  if (FPageCanvas) {
    // The canvas is closed before the page is stored, as the metafile is complete only then.
    CloseMetafileCanvas(metafile, FPageCanvas);
  }
  if (metafile && !discard) {
    store(*metafile);
  }
}

void TPreviewDocument::BeginDoc() {
  if (FState != psReady) {
    return;
  }
  FPageCanvas.reset();
  if (FDirectPrint) {
    BeginDirectDoc();
  } else {
    Clear();
    ChangeState(psCreating);
    if (FUsePrinterOptions) {
      GetPrinterOptions();
    }
    FReferenceDevice.reset();
  }
  // Paper and reference device are settled by now; NewPage() sizes its metafile from the result.
  UpdateExtends();
  // Announced before the first page is opened, so page drawing belongs in the handlers of the new
  // page.
  Announce(OnBeginDoc, &TPreviewDocumentObserver::DocumentBegun);
  NewPage();
}

void TPreviewDocument::NewPage() {
  if (!DocumentOpen()) {
    return;
  }
  if (FPageCanvas) {
    // Announced while the page is still open, so a handler can add to it, a footer for instance.
    // The first call for a recorded document has no canvas yet and skips this.
    Announce(OnEndPage, &TPreviewDocumentObserver::PageEnded);
  }
  if (FDirectJob) {
    NewDirectPage();
  } else {
    if (FPageCanvas) {
      FinishPage(false, [this](const emf::TMetafile& page) { FPageList.Add(page); });
    }
    CreateMetafileCanvas(FPageMetafile, FPageCanvas);
  }
  // Counts up from 0, to which EndDoc() and the methods that end an edit or insertion return it,
  // so the first page is 1.
  ++FCanvasPageNo;
  Announce(OnNewPage, &TPreviewDocumentObserver::PageStarted);
}

void TPreviewDocument::EndDoc() {
  if (!DocumentOpen()) {
    return;
  }
  Announce(OnEndPage, &TPreviewDocumentObserver::PageEnded);
  FCanvasPageNo = 0;
  // The end of the document is announced inside the operation, before the change to psReady.
  RunThenReady([this] {
    if (FDirectJob) {
      EndDirectDoc();
    } else {
      FinishPage(false, [this](const emf::TMetafile& page) { FPageList.Add(page); });
    }
    Announce(OnEndDoc, &TPreviewDocumentObserver::DocumentEnded);
  });
}

// --- Editing

bool TPreviewDocument::EditablePage(int pageNo) const {
  // Page numbers start at 1 and list indexes at 0, hence the `pageNo - 1` in the callers.
  return FState == psReady && pageNo >= 1 && pageNo <= TotalPages();
}

emf::TMetafile* TPreviewDocument::Pages(int pageNo) {
  if (pageNo < 1 || pageNo > TotalPages()) {
    return nullptr;
  }
  return &FPageList.Metafiles(pageNo - 1);
}

// FCanvasPageNo remembers the target page, and the End method reads it back to know where the
// result belongs.
void TPreviewDocument::StartPage(TPreviewState state, int pageNo) {
  ChangeState(state);
  CreateMetafileCanvas(FPageMetafile, FPageCanvas);
  FCanvasPageNo = pageNo;
}

bool TPreviewDocument::BeginEdit(int pageNo) {
  if (!EditablePage(pageNo)) {
    return false;
  }
  StartPage(psEditing, pageNo);
  // The old page is drawn in as the first content, so new drawing lies over it. BeginReplace()
  // starts blank instead and announces a new page.
  FPageCanvas->StretchDraw(PageBounds(), FPageList.Metafiles(pageNo - 1));
  return true;
}

void TPreviewDocument::EndPageEdit(TPreviewState state, bool cancel) {
  // Guards against the wrong partner: EndEdit() during a replacement does nothing.
  if (FState != state) {
    return;
  }
  const int index = FCanvasPageNo - 1;
  FCanvasPageNo = 0;
  RunThenReady([this, cancel, index] {
    FinishPage(cancel, [this, index](const emf::TMetafile& page) {
      // The new recording is assigned to the existing entry, so the page keeps its place in the
      // list.
      FPageList.Metafiles(index).Assign(page);
    });
  });
}

void TPreviewDocument::EndEdit(bool cancel) {
  EndPageEdit(psEditing, cancel);
}

bool TPreviewDocument::BeginReplace(int pageNo) {
  if (!EditablePage(pageNo)) {
    return false;
  }
  StartPage(psReplacing, pageNo);
  Announce(OnNewPage, &TPreviewDocumentObserver::PageStarted);
  return true;
}

void TPreviewDocument::EndReplace(bool cancel) {
  EndPageEdit(psReplacing, cancel);
}

bool TPreviewDocument::BeginInsert(int pageNo) {
  if (FState != psReady) {
    return false;
  }
  // With three pages, 0 becomes 1, and 4 or more becomes 4, the place after the last page.
  StartPage(psInserting, std::clamp(pageNo, 1, TotalPages() + 1));
  Announce(OnNewPage, &TPreviewDocumentObserver::PageStarted);
  return true;
}

bool TPreviewDocument::BeginAppend() {
  // The clamp in BeginInsert() turns the largest number into the place after the last page.
  return BeginInsert(std::numeric_limits<int>::max());
}

void TPreviewDocument::EndInsert(bool cancel) {
  if (FState != psInserting) {
    return;
  }
  const int pageNo = FCanvasPageNo;
  FCanvasPageNo = 0;
  RunThenReady([this, cancel, pageNo] {
    FinishPage(cancel, [this, pageNo](const emf::TMetafile& page) {
      // Adjusted before the list changes: with page 3 shown, inserting at 2 makes it 4. In an
      // empty document it stays 0 here.
      if (FCurrentPage >= pageNo) {
        ++FCurrentPage;  // the shown page stays the same page
      }
      FPageList.Insert(pageNo - 1, page);
    });
  });
}

bool TPreviewDocument::Delete(int pageNo) {
  if (!EditablePage(pageNo)) {
    return false;
  }
  // Decided while TotalPages() still counts the page. Of five pages, deleting 5 while it is shown
  // leaves 4 current; deleting 3 while it is shown keeps 3, now the page that moved up.
  if (pageNo < FCurrentPage || (pageNo == FCurrentPage && pageNo == TotalPages())) {
    --FCurrentPage;
  }
  FPageList.Delete(pageNo - 1);
  return true;
}

bool TPreviewDocument::Move(int pageNo, int newPageNo) {
  if (pageNo == newPageNo || !EditablePage(pageNo) || !EditablePage(newPageNo)) {
    return false;
  }
  // The shown page is followed to its new place: with page 2 current, moving 2 to 5 makes 5
  // current.
  if (pageNo == FCurrentPage || newPageNo == FCurrentPage) {
    FCurrentPage = newPageNo;
  }
  FPageList.Move(pageNo - 1, newPageNo - 1);
  return true;
}

bool TPreviewDocument::Exchange(int pageNo1, int pageNo2) {
  if (pageNo1 == pageNo2 || !EditablePage(pageNo1) || !EditablePage(pageNo2)) {
    return false;
  }
  // The number follows the page: with 2 current, exchanging 2 and 5 makes 5 current.
  if (pageNo1 == FCurrentPage) {
    FCurrentPage = pageNo2;
  } else if (pageNo2 == FCurrentPage) {
    FCurrentPage = pageNo1;
  }
  FPageList.Exchange(pageNo1 - 1, pageNo2 - 1);
  return true;
}

void TPreviewDocument::SetCurrentPage(int value) {
  // 0 stands for no page and is possible only in an empty document; with four pages, 9 becomes 4.
  const int page = TotalPages() == 0 ? 0 : std::clamp(value, 1, TotalPages());
  if (page == FCurrentPage) {
    return;
  }
  FCurrentPage = page;
  // Layers are rebuilt before anyone is told, so observers find them matching the new page.
  BuildLayers(FCurrentPage);
  Tell([](TPreviewDocumentObserver& observer) { observer.CurrentPageChanged(); });
  Announce(OnChange, &TPreviewDocumentObserver::DocumentChanged);
}

// --- The store's notices

void TPreviewDocument::StorePagesChanged(int startIndex, int endIndex) {
  bool firstPages = false;
  // A negative end index is taken as an empty list, so no page is current.
  if (endIndex < 0) {
    FCurrentPage = 0;
  } else {
    // Pages arriving where none was current make the first one current, and observers learn of it
    // through `firstPages`.
    firstPages = FCurrentPage == 0;
    if (firstPages) {
      FCurrentPage = 1;
    }
    // The indexes are inclusive and start at 0: a range of 2 to 4 covers pages 3 to 5. Layers are
    // rebuilt only if the shown page is among them.
    if (FCurrentPage >= startIndex + 1 && FCurrentPage <= endIndex + 1) {
      BuildLayers(FCurrentPage);
    }
  }
  Tell([&](TPreviewDocumentObserver& observer) {
    observer.PagesChanged(startIndex, endIndex, firstPages);
  });
  Announce(OnChange, &TPreviewDocumentObserver::DocumentChanged);
}

void TPreviewDocument::StorePageChanged(int index) {
  if (FCurrentPage == index + 1) {
    BuildLayers(FCurrentPage);
  }
  Tell([&](TPreviewDocumentObserver& observer) { observer.PageChanged(index); });
  Announce(OnChange, &TPreviewDocumentObserver::DocumentChanged);
}

// --- Observers and events

void TPreviewDocument::AddObserver(TPreviewDocumentObserver& observer) {
  // An observer added twice is kept once, so it hears each notice once and a single removal is
  // enough.
  if (std::find(FObservers.begin(), FObservers.end(), &observer) == FObservers.end()) {
    FObservers.push_back(&observer);
  }
}

void TPreviewDocument::RemoveObserver(TPreviewDocumentObserver& observer) {
  std::erase(FObservers, &observer);
}

void TPreviewDocument::Announce(const TNotifyEvent& event,
                                void (TPreviewDocumentObserver::*notice)()) {
  // The event's handler runs before the observers are told.
  Raise(event, *this);
  Tell([notice](TPreviewDocumentObserver& observer) { (observer.*notice)(); });
}

void TPreviewDocument::AnnounceProgress(int done, int total) {
  Raise(OnProgress, *this, done, total);
  Tell([=](TPreviewDocumentObserver& observer) { observer.ProgressMade(done, total); });
}

TPageProcessingChoice TPreviewDocument::AskPageProcessing(int pageNo) {
  // A page is accepted unless somebody objects. The handler and then the observers share this one
  // variable, so the last to write it decides.
  TPageProcessingChoice choice = pcAccept;
  Raise(OnPageProcessing, *this, pageNo, choice);
  Tell([&](TPreviewDocumentObserver& observer) { observer.ProcessPage(pageNo, choice); });
  return choice;
}

// --- Page files

void TPreviewDocument::SavePageInfo(QIODevice& stream) const {
  WritePageInfo(stream, FPaper.Info(Measure()));
}

bool TPreviewDocument::LoadPageInfo(QIODevice& stream) {
  TPageInfo info;
  if (!ReadPageInfo(stream, info)) {
    return false;
  }
  // The paper is replaced only after the record was read, and the pixel sizes are then brought
  // into line with it.
  FPaper.Assign(info, Measure());
  UpdateExtends();
  return true;
}

void TPreviewDocument::SaveToStream(QIODevice& stream) {
  ChangeState(psSaving);
  RunThenReady([this, &stream] {
    // The page information comes before the pages, the order in which LoadFromStream() reads them.
    SavePageInfo(stream);
    FPageList.SaveToStream(stream);
  });
}

void TPreviewDocument::LoadFromStream(QIODevice& stream) {
  if (FState != psReady) {
    // The open page would be lost, and with it the document's end.
    throw EPreviewError("A document cannot be loaded while pages are being recorded or edited");
  }
  ChangeState(psLoading);
  RunThenReady([this, &stream] {
    // If the page information cannot be read, the pages are not tried. The error raised here still
    // brings the state back to psReady.
    if (!LoadPageInfo(stream) || !FPageList.LoadFromStream(stream)) {
      throw EPreviewLoadError();
    }
  });
}

void TPreviewDocument::SaveToFile(const QString& fileName) {
  WriteToFileSafely(fileName, [this](QIODevice& file) { SaveToStream(file); });
}

void TPreviewDocument::LoadFromFile(const QString& fileName) {
  ReadFromFile(fileName, [this](QIODevice& file) { LoadFromStream(file); });
}

}  // namespace quenda::preview
