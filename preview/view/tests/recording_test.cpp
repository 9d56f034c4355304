/*
 * Drives the recording and page-editing calls of a preview control and checks the event log, the
 * page numbers and the stored page bytes. Drawing happens between a Begin call and its End call,
 * after which the state is 0 again; the End calls for editing, inserting, appending and replacing
 * take a flag that is true to cancel. Page numbers start at 1, while the lists of page bytes start
 * at index 0. Several controls can share one document and raise events of their own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using testing::LogEvents;
using testing::PageBytes;
using testing::RecordDocument;
using Log = std::vector<std::string>;

TEST(PreviewRecording, DocumentRaisesItsEventsInOrder) {
  TPreviewControl control;
  control.SetPrintJobTitle(QStringLiteral("Pagarés"));
  Log log;
  LogEvents(control, log);

  RecordDocument(control, 3);

  EXPECT_EQ(log, (Log{"State 1", "BeginDoc", "NewPage 1", "EndPage", "Change", "NewPage 2",
                      "EndPage", "Change", "NewPage 3", "EndPage", "Change", "EndDoc", "State 0"}));
  EXPECT_EQ(control.TotalPages(), 3);
  EXPECT_EQ(control.CurrentPage(), 1);
  // No page is open after EndDoc: the canvas page number is 0 and there is no canvas to draw on.
  EXPECT_EQ(control.CanvasPageNo(), 0);
  EXPECT_EQ(control.Canvas(), nullptr);
  EXPECT_FALSE(control.PaperViewControl()->isHidden());
  // The job title is stored in the page itself and has to keep its accented letter.
  EXPECT_EQ(control.Pages(2)->CreatedBy(), QStringLiteral("Pagarés"));
  EXPECT_TRUE(control.Pages(2)->Description().startsWith(QStringLiteral("TPreviewControl - ")));

  // A new document first clears the old one, which the owner hears before the state change.
  log.clear();
  RecordDocument(control, 2);
  EXPECT_EQ(log, (Log{"Change", "State 1", "BeginDoc", "NewPage 1", "EndPage", "Change",
                      "NewPage 2", "EndPage", "Change", "EndDoc", "State 0"}));
  EXPECT_EQ(control.TotalPages(), 2);
}

TEST(PreviewRecording, SeveralControlsShowOneDocument) {
  TPreviewDocument document;
  RecordDocument(document, 2);
  TPreviewControl early(document);
  // Held by pointer so that it can be destroyed in the middle of the test.
  auto late = std::make_unique<TPreviewControl>(document);
  EXPECT_FALSE(early.PaperViewControl()->isHidden());  // it came with pages to show
  Log earlyLog;
  Log lateLog;
  LogEvents(early, earlyLog);
  LogEvents(*late, lateLog);

  // Each control raises its events, with itself as sender, whoever changed the document.
  std::vector<const TPreviewControl*> senders;
  // Replaces the handler LogEvents set on this control, so its changes are gathered by sender
  // instead.
  late->OnChange = [&](TPreviewControl& sender) { senders.push_back(&sender); };
  early.SetCurrentPage(2);
  EXPECT_EQ(late->CurrentPage(), 2);
  EXPECT_EQ(earlyLog, (Log{"Change"}));
  EXPECT_EQ(senders, (std::vector<const TPreviewControl*>{late.get()}));

  // A control gone leaves the document and the other view as they were.
  late.reset();
  earlyLog.clear();
  // Recording again makes the document notify its controls, which would reach the destroyed one if
  // it were still registered.
  RecordDocument(document, 3);
  EXPECT_EQ(early.TotalPages(), 3);
  EXPECT_EQ(earlyLog.back(), "State 0");
  EXPECT_FALSE(early.PaperViewControl()->isHidden());
}

TEST(PreviewRecording, CallsOutsideTheirStateDoNothing) {
  TPreviewControl control;
  Log log;
  LogEvents(control, log);

  // None of these has a matching Begin call, so no event may come out.
  control.NewPage();
  control.EndDoc();
  control.EndEdit(false);
  control.EndReplace(false);
  control.EndInsert(false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(control.TotalPages(), 0);
  EXPECT_FALSE(control.BeginEdit(1));  // no such page

  control.BeginDoc();
  log.clear();
  // A document is already open: a second BeginDoc must not start over, and page 1 stays the open
  // page.
  control.BeginDoc();
  EXPECT_FALSE(control.BeginInsert(1));
  EXPECT_FALSE(control.Delete(1));
  // Paper changes are ignored while a document is being recorded, so the type stays pA4.
  control.SetPaperType(pLetter);
  control.SetOrientation(poLandscape);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(control.CanvasPageNo(), 1);
  EXPECT_EQ(control.PaperType(), pA4);
  control.EndDoc();
  EXPECT_EQ(control.TotalPages(), 1);
  EXPECT_EQ(control.State(), psReady);
}

TEST(PreviewRecording, InsertingPlacesThePageAndKeepsTheShownOne) {
  struct Case {
    int insertAt;
    int expectedPageNo;
    int expectedCurrent;
  };
  // Twelve pages, page 5 shown.
  for (const Case& c : {Case{2, 2, 6}, Case{0, 1, 6}, Case{99, 13, 5}, Case{5, 5, 6}}) {
    // The position is kept within 1 to 13: 0 becomes 1 and 99 becomes 13. Inserting at or before
    // page 5 pushes the shown page to 6, inserting behind it leaves 5.
    SCOPED_TRACE(c.insertAt);
    TPreviewControl control;
    RecordDocument(control, 12);
    control.SetCurrentPage(5);
    const auto before = PageBytes(control);
    Log log;
    LogEvents(control, log);

    ASSERT_TRUE(control.BeginInsert(c.insertAt));
    EXPECT_EQ(control.CanvasPageNo(), c.expectedPageNo);
    control.Canvas()->Ellipse(0, 0, 500, 500);
    control.EndInsert(false);

    EXPECT_EQ(log,
              (Log{"State 5", "NewPage " + std::to_string(c.expectedPageNo), "Change", "State 0"}));
    EXPECT_EQ(control.TotalPages(), 13);
    EXPECT_EQ(control.CurrentPage(), c.expectedCurrent);
    // before[4] is the old page 5, so the same content stays in view whatever its number is now.
    EXPECT_EQ(control.Pages(control.CurrentPage())->Bytes(), before[4]);
    EXPECT_FALSE(control.Pages(c.expectedPageNo)->Empty());
  }
}

TEST(PreviewRecording, CancelledInsertAndAppendLeaveTheDocument) {
  TPreviewControl control;
  RecordDocument(control, 2);
  ASSERT_TRUE(control.BeginAppend());
  EXPECT_EQ(control.CanvasPageNo(), 3);
  // Cancelling drops the page that was open as number 3.
  control.EndAppend(true);
  EXPECT_EQ(control.TotalPages(), 2);
  EXPECT_EQ(control.State(), psReady);
  EXPECT_EQ(control.CanvasPageNo(), 0);
}

TEST(PreviewRecording, DeletingMovesTheCurrentPageWhereItMust) {
  TPreviewControl control;
  RecordDocument(control, 4);
  const auto pages = PageBytes(control);

  control.SetCurrentPage(4);
  ASSERT_TRUE(control.Delete(4));  // the last page, and the current one
  EXPECT_EQ(control.CurrentPage(), 3);
  ASSERT_TRUE(control.Delete(1));  // before the current one
  EXPECT_EQ(control.CurrentPage(), 2);
  // The old pages 2 and 3 are left, so number 2 is now the former page 3, which is pages[2].
  EXPECT_EQ(control.Pages(2)->Bytes(), pages[2]);
  // With two pages left, 3 is out of range just as 0 is.
  EXPECT_FALSE(control.Delete(3));
  EXPECT_FALSE(control.Delete(0));

  ASSERT_TRUE(control.Delete(2));
  ASSERT_TRUE(control.Delete(1));
  // Page 0 stands for an empty document, and the view hides because it has nothing to show.
  EXPECT_EQ(control.CurrentPage(), 0);
  EXPECT_TRUE(control.PaperViewControl()->isHidden());
}

TEST(PreviewRecording, MovingAndExchangingFollowTheShownPage) {
  TPreviewControl control;
  RecordDocument(control, 8);
  const auto pages = PageBytes(control);

  control.SetCurrentPage(3);
  // Moving the shown page takes the current number along with it.
  ASSERT_TRUE(control.Move(3, 7));
  EXPECT_EQ(control.CurrentPage(), 7);
  EXPECT_EQ(control.Pages(7)->Bytes(), pages[2]);

  TPreviewControl other;
  RecordDocument(other, 8);
  other.SetCurrentPage(5);
  // Here the number stays 5 but the content changes: page 2 lands there and the old page 5 slips
  // to 4. The bytes of the first control serve for comparison because both documents are recorded
  // alike.
  ASSERT_TRUE(other.Move(2, 5));
  EXPECT_EQ(other.CurrentPage(), 5);
  EXPECT_EQ(other.Pages(5)->Bytes(), pages[1]);  // the moved page is now shown
  EXPECT_EQ(other.Pages(4)->Bytes(), pages[4]);

  // Page 5 is the shown one, so the current number follows it to 1.
  ASSERT_TRUE(other.Exchange(5, 1));
  EXPECT_EQ(other.CurrentPage(), 1);
  EXPECT_EQ(other.Pages(1)->Bytes(), pages[1]);
  // Moving a page onto itself or beyond the last page is refused.
  EXPECT_FALSE(other.Move(2, 2));
  EXPECT_FALSE(other.Move(2, 9));
  EXPECT_FALSE(other.Exchange(0, 1));
}

TEST(PreviewRecording, EditingDrawsOnTheOldPageAndCancellingChangesNothing) {
  TPreviewControl control;
  RecordDocument(control, 3);
  const auto pages = PageBytes(control);
  Log log;
  LogEvents(control, log);

  ASSERT_TRUE(control.BeginEdit(2));
  EXPECT_EQ(control.CanvasPageNo(), 2);
  control.Canvas()->Ellipse(0, 0, 500, 500);
  control.EndEdit(true);
  // There is no Change here, because a cancelled edit leaves the pages as they were.
  EXPECT_EQ(log, (Log{"State 3", "State 0"}));
  EXPECT_EQ(PageBytes(control), pages);

  log.clear();
  ASSERT_TRUE(control.BeginEdit(2));
  control.Canvas()->Ellipse(0, 0, 500, 500);
  control.EndEdit(false);
  EXPECT_EQ(log, (Log{"State 3", "Change", "State 0"}));
  EXPECT_NE(control.Pages(2)->Bytes(), pages[1]);
  // The old square is still there, under the new drawing.
  const QSize size(control.PageDevicePixels().X, control.PageDevicePixels().Y);
  // Both versions are rendered at one size so that their ink bounds can be compared.
  emf::TMetafile original;
  original.SetBytes(pages[1]);
  const QRect square = testing::InkBounds(testing::Render(original, size));
  const QImage edited = testing::Render(*control.Pages(2), size);
  // The centre of the old square has to stay dark. The ellipse reaches outside the square, so the
  // ink bounds contain the old ones without being equal to them.
  EXPECT_LT(qGray(edited.pixel(square.center())), 128);
  EXPECT_TRUE(testing::InkBounds(edited).contains(square));
  EXPECT_NE(testing::InkBounds(edited), square);

  log.clear();
  ASSERT_TRUE(control.BeginReplace(3));
  // Accepted with nothing drawn, the replacement is a blank page, whereas an edit starts from the
  // old drawing.
  control.EndReplace(false);
  EXPECT_EQ(log, (Log{"State 4", "NewPage 3", "Change", "State 0"}));
  EXPECT_TRUE(testing::InkBounds(testing::Render(*control.Pages(3), size)).isNull());
}

TEST(PreviewRecording, LayersAreBuiltOnlyWithAHandler) {
  TPreviewControl control;
  RecordDocument(control, 2);
  control.SetAnnotation(true);
  // The layer is switched on, but without a handler there is nothing to draw it.
  EXPECT_EQ(control.AnnotationMetafile(), nullptr);

  int annotatedPage = 0;
  control.OnAnnotation = [&annotatedPage](TPreviewControl&, int pageNo, gdi::vcl::TCanvas& canvas) {
    annotatedPage = pageNo;
    canvas.Rectangle(0, 0, 100, 100);
  };
  // Builds the layer now that a handler is set; the later page change builds it again for page 2.
  control.UpdateAnnotation();
  ASSERT_NE(control.AnnotationMetafile(), nullptr);
  EXPECT_FALSE(control.AnnotationMetafile()->Empty());
  control.SetCurrentPage(2);
  EXPECT_EQ(annotatedPage, 2);
  EXPECT_EQ(control.BackgroundMetafile(), nullptr);

  control.SetAnnotation(false);
  EXPECT_EQ(control.AnnotationMetafile(), nullptr);
}

}  // namespace
}  // namespace quenda::preview
