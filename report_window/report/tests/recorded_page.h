/*
 * Lets tests check a page by what was recorded instead of by its pixels. ReadRecordedPage parses
 * the header, walks the records one by one, decodes each and files it in TRecordedPage by kind.
 * Order is kept within each list but not between them, so a test can tell which rectangle came
 * first, not whether it came before a text.
 */
#pragma once

// What a recorded report page draws, read back from its metafile: text runs with where they
// start and the rectangle that clips them, rectangles, ellipses and raster operations, in order.

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "platform/emf/byte_span.h"
#include "platform/emf/emf_header.h"
#include "platform/emf/emf_records.h"
#include "platform/emf/record_decoder.h"
#include "platform/emf/record_walker.h"

namespace quenda::report::testing {

struct TRecordedText {
  gdi::TPoint Reference;
  std::optional<gdi::TRect> Clip;
  QString Text;
};

struct TRecordedPage {
  std::vector<TRecordedText> Texts;
  std::vector<gdi::TRect> Rectangles;
  std::vector<gdi::TRect> Ellipses;
  std::vector<std::uint32_t> Rop2;
  int Pictures = 0;

  QStringList TextRuns() const {
    QStringList runs;
    for (const TRecordedText& text : Texts) {
      runs.push_back(text.Text);
    }
    return runs;
  }
};

inline TRecordedPage ReadRecordedPage(const QByteArray& emf) {
  const auto bytes = emf::AsBytes(emf);
  emf::TRecordWalker walker(bytes, emf::ParseHeader(bytes));
  TRecordedPage page;
  emf::TRecordView record;
  while (walker.Next(record)) {
    const emf::TEmfRecord decoded = emf::DecodeRecord(record);
    if (const auto* text = std::get_if<emf::TRecText>(&decoded)) {
      page.Texts.push_back({text->Reference, text->Rect, text->Text});
    } else if (const auto* shape = std::get_if<emf::TRecRect>(&decoded)) {
      // Rectangles and ellipses decode to the same structure, so only the record type tells them
      // apart; other types are passed over.
      if (shape->Type == emf::EMR_RECTANGLE) {
        page.Rectangles.push_back(shape->Rect);
      } else if (shape->Type == emf::EMR_ELLIPSE) {
        page.Ellipses.push_back(shape->Rect);
      }
    } else if (const auto* value = std::get_if<emf::TRecValue>(&decoded)) {
      // Other records that carry a single value share this structure, and only changes of the
      // raster operation are kept.
      if (value->Type == emf::EMR_SETROP2) {
        page.Rop2.push_back(value->Value);
      }
    } else if (std::holds_alternative<emf::TRecBlt>(decoded)) {
      ++page.Pictures;
    }
  }
  return page;
}

}  // namespace quenda::report::testing
