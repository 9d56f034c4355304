#include "platform/pdf/pdf_finishing.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/file_errors.h"
#include "platform/app/safe_file.h"

namespace quenda::pdf {
namespace {

const char* InfoKey(TPdfInfoItem item) {
  switch (item) {
    case TPdfInfoItem::Producer:
      return "/Producer";
    case TPdfInfoItem::Author:
      return "/Author";
    case TPdfInfoItem::Creator:
      return "/Creator";
    case TPdfInfoItem::Subject:
      return "/Subject";
    case TPdfInfoItem::Title:
      return "/Title";
  }
  return "/Title";
}

// qpdf's output straight into the target device; a write the device refuses ends the writing.
class TDevicePipeline : public Pipeline {
 public:
  explicit TDevicePipeline(QIODevice& device) : Pipeline("target file", nullptr), FDevice(device) {}

  void write(unsigned char const* data, size_t len) override {
    const auto wanted = static_cast<qint64>(len);
    errno = 0;
    if (FDevice.write(reinterpret_cast<const char*>(data), wanted) != wanted) {
      throw std::runtime_error(app::WriteFailureReason(FDevice, errno).toStdString());
    }
  }
  void finish() override {}

 private:
  QIODevice& FDevice;
};

// A font subset's name less the tag that sets it apart from other subsets of the font
// ("/ABCDEF+Name"): each draft tags its subsets its own way, so identical subsets of two drafts
// differ only there, and one of them serves for both.
std::string WithoutSubsetTag(const std::string& name) {
  constexpr std::size_t kTagEnd = 7;  // the slash, six capitals, then the plus
  const bool tagged = name.size() > kTagEnd + 1 && name[0] == '/' && name[kTagEnd] == '+' &&
                      std::all_of(name.begin() + 1, name.begin() + kTagEnd,
                                  [](char c) { return c >= 'A' && c <= 'Z'; });
  return tagged ? "/" + name.substr(kTagEnd + 1) : name;
}

// What an object holds, with the objects it refers to in place of the references: two objects of
// different drafts with the same content are the same. Deep enough for a font (the font, its
// descendant, its descriptor and its file); anything deeper counts as different.
std::string Content(QPDFObjectHandle object, int depth = 0) {
  constexpr int kDeepest = 6;
  if (depth > kDeepest) {
    return "?" + object.unparse();
  }
  if (object.isStream()) {
    const std::shared_ptr<Buffer> data = object.getRawStreamData();
    return Content(object.getDict(), depth + 1) + "stream" + std::to_string(data->getSize()) +
           std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  }
  if (object.isDictionary()) {
    std::string content = "<<";
    for (const std::string& key : object.getKeys()) {
      content += key + " " +
                 (key == "/FontName" ? WithoutSubsetTag(object.getKey(key).unparse())
                                     : Content(object.getKey(key), depth + 1)) +
                 " ";
    }
    return content + ">>";
  }
  if (object.isArray()) {
    std::string content = "[";
    for (const QPDFObjectHandle& item : object.getArrayAsVector()) {
      content += Content(item, depth + 1) + " ";
    }
    return content + "]";
  }
  return object.unparseResolved();
}

// Points every page at one copy of each font, picture and other resource: drafts embed what
// their pages use, and drafts that drew the same glyphs in the same order embed the same fonts,
// which the finished document needs once.
void ShareIdenticalResources(QPDFPageDocumentHelper& pages) {
  std::map<QPDFObjGen, QPDFObjectHandle> sharedByObject;
  std::map<std::string, QPDFObjectHandle> sharedByContent;
  for (QPDFPageObjectHelper& page : pages.getAllPages()) {
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    if (!resources.isDictionary()) {
      continue;
    }
    for (const std::string& kind : resources.getKeys()) {
      QPDFObjectHandle named = resources.getKey(kind);
      if (!named.isDictionary()) {
        continue;
      }
      for (const std::string& name : named.getKeys()) {
        QPDFObjectHandle resource = named.getKey(name);
        if (!resource.isIndirect()) {
          continue;
        }
        auto [known, isNew] = sharedByObject.try_emplace(resource.getObjGen(), resource);
        if (isNew) {
          known->second = sharedByContent.try_emplace(Content(resource), resource).first->second;
        }
        if (!known->second.isSameObjectAs(resource)) {
          named.replaceKey(name, known->second);
        }
      }
    }
  }
}

}  // namespace

TReadDraft::TReadDraft(const QByteArray& bytes, bool catalogued, int number,
                       const QString& fileName)
    : FBytes(bytes), FDocument(std::make_unique<QPDF>()), FCatalogued(catalogued) {
  try {
    FDocument->setSuppressWarnings(true);
    const std::string name = "PDF draft " + std::to_string(number);
    FDocument->processMemoryFile(name.c_str(), FBytes.constData(),
                                 static_cast<size_t>(FBytes.size()));
  } catch (const std::exception& error) {
    throw EPdfError(app::FileErrorMessage(app::TFileFailure::Write, fileName,
                                          QString::fromStdString(error.what())));
  }
}

TReadDraft::~TReadDraft() = default;
TReadDraft::TReadDraft(TReadDraft&&) noexcept = default;
TReadDraft& TReadDraft::operator=(TReadDraft&&) noexcept = default;

void WriteFinishedPdf(std::vector<TReadDraft>& drafts, const std::map<TPdfInfoItem, QString>& info,
                      const QString& fileName, QIODevice& target) {
  try {
    QPDF& document = *drafts.front().FDocument;
    QPDFPageDocumentHelper pages(document);
    if (drafts.front().FCatalogued) {
      pages.removePage(pages.getAllPages().front());
    }
    for (std::size_t index = 1; index < drafts.size(); ++index) {
      const std::vector<QPDFPageObjectHelper> drafted =
          QPDFPageDocumentHelper(*drafts[index].FDocument).getAllPages();
      for (std::size_t page = drafts[index].FCatalogued ? 1 : 0; page < drafted.size(); ++page) {
        pages.addPage(drafted[page], false);
      }
    }
    if (drafts.size() > 1) {
      ShareIdenticalResources(pages);
    }
    // Qt's engine names itself as producer and may set a creator and title of its own; the
    // dictionary holds what the caller gave, and the creation date the engine set.
    QPDFObjectHandle trailer = document.getTrailer();
    QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
    if (trailer.hasKey("/Info") && trailer.getKey("/Info").isDictionary()) {
      QPDFObjectHandle draftInfo = trailer.getKey("/Info");
      if (draftInfo.hasKey("/CreationDate")) {
        dictionary.replaceKey("/CreationDate", draftInfo.getKey("/CreationDate"));
      }
    }
    for (const auto& [item, text] : info) {
      dictionary.replaceKey(InfoKey(item), QPDFObjectHandle::newUnicodeString(text.toStdString()));
    }
    trailer.replaceKey("/Info", document.makeIndirectObject(dictionary));

    TDevicePipeline pipeline(target);
    QPDFWriter writer(document);
    writer.setOutputPipeline(&pipeline);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.setCompressStreams(true);
    writer.write();
  } catch (const std::exception& error) {
    throw EPdfError(app::FileErrorMessage(app::TFileFailure::Write, fileName,
                                          QString::fromStdString(error.what())));
  }
}

}  // namespace quenda::pdf
