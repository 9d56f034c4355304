// The document on its own, in a process with no widget application: a widget made anywhere
// below would stop the run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <string>
#include <utility>

#include "platform/imaging/tests/tiff_frames.h"
#include "preview/document/tests/document_fixture.h"

namespace quenda::preview {
namespace {

using testing::LogEvents;
using testing::PageBytes;
using testing::RecordDocument;
using Log = std::vector<std::string>;

TEST(PreviewDocument, RunsWhereThereIsNoWidgetApplication) {
  ASSERT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
}

TEST(PreviewDocument, RaisesItsEventsWithItselfAsSender) {
  TPreviewDocument document;
  Log log;
  LogEvents(document, log);
  std::vector<const TPreviewDocument*> senders;
  document.OnChange = [&](TPreviewDocument& sender) {
    senders.push_back(&sender);
    log.push_back("Change");
  };

  RecordDocument(document, 2);
  EXPECT_EQ(log, (Log{"State 1", "BeginDoc", "NewPage 1", "EndPage", "Change", "NewPage 2",
                      "EndPage", "Change", "EndDoc", "State 0"}));
  EXPECT_EQ(senders, (std::vector<const TPreviewDocument*>{&document, &document}));
  EXPECT_EQ(document.CurrentPage(), 1);

  log.clear();
  document.SetOrientation(poLandscape);
  ASSERT_TRUE(document.Exchange(1, 2));
  EXPECT_EQ(log, (Log{"PaperChange", "Change"}));
  EXPECT_EQ(document.CurrentPage(), 2);  // the shown page moved with its picture
}

TEST(PreviewDocument, LayersAreDrawnForTheCurrentPageByTheirHandler) {
  TPreviewDocument document;
  RecordDocument(document, 3);
  document.SetBackground(true);
  document.SetAnnotation(true);
  EXPECT_EQ(document.BackgroundMetafile(), nullptr);

  std::vector<int> drawn;
  document.OnBackground = [&drawn](TPreviewDocument&, int pageNo, gdi::vcl::TCanvas& canvas) {
    drawn.push_back(pageNo);
    canvas.Rectangle(0, 0, 100, 100);
  };
  document.UpdateBackground();
  document.SetCurrentPage(3);
  EXPECT_EQ(drawn, (std::vector<int>{1, 3}));
  ASSERT_NE(document.BackgroundMetafile(), nullptr);
  EXPECT_FALSE(document.BackgroundMetafile()->Empty());
  EXPECT_EQ(document.AnnotationMetafile(), nullptr);  // no handler, no layer
}

// Follows a document as a view does, writing down what it is told, and takes part in its
// questions: it skips `skippedPage` and draws the background layer.
class TLoggingObserver : public TPreviewDocumentObserver {
 public:
  TLoggingObserver(std::string name, Log& log, int skippedPage = 0)
      : FName(std::move(name)), FLog(log), FSkippedPage(skippedPage) {}

  void StateChanged() override { Write("State"); }
  void DocumentChanged() override { Write("Change"); }
  void PaperChanged() override { Write("Paper"); }
  void PagesChanged(int startIndex, int endIndex, bool firstPages) override {
    Write("Pages " + std::to_string(startIndex) + ".." + std::to_string(endIndex) +
          (firstPages ? " first" : ""));
  }
  void CurrentPageChanged() override { Write("Current"); }
  void ProcessPage(int pageNo, TPageProcessingChoice& choice) override {
    if (pageNo == FSkippedPage) {
      choice = pcIgnore;
    }
  }
  bool DrawsLayer(TPageLayer layer) const override { return layer == lBackground; }
  void DrawLayer(TPageLayer, int pageNo, gdi::vcl::TCanvas& canvas) override {
    Write("Background " + std::to_string(pageNo));
    canvas.Rectangle(0, 0, 100, 100);
  }

 private:
  void Write(const std::string& notice) { FLog.push_back(FName + ": " + notice); }

  std::string FName;
  Log& FLog;
  int FSkippedPage;
};

TEST(PreviewDocument, ObserversFollowItInTheOrderAddedAndTakePartInItsQuestions) {
  TPreviewDocument document;
  Log log;
  document.OnChange = [&log](TPreviewDocument&) { log.push_back("event: Change"); };
  TLoggingObserver first("first", log, 2);
  TLoggingObserver second("second", log);
  document.AddObserver(first);
  document.AddObserver(second);
  document.AddObserver(first);  // once is enough

  RecordDocument(document, 1);
  EXPECT_EQ(log, (Log{"first: State", "second: State", "first: Pages 0..0 first",
                      "second: Pages 0..0 first", "event: Change", "first: Change",
                      "second: Change", "first: State", "second: State"}));

  // A layer is built when an observer draws it, though the document has no handler of its own.
  log.clear();
  document.SetBackground(true);
  EXPECT_EQ(log, (Log{"first: Background 1", "second: Background 1"}));
  ASSERT_NE(document.BackgroundMetafile(), nullptr);

  // Each observer has its say on every exported page: the first one leaves page 2 out.
  document.RemoveObserver(second);
  document.SetBackground(false);
  RecordDocument(document, 3);
  QTemporaryDir folder;
  const QString fileName = folder.filePath(QStringLiteral("pages.tif"));
  EXPECT_EQ(document.SaveAsTIF(fileName, 50), 2);

  log.clear();
  document.SetOrientation(poLandscape);
  document.SetCurrentPage(3);
  EXPECT_EQ(log, (Log{"first: Paper", "first: Current", "event: Change", "first: Change"}));

  // An observer that leaves while it is told: the one after it is told all the same.
  struct TLeaving : TPreviewDocumentObserver {
    explicit TLeaving(TPreviewDocument& document) : Document(document) {}
    void PaperChanged() override { Document.RemoveObserver(*this); }
    TPreviewDocument& Document;
  } leaving(document);
  document.RemoveObserver(first);
  document.AddObserver(leaving);
  document.AddObserver(second);
  log.clear();
  document.SetOrientation(poPortrait);
  EXPECT_EQ(log, Log{"second: Paper"});
}

TEST(PreviewDocument, PagesGoThroughAPageFileAndIntoATiffOnTheDocumentsPaper) {
  QTemporaryDir dir;
  TPreviewDocument document;
  document.SetPaperType(pLetter);
  RecordDocument(document, 3);
  document.SaveToFile(dir.filePath("doc.ppv"));

  TPreviewDocument loaded;
  loaded.LoadFromFile(dir.filePath("doc.ppv"));
  EXPECT_EQ(loaded.PaperType(), pLetter);
  EXPECT_EQ(PageBytes(loaded), PageBytes(document));

  loaded.SetPaperColor(QColor(255, 255, 200));
  ASSERT_TRUE(loaded.CanSaveAsTIF());
  EXPECT_EQ(loaded.SaveAsTIF(dir.filePath("doc.tif"), 72), 3);
  const auto frames = imaging::testing::ReadTiffFrames(dir.filePath("doc.tif"));
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].Width, 612u);  // 8.5 inches at 72 dots per inch
  EXPECT_EQ(frames[0].Pixel(1, 1), imaging::testing::TTiffFrame::Opaque(255, 255, 200));
}

}  // namespace
}  // namespace quenda::preview
