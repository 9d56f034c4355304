#include "preview/tool/pages_commands.h"

#include <QImage>
#include <optional>

#include "platform/app/file_errors.h"
#include "platform/emf/emf_error.h"
#include "preview/document/gdi_plus_subset.h"
#include "preview/document/preview_document.h"
#include "preview/store/emf_image_frame.h"
#include "preview/store/file_transfer.h"
#include "preview/store/page_file.h"
#include "preview/tool/command_arguments.h"

namespace quenda::preview::tool {

namespace {

// "--dpi N" when given.
std::optional<int> TakeDotsPerInch(TArguments& arguments) {
  const auto value = arguments.Take("--dpi", 1);
  return value ? std::optional(ToInt(value->front(), "--dpi", 1, 1200)) : std::nullopt;
}

QString Millimetres(std::int64_t hundredths) {
  return QString::number(static_cast<double>(hundredths) / 100.0, 'f', 2);
}

// The page file is read with a cache of one page, so that a document of any length is copied
// to the temporary file undecoded and its pages are checked one at a time.
struct TLoadedFile {
  TPageInfo Info;
  TMetafileList Pages;

  explicit TLoadedFile(const QString& fileName) {
    Pages.SetCacheSize(1);
    LoadPageFile(fileName, Info, Pages);
  }

  int PageIndex(const QString& text) const {
    if (Pages.Count() == 0) {
      throw std::runtime_error("the file holds no pages");
    }
    return ToInt(text, "PAGE", 1, Pages.Count()) - 1;
  }
};

std::int64_t StoredBytes(const TMetafileEntry& entry) {
  return entry.States().testFlag(msInStorage) ? entry.Size() : entry.Metafile()->Bytes().size();
}

// The name the preview document gives the file's paper among the selected printer's forms.
QString FormDescription(const QString& fileName) {
  TPreviewDocument document;
  if (!document.PrinterInstalled()) {
    return QStringLiteral("none (no printer installed)");
  }
  document.SetCacheSize(1);
  document.LoadFromFile(fileName);
  const QString name = document.FormName();
  return document.IsDummyFormName() ? name + QStringLiteral(" (not a form of the printer)") : name;
}

}  // namespace

int InfoCommand(const QStringList& args, QTextStream& out) {
  const QString fileName = TArguments(args).Positional(1, 1).front();
  TLoadedFile file(fileName);
  const TPageInfo& info = file.Info;
  out << "File: " << fileName << '\n'
      << "Paper: " << PaperTypeName(info.PaperType) << " (type " << info.PaperType << ")\n"
      << "Orientation: " << (info.Orientation == poLandscape ? "landscape" : "portrait") << '\n'
      << "Size: " << Millimetres(info.Width) << " x " << Millimetres(info.Height) << " mm ("
      << info.Width << " x " << info.Height << " hundredths of a millimetre)\n"
      << "Form: " << FormDescription(fileName) << '\n'
      << "Pages: " << file.Pages.Count() << '\n';
  int invalid = 0;
  for (int i = 0; i < file.Pages.Count(); ++i) {
    out << "  Page " << i + 1 << ": " << StoredBytes(file.Pages.PeekEntry(i)) << " bytes, ";
    try {
      const emf::TMetafile& page = file.Pages.Metafiles(i);
      out << Millimetres(page.MMWidth()) << " x " << Millimetres(page.MMHeight()) << " mm, valid\n";
    } catch (const emf::EInvalidMetafile& error) {
      out << "invalid: " << error.what() << '\n';
      ++invalid;
    }
  }
  return invalid == 0 ? 0 : 1;
}

int ExtractCommand(const QStringList& args, QTextStream& out) {
  TArguments arguments(args);
  const QString output = arguments.Required("-o");
  const QStringList positional = arguments.Positional(2, 2);
  TLoadedFile file(positional[0]);
  const int index = file.PageIndex(positional[1]);
  const QByteArray bytes = file.Pages.Metafiles(index).Bytes();
  WriteToFileSafely(output, [&](QIODevice& device) {
    if (device.write(bytes) != bytes.size()) {
      throw std::runtime_error(
          app::FileErrorMessage(app::TFileFailure::Write, output, device.errorString()));
    }
  });
  out << "Page " << index + 1 << " written to " << output << " (" << bytes.size() << " bytes)\n";
  return 0;
}

int PackCommand(const QStringList& args, QTextStream& out) {
  TArguments arguments(args);
  const QString output = arguments.Required("-o");
  const bool landscape = arguments.TakeFlag("--landscape");
  TPageInfo info;
  info.Orientation = landscape ? poLandscape : poPortrait;
  if (const auto size = arguments.Take("--size", 2)) {
    info.Width = ToInt((*size)[0], "W", 1, 10'000'000);
    info.Height = ToInt((*size)[1], "H", 1, 10'000'000);
  } else if (landscape) {
    std::swap(info.Width, info.Height);
  }
  // The size is given as shown; paper types are listed by their portrait size.
  info.PaperType = landscape ? FindPaperTypeBySize(info.Height, info.Width, mmHiMetric)
                             : FindPaperTypeBySize(info.Width, info.Height, mmHiMetric);
  const QStringList inputs = arguments.Positional(1, INT32_MAX);
  TMetafileList pages;
  for (const QString& input : inputs) {
    emf::TMetafile page;
    // What is wrong with the file is told with its name.
    ReadFromFile(input, [&page](QIODevice& device) { page.SetBytes(ReadEmfImage(device)); });
    pages.Add(page);
  }
  SavePageFile(output, info, pages);
  out << "Wrote " << pages.Count() << " page(s) to " << output << ", paper "
      << PaperTypeName(info.PaperType) << (landscape ? " landscape" : " portrait") << '\n';
  return 0;
}

int RenderCommand(const QStringList& args, QTextStream& out) {
  TArguments arguments(args);
  const QString output = arguments.Required("-o");
  const int dpi = TakeDotsPerInch(arguments).value_or(96);
  const QStringList positional = arguments.Positional(2, 2);
  TLoadedFile file(positional[0]);
  const int index = file.PageIndex(positional[1]);
  const QImage image = gdiPlus().CreateBitmap(file.Pages.Metafiles(index), Qt::white, dpi);
  WriteToFileSafely(output, [&image](QIODevice& device) {
    if (!image.save(&device, "PNG")) {
      throw std::runtime_error("cannot encode the image as PNG");
    }
  });
  out << "Page " << index + 1 << " rendered to " << output << " (" << image.width() << " x "
      << image.height() << " pixels at " << dpi << " dpi)\n";
  return 0;
}

int TiffCommand(const QStringList& args, QTextStream& out) {
  TArguments arguments(args);
  const QString output = arguments.Required("-o");
  const int dpi = TakeDotsPerInch(arguments).value_or(0);
  const QString input = arguments.Positional(1, 1).front();
  TPreviewDocument document;
  if (!document.CanSaveAsTIF()) {
    throw std::runtime_error("TIFF export is turned off (QUENDA_SMOOTH_DRAWING=0)");
  }
  document.SetCacheSize(1);
  document.LoadFromFile(input);
  if (document.TotalPages() == 0) {
    throw std::runtime_error("the file holds no pages");
  }
  const int frames = document.SaveAsTIF(output, dpi);
  if (frames == 0) {
    throw std::runtime_error("no page could be written to " + output.toStdString());
  }
  out << frames << " frame(s) written to " << output << '\n';
  return 0;
}

}  // namespace quenda::preview::tool
