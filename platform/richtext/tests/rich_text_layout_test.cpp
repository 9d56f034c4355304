// The paged layout: bands follow each other without gaps or overlaps, keep table rows whole
// where they fit and split them where they do not, honour page breaks, always make progress,
// shrink what cannot be split, draw only inside their rectangle, and break at the same characters
// for every device.
#include "platform/richtext/rich_text_layout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextTable>
#include <string>
#include <vector>

#include "platform/emf/emf_recorder.h"
#include "platform/emf/tests/recorded_text.h"
#include "platform/richtext/tests/richtext_test_support.h"

namespace quenda::richtext {
namespace {

using testing::ReadDocument;

// A text area of A4 with 2 cm margins, in twips.
const QRect kPage(1134, 1134, 10638, 14570);

// Paragraphs of differing lengths and sizes, a few pages' worth.
std::string LongText(int paragraphs) {
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs22 ";
  for (int i = 0; i < paragraphs; ++i) {
    rtf += i % 7 == 0 ? "{\\b\\fs32 Heading " + std::to_string(i) + "}\\par " : "";
    rtf += "\\sa120 Paragraph " + std::to_string(i) + ":";
    for (int w = 0; w < 20 + (i * 37) % 90; ++w) {
      rtf += w % 11 == 0 ? " {\\i lending}" : " words";
    }
    rtf += "\\par ";
  }
  return rtf + "}";
}

std::vector<TTextBand> AllBands(TRichTextLayout& layout, const QRect& rect) {
  std::vector<TTextBand> bands;
  int first = 0;
  while (first < layout.TextLength()) {
    bands.push_back(layout.FormatRange(first, -1, rect));
    EXPECT_GT(bands.back().Next, first);
    if (bands.back().Next <= first) {
      break;
    }
    first = bands.back().Next;
  }
  return bands;
}

TEST(RichTextLayoutTest, ATextLongerThanTheLayoutHoldsIsRefused) {
  // Lines of 100 points, some 2,300 twips each: 14,000 of them reach past 32 million twips.
  std::string rtf = "{\\rtf1\\fs200 ";
  for (int line = 0; line < 14'000; ++line) {
    rtf += "x\\par ";
  }
  const auto document = ReadDocument(rtf + "}");
  TRichTextLayout layout(*document);
  EXPECT_THROW(layout.FormatRange(0, -1, kPage), ETextTooLong);
  // A layout that was refused is not taken up again half made.
  EXPECT_THROW(layout.FormatRange(0, -1, kPage), ETextTooLong);
  // Lines of fixed spacing start a little above their paragraph, and are in their place.
  const auto fixed = ReadDocument("{\\rtf1\\sl240 One\\par Two}");
  TRichTextLayout fixedLayout(*fixed);
  EXPECT_EQ(fixedLayout.FormatRange(0, -1, kPage).Next, fixedLayout.TextLength());
}

// The text a recorded page draws, all runs joined, white space left out.
QString RecordedText(const QByteArray& emf) {
  return emf::testing::RecordedTextRuns(emf).join(QString()).simplified().remove(u' ');
}

QByteArray RecordBand(const TRichTextLayout& layout, const TTextBand& band, int dpi) {
  gdi::TDeviceMetrics device;
  device.LogPixelsX = dpi;
  device.LogPixelsY = dpi;
  device.HorzRes = 8 * dpi;
  device.VertRes = 11 * dpi;
  device.PhysicalWidth = device.HorzRes;
  device.PhysicalHeight = device.VertRes;
  device.HorzSizeMm = 203;
  device.VertSizeMm = 279;
  emf::TEmfRecorder recorder(device, "test", "band");
  layout.DrawBand(recorder, band);
  return recorder.Finish();
}

TEST(RichTextLayoutTest, BandsCoverTheTextOnceAndFitTheirRectangle) {
  const auto document = ReadDocument(LongText(60));
  TRichTextLayout layout(*document);
  const std::vector<TTextBand> bands = AllBands(layout, kPage);
  ASSERT_GE(bands.size(), 3u);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(bands[i].UsedHeight, kPage.height());
    EXPECT_LE(bands[i].Bottom - bands[i].Top, kPage.height());
    if (i + 1 < bands.size()) {
      // Full pages: the next line would not have fitted.
      EXPECT_GT(bands[i].UsedHeight, kPage.height() * 9 / 10);
      EXPECT_LE(bands[i].Bottom, bands[i + 1].Top);
      EXPECT_EQ(bands[i].Next, bands[i + 1].First);
    }
  }
  EXPECT_EQ(bands.back().Next, layout.TextLength());
  // The same call answers the same, and a narrower rectangle needs more bands.
  EXPECT_EQ(layout.FormatRange(bands[1].First, -1, kPage).Next, bands[1].Next);
  EXPECT_GT(AllBands(layout, QRect(0, 0, kPage.width() / 2, kPage.height())).size(), bands.size());
}

TEST(RichTextLayoutTest, AShortTextUsesLittleOfTheRectangle) {
  const auto document = ReadDocument("{\\rtf1 Two short\\par lines.}");
  TRichTextLayout layout(*document);
  const TTextBand band = layout.FormatRange(0, -1, kPage);
  EXPECT_EQ(band.Next, layout.TextLength());
  EXPECT_GT(band.UsedHeight, 0);
  EXPECT_LT(band.UsedHeight, kPage.height() / 10);
  // Nothing to place from the end on.
  EXPECT_EQ(layout.FormatRange(layout.TextLength(), -1, kPage).Next, -1);
}

TEST(RichTextLayoutTest, TheLastCharacterEndsTheBand) {
  const auto document = ReadDocument("{\\rtf1 one\\par two\\par three\\par four}");
  TRichTextLayout layout(*document);
  const TTextBand band = layout.FormatRange(0, 8, kPage);  // "one\ntwo\nt"
  EXPECT_EQ(band.Next, 14);                                // "four"
}

TEST(RichTextLayoutTest, TableRowsMoveWhole) {
  std::string rtf = "{\\rtf1\\fs24 ";
  for (int row = 0; row < 40; ++row) {
    rtf += "\\trowd\\cellx3000\\cellx9000\\intbl Row " + std::to_string(row) + "\\cell ";
    for (int line = 0; line < 1 + row % 4; ++line) {
      rtf += "A line of the second cell, long enough to wrap once or twice in its column. ";
    }
    rtf += "\\cell\\row ";
  }
  rtf += "\\pard After the table.}";
  const auto document = ReadDocument(rtf);
  std::vector<int> rowStarts;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (QTextTable* table = QTextCursor(block).currentTable()) {
      const QTextTableCell cell = table->cellAt(block.position());
      if (cell.column() == 0) {
        rowStarts.push_back(cell.firstPosition());
      }
    }
  }
  ASSERT_EQ(rowStarts.size(), 40u);
  TRichTextLayout layout(*document);
  const QRect small(0, 0, 9000, 4000);
  const std::vector<TTextBand> bands = AllBands(layout, small);
  ASSERT_GE(bands.size(), 4u);
  for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
    EXPECT_NE(std::find(rowStarts.begin(), rowStarts.end(), bands[i].Next), rowStarts.end())
        << "band " << i << " ends inside a row at " << bands[i].Next;
  }
}

TEST(RichTextLayoutTest, PageBreaksStartANewBandAndTallPiecesAreShrunkToFit) {
  const std::string picture = "{\\pict\\pngblip\\picwgoal2000\\pichgoal20000 " +
                              testing::Hex(testing::PngOf(Qt::gray, {2, 20})) + "}";
  const auto document = ReadDocument("{\\rtf1 first\\page second\\par " + picture + "\\par third}");
  TRichTextLayout layout(*document);
  const std::vector<TTextBand> bands = AllBands(layout, kPage);
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_EQ(bands[0].Next, 6);   // "second" starts a page
  EXPECT_EQ(bands[1].Next, 13);  // the picture does not fit under it
  // Taller than the page, the picture gets one to itself, drawn whole at the page's height.
  const TTextBand& tall = bands[2];
  EXPECT_EQ(tall.Next, 15);
  EXPECT_EQ(tall.UsedHeight, kPage.height());
  EXPECT_LT(tall.Scale, 0.8);
  EXPECT_EQ(bands[3].Next, layout.TextLength());
  constexpr int kDpi = 96;  // 15 twips to the pixel
  QImage page(QSize(kPage.right() / 15 + 20, kPage.bottom() / 15 + 20), QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    layout.DrawBand(painter, tall, kDpi, kDpi);
  }
  int firstGrey = -1;
  int lastGrey = -1;
  for (int y = 0; y < page.height(); ++y) {
    if (qGray(page.pixel(kPage.left() / 15 + 10, y)) < 200) {
      firstGrey = firstGrey < 0 ? y : firstGrey;
      lastGrey = y;
    }
  }
  EXPECT_NEAR(firstGrey, kPage.top() / 15, 2);
  EXPECT_GT(lastGrey, kPage.top() / 15 + kPage.height() / 15 * 19 / 20);
  EXPECT_LE(lastGrey, kPage.bottom() / 15 + 1);
}

// Lines "Line 1" to "Line N" of a one-cell table row, and a second cell of `besideLines`.
std::string TallRow(int lines, int besideLines) {
  std::string rtf = "{\\rtf1\\fs24 Before the table.\\par\\trowd\\cellx4000\\cellx8000\\intbl ";
  for (int line = 1; line <= lines; ++line) {
    rtf += "Line " + std::to_string(line) + (line < lines ? "\\par " : "\\cell ");
  }
  for (int line = 1; line <= besideLines; ++line) {
    rtf += "Beside " + std::to_string(line) + (line < besideLines ? "\\par " : "");
  }
  return rtf + "\\cell\\row\\pard After the table.\\par}";
}

TEST(RichTextLayoutTest, ARowTallerThanTheAreaSplitsBetweenTheLinesOfItsCells) {
  const auto document = ReadDocument(TallRow(200, 60));
  TRichTextLayout layout(*document);
  const std::vector<TTextBand> bands = AllBands(layout, kPage);
  ASSERT_GE(bands.size(), 4u);
  QString drawn;
  for (const TTextBand& band : bands) {
    EXPECT_EQ(band.Scale, 1.0);
    EXPECT_LE(band.UsedHeight, kPage.height());
    drawn += RecordedText(RecordBand(layout, band, 96)) + u'|';
  }
  // Every line once; the second cell goes on beside the first.
  const QStringList pages = drawn.split(u'|', Qt::SkipEmptyParts);
  EXPECT_TRUE(pages.front().contains(QStringLiteral("Line1Line2"))) << pages.front().toStdString();
  EXPECT_TRUE(pages.front().contains(QStringLiteral("Beside1"))) << pages.front().toStdString();
  EXPECT_TRUE(pages[1].contains(QStringLiteral("Beside60"))) << pages[1].toStdString();
  for (const QString& name : {QStringLiteral("Line"), QStringLiteral("Beside")}) {
    for (int line = 1; line <= (name == u"Line" ? 200 : 60); ++line) {
      const QRegularExpression word(name + QString::number(line) + QStringLiteral("(?!\\d)"));
      EXPECT_EQ(drawn.count(word), 1) << word.pattern().toStdString();
    }
  }
  EXPECT_TRUE(drawn.endsWith(QStringLiteral("Afterthetable.|"))) << drawn.toStdString();
}

TEST(RichTextLayoutTest, AnAreaUnderTheMinimumIsRefused) {
  const auto document = ReadDocument("{\\rtf1 Some text.}");
  TRichTextLayout layout(*document);
  const int side = TRichTextLayout::kMinimumSideMm * 1440 * 10 / 254 + 1;
  EXPECT_NO_THROW(layout.FormatRange(0, -1, QRect(0, 0, side, side)));
  for (const QRect rect : {QRect(0, 0, 57, 16000), QRect(0, 0, 16000, side - 2)}) {
    try {
      layout.FormatRange(0, -1, rect);
      ADD_FAILURE() << "laid text into " << rect.width() << " x " << rect.height();
    } catch (const ETextAreaTooSmall& error) {
      EXPECT_TRUE(QString(error.what()).contains(QStringLiteral("at least 10 mm"))) << error.what();
    }
  }
}

TEST(RichTextLayoutTest, ScreenAndPrinterDrawTheSameCharactersOnEachPage) {
  const auto document = ReadDocument(LongText(30));
  TRichTextLayout layout(*document);
  const std::vector<TTextBand> bands = AllBands(layout, kPage);
  ASSERT_GE(bands.size(), 2u);
  for (const TTextBand& band : bands) {
    SCOPED_TRACE(band.First);
    QTextCursor range(document.get());
    range.setPosition(band.First);
    range.setPosition(band.Next, QTextCursor::KeepAnchor);
    const QString expected = range.selectedText().simplified().remove(u' ').remove(QChar(0x2029));
    const QString screen = RecordedText(RecordBand(layout, band, 96));
    const QString printer = RecordedText(RecordBand(layout, band, 600));
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(printer, expected);
  }
}

TEST(RichTextLayoutTest, DrawsOnlyInsideTheRectangleAtTheDevicesScale) {
  const auto document = ReadDocument(LongText(10));
  TRichTextLayout layout(*document);
  const QRect rect(1440, 1440, 4320, 2880);  // 1 inch in, 3 x 2 inches
  const TTextBand band = layout.FormatRange(0, -1, rect);
  for (const int dpi : {96, 200}) {
    SCOPED_TRACE(dpi);
    QImage page(QSize(6 * dpi, 5 * dpi), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      layout.DrawBand(painter, band, dpi, dpi);
    }
    const QRect inside(dpi, dpi, 3 * dpi, 2 * dpi);
    int inked = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        if (page.pixel(x, y) != qRgb(255, 255, 255)) {
          ASSERT_TRUE(inside.contains(x, y)) << x << ", " << y;
          ++inked;
        }
      }
    }
    EXPECT_GT(inked, dpi * dpi / 10);
  }
}

}  // namespace
}  // namespace quenda::richtext
