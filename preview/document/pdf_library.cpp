/*
 * Passes the operations of a PDF export on to a table of callable entries, which either wrap the
 * built-in writer or are supplied by whoever constructs the library. An operation fetches the
 * table through Entries(), has Require() check its entry, and calls it; document information is
 * the exception and puts up with a missing entry. Names and texts cross the table as bytes,
 * encoded on the calling side and decoded again inside the writer's entries. No order of calls is
 * checked here.
 */
#include "preview/document/pdf_library.h"

#include <QFile>
#include <QGuiApplication>

#include "platform/emf/byte_span.h"
#include "platform/pdf/pdf_writer.h"

namespace quenda::preview {

TPdfLibrary::TPdfLibrary(int threads) {
  // The cast gives null both without an application and with one that has no GUI; FEntries then
  // stays empty and Exists() answers false.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    FWriter = std::make_unique<pdf::TPdfWriter>(threads);
    FEntries = WriterEntries(*FWriter);
  }
}

TPdfLibrary::TPdfLibrary(std::optional<TPdfEntries> entries) : FEntries(std::move(entries)) {}

// Defined here, where TPdfWriter is a complete type; the header only declares it, and the
// unique_ptr needs the whole class to delete it.
TPdfLibrary::~TPdfLibrary() = default;

// The entries hold a reference to `writer`, so it must outlive them and every copy of them.
TPdfEntries TPdfLibrary::WriterEntries(pdf::TPdfWriter& writer) {
  TPdfEntries entries;
  entries.pBeginDoc = [&writer](const QByteArray& fileName) {
    writer.BeginDoc(QFile::decodeName(fileName));
    return 0;
  };
  entries.pEndDoc = [&writer] {
    writer.EndDoc();
    return 0;
  };
  entries.pNewPage = [&writer] {
    writer.NewPage();
    return 0;
  };
  entries.pPrintPageMemory = [&writer](const char* buffer, std::int32_t bufferSize) {
    // `bufferSize` must not be negative, since the conversion to std::size_t would turn it into a
    // huge length.
    writer.RenderMetafile(
        {reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(bufferSize)});
    return 0;
  };
  entries.pPrintPageFile = [&writer](const QByteArray& fileName) {
    // The file is loaded as a metafile first, so it is rendered by the same call as a page in
    // memory.
    emf::TMetafile metafile;
    metafile.LoadFromFile(QFile::decodeName(fileName));
    writer.RenderMetafile(emf::AsBytes(metafile.Bytes()));
    return 0;
  };
  entries.pSetParameters = [&writer](std::int32_t offsetX, std::int32_t offsetY, double converterX,
                                     double converterY) {
    writer.SetParameters(offsetX, offsetY, converterX, converterY);
    return 0;
  };
  // The sheet's size says all: the paper code and the orientation name it for printers.
  entries.pSetPage = [&writer](std::int32_t /*paperCode*/, std::int32_t /*orientation*/,
                               std::int32_t width, std::int32_t height) {
    writer.SetPage(width, height);
    return 0;
  };
  entries.pSetDocumentInfo = [&writer](std::int32_t field, const QByteArray& text) {
    // Only codes 0 to 4 reach the writer. The cast below passes the number on unchanged, so
    // TPdfInfoItem must keep the same codes.
    if (field < diProducer || field > diTitle) {
      return -1;
    }
    writer.SetDocumentInfo(static_cast<pdf::TPdfInfoItem>(field), QString::fromLocal8Bit(text));
    return 0;
  };
  return entries;
}

template <class Entry>
const Entry& TPdfLibrary::Require(const Entry& entry) const {
  // An empty std::function tests false; calling it would raise std::bad_function_call instead of
  // the library's own error.
  if (!entry) {
    throw EPDFLibraryError();
  }
  return entry;
}

const TPdfEntries& TPdfLibrary::Entries() const {
  // A missing library is presented as a table with no entries, so Require() covers both cases.
  static const TPdfEntries none;
  return FEntries ? *FEntries : none;
}

int TPdfLibrary::BeginDoc(const QString& fileName) {
  return Require(Entries().pBeginDoc)(QFile::encodeName(fileName));
}

int TPdfLibrary::EndDoc() {
  return Require(Entries().pEndDoc)();
}

int TPdfLibrary::NewPage() {
  return Require(Entries().pNewPage)();
}

int TPdfLibrary::RenderMemory(const char* buffer, std::int32_t bufferSize) {
  return Require(Entries().pPrintPageMemory)(buffer, bufferSize);
}

int TPdfLibrary::RenderFile(const QString& fileName) {
  return Require(Entries().pPrintPageFile)(QFile::encodeName(fileName));
}

int TPdfLibrary::SetParameters(std::int32_t offsetX, std::int32_t offsetY, double converterX,
                               double converterY) {
  return Require(Entries().pSetParameters)(offsetX, offsetY, converterX, converterY);
}

int TPdfLibrary::SetPage(TPaperType paperType, TPrinterOrientation orientation,
                         std::int32_t mmWidth, std::int32_t mmHeight) {
  return Require(Entries().pSetPage)(PDFPageSizeOf(paperType),
                                     static_cast<std::int32_t>(orientation), mmWidth, mmHeight);
}

int TPdfLibrary::SetDocumentInfo(TPDFDocumentInfoField what, const QString& value) {
  const auto& entry = Entries().pSetDocumentInfo;
  return entry ? entry(what, value.toLocal8Bit()) : -1;
}

void TPdfLibrary::SetDocumentInfoEx(const TPDFDocumentInfo& info) {
  // Checked once up front, so that no item is tried against a library that takes none.
  if (!Entries().pSetDocumentInfo) {
    return;
  }
  const std::pair<TPDFDocumentInfoField, QString> items[] = {{diProducer, info.Producer()},
                                                             {diAuthor, info.Author()},
                                                             {diCreator, info.Creator()},
                                                             {diSubject, info.Subject()},
                                                             {diTitle, info.Title()}};
  for (const auto& [field, text] : items) {
    // An empty text is not sent, so it cannot overwrite what the library holds for that item.
    if (!text.isEmpty()) {
      SetDocumentInfo(field, text);
    }
  }
}

int TPdfLibrary::RenderMetaFile(const emf::TMetafile& metafile) {
  const QByteArray& image = metafile.Bytes();
  // Passes a pointer into the metafile's own bytes, without a copy.
  return RenderMemory(image.constData(), static_cast<std::int32_t>(image.size()));
}

// Only entries that read the paper code depend on this table; the built-in writer's pSetPage goes
// by width and height.
std::int32_t TPdfLibrary::PDFPageSizeOf(TPaperType paperType) {
  switch (paperType) {
    case pLetter:
      return 1;
    case pA4:
      return 2;
    case pA3:
      return 3;
    case pLegal:
      return 4;
    case pB5:
      return 5;
    case pB4:
      return 8;
    case pA5:
      return 9;
    case pFolio:
      return 10;
    case pExecutive:
      return 11;
    case pEnvB4:
      return 12;
    case pEnvB5:
      return 13;
    case pEnvDL:
      return 15;
    case pEnvMonarch:
      return 16;
    default:
      return 0;
  }
}

// The library is built on the first call, and so is the check for a GUI application:
// QGuiApplication must exist by then, or the library stays missing for the rest of the run.
TPdfLibrary& PdfLibrary() {
  static TPdfLibrary library;
  return library;
}

}  // namespace quenda::preview
