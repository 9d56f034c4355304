#include "preview/view/preview_control.h"

#include <QScrollBar>

#include "preview/document/event_raising.h"

namespace quenda::preview {

class TPreviewControl::TShownDocument : public TPreviewDocument {
 public:
  explicit TShownDocument(TPreviewControl& control) : FControl(control) {}

 protected:
  void DoBeginDoc() override { Raise(FControl.OnBeginDoc, FControl); }
  void DoEndDoc() override { Raise(FControl.OnEndDoc, FControl); }
  void DoNewPage() override { Raise(FControl.OnNewPage, FControl); }
  void DoEndPage() override { Raise(FControl.OnEndPage, FControl); }
  void DoChange() override { Raise(FControl.OnChange, FControl); }
  void DoStateChange() override {
    if (FControl.State() == psReady) {
      FControl.ThumbnailsDocumentReady();
    }
    Raise(FControl.OnStateChange, FControl);
  }
  void DoPaperChange() override {
    FControl.UpdateZoomEx(-1, -1);
    Raise(FControl.OnPaperChange, FControl);
  }
  void DoProgress(int done, int total) override {
    Raise(FControl.OnProgress, FControl, done, total);
  }
  TPageProcessingChoice DoPageProcessing(int pageNo) override {
    TPageProcessingChoice choice = pcAccept;
    Raise(FControl.OnPageProcessing, FControl, pageNo, choice);
    return choice;
  }
  bool HasLayerHandler(TLayer layer) const override { return static_cast<bool>(LayerEvent(layer)); }
  void DoDrawLayer(TLayer layer, int pageNo, gdi::vcl::TCanvas& canvas) override {
    Raise(LayerEvent(layer), FControl, pageNo, canvas);
  }
  void DoBeforePrint() override { Raise(FControl.OnBeforePrint, FControl); }
  void DoAfterPrint() override { Raise(FControl.OnAfterPrint, FControl); }
  void DoPrintLayer(TLayer layer, int pageNo, gdi::vcl::TCanvas& canvas) override {
    Raise(layer == lAnnotation ? FControl.OnPrintAnnotation : FControl.OnPrintBackground, FControl,
          pageNo, canvas);
  }

  void PagesUpdated(int startIndex, int endIndex, bool firstPages) override {
    FControl.PagesShown(startIndex, endIndex, firstPages);
  }
  void PageUpdated(int index) override { FControl.PageShown(index); }
  void CurrentPageUpdated() override { FControl.CurrentPageShown(); }
  void LayersUpdated() override { FControl.FPaperView->Invalidate(); }
  void GrayUpdated(bool levelsOnly) override { FControl.GrayShown(levelsOnly); }

 private:
  const TPreviewControl::TPreviewPageDrawEvent& LayerEvent(TLayer layer) const {
    return layer == lAnnotation ? FControl.OnAnnotation : FControl.OnBackground;
  }

  TPreviewControl& FControl;
};

TPreviewControl::TPreviewControl(QWidget* parent)
    : QAbstractScrollArea(parent),
      FDocument(std::make_unique<TShownDocument>(*this)),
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
  FPaperView->hide();
  FDocument->SetPaperColor(FPaperViewOptions->PaperColor());
}

TPreviewControl::~TPreviewControl() {
  // The document goes first: its last notices would reach a half-destroyed control.
  FDocument.reset();
}

// --- Following the document

void TPreviewControl::PagesShown(int startIndex, int endIndex, bool firstPages) {
  if (endIndex < 0) {
    FPaperView->hide();
  } else {
    if (firstPages) {
      UpdateZoomEx(-1, -1);
      FPaperView->show();
    }
    if (CurrentPage() >= startIndex + 1 && CurrentPage() <= endIndex + 1) {
      FPaperView->Invalidate();
    }
  }
  viewport()->update();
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
