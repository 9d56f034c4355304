#include "preview/document/gdi_plus_subset.h"

#include <QPainter>
#include <atomic>
#include <cmath>

#include "platform/emf/byte_span.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_recorder.h"
#include "platform/gdi/painter_dc.h"
#include "preview/store/preview_errors.h"

namespace quenda::preview {

namespace {

constexpr double kHundredthsOfMmPerInch = 2540;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMetre = 1 / 0.0254;
// A page file can carry any frame; a page image beyond these is a damaged or hostile file, not a
// page (A4 at 1200 dots per inch is about 140 million pixels).
constexpr double kMaxImageSide = 100'000;
constexpr double kMaxImagePixels = 150'000'000;

// Smooth drawing on a painter context for as long as it lives, then the context's own setting
// back, also when drawing fails.
class TSmoothDrawing {
 public:
  explicit TSmoothDrawing(gdi::TPainterDc& dc) : FDc(dc), FWasSmooth(dc.Smooth()) {
    dc.SetSmooth(true);
  }
  ~TSmoothDrawing() { FDc.SetSmooth(FWasSmooth); }
  TSmoothDrawing(const TSmoothDrawing&) = delete;
  TSmoothDrawing& operator=(const TSmoothDrawing&) = delete;

 private:
  gdi::TPainterDc& FDc;
  bool FWasSmooth;
};

// Pixels per inch of a device given by its size in pixels and in millimetres (or micrometres).
double DotsPerInch(std::int32_t pixels, double millimetres) {
  return pixels > 0 && millimetres > 0 ? pixels / millimetres * kMillimetresPerInch : 0;
}

}  // namespace

TGDIPlusSubset::TGDIPlusSubset(bool available) : FAvailable(available) {}
TGDIPlusSubset::~TGDIPlusSubset() = default;

void TGDIPlusSubset::Draw(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect,
                          const emf::TMetafile& metafile) const {
  auto* painterDc = FAvailable ? dynamic_cast<gdi::TPainterDc*>(canvas.Handle()) : nullptr;
  if (painterDc == nullptr) {
    canvas.StretchDraw(rect, metafile);
    return;
  }
  const TSmoothDrawing smooth(*painterDc);
  canvas.StretchDraw(rect, metafile);
}

TGDIPlusSubset::TResolution TGDIPlusSubset::PageResolution(const emf::TMetafile& metafile,
                                                           int dotsPerInch) {
  if (dotsPerInch > 0) {
    return {static_cast<double>(dotsPerInch), static_cast<double>(dotsPerInch)};
  }
  const emf::TEmfHeader& header = metafile.Header();
  const auto& micrometres = header.DeviceMicrometres;
  const TResolution reference =
      micrometres ? TResolution{DotsPerInch(header.DevicePixels.cx, micrometres->cx / 1000.0),
                                DotsPerInch(header.DevicePixels.cy, micrometres->cy / 1000.0)}
                  : TResolution{DotsPerInch(header.DevicePixels.cx, header.DeviceMillimetres.cx),
                                DotsPerInch(header.DevicePixels.cy, header.DeviceMillimetres.cy)};
  if (reference.X > 0 && reference.Y > 0) {
    return reference;
  }
  // A header that names no device: the page was meant for the screen.
  const gdi::TDeviceMetrics screen = emf::ScreenReferenceDevice();
  return {static_cast<double>(screen.LogPixelsX), static_cast<double>(screen.LogPixelsY)};
}

QSize TGDIPlusSubset::PageImageSize(const emf::TMetafile& metafile, TResolution resolution) {
  const double width =
      std::round(std::abs(metafile.MMWidth()) * resolution.X / kHundredthsOfMmPerInch);
  const double height =
      std::round(std::abs(metafile.MMHeight()) * resolution.Y / kHundredthsOfMmPerInch);
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
      width * height > kMaxImagePixels) {
    throw EPreviewError(QStringLiteral("A page of %1 x %2 mm at %3 x %4 dots per inch would be an "
                                       "image of %5 x %6 pixels, which cannot be made")
                            .arg(metafile.MMWidth() / 100.0)
                            .arg(metafile.MMHeight() / 100.0)
                            .arg(resolution.X)
                            .arg(resolution.Y)
                            .arg(width)
                            .arg(height)
                            .toStdString());
  }
  return {static_cast<int>(width), static_cast<int>(height)};
}

QImage TGDIPlusSubset::NewPageImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) {
    throw EPreviewError("There is not enough memory to make the page's image");
  }
  return image;
}

void TGDIPlusSubset::Paint(QImage& image, const emf::TMetafile& metafile, const QColor& backColor,
                           TResolution resolution) const {
  image.setDotsPerMeterX(static_cast<int>(std::lround(resolution.X * kInchesPerMetre)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(resolution.Y * kInchesPerMetre)));
  QColor paper = backColor;
  paper.setAlpha(255);
  image.fill(paper);
  QPainter painter(&image);
  gdi::TPainterDc dc(painter, gdi::TDeviceMetrics::Of(image));
  dc.SetSmooth(FAvailable);
  emf::PlayMetafile(emf::AsBytes(metafile.Bytes()), dc, {0, 0, image.width(), image.height()});
}

QImage TGDIPlusSubset::Rasterize(const emf::TMetafile& metafile, const QColor& backColor,
                                 TResolution resolution) const {
  QImage image = NewPageImage(PageImageSize(metafile, resolution));
  Paint(image, metafile, backColor, resolution);
  return image;
}

QImage& TGDIPlusSubset::TMultiFrameRec::Canvas(QSize size) {
  for (QImage& frame : Drawn) {
    if (frame.size() == size && frame.isDetached()) {
      // The encoder's threads last read these pixels before letting go of them; the fence
      // orders that before the page drawn here.
      std::atomic_thread_fence(std::memory_order_acquire);
      return frame;
    }
  }
  Drawn.push_back(NewPageImage(size));
  if (Drawn.size() > kFramesKept) {
    Drawn.pop_front();
  }
  return Drawn.back();
}

QImage TGDIPlusSubset::CreateBitmap(const emf::TMetafile& metafile, const QColor& backColor,
                                    int dotsPerInch) const {
  return Rasterize(metafile, backColor, PageResolution(metafile, dotsPerInch));
}

std::unique_ptr<TGDIPlusSubset::TMultiFrameRec> TGDIPlusSubset::MultiFrameBegin(
    const QString& fileName, const emf::TMetafile& firstPage, const QColor& backColor,
    int dotsPerInch, QString* refusal) const {
  auto frames = std::make_unique<TMultiFrameRec>();
  frames->DotsPerInch = dotsPerInch;
  try {
    frames->Writer.Open(fileName);
    // Written here, so that the caller learns whether the file has begun.
    const TResolution resolution = PageResolution(firstPage, dotsPerInch);
    frames->Writer.AddFrame(Rasterize(firstPage, backColor, resolution), resolution.X,
                            resolution.Y);
    frames->Encoder.emplace(frames->Writer);
    return frames;
  } catch (const std::exception& error) {
    // The caller learns that there is no file yet; going away, the writer removes what it had
    // begun.
    if (refusal != nullptr) {
      *refusal = QString::fromUtf8(error.what());
    }
  }
  return nullptr;
}

void TGDIPlusSubset::MultiFrameNext(TMultiFrameRec& frames, const emf::TMetafile& nextPage,
                                    const QColor& backColor) const {
  const TResolution resolution = PageResolution(nextPage, frames.DotsPerInch);
  QImage& frame = frames.Canvas(PageImageSize(nextPage, resolution));
  Paint(frame, nextPage, backColor, resolution);
  // A frame the writer refuses is left out there; the writer keeps the file whole without it.
  frames.Encoder->AddFrame(frame, resolution.X, resolution.Y);
}

int TGDIPlusSubset::MultiFrameEnd(std::unique_ptr<TMultiFrameRec>& frames, QString* refusal) const {
  if (!frames) {
    return 0;
  }
  const std::unique_ptr<TMultiFrameRec> closing = std::move(frames);
  closing->Encoder->Finish();
  const int count = closing->Writer.FrameCount();
  if (refusal != nullptr && refusal->isEmpty()) {
    *refusal = closing->Writer.FirstRefusal();
  }
  closing->Writer.Close();
  return count;
}

TGDIPlusSubset& gdiPlus() {
  static TGDIPlusSubset instance(qEnvironmentVariable("QUENDA_SMOOTH_DRAWING") !=
                                 QLatin1String("0"));
  return instance;
}

}  // namespace quenda::preview
