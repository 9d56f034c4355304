#include "platform/pdf/pdf_writer.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>

#include "platform/app/file_errors.h"
#include "platform/app/safe_file.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/painter_dc.h"
#include "platform/pdf/pdf_finishing.h"

namespace quenda::pdf {
namespace {

// Fine enough that rounding a page's coordinates to device pixels moves nothing visibly
// (1/1200 inch is about 0.02 mm), and Qt's own default for PDF.
constexpr int kEngineDotsPerInch = 1200;
constexpr double kHundredthsOfMmPerInch = 2540;

[[noreturn]] void Fail(app::TFileFailure failure, const QString& fileName, const QString& reason) {
  throw EPdfError(app::FileErrorMessage(failure, fileName, reason));
}

QPageLayout SheetLayout(std::int32_t width, std::int32_t height) {
  const QPageSize size(QSizeF(width / 100.0, height / 100.0), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return {size, QPageLayout::Portrait, QMarginsF()};
}

// A4, until the first SetPage.
constexpr std::int32_t kDefaultWidth = 21000;
constexpr std::int32_t kDefaultHeight = 29700;

}  // namespace

TPdfWriter::TPdfWriter() : FPageLayout(SheetLayout(kDefaultWidth, kDefaultHeight)) {}

TPdfWriter::~TPdfWriter() {
  Abandon();
}

void TPdfWriter::Abandon() {
  if (FPainter.isActive()) {
    FPainter.end();
  }
  FEngine.reset();
  FEngineOutput.reset();
  FTarget.reset();  // a save file that was not committed removes its working file
  FPageStarted = false;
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
  // Qt's engine writes a first draft, which the finishing step reads back to add the
  // information items.
  auto draft = std::make_unique<QTemporaryFile>();
  if (!draft->open()) {
    Fail(app::TFileFailure::Create, draft->fileTemplate(), draft->errorString());
  }
  FEngine = std::make_unique<QPdfWriter>(draft.get());
  FEngine->setResolution(kEngineDotsPerInch);
  FEngineOutput = std::move(draft);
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

void TPdfWriter::StartPage() {
  if (FPageStarted) {
    return;
  }
  FEngine->setPageLayout(FPageLayout);
  errno = 0;
  const bool started = FPainter.isActive() ? FEngine->newPage() : FPainter.begin(FEngine.get());
  if (!started) {
    // Starting a page writes the one before into the draft.
    if (FEngineOutput->error() != QFileDevice::NoError) {
      FailWritingDraft(errno);
    }
    Fail(app::TFileFailure::Write, FFileName, QStringLiteral("The page could not be started."));
  }
  FPageStarted = true;
}

void TPdfWriter::FailWritingDraft(int error) const {
  Fail(app::TFileFailure::Write, FFileName,
       QStringLiteral("%1 (its draft in \"%2\")")
           .arg(app::WriteFailureReason(*FEngineOutput, error),
                QFileInfo(FEngineOutput->fileName()).absolutePath()));
}

void TPdfWriter::NewPage() {
  RequireDocument();
  StartPage();
  FPageStarted = false;
}

void TPdfWriter::RenderMetafile(std::span<const std::uint8_t> emf) {
  RequireDocument();
  StartPage();
  const gdi::TDeviceMetrics metrics = gdi::TDeviceMetrics::Of(*FEngine);
  const auto pixels = [](std::int32_t hundredthsOfMm) {
    return static_cast<std::int32_t>(
        std::lround(hundredthsOfMm * kEngineDotsPerInch / kHundredthsOfMmPerInch));
  };
  const std::int32_t left = pixels(FPlacement.OffsetX);
  const std::int32_t top = pixels(FPlacement.OffsetY);
  const gdi::TRect page{
      left, top,
      left + static_cast<std::int32_t>(std::lround(FEngine->width() * FPlacement.ConverterX)),
      top + static_cast<std::int32_t>(std::lround(FEngine->height() * FPlacement.ConverterY))};
  gdi::TPainterDc dc(FPainter, metrics);
  emf::PlayMetafile(emf, dc, page);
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
  StartPage();
  if (!FPainter.end()) {
    Fail(app::TFileFailure::Write, FFileName, QStringLiteral("The pages could not be completed."));
  }
  FEngine.reset();
  errno = 0;
  if (!FEngineOutput->flush() || FEngineOutput->error() != QFileDevice::NoError) {
    FailWritingDraft(errno);
  }
  WriteFinishedPdf(FEngineOutput->fileName(), FInfo, FFileName, *FTarget);
  errno = 0;
  if (!FTarget->flush() || !FTarget->commit()) {
    Fail(app::TFileFailure::Write, FFileName, app::WriteFailureReason(*FTarget, errno));
  }
}

}  // namespace quenda::pdf
