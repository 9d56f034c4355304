/*
 * Collects metafile pages in memory and turns them into drafts that are joined into one PDF.
 * BeginDoc opens the working file, RenderMetafile and NewPage fill FPages, DraftKeptPages turns
 * those pages into entries of FDrafts, and EndDoc hands the drafts to WriteFinishedPdf and commits
 * the file. Drafting splits the pages into consecutive parts that run on this thread and on
 * FHelpers. While they run, the parts only read FPages and write to slots of their own, so they
 * need no lock.
 */
#include "platform/pdf/pdf_writer.h"

#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <future>

#include "platform/app/file_errors.h"
#include "platform/app/safe_file.h"
#include "platform/pdf/glyph_catalogue.h"

namespace quenda::pdf {
namespace {

[[noreturn]] void Fail(app::TFileFailure failure, const QString& fileName, const QString& reason) {
  throw EPdfError(app::FileErrorMessage(failure, fileName, reason));
}

// Takes hundredths of a millimetre: 21000 x 29700 becomes 210 x 297 mm. The orientation stays
// Portrait even for a wide sheet, because width and height come already turned and Landscape would
// swap them again.
QPageLayout SheetLayout(std::int32_t width, std::int32_t height) {
  const QPageSize size(QSizeF(width / 100.0, height / 100.0), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return {size, QPageLayout::Portrait, QMarginsF()};
}

// A4, until the first SetPage.
constexpr std::int32_t kDefaultWidth = 21000;
constexpr std::int32_t kDefaultHeight = 29700;

// Fewer pages than this a thread are not worth a part of their own: each part draws the glyph
// page and is read back whole by the finishing step.
constexpr std::size_t kPagesPerPart = 6;

}  // namespace

TPdfWriter::TPdfWriter(int threads, std::size_t keptBytes)
    : FThreads(std::max(threads, 1)),
      FPageLayout(SheetLayout(kDefaultWidth, kDefaultHeight)),
      FKeptBytesAllowed(keptBytes) {
  // The calling thread drafts the first part itself, so eight threads need seven helpers.
  FHelpers.setMaxThreadCount(std::max(FThreads - 1, 1));
  FHelpers.setExpiryTimeout(-1);
}

TPdfWriter::~TPdfWriter() {
  Abandon();
}

// Returns the writer to the state without a document. The file name, page size, placement and
// dictionary items stay until BeginDoc resets them.
void TPdfWriter::Abandon() {
  FPages.clear();
  FKeptBytes = 0;
  FDrafts.clear();
  FTarget.reset();  // a save file that was not committed removes its working file
  FPageStarted = false;
  FEnded = false;
}

void TPdfWriter::BeginDoc(const QString& fileName) {
  Abandon();
  FFileName = fileName;
  FPageLayout = SheetLayout(kDefaultWidth, kDefaultHeight);
  FPlacement = {};
  FInfo.clear();
  if (const QString reason = app::UnwritableTargetReason(fileName); !reason.isEmpty()) {
    Fail(app::TFileFailure::Create, fileName, reason);
  }
  auto target = std::make_unique<QSaveFile>(fileName);
  if (!target->open(QIODevice::WriteOnly)) {
    Fail(app::TFileFailure::Create, fileName, target->errorString());
  }
  // Set last, so that a BeginDoc that throws leaves DocumentOpen() false.
  FTarget = std::move(target);
}

void TPdfWriter::RequireDocument() const {
  if (!DocumentOpen()) {
    throw EPdfError("No PDF document has been begun");
  }
}

void TPdfWriter::SetDocumentInfo(TPdfInfoItem item, const QString& text) {
  RequireDocument();
  if (text.isEmpty()) {
    FInfo.erase(item);
  } else {
    FInfo[item] = text;
  }
}

void TPdfWriter::SetPage(std::int32_t width, std::int32_t height) {
  RequireDocument();
  if (width <= 0 || height <= 0) {
    throw EPdfError(QStringLiteral("A page of %1 x %2 hundredths of a millimetre cannot be made")
                        .arg(width)
                        .arg(height)
                        .toStdString());
  }
  FPageLayout = SheetLayout(width, height);
}

void TPdfWriter::SetParameters(std::int32_t offsetX, std::int32_t offsetY, double converterX,
                               double converterY) {
  RequireDocument();
  FPlacement = {offsetX, offsetY, converterX, converterY};
}

// Does nothing when the current page exists already, so callers may ask each time. The layout is
// copied into the page here, which is why a later SetPage does not reach it.
void TPdfWriter::StartPage() {
  if (FPageStarted) {
    return;
  }
  FPages.push_back({FPageLayout, {}});
  FPageStarted = true;
}

void TPdfWriter::NewPage() {
  RequireDocument();
  if (FEnded) {
    return;
  }
  // Makes a page nobody drew on exist before it is left. Clearing the flag adds no page yet; the
  // next StartPage does, so one NewPage on an empty document followed by EndDoc gives two blank
  // pages.
  StartPage();
  FPageStarted = false;
  // Checked only at a page break, so a page's pictures are never divided between two drafts; a
  // single page may exceed the limit.
  if (FKeptBytes > FKeptBytesAllowed) {
    if (const std::optional<TFault> fault = DraftKeptPages()) {
      // Set before the throw, so that later pages are ignored and EndDoc adds no blank page after
      // the faulty one.
      FEnded = true;
      std::rethrow_exception(fault->Error);
    }
  }
}

void TPdfWriter::RenderMetafile(std::span<const std::uint8_t> emf) {
  RequireDocument();
  if (FEnded) {
    return;
  }
  StartPage();
  // The frame is worked out now, so a later SetParameters leaves this picture where it is. The
  // bytes are copied because the caller's span need not outlive the call.
  FPages.back().Pictures.push_back({PictureFrame(FPages.back().Layout, FPlacement),
                                    std::vector<std::uint8_t>(emf.begin(), emf.end())});
  FKeptBytes += emf.size();
}

// Passing `parts` itself gives the page count, the end of the last part. Twenty pages in three
// parts start at 0, 6 and 13 and end at 20. With no more parts than pages, no part is empty.
std::size_t TPdfWriter::FirstPageOf(std::size_t part, std::size_t parts) const {
  return FPages.size() * part / parts;
}

void TPdfWriter::OnEveryPart(std::size_t parts, const std::function<void(std::size_t part)>& work) {
  std::vector<std::future<void>> helpers;
  for (std::size_t part = 1; part < parts; ++part) {
    auto task = std::make_shared<std::packaged_task<void()>>([&work, part] { work(part); });
    helpers.push_back(task->get_future());
    FHelpers.start([task] { (*task)(); });
  }
  std::exception_ptr failure;
  try {
    work(0);
  } catch (...) {
    failure = std::current_exception();
  }
  // Waits for every helper even after a failure, since the tasks still refer to `work` and to the
  // caller's locals. This thread's failure is raised first, then the earliest part's.
  for (std::future<void>& helper : helpers) {
    try {
      helper.get();
    } catch (...) {
      if (!failure) {
        failure = std::current_exception();
      }
    }
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

std::optional<TPdfWriter::TFault> TPdfWriter::NoteGlyphs(std::size_t parts,
                                                         TGlyphCatalogue& catalogue) {
  std::vector<TGlyphCatalogue> noted(parts);
  std::vector<std::optional<TFault>> faults(parts);
  OnEveryPart(parts, [&](std::size_t part) {
    for (std::size_t index = FirstPageOf(part, parts); index < FirstPageOf(part + 1, parts);
         ++index) {
      const TPage& page = FPages[index];
      for (std::size_t picture = 0; picture < page.Pictures.size(); ++picture) {
        try {
          noted[part].Note(page.Pictures[picture].Emf, page.Layout, kEngineDotsPerInch,
                           page.Pictures[picture].Frame);
        } catch (...) {
          faults[part] = TFault{index, picture, std::current_exception()};
          // Leaves only this part; the others go on to their own end or first fault.
          return;
        }
      }
    }
  });
  for (const TGlyphCatalogue& part : noted) {
    catalogue.Add(part);
  }
  // Parts follow page order, so the first slot filled holds the earliest fault in the document,
  // whichever thread met its fault first.
  for (const std::optional<TFault>& fault : faults) {
    if (fault) {
      return fault;
    }
  }
  return std::nullopt;
}

TReadDraft TPdfWriter::DraftPart(std::size_t first, std::size_t end,
                                 const TGlyphCatalogue* catalogue, int number,
                                 std::optional<TFault>& fault) const {
  TPdfDraft draft(FFileName);
  // The glyph page comes before the part's own pages and borrows the size of the first. The flag
  // passed with the finished draft says whether it is there.
  if (catalogue != nullptr) {
    draft.StartPage(FPages[first].Layout);
    draft.Draw(*catalogue);
  }
  for (std::size_t index = first; index < end && !fault; ++index) {
    const TPage& page = FPages[index];
    draft.StartPage(page.Layout);
    for (std::size_t picture = 0; picture < page.Pictures.size(); ++picture) {
      try {
        draft.Render(page.Pictures[picture].Emf, page.Pictures[picture].Frame);
      } catch (...) {
        // A picture marked DrawnToFault is expected to throw again: its fault is already recorded,
        // and what it drew stays. A new fault ends this page here and the part through the loop
        // condition.
        if (!page.Pictures[picture].DrawnToFault) {
          fault = TFault{index, picture, std::current_exception()};
          break;
        }
      }
    }
  }
  return {draft.Finish(), catalogue != nullptr, number, FFileName};
}

std::optional<TPdfWriter::TFault> TPdfWriter::DraftKeptPages() {
  // After a NewPage that raised a fault nothing is kept, so EndDoc passes here and does not raise
  // the same fault twice.
  if (FPages.empty()) {
    return std::nullopt;
  }
  // With eight threads, 5 pages make one part, 30 make five and 100 are held to eight.
  const auto partsFor = [this](std::size_t pages) {
    return std::clamp<std::size_t>(pages / kPagesPerPart, 1, static_cast<std::size_t>(FThreads));
  };
  std::size_t parts = partsFor(FPages.size());
  TGlyphCatalogue catalogue;
  std::optional<TFault> fault;
  // A single part has no fonts to share with others, so it skips the noting pass and meets any
  // fault while drafting.
  if (parts > 1) {
    fault = NoteGlyphs(parts, catalogue);
    if (fault) {
      // The pages end with the malformed picture, drawn as far as it goes.
      FPages.resize(fault->Page + 1);
      // A fault in picture 2 of page 13 keeps pages 0 to 13, the last with pictures 0 to 2. Those
      // 14 pages then make at most two parts.
      FPages.back().Pictures.resize(fault->Picture + 1);
      FPages.back().Pictures.back().DrawnToFault = true;
      parts = partsFor(FPages.size());
    }
  }
  const TGlyphCatalogue* shared = parts > 1 && !catalogue.Empty() ? &catalogue : nullptr;
  std::vector<std::optional<TReadDraft>> drafts(parts);
  std::vector<std::optional<TFault>> faults(parts);
  // Numbers run on from the drafts of earlier batches: with five there already, the first part
  // gets 6.
  const int drafted = static_cast<int>(FDrafts.size());
  OnEveryPart(parts, [&](std::size_t part) {
    drafts[part] = DraftPart(FirstPageOf(part, parts), FirstPageOf(part + 1, parts), shared,
                             drafted + static_cast<int>(part) + 1, faults[part]);
  });
  // A fault met only while drafting ends the pages in its part: the parts after it are dropped.
  for (std::size_t part = 0; part < parts; ++part) {
    FDrafts.push_back(std::move(*drafts[part]));
    if (faults[part]) {
      fault = faults[part];
      break;
    }
  }
  FPages.clear();
  FKeptBytes = 0;
  return fault;
}

void TPdfWriter::EndDoc() {
  RequireDocument();
  // Whatever happens below, the writer is closed afterwards.
  struct TClose {
    TPdfWriter& Writer;
    ~TClose() { Writer.Abandon(); }
  } close{*this};
  // A page asked for last is part of the document, blank; so is the one page of a document
  // without any.
  if (!FEnded) {
    StartPage();
  }
  const std::optional<TFault> fault = DraftKeptPages();
  WriteFinishedPdf(FDrafts, FInfo, FFileName, *FTarget);
  // Cleared so that the value passed on below cannot be left over from an earlier call.
  errno = 0;
  if (!FTarget->flush() || !FTarget->commit()) {
    Fail(app::TFileFailure::Write, FFileName, app::WriteFailureReason(*FTarget, errno));
  }
  // Raised only after the commit, so the shortened document is already in place.
  if (fault) {
    std::rethrow_exception(fault->Error);
  }
}

}  // namespace quenda::pdf
