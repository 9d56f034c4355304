// quenda-emf: looks into enhanced metafiles from the command line.
//   quenda-emf info FILE
//   quenda-emf render FILE -o OUT.png [--dpi N | --width W]
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/app/command_arguments.h"
#include "platform/app/command_line_tool.h"
#include "platform/app/file_errors.h"
#include "platform/app/picture_file.h"
#include "platform/emf/byte_span.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_records.h"
#include "platform/emf/emf_validator.h"
#include "platform/gdi/gdi_error.h"
#include "platform/gdi/painter_dc.h"

namespace {

using quenda::emf::AsBytes;
using quenda::emf::TEmfInspection;

const char* const kUsage =
    "Usage: quenda-emf info FILE\n"
    "  or:  quenda-emf render FILE -o OUT.png [--dpi N | --width W]\n"
    "info describes the metafile's header and records; render draws it at N dots per inch (96\n"
    "when not given, up to 2400) or W pixels wide.\n";

// Prints its own message on failure, so callers just return 1. An empty file counts as read and
// leaves it to the metafile checks to object.
bool ReadFile(const QString& name, QByteArray& bytes) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(
        stderr, "quenda-emf: %s\n",
        quenda::app::FileErrorMessage(quenda::app::TFileFailure::Open, name, file.errorString())
            .c_str());
    return false;
  }
  bytes = file.readAll();
  return true;
}

void PrintRect(const char* label, const quenda::gdi::TRect& r) {
  std::printf("%-22s(%d, %d) - (%d, %d)\n", label, r.Left, r.Top, r.Right, r.Bottom);
}

void PrintSize(const char* label, const quenda::gdi::TSize& s) {
  std::printf("%-22s%d x %d\n", label, s.cx, s.cy);
}

// Prints whatever the inspection could gather, even from a damaged file, and gives the verdict
// last. The exit code is 1 for an invalid metafile as well as for an unreadable one.
int Info(const QString& name) {
  QByteArray bytes;
  if (!ReadFile(name, bytes)) {
    return 1;
  }
  const TEmfInspection inspection = quenda::emf::InspectMetafile(AsBytes(bytes));
  std::printf("%-22s%s (%lld bytes)\n", "file", qPrintable(name),
              static_cast<long long>(bytes.size()));
  // Without a header this block is left out, and the census and verdict still follow.
  if (const auto& h = inspection.Header) {
    PrintRect("bounds (pixels)", h->Bounds);
    PrintRect("frame (0.01 mm)", h->Frame);
    std::printf("%-22s0x%08X\n", "version", h->Version);
    std::printf("%-22s%u\n", "total bytes", h->TotalBytes);
    std::printf("%-22s%u\n", "records", h->RecordCount);
    std::printf("%-22s%u\n", "handles", h->HandleCount);
    std::printf("%-22s%u\n", "palette entries", h->PaletteEntries);
    PrintSize("device (pixels)", h->DevicePixels);
    PrintSize("device (mm)", h->DeviceMillimetres);
    if (h->DeviceMicrometres) {
      PrintSize("device (micrometres)", *h->DeviceMicrometres);
    }
    std::printf("%-22s%s\n", "created by", qPrintable(h->CreatedBy));
    std::printf("%-22s%s\n", "description", qPrintable(h->Description));
  }
  std::printf("record census (%llu read):\n", static_cast<unsigned long long>(inspection.Records));
  for (const auto& [type, count] : inspection.RecordCounts) {
    std::printf("  %-28s%llu\n", quenda::emf::RecordName(type).c_str(),
                static_cast<unsigned long long>(count));
  }
  if (inspection.Error) {
    std::printf("verdict: INVALID: %s\n", inspection.Error->c_str());
    return 1;
  }
  std::printf("verdict: valid\n");
  return 0;
}

// The largest image `render` makes on either side; a forged frame must not ask for more.
constexpr int kMaxRenderSide = 20000;
constexpr double kHundredthsOfMmPerInch = 2540;

// Usage errors are thrown before the try block, so they pass through to the caller, while
// TGdiError from checking, playing or saving becomes a message and exit code 1.
int Render(const QStringList& args) {
  quenda::app::TArguments arguments(args);
  const QString output = arguments.Required("-o");
  quenda::app::RequireExtension(output, "png");
  const auto dpiValue = arguments.Take("--dpi", 1);
  const auto widthValue = arguments.Take("--width", 1);
  // Both options fix the scale of the picture, so only one of them can be honoured.
  if (dpiValue && widthValue) {
    throw quenda::app::TUsageError{"--dpi and --width exclude each other"};
  }
  const int dpi = dpiValue ? quenda::app::ToInt(dpiValue->front(), "--dpi", 1, 2400) : 96;
  // 0 stands for "not given"; it cannot clash with a real width, since the range starts at 1.
  const int width =
      widthValue ? quenda::app::ToInt(widthValue->front(), "--width", 1, kMaxRenderSide) : 0;
  const QString input = arguments.Positional(1, 1).front();
  QByteArray bytes;
  if (!ReadFile(input, bytes)) {
    return 1;
  }
  try {
    const quenda::emf::TEmfHeader header = quenda::emf::ValidateMetafile(AsBytes(bytes));
    const double frameW = header.Frame.Width();
    const double frameH = header.Frame.Height();
    // The frame's width is a divisor below, and a side of zero or less gives no image.
    if (frameW <= 0 || frameH <= 0) {
      std::fprintf(stderr, "quenda-emf: %s has an empty frame, nothing to render\n",
                   qPrintable(input));
      return 1;
    }
    // A frame of 10583 x 7938 at 96 dpi gives 10583 * 96 / 2540 = 399.99 and a height of 300.02,
    // rounded to 400 x 300 below. The height follows from the width, so --width keeps the frame's
    // proportions too.
    const double w = width > 0 ? width : frameW * dpi / kHundredthsOfMmPerInch;
    const double h = w * frameH / frameW;
    // Tested while still floating point, before the conversion to int could overflow. An allowed
    // width can still fail through its height: 20000 wide with a frame twice as high as wide asks
    // for 40000.
    if (w < 1 || h < 1 || w > kMaxRenderSide || h > kMaxRenderSide) {
      std::fprintf(stderr, "quenda-emf: an image of %.0f x %.0f pixels is out of range\n", w, h);
      return 1;
    }
    QImage image(static_cast<int>(std::lround(w)), std::max(1, static_cast<int>(std::lround(h))),
                 QImage::Format_RGB32);
    // QImage leaves its pixels uninitialised, so the paper has to be painted before the records
    // are played over it.
    image.fill(Qt::white);
    {
      // The scope ends the device context first and then the painter, so painting on the image is
      // finished when it is saved.
      QPainter painter(&image);
      quenda::gdi::TPainterDc dc(painter);
      quenda::emf::PlayMetafile(AsBytes(bytes), dc, {0, 0, image.width(), image.height()});
    }
    // Reached only when playing did not throw, so a metafile that fails halfway leaves no partial
    // picture behind.
    quenda::app::SavePictureSafely(output, image);
  } catch (const quenda::gdi::TGdiError& e) {  // invalid metafiles included
    std::fprintf(stderr, "quenda-emf: %s: %s\n", qPrintable(input), e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  quenda::app::PrepareCommandLineTool();
  QGuiApplication app(argc, argv);
  return quenda::app::RunTool(
      {"quenda-emf", kUsage}, QCoreApplication::arguments().mid(1),
      [](QStringList args, QTextStream&, QTextStream&) {
        // The command is taken off the lambda's own copy of the arguments, which leaves just its
        // options and file name. No arguments at all give an empty command, which falls through to
        // the refusal.
        const QString command = args.isEmpty() ? QString() : args.takeFirst();
        if (command == u"info") {
          return Info(quenda::app::TArguments(args).Positional(1, 1).front());
        }
        if (command == u"render") {
          return Render(args);
        }
        // Nothing is returned after this call although the lambda yields an exit code, so
        // RefuseCommand must not come back.
        quenda::app::RefuseCommand(command);
      });
}
