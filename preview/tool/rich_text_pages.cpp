/*
 * Turns a rich-text file into a page file: what the reader gives is painted into the rectangle
 * inside the margins of a preview document, which is then saved. The reader's warnings go to the
 * error stream without stopping the work, while its errors are raised again with the file's name
 * in front. The units are set before the paper size, and the document is saved only after
 * recording has ended.
 */
#include "preview/tool/rich_text_pages.h"

#include <stdexcept>

#include "preview/document/preview_document.h"

namespace quenda::preview::tool {

namespace {

constexpr int kDefaultMarginMm = 20;

}  // namespace

richtext::TRtfDocument ReadRichTextForCommand(const QString& fileName, QTextStream& err) {
  try {
    richtext::TRtfDocument document = richtext::ReadRtfFile(fileName);
    for (const QString& warning : document.Warnings) {
      err << "quenda-rtf: " << fileName << ": " << warning << '\n';
    }
    return document;
  } catch (const richtext::ERtfError& error) {
    throw std::runtime_error(fileName.toStdString() + ": " + error.what());
  }
}

int RichTextPagesCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  TArguments arguments(args);
  const QString output = arguments.Required("-o");
  const auto size = arguments.Take("--size", 2);
  const auto margin = arguments.Take("--margin", 1);
  const QString input = arguments.Positional(1, 1).front();
  TPreviewDocument document;
  document.SetUnits(mmHiMetric);
  if (size) {
    document.SetPaperSizeOrientation(ToInt((*size)[0], "W", 1, 10'000'000),
                                     ToInt((*size)[1], "H", 1, 10'000'000), poPortrait);
  }
  // With the defaults on A4 (21000 by 29700), 20 mm become 2000, so the text runs from 2000 to
  // 19000 across and from 2000 to 27700 down.
  const int marginHundredths =
      (margin ? ToInt(margin->front(), "MM", 0, 10'000) : kDefaultMarginMm) * 100;
  const gdi::TRect textRect{marginHundredths, marginHundredths,
                            document.PaperWidth() - marginHundredths,
                            document.PaperHeight() - marginHundredths};
  // Equal edges are refused too: a margin of 105 mm on A4 puts both the left and the right edge at
  // 10500.
  if (textRect.Right <= textRect.Left || textRect.Bottom <= textRect.Top) {
    throw TUsageError{QStringLiteral("the margin leaves no room on the paper")};
  }
  // Read before BeginDoc, so a file that cannot be read leaves no recording open.
  const richtext::TRtfDocument text = ReadRichTextForCommand(input, err);
  document.BeginDoc();
  try {
    document.PaintRichText(textRect, *text.Document, 0);
  } catch (...) {
    // Dropped while still recording, the document was seen to corrupt memory on its way out.
    document.EndDoc();
    throw;
  }
  document.EndDoc();
  document.SaveToFile(output);
  // The pages the file holds: a text without characters still fills the first page, blank.
  out << "Wrote " << document.TotalPages() << " page(s) to " << output << '\n';
  return 0;
}

}  // namespace quenda::preview::tool
