#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/emf/emf_player.h"
#include "platform/gdi/painter_dc.h"
#include "platform/printing/printer.h"
#include "platform/printing/virtual_printer.h"
#include "preview/document/preview_document.h"

namespace quenda::preview::testing {

// Puts a printer object holding `devices` (none: no printer installed) in place of the
// program's for one test, and the system's back afterwards.
class TPrinterScope {
 public:
  explicit TPrinterScope(std::vector<std::shared_ptr<printing::TPrinterDevice>> devices) {
    const int selected = devices.empty() ? -1 : 0;
    printing::TPrinter::SetGlobal(
        std::make_unique<printing::TPrinter>(std::move(devices), selected));
  }
  ~TPrinterScope() { printing::TPrinter::SetGlobal(nullptr); }
  TPrinterScope(const TPrinterScope&) = delete;
  TPrinterScope& operator=(const TPrinterScope&) = delete;
};

inline printing::TPrinterForm Form(const QString& name, int widthMm, int heightMm) {
  const QSize size(widthMm * 1000, heightMm * 1000);
  return {name, size, QRect(QPoint(0, 0), size)};
}

inline std::shared_ptr<printing::TVirtualPrinter> PrinterWithForms(
    std::vector<printing::TPrinterForm> forms) {
  printing::TVirtualPrinterSetup setup;
  setup.Forms = std::move(forms);
  return std::make_shared<printing::TVirtualPrinter>(setup);
}

// Every event of a document or of the control that shows one, in the order raised.
template <class TPreview>
void LogEvents(TPreview& control, std::vector<std::string>& log) {
  control.OnBeginDoc = [&log](auto&) { log.push_back("BeginDoc"); };
  control.OnEndDoc = [&log](auto&) { log.push_back("EndDoc"); };
  control.OnNewPage = [&log](auto& c) {
    log.push_back("NewPage " + std::to_string(c.CanvasPageNo()));
  };
  control.OnEndPage = [&log](auto&) { log.push_back("EndPage"); };
  control.OnChange = [&log](auto&) { log.push_back("Change"); };
  control.OnStateChange = [&log](auto& c) { log.push_back("State " + std::to_string(c.State())); };
  control.OnPaperChange = [&log](auto&) { log.push_back("PaperChange"); };
}

// Gives a document, or the control that shows one, its paper in tenths of a millimetre: a custom
// paper of `size` as shown when `paperType` is pCustom, else the type's.
template <class TPreview>
void SetPaper(TPreview& control, TPaperType paperType, gdi::TPoint size,
              TPrinterOrientation orientation) {
  control.SetUnits(mmLoMetric);
  control.SetOrientation(orientation);
  if (paperType == pCustom) {
    control.SetPaperWidth(size.X);
    control.SetPaperHeight(size.Y);
  } else {
    control.SetPaperType(paperType);
  }
}

// Records `pages` pages; page N carries a filled square at a place of its own, so that every
// page's picture differs.
template <class TPreview>
void RecordDocument(TPreview& control, int pages) {
  control.BeginDoc();
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) {
      control.NewPage();
    }
    const gdi::TRect box = control.BoundsFrom(mmLoMetric, 100 * page, 100 * page, 100, 100);
    control.Canvas()->Brush().SetColor(gdi::vcl::clBlack);
    control.Canvas()->Rectangle(box);
  }
  control.EndDoc();
}

template <class TPreview>
std::vector<QByteArray> PageBytes(TPreview& control) {
  std::vector<QByteArray> pages;
  for (int page = 1; page <= control.TotalPages(); ++page) {
    pages.push_back(control.Pages(page)->Bytes());
  }
  return pages;
}

// The page drawn by the real player on white paper of `size` pixels.
inline QImage Render(const emf::TMetafile& page, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  gdi::TPainterDc dc(painter, gdi::TDeviceMetrics::Of(image));
  const QByteArray& bytes = page.Bytes();
  emf::PlayMetafile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())),
                    dc, {0, 0, size.width(), size.height()});
  return image;
}

// The smallest rectangle holding every dark pixel.
inline QRect InkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return bounds;
}

}  // namespace quenda::preview::testing
