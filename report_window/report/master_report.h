#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QTextDocument>
#include <functional>
#include <memory>

#include "platform/gdi/geometry.h"
#include "preview/document/page_setup.h"

namespace quenda::gdi::vcl {
class TBitmap;
class TCanvas;
}  // namespace quenda::gdi::vcl
namespace quenda::preview {
class TPreviewDocument;
}

namespace quenda::report {

// What the promissory notes read from the loan register at build time: the current client,
// agent and loan, the installment as the register shows it, and the register's picture.
struct TMasterReportData {
  QString ClientName;   // client "Nombre"
  QString AgentName;    // agent "Nombre"
  QString AgentCity;    // agent "Ciudad"
  QString AgentCLABE;   // agent "CLABE"
  QString StartDate;    // loan "FechaInicial" as text, read back with StartDateFormat()
  QString Installment;  // the installment caption, taken as text, never as a number
  QImage Picture;       // the register's picture, at the head of every note
};

// The loan's Master Report drawn into a preview document: twelve promissory notes, a picture
// page and the rich-text pages. It needs no window: the report window and the command line
// share it. Every length goes to the document in its current unit.
class TMasterReport {
 public:
  using TClock = std::function<QDateTime()>;

  // Hooks the document's OnNewPage to PrintPreviewNewPage (a view that raises the document's
  // events as its own binds its event to PrintPreviewNewPage instead) and unhooks it when gone.
  explicit TMasterReport(preview::TPreviewDocument& document);
  ~TMasterReport();
  TMasterReport(const TMasterReport&) = delete;
  TMasterReport& operator=(const TMasterReport&) = delete;

  preview::TPreviewDocument& Document() const { return FDocument; }

  const TMasterReportData& Data() const { return FData; }
  void SetData(const TMasterReportData& value) { FData = value; }
  // The picture of the picture page; a picture of the report's own until one is set.
  const QImage& PagePicture() const { return FPagePicture; }
  void SetPagePicture(const QImage& value) { FPagePicture = value; }
  // The text of the rich-text pages (copied); four default lines until one is set.
  const QTextDocument& RichText() const { return *FRichText; }
  void SetRichText(const QTextDocument& value);
  // The unit's name written after the text box's size on every note.
  const QString& UnitsCaption() const { return FUnitsCaption; }
  void SetUnitsCaption(const QString& value) { FUnitsCaption = value; }
  // Paper and margins of the page-setup dialog: A4 portrait with 10 mm margins, in millimetres,
  // until set.
  const preview::TPageSetupParameters& PageSetup() const { return FPageSetup; }
  void SetPageSetup(const preview::TPageSetupParameters& value) { FPageSetup = value; }
  // The moment written on each note as its signing date; the system clock unless set.
  void SetClock(TClock value) { FClock = std::move(value); }

  // Rebuilds the whole document from BeginDoc to EndDoc. EndDoc runs also when a step fails;
  // the error goes to the application's error handler and the pages drawn so far stay.
  void GeneratePages();
  // The twelve note pages, from the current page on.
  void DrawImageTextPage();
  // The picture page, enlarged or shrunk to fit, on the current page.
  void DrawImageOnlyPage();
  // The rich text from the current page on, over as many further pages as it needs.
  void DrawRichTextPage();
  // Twenty random circles in mask pen mode on the current page.
  void DrawRandomCircles();
  // The frame of every new page: the page inside the margins, outlined 0.5 mm black.
  void PrintPreviewNewPage();
  // The page less the page-setup margins, in the document's unit; set by every build.
  gdi::TRect PageBoundsAfterMargin() const { return FPageBoundsAfterMargin; }

 private:
  // The canvas of the page being recorded; EPreviewError when none is.
  gdi::vcl::TCanvas& PageCanvas() const;
  void DrawNote(int noteNumber);

  // A picture with the bitmap drawn of it, made again only when the picture changes: the
  // twelve notes of every loan draw the same one.
  struct TPictureBitmap {
    qint64 ImageKey = 0;
    std::unique_ptr<gdi::vcl::TBitmap> Bitmap;
  };
  const gdi::vcl::TBitmap& BitmapOf(const QImage& image, TPictureBitmap& kept);
  // Fitted proportionally and centred; enlarged too unless `shrinkOnly`. No picture leaves the
  // place blank.
  void PaintPicture(const gdi::TRect& rect, const QImage& image, TPictureBitmap& kept,
                    bool shrinkOnly);

  preview::TPreviewDocument& FDocument;
  TMasterReportData FData;
  TPictureBitmap FPictureBitmap;
  TPictureBitmap FPagePictureBitmap;
  QImage FPagePicture;
  std::unique_ptr<QTextDocument> FRichText;
  QString FUnitsCaption;
  preview::TPageSetupParameters FPageSetup;
  TClock FClock;
  gdi::TRect FPageBoundsAfterMargin;
};

}  // namespace quenda::report
