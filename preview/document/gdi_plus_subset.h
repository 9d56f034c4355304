#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>

#include "platform/emf/metafile.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/vcl_canvas.h"
#include "platform/imaging/tiff_encoding_pipeline.h"
#include "platform/imaging/tiff_writer.h"

namespace quenda::preview {

// The engine's smooth page drawing and its multi-frame TIFF files, behind one program-wide
// object that says whether they are available. Smooth drawing plays a page antialiased; when it
// is off (QUENDA_SMOOTH_DRAWING=0, for slow displays and remote sessions) pages draw the plain
// way and TIFF export is not offered.
class TGDIPlusSubset {
 public:
  // One frame file being written: the first frame opens it, later ones are appended, each
  // compressed by the encoder's helper thread while the caller draws the next page, and by the
  // caller too once it has drawn it.
  struct TMultiFrameRec {
    imaging::TMultiPageTiffWriter Writer;
    int DotsPerInch = 0;                                    // 0: each page's own resolution
    std::optional<imaging::TTiffEncodingPipeline> Encoder;  // once the first frame is written
    // The frames drawn last. A page is drawn into one the encoder has let go of, as fresh memory
    // for every page would cost the system a fault and a clearing for each page of memory.
    std::deque<QImage> Drawn;
    static constexpr std::size_t kFramesKept = 4;  // the encoder holds three at most

    // An image of `size` that nobody else holds, from the ones drawn or new.
    QImage& Canvas(QSize size);
  };

  explicit TGDIPlusSubset(bool available = true);
  ~TGDIPlusSubset();
  TGDIPlusSubset(const TGDIPlusSubset&) = delete;
  TGDIPlusSubset& operator=(const TGDIPlusSubset&) = delete;

  bool Exists() const { return FAvailable; }

  // The metafile stretched into `rect` (logical coordinates of the canvas): antialiased when
  // smooth drawing is available and the canvas paints on pixels, else the canvas's plain
  // stretched drawing.
  void Draw(gdi::vcl::TCanvas& canvas, const gdi::TRect& rect,
            const emf::TMetafile& metafile) const;

  // The page as an opaque image at the metafile's own pixel size and resolution (those of the
  // device it was recorded for; `dotsPerInch` > 0 asks for another), `backColor` where the page
  // leaves the paper unpainted. The image carries its resolution.
  QImage CreateBitmap(const emf::TMetafile& metafile, const QColor& backColor,
                      int dotsPerInch = 0) const;

  // Starts `fileName` with the first page as its first frame; null, and no file, when that
  // fails (the caller tries again with its next page), with the reason in `refusal` if given.
  // The file takes the place of an existing one only at MultiFrameEnd, so until then the old
  // file stays as it was.
  std::unique_ptr<TMultiFrameRec> MultiFrameBegin(const QString& fileName,
                                                  const emf::TMetafile& firstPage,
                                                  const QColor& backColor, int dotsPerInch = 0,
                                                  QString* refusal = nullptr) const;
  // Appends a frame at the resolution the file was begun with: the page is drawn here, then this
  // thread helps compress the frames before it, and the encoder's helper thread compresses this
  // one while the caller draws its next page. A page that cannot be drawn raises its error; a
  // frame that cannot be added is skipped.
  void MultiFrameNext(TMultiFrameRec& frames, const emf::TMetafile& nextPage,
                      const QColor& backColor) const;
  // Completes the file with the frames given so far, once they are written, and answers their
  // number (0: there is no file), and in `refusal`, if given and still empty, why the first
  // frame left out was refused. Raises imaging::ETiffError when the completed file cannot be
  // put in place, and an encoder failure other than a refused frame without putting it there.
  int MultiFrameEnd(std::unique_ptr<TMultiFrameRec>& frames, QString* refusal = nullptr) const;

 private:
  struct TResolution {
    double X;
    double Y;
  };
  static TResolution PageResolution(const emf::TMetafile& metafile, int dotsPerInch);
  // Raises when the page would make an image too large to be a page.
  static QSize PageImageSize(const emf::TMetafile& metafile, TResolution resolution);
  static QImage NewPageImage(QSize size);
  // Paints the page over the whole of `image`, at `resolution`.
  void Paint(QImage& image, const emf::TMetafile& metafile, const QColor& backColor,
             TResolution resolution) const;
  QImage Rasterize(const emf::TMetafile& metafile, const QColor& backColor,
                   TResolution resolution) const;

  bool FAvailable;
};

// The program's one instance, made at its first use from the QUENDA_SMOOTH_DRAWING setting.
TGDIPlusSubset& gdiPlus();

}  // namespace quenda::preview
