/*
 * Fills a register from the top down, agents, then clients, then loans, because each record needs
 * the key returned for the one above it, and separately paints the about page's picture and saves
 * it as a bitmap.
 */
#include "loan_register/demo_data.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <stdexcept>

#include "loan_register/register_records.h"

namespace quenda::loan_register {

void AddDemoRecords(TLoanStore& store) {
  const int dulvo = AddAgent(store, {"Dulvo Rova", "002180700012345678", "Guadalajara",
                                     "Quenda Financiera", "Su palabra, nuestro compromiso"});
  const int marta = AddAgent(store, {"Marta Ibarra", "014320655501234567", "Zapopan",
                                     "Créditos Ibarra", "Crecemos juntos"});
  AddAgent(store, {"Ramón Quiroz", "072180001122334455", "Tlaquepaque", "Préstamos Quiroz",
                   "Siempre a tiempo"});

  // The first value is the key of the client's agent. The third agent's key is not kept above, as
  // no client refers to it.
  const int ana = AddClient(store, {dulvo, "Ana López", "3312345678", "Av. Juárez 120"});
  const int beto = AddClient(store, {dulvo, "Alberto Díaz", "3323456789", "Calle Hidalgo 45"});
  const int carla = AddClient(store, {marta, "Carla Méndez", "3334567890", "Av. Patria 880"});

  AddLoan(store, {ana, QDate(2026, 1, 15), 10000, 2});
  AddLoan(store, {ana, QDate(2026, 6, 1), 5000, 3.5});
  AddLoan(store, {beto, QDate(2026, 3, 10), 1000, 1});
  AddLoan(store, {beto, QDate(2026, 9, 20), 8000, 0});
  AddLoan(store, {carla, QDate(2026, 11, 5), 25000, 2.5});
}

void WriteDemoPicture(const QString& folder) {
  QImage picture(240, 160, QImage::Format_RGB32);
  picture.fill(QColor(48, 144, 207));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(255, 209, 87));
  painter.setPen(Qt::NoPen);
  // The circle spans 80 to 160 across and 40 to 120 down, so its centre (120, 80) is that of the
  // 240 by 160 picture, where the letter is centred too.
  painter.drawEllipse(QRectF(80, 40, 80, 80));
  painter.setPen(QColor(148, 39, 48));
  QFont font("DejaVu Sans");
  font.setPixelSize(28);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(picture.rect(), Qt::AlignCenter, "Q");
  painter.end();
  // TForm1::FormCreate loads the picture by this same name and throws when it is not there.
  const QString path = QDir(folder).filePath("Quenda.bmp");
  if (!picture.save(path, "BMP")) {
    throw std::runtime_error(("Cannot write file \"" + path + "\".").toStdString());
  }
}

}  // namespace quenda::loan_register
