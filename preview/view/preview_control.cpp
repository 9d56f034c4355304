/*
 * Keeps the control in step with the document it shows. A nested observer receives the document's
 * notices and either raises the control's matching event or calls the control's update methods,
 * which refresh the paper view and the thumbnails. The constructor wires scroll bars, look options
 * and paper view to the control before it registers that observer, and the destructor unregisters
 * it. Notices count pages from 0, while CurrentPage counts from 1, so the update methods add 1
 * before comparing.
 */
#include "preview/view/preview_control.h"

#include <QScrollBar>

#include "preview/document/event_raising.h"

namespace quenda::preview {

class TPreviewControl::TDocumentFollower : public TPreviewDocumentObserver {
 public:
  explicit TDocumentFollower(TPreviewControl& control) : FControl(control) {}

  void DocumentBegun() override { Raise(FControl.OnBeginDoc, FControl); }
  void DocumentEnded() override { Raise(FControl.OnEndDoc, FControl); }
  void PageStarted() override { Raise(FControl.OnNewPage, FControl); }
  void PageEnded() override { Raise(FControl.OnEndPage, FControl); }
  void DocumentChanged() override { Raise(FControl.OnChange, FControl); }
  // The thumbnails hear of a ready document before the handler runs, so a handler sees them
  // already told.
  void StateChanged() override {
    if (FControl.State() == psReady) {
      FControl.ThumbnailsDocumentReady();
    }
    Raise(FControl.OnStateChange, FControl);
  }
  // A new paper size changes the layout, so the view is laid out again, keeping its relative
  // scroll position, before the handler runs.
  void PaperChanged() override {
    FControl.UpdateZoomEx(-1, -1);
    Raise(FControl.OnPaperChange, FControl);
  }
  void ProgressMade(int done, int total) override {
    Raise(FControl.OnProgress, FControl, done, total);
  }
  void PrintingStarts() override { Raise(FControl.OnBeforePrint, FControl); }
  void PrintingEnded() override { Raise(FControl.OnAfterPrint, FControl); }

  void PagesChanged(int startIndex, int endIndex, bool firstPages) override {
    FControl.PagesShown(startIndex, endIndex, firstPages);
  }
  void PageChanged(int index) override { FControl.PageShown(index); }
  void CurrentPageChanged() override { FControl.CurrentPageShown(); }
  void LayersChanged() override { FControl.FPaperView->Invalidate(); }
  void GrayChanged(bool levelsOnly) override { FControl.GrayShown(levelsOnly); }

  void ProcessPage(int pageNo, TPageProcessingChoice& choice) override {
    Raise(FControl.OnPageProcessing, FControl, pageNo, choice);
  }
  // A layer counts as drawn exactly when its on-screen handler is assigned; the print handlers
  // have no say here.
  bool DrawsLayer(TPageLayer layer) const override { return static_cast<bool>(LayerEvent(layer)); }
  void DrawLayer(TPageLayer layer, int pageNo, gdi::vcl::TCanvas& canvas) override {
    Raise(LayerEvent(layer), FControl, pageNo, canvas);
  }
  void DrawPrintLayer(TPageLayer layer, int pageNo, gdi::vcl::TCanvas& canvas) override {
    Raise(layer == lAnnotation ? FControl.OnPrintAnnotation : FControl.OnPrintBackground, FControl,
          pageNo, canvas);
  }

 private:
  const TPreviewControl::TPreviewPageDrawEvent& LayerEvent(TPageLayer layer) const {
    return layer == lAnnotation ? FControl.OnAnnotation : FControl.OnBackground;
  }

  TPreviewControl& FControl;
};

TPreviewControl::TPreviewControl(QWidget* parent)
    : TPreviewControl(std::make_unique<TPreviewDocument>(), nullptr, parent) {}

TPreviewControl::TPreviewControl(TPreviewDocument& document, QWidget* parent)
    : TPreviewControl(nullptr, &document, parent) {}

// Exactly one of ownDocument and document is non-null. FOwnDocument must stay declared before
// FDocument, because FDocument is initialised from the member after the parameter has been moved
// from. That order also destroys the follower before an owned document.
TPreviewControl::TPreviewControl(std::unique_ptr<TPreviewDocument> ownDocument,
                                 TPreviewDocument* document, QWidget* parent)
    : QAbstractScrollArea(parent),
      FOwnDocument(std::move(ownDocument)),
      FDocument(FOwnDocument ? FOwnDocument.get() : document),
      FFollower(std::make_unique<TDocumentFollower>(*this)),
      FPaperView(new TPaperView(viewport())),
      FPaperViewOptions(std::make_unique<TPaperViewOptions>()) {
  setFocusPolicy(Qt::TabFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The background is painted around the paper view, never erased under it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    // Value changes made while FInLayout is set do not reach the thumbnails.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (!FInLayout) {
        SyncThumbnail();
      }
    });
  }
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
  // Set before the follower is registered, so this change sends no notice to a half-built control.
  FDocument->SetPaperColor(FPaperViewOptions->PaperColor());
  FPaperView->hide();
  FDocument->AddObserver(*FFollower);
  if (FDocument->TotalPages() > 0) {
    // Pages that existed before registration brought no notice, so they are reported here as first
    // pages: a document of 3 pages gives the range 0 to 2.
    PagesShown(0, FDocument->TotalPages() - 1, true);  // a document shown elsewhere already
  }
}

TPreviewControl::~TPreviewControl() {
  // A shown document outlives the control: its next notices must not reach it.
  FDocument->RemoveObserver(*FFollower);
}

// --- Following the document

void TPreviewControl::PagesShown(int startIndex, int endIndex, bool firstPages) {
  // A negative endIndex means there is no page to show. The viewport and thumbnails are still
  // refreshed below.
  if (endIndex < 0) {
    FPaperView->hide();
  } else {
    if (firstPages) {
      UpdateZoomEx(-1, -1);
      FPaperView->show();
    }
    // Repaints only if the current page lies in the changed range: indexes 2 to 4 cover pages 3 to
    // 5.
    if (CurrentPage() >= startIndex + 1 && CurrentPage() <= endIndex + 1) {
      FPaperView->Invalidate();
    }
  }
  viewport()->update();
  // First pages need the thumbnails built anew; later changes touch only the given range.
  if (firstPages) {
    RebuildThumbnails();
  } else {
    UpdateThumbnails(startIndex, endIndex);
  }
}

void TPreviewControl::PageShown(int index) {
  if (CurrentPage() == index + 1) {
    FPaperView->Invalidate();
  }
  RepaintThumbnails(index, index);
}

void TPreviewControl::CurrentPageShown() {
  FPaperView->Invalidate();
  SyncThumbnail();
}

}  // namespace quenda::preview
