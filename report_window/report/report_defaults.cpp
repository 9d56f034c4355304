/*
 * Supplies the parts of the report that no loan decides: the fallback text and picture, the search
 * for the rich-text file, the unit names and the document settings. PrepareReportDocument hands
 * the document its font and the information MasterReportPDFInfo builds, while the other functions
 * return a value and keep no state between calls.
 */
#include "report_window/report/report_defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <array>

namespace quenda::report {

std::unique_ptr<QTextDocument> DefaultRichText() {
  auto text = std::make_unique<QTextDocument>();
  text->setDefaultFont(QFont(QStringLiteral("Arial"), 8));
  text->setPlainText(QStringLiteral("The \"ZazeVivo.rtf\" \nfile \ncould not be \nfound!"));
  return text;
}

QString RichTextFileIn(const QString& folder) {
  static const QString name = QStringLiteral("ZAZEVIVO.rtf");
  const QDir dir(folder);
  if (QFileInfo(dir.filePath(name)).isFile()) {
    return dir.filePath(name);
  }
  // QDir matches name filters without regard to case unless told otherwise, so this finds
  // "zazevivo.RTF" too. Sorting by name makes the pick repeatable when several spellings exist,
  // and a folder that does not exist gives an empty list.
  const QStringList matches = dir.entryList({name}, QDir::Files | QDir::Readable, QDir::Name);
  return matches.isEmpty() ? QString() : dir.filePath(matches.first());
}

QImage DefaultPagePicture() {
  QImage picture(320, 240, QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 240);
  sky.setColorAt(0, QColor(38, 98, 170));
  sky.setColorAt(1, QColor(190, 222, 245));
  // A new QImage holds undefined pixels, so the gradient must cover the whole rectangle before any
  // shape is drawn.
  painter.fillRect(picture.rect(), sky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 209, 87));
  painter.drawEllipse(QPointF(240, 70), 36, 36);
  painter.setBrush(QColor(64, 128, 72));
  const std::array<QPointF, 4> hills{QPointF(0, 240), QPointF(110, 130), QPointF(230, 240),
                                     QPointF(0, 240)};
  painter.drawPolygon(hills.data(), static_cast<int>(hills.size()));
  painter.setBrush(QColor(42, 98, 58));
  const std::array<QPointF, 4> ridge{QPointF(120, 240), QPointF(250, 150), QPointF(320, 200),
                                     QPointF(320, 240)};
  painter.drawPolygon(ridge.data(), static_cast<int>(ridge.size()));
  return picture;
}

preview::TPDFDocumentInfo MasterReportPDFInfo() {
  preview::TPDFDocumentInfo info;
  info.SetProducer(QStringLiteral("Quenda Preview Engine"));
  info.SetCreator(QStringLiteral("Quenda Master Report"));
  info.SetSubject(QStringLiteral("Auto generated pages"));
  info.SetTitle(QStringLiteral("Master Report"));
  info.SetAuthor(QStringLiteral("https://quenda.example/"));
  return info;
}

void PrepareReportDocument(preview::TPreviewDocument& document) {
  gdi::vcl::TFont font;
  font.SetName(QStringLiteral("Tahoma"));
  font.SetSize(8);
  document.SetFont(font);
  document.SetPDFDocumentInfo(MasterReportPDFInfo());
}

QString UnitsMenuCaption(preview::TUnits units) {
  static const std::array<const char*, 7> captions{
      "Pixels", "1/10 mm", "1/100 mm", "1/100 inch", "1/1000 inch", "Twips", "Points"};
  // The unit's numeric value is the index, so the captions must stay in the order of TUnits; at()
  // throws std::out_of_range for a value past the seventh.
  return QString::fromLatin1(captions.at(units));
}

}  // namespace quenda::report
