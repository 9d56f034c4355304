// Rich text laid over pages: pages filled and added, where the next call goes on, the page
// decorations of every text page, measuring without drawing, and the page canvas left as found.
#include <gtest/gtest.h>

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <vector>

#include "platform/emf/tests/recorded_text.h"
#include "preview/document/tests/document_fixture.h"

namespace quenda::preview {
namespace {

using testing::LogEvents;
using Log = std::vector<std::string>;

// Three paragraphs, each starting a page of its own.
constexpr int kSecondPage = 11;  // "First page" and its paragraph end
constexpr int kThirdPage = 23;

void AddParagraphs(QTextDocument& document, const QStringList& paragraphs, bool ownPages) {
  QTextCursor cursor(&document);
  for (qsizetype i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) {
      QTextBlockFormat format;
      if (ownPages) {
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      }
      cursor.insertBlock(format);
    }
    cursor.insertText(paragraphs[i]);
  }
}

QString PageText(TPreviewDocument& document, int pageNo) {
  const emf::TMetafile* page = document.Pages(pageNo);
  if (page == nullptr) {
    return {};
  }
  return emf::testing::RecordedTextRuns(page->Bytes()).join(u' ').simplified();
}

class RichTextPagesTest : public ::testing::Test {
 protected:
  RichTextPagesTest() {
    AddParagraphs(FText, {"First page", "Second page", "Third page"}, true);
    // Every page is framed by its decoration, drawn when the page opens.
    FDocument.OnNewPage = [this](TPreviewDocument& sender) {
      FLog.push_back("NewPage " + std::to_string(sender.CanvasPageNo()));
      sender.Canvas()->TextOut(1000, 1000, QStringLiteral("Frame %1").arg(sender.CanvasPageNo()));
    };
    FDocument.OnEndPage = [this](TPreviewDocument&) { FLog.push_back("EndPage"); };
  }

  // A text area of A4 with 3 cm margins, in hundredths of a millimetre.
  const gdi::TRect FRect{3000, 3000, 18000, 26700};
  QTextDocument FText;
  TPreviewDocument FDocument;
  Log FLog;
};

TEST_F(RichTextPagesTest, WithoutALimitEveryPageIsFilledAndDecorated) {
  FDocument.BeginDoc();
  int offset = 0;
  EXPECT_EQ(FDocument.PaintRichText(FRect, FText, 0, &offset), 3);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(FDocument.Canvas()->RequiredHandle().GetMapMode(), gdi::TMapMode::Anisotropic);
  FDocument.EndDoc();

  EXPECT_EQ(FLog, (Log{"NewPage 1", "EndPage", "NewPage 2", "EndPage", "NewPage 3", "EndPage"}));
  ASSERT_EQ(FDocument.TotalPages(), 3);
  EXPECT_EQ(PageText(FDocument, 1), "Frame 1 First page");
  EXPECT_EQ(PageText(FDocument, 2), "Frame 2 Second page");
  EXPECT_EQ(PageText(FDocument, 3), "Frame 3 Third page");
}

TEST_F(RichTextPagesTest, ALimitLeavesTheOffsetWhereTheNextCallGoesOn) {
  FDocument.BeginDoc();
  int offset = 0;
  EXPECT_EQ(FDocument.PaintRichText(FRect, FText, 2, &offset), 2);
  EXPECT_EQ(offset, kThirdPage);
  FDocument.NewPage();
  EXPECT_EQ(FDocument.PaintRichText(FRect, FText, 2, &offset), 1);
  EXPECT_EQ(offset, -1);
  // Nothing is left: no page is filled and the offset stays at the end.
  EXPECT_EQ(FDocument.PaintRichText(FRect, FText, 0, &offset), 0);
  EXPECT_EQ(offset, -1);
  FDocument.EndDoc();

  ASSERT_EQ(FDocument.TotalPages(), 3);
  EXPECT_EQ(PageText(FDocument, 2), "Frame 2 Second page");
  EXPECT_EQ(PageText(FDocument, 3), "Frame 3 Third page");
}

TEST_F(RichTextPagesTest, TextThatOverflowsGoesOnWhereThePreviousPageStopped) {
  QTextDocument longText;
  QStringList lines;
  for (int i = 0; i < 120; ++i) {
    lines << QStringLiteral("Line%1").arg(i, 3, 10, QChar(u'0'));
  }
  AddParagraphs(longText, lines, false);
  FDocument.OnNewPage = nullptr;
  FDocument.BeginDoc();
  const int pages = FDocument.PaintRichText(FRect, longText, 0);
  FDocument.EndDoc();

  ASSERT_GE(pages, 2);
  ASSERT_EQ(FDocument.TotalPages(), pages);
  QStringList placed;
  for (int pageNo = 1; pageNo <= pages; ++pageNo) {
    const QString text = PageText(FDocument, pageNo);
    EXPECT_FALSE(text.isEmpty()) << pageNo;
    placed += text.split(u' ');
  }
  EXPECT_EQ(placed, lines);  // each line once, in order, none lost at a page's end
}

TEST_F(RichTextPagesTest, WhileAPageIsEditedFurtherPagesGoOnTheSameCanvas) {
  FDocument.BeginDoc();
  FDocument.EndDoc();
  FLog.clear();
  ASSERT_TRUE(FDocument.BeginEdit(1));
  EXPECT_EQ(FDocument.PaintRichText(FRect, FText, 0), 3);
  FDocument.EndEdit(false);

  EXPECT_TRUE(FLog.empty());
  ASSERT_EQ(FDocument.TotalPages(), 1);
  EXPECT_TRUE(PageText(FDocument, 1).endsWith("First page Second page Third page"))
      << PageText(FDocument, 1).toStdString();
}

TEST_F(RichTextPagesTest, MeasuringAShortTextLeavesTheDocumentAsItWas) {
  QTextDocument shortText;
  AddParagraphs(shortText, {"Two short", "paragraphs"}, false);
  FDocument.BeginDoc();
  gdi::TRect rect = FRect;
  int offset = 0;
  const std::int32_t bottom = FDocument.GetRichTextRect(rect, shortText, &offset);
  EXPECT_EQ(bottom, rect.Bottom);
  EXPECT_GT(bottom, FRect.Top);
  EXPECT_LT(bottom, FRect.Top + (FRect.Bottom - FRect.Top) / 4);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(FDocument.CanvasPageNo(), 1);
  FDocument.EndDoc();
  EXPECT_EQ(FDocument.TotalPages(), 1);
  EXPECT_EQ(PageText(FDocument, 1), "Frame 1");

  // From the second page of the paged text: the rest starts on a page of its own.
  rect = FRect;
  offset = kSecondPage;
  FDocument.GetRichTextRect(rect, FText, &offset);
  EXPECT_EQ(offset, kThirdPage);
  // With nothing left, the bottom is the top.
  offset = -1;
  EXPECT_EQ(FDocument.GetRichTextRect(rect, FText, &offset), FRect.Top);
  EXPECT_EQ(offset, -1);
}

TEST_F(RichTextPagesTest, DrawingNeedsAPageBeingRecorded) {
  EXPECT_THROW(FDocument.PaintRichText(FRect, FText, 0), EPreviewError);
  EXPECT_EQ(FDocument.TotalPages(), 0);
}

}  // namespace
}  // namespace quenda::preview
