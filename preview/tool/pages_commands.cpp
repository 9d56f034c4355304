/*
 * Implements the command-line operations on page files: describing, extracting, packing,
 * rendering, exporting to TIFF or PDF, and printing. A command takes its options first and its
 * positional arguments after them, then loads the file, does its work and writes a short report to
 * the given stream. Inspection and single-page commands go through TLoadedFile, while export and
 * printing use a TPreviewDocument; both are set to a cache of one page before loading. The
 * returned number is the exit status, and failures outside the page check and the job result leave
 * as exceptions.
 */
#include "preview/tool/pages_commands.h"

#include <QFileInfo>
#include <QImage>
#include <cerrno>
#include <optional>

#include "platform/app/command_arguments.h"
#include "platform/app/file_errors.h"
#include "platform/app/picture_file.h"
#include "platform/app/safe_file.h"
#include "platform/emf/emf_error.h"
#include "platform/printing/printer.h"
#include "platform/printing/spooled_job.h"
#include "preview/document/gdi_plus_subset.h"
#include "preview/document/preview_document.h"
#include "preview/store/emf_image_frame.h"
#include "preview/store/file_transfer.h"
#include "preview/store/page_file.h"

namespace quenda::preview::tool {

namespace {

constexpr char kTiffTurnedOff[] = "TIFF export is turned off (QUENDA_SMOOTH_DRAWING=0)";

// "--dpi N" when given.
std::optional<int> TakeDotsPerInch(TArguments& arguments) {
  // Without the option the result is empty, so that the caller can choose its own default: 96 for
  // rendering, 0 for TIFF.
  const auto value = arguments.Take("--dpi", 1);
  return value ? std::optional(ToInt(value->front(), "--dpi", 1, 1200)) : std::nullopt;
}

// Two decimals show the hundredths in full: 21000 becomes "210.00".
QString Millimetres(std::int64_t hundredths) {
  return QString::number(static_cast<double>(hundredths) / 100.0, 'f', 2);
}

// The page file is read with a cache of one page, so that a document of any length is copied
// to the temporary file undecoded and its pages are checked one at a time.
struct TLoadedFile {
  TPageInfo Info;
  TMetafileList Pages;

  explicit TLoadedFile(const QString& fileName) {
    // The size has to be set before the load, since it decides whether the pages go to storage or
    // stay in memory.
    Pages.SetCacheSize(1);
    LoadPageFile(fileName, Info, Pages);
  }

  // Turns the page number typed by the user, counted from 1, into a list index. The empty file is
  // refused first, because the range 1 to 0 would admit no number and the message would mislead.
  int PageIndex(const QString& text) const {
    if (Pages.Count() == 0) {
      throw std::runtime_error("the file holds no pages");
    }
    return ToInt(text, "PAGE", 1, Pages.Count()) - 1;
  }
};

// Gives the size without fetching the page. A stored entry knows its size; a page held in memory
// alone, as in a file of one page, is measured by its bytes.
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
    // The size is written before the page is fetched, so a page that turns out invalid still has
    // it on its line, and the handler below completes that line. The loop then goes on to the next
    // page.
    out << "  Page " << i + 1 << ": " << StoredBytes(file.Pages.PeekEntry(i)) << " bytes, ";
    try {
      const emf::TMetafile& page = file.Pages.Metafiles(i);
      out << Millimetres(page.MMWidth()) << " x " << Millimetres(page.MMHeight()) << " mm, valid\n";
    } catch (const emf::EInvalidMetafile& error) {
      out << "invalid: " << error.what() << '\n';
      ++invalid;
    }
  }
  // A single invalid page is enough for status 1, although the whole report has been written.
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
    // Cleared so that an error left over from an earlier call is not reported as the reason for
    // this write.
    errno = 0;
    // A short count is treated like an outright error, since a cut-off metafile is of no use.
    if (device.write(bytes) != bytes.size()) {
      throw std::runtime_error(app::FileErrorMessage(app::TFileFailure::Write, output,
                                                     app::WriteFailureReason(device, errno)));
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
  // Width and height are in hundredths of a millimetre. A given size is kept as typed even with
  // --landscape; the default size is the one that gets swapped. So --landscape --size 29700 21000
  // keeps that shape, and the paper is looked up as 21000 x 29700.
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
  // The name is checked before the file is loaded, so a wrong extension costs no rendering.
  app::RequireExtension(output, "png");
  const int dpi = TakeDotsPerInch(arguments).value_or(96);
  const QStringList positional = arguments.Positional(2, 2);
  TLoadedFile file(positional[0]);
  const int index = file.PageIndex(positional[1]);
  const QImage image = gdiPlus().CreateBitmap(file.Pages.Metafiles(index), Qt::white, dpi);
  app::SavePictureSafely(output, image);
  out << "Page " << index + 1 << " rendered to " << output << " (" << image.width() << " x "
      << image.height() << " pixels at " << dpi << " dpi)\n";
  return 0;
}

int TiffCommand(const QStringList& args, QTextStream& out) {
  TArguments arguments(args);
  const QString output = arguments.Required("-o");
  // The option accepts 1 to 1200, so 0 can stand for "not given" when it is passed on to
  // SaveAsTIF.
  const int dpi = TakeDotsPerInch(arguments).value_or(0);
  const QString input = arguments.Positional(1, 1).front();
  TPreviewDocument document;
  // Asked before loading, so the refusal comes at once. SaveEveryPageAsTIF asks again because it
  // can be called with a document from elsewhere.
  if (!document.CanSaveAsTIF()) {
    throw std::runtime_error(kTiffTurnedOff);
  }
  document.SetCacheSize(1);
  document.LoadFromFile(input);
  if (document.TotalPages() == 0) {
    throw std::runtime_error("the file holds no pages");
  }
  const int frames = SaveEveryPageAsTIF(document, output, dpi);
  out << frames << " frame(s) written to " << output << '\n';
  return 0;
}

int PdfCommand(const QStringList& args, QTextStream& out) {
  TArguments arguments(args);
  const QString output = arguments.Required("-o");
  const QString input = arguments.Positional(1, 1).front();
  TPreviewDocument document;
  // Checked before the load, so a long file is not read for an export that cannot take place.
  if (!document.CanSaveAsPDF()) {
    throw EPDFLibraryError();
  }
  document.SetCacheSize(1);
  document.LoadFromFile(input);
  document.SaveAsPDF(output);
  out << document.TotalPages() << " page(s) written to " << output << '\n';
  return 0;
}

// Succeeds when the number of frames written equals the number of pages. Any other count throws
// from inside the callback, so that a partial file counts as a failed write and not as a result.
int SaveEveryPageAsTIF(TPreviewDocument& document, const QString& target, int dotsPerInch) {
  if (!document.CanSaveAsTIF()) {
    throw std::runtime_error(kTiffTurnedOff);
  }
  int frames = 0;
  app::WriteFileSafelyByName(target, [&](const QString& file) {
    frames = document.SaveAsTIF(file, dotsPerInch);
    const int pages = document.TotalPages();
    if (frames == pages) {
      return;
    }
    // The document's own explanation comes first, and the general write error stands in when it
    // has none. The count is added when something was written, as in "Only 3 of 5 pages could be
    // written."
    QString reason = document.TIFFRefusal();
    if (reason.isEmpty()) {
      reason = QString::fromStdString(
          app::FileErrorMessage(app::TFileFailure::Write, file, "A page was left out."));
    }
    if (frames > 0) {
      reason += QStringLiteral(" Only %1 of %2 pages could be written.").arg(frames).arg(pages);
    }
    throw std::runtime_error(reason.toStdString());
  });
  return frames;
}

// Turns "3-5,8" into {3, 5} and {8, 8}: a single page splits into one part, which serves as both
// first and last. Ranges stay in the order typed and are not merged. The document's length is not
// known yet, so PagesOf checks against it later.
QList<TPageRange> ParsePageRanges(const QString& text) {
  QList<TPageRange> ranges;
  for (const QString& item : text.split(',')) {
    const QStringList bounds = item.split('-');
    if (bounds.size() > 2) {
      throw TUsageError{QStringLiteral("\"%1\" is neither a page nor a range").arg(item)};
    }
    const int first = ToInt(bounds.front(), "a page in --pages", 1, INT32_MAX);
    const int last = ToInt(bounds.back(), "a page in --pages", 1, INT32_MAX);
    if (last < first) {
      throw TUsageError{QStringLiteral("the range \"%1\" runs backwards").arg(item)};
    }
    ranges.append({first, last});
  }
  return ranges;
}

TIntegerList PagesOf(const QList<TPageRange>& ranges, int pageCount) {
  // Every range is held against the document before a page is listed, so that no loop runs
  // over numbers the document does not bound.
  for (const TPageRange& range : ranges) {
    if (range.Last > pageCount) {
      // Names the first page that does not exist. With five pages, "3-9" reports page 6 and "8-9"
      // reports page 8.
      throw std::runtime_error(QStringLiteral("page %1 does not exist: the file has %2 page(s)")
                                   .arg(std::max(range.First, pageCount + 1))
                                   .arg(pageCount)
                                   .toStdString());
    }
  }
  TIntegerList pages;
  for (const TPageRange& range : ranges) {
    for (int page = range.First; page <= range.Last; ++page) {
      pages.Add(page);
    }
  }
  return pages;
}

// Prints the request id and, if asked, waits for the job to end. Without an id there is nothing to
// report or wait for, which counts as success.
int ReportRequest(const QString& requestId, bool wait, QTextStream& out) {
  if (requestId.isEmpty()) {
    return 0;
  }
  // The line is flushed so that the id can be seen while the wait below blocks.
  out << "request id is " << requestId << Qt::endl;
  if (!wait) {
    return 0;
  }
  const printing::TJobEnd end = printing::WaitForJobEnd(requestId);
  out << requestId << ' ' << printing::JobEndText(end) << '\n';
  return end == printing::TJobEnd::Completed ? 0 : 1;
}

int PrintCommand(const QStringList& args, QTextStream& out, QTextStream& progress) {
  TArguments arguments(args);
  const auto printerName = arguments.Take("--printer", 1);
  const auto pageList = arguments.Take("--pages", 1);
  const bool wait = arguments.TakeFlag("--wait");
  const QString input = arguments.Positional(1, 1).front();
  // The ranges are parsed before a printer is selected or the file is loaded, so a mistyped list
  // fails early.
  const QList<TPageRange> ranges =
      pageList ? ParsePageRanges(pageList->front()) : QList<TPageRange>{};

  printing::TPrinter& printer = printing::TPrinter::Global();
  printer.SelectNamed(printerName ? std::optional<QString>(printerName->front()) : std::nullopt);

  TPreviewDocument document(printer);
  document.SetCacheSize(1);
  document.LoadFromFile(input);
  const int pageCount = document.TotalPages();
  // Without --pages the range is 1 to the page count. For an empty file that is 1 to 0, which
  // passes the check and lists nothing, and the test below reports it.
  const TIntegerList pages =
      pageList ? PagesOf(ranges, pageCount) : PagesOf({{1, pageCount}}, pageCount);
  if (pages.Count() == 0) {
    throw std::runtime_error("the file holds no pages");
  }

  document.SetPrintJobTitle(QFileInfo(input).fileName());
  // The document prints on its own paper: the printer takes the file's paper and orientation.
  document.OnProgress = [&progress](TPreviewDocument&, int done, int total) {
    // `done` counts finished pages, so done + 1 is the one in progress. The last call, with done
    // equal to total, has no page left to announce.
    if (done < total) {
      progress << "page " << done + 1 << " of " << total << Qt::endl;
    }
  };
  // Starts as false and is set by the handler, so a job whose end is not reported counts as
  // aborted, just like one the printer flags.
  bool finished = false;
  document.OnAfterPrint = [&finished, &printer](TPreviewDocument&) {
    finished = !printer.Aborted();
  };
  document.PrintPagesEx(pages);
  if (!finished) {
    throw std::runtime_error("the print job was aborted");
  }
  out << "Printed " << pages.Count() << " page(s) of " << input << " on "
      << printer.Device()->Name() << '\n';
  return ReportRequest(printer.LastRequestId(), wait, out);
}

int PrintersCommand(const QStringList& args, QTextStream& out) {
  // The result is not used; the call is there to insist on zero positional arguments.
  TArguments(args).Positional(0, 0);
  const printing::TPrinter& printer = printing::TPrinter::Global();
  // Having no printer is a valid answer to this question, so the status is still 0.
  if (!printer.Installed()) {
    out << "No printer is installed.\n";
    return 0;
  }
  const QStringList names = printer.Printers();
  for (int i = 0; i < names.size(); ++i) {
    out << names[i] << (i == printer.DefaultIndex() ? " (default)" : "") << '\n';
  }
  return 0;
}

}  // namespace quenda::preview::tool
