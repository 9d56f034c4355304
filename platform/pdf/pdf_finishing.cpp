#include "platform/pdf/pdf_finishing.h"

#include <QFile>
#include <cerrno>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <string>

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

}  // namespace

void WriteFinishedPdf(const QString& draftFile, const std::map<TPdfInfoItem, QString>& info,
                      const QString& fileName, QIODevice& target) {
  try {
    // qpdf reads a file through a FILE it seeks before every object, a system call each time,
    // a fifth of the export; the draft is little more than the finished file, so it is read in
    // at once.
    QFile draft(draftFile);
    if (!draft.open(QIODevice::ReadOnly)) {
      throw std::runtime_error(draft.errorString().toStdString());
    }
    const QByteArray bytes = draft.readAll();
    if (draft.error() != QFileDevice::NoError) {
      throw std::runtime_error(draft.errorString().toStdString());
    }
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile(QFile::encodeName(draftFile).constData(), bytes.constData(),
                               static_cast<size_t>(bytes.size()));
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
