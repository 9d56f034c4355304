/*
 * Checks what a preview control tells its registered thumbnail viewers as pages are recorded, the
 * current page changes, the view scrolls and the grey settings change. Two viewers log the calls
 * as strings and differ only in their answer to IsGrayscale. Logged indexes count from 0, the
 * control's pages from 1. Logs are cleared between steps, so a comparison shows the calls of one
 * step.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <string>
#include <vector>

#include "preview/document/tests/document_fixture.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

using testing::RecordDocument;

// A thumbnail view that only writes down what it is asked.
class TRecordingViewer : public TThumbnailViewer {
 public:
  int CurrentIndex() const override { return FIndex; }
  void SetCurrentIndex(int index) override {
    FIndex = index;
    Calls.push_back("current " + std::to_string(index));
  }
  bool IsGrayscale() const override { return Grey; }
  void RebuildThumbnails() override { Calls.emplace_back("rebuild"); }
  void UpdateThumbnails(int start, int end) override {
    Calls.push_back("update " + std::to_string(start) + ".." + std::to_string(end));
  }
  void RepaintThumbnails(int start, int end) override {
    Calls.push_back("repaint " + std::to_string(start) + ".." + std::to_string(end));
  }
  void RecolorThumbnails() override { Calls.emplace_back("recolor"); }
  // Leaves no entry, so the exact comparisons of the log do not depend on it.
  void UpdateWindow() override {}
  void DocumentReady() override {}

  std::vector<std::string> Calls;
  bool Grey = false;

 private:
  int FIndex = -1;
};

using Calls = std::vector<std::string>;

TEST(ThumbnailSync, ViewsFollowPagesCurrentPageScrollingAndGrey) {
  TPreviewControl control;
  control.resize(400, 300);
  control.show();
  TRecordingViewer colour;
  TRecordingViewer grey;
  grey.Grey = true;
  control.RegisterThumbnailViewer(&colour);
  // Were the viewer listed twice, each entry below would appear twice.
  control.RegisterThumbnailViewer(&colour);  // once only
  control.RegisterThumbnailViewer(&grey);

  RecordDocument(control, 3);
  // The first pages: laid out (the marker goes to page 1), then rebuilt; later pages update.
  EXPECT_EQ(colour.Calls, (Calls{"current 0", "rebuild", "update 1..1", "update 2..2"}));

  colour.Calls.clear();
  control.SetCurrentPage(3);
  EXPECT_EQ(colour.Calls, (Calls{"current 2"}));

  colour.Calls.clear();
  control.SetZoom(300);
  control.verticalScrollBar()->setValue(50);
  // The visible part moved on the current page: its thumbnail repaints.
  ASSERT_FALSE(colour.Calls.empty());
  EXPECT_EQ(colour.Calls.back(), "repaint 2..2");

  colour.Calls.clear();
  grey.Calls.clear();
  control.SetGrayscale({gsPreview});
  control.SetGrayContrast(20);
  // Switching grey on recolours both viewers, but the contrast matters only to the one showing
  // grey, which repaints all three pages.
  EXPECT_EQ(colour.Calls, (Calls{"recolor"}));
  EXPECT_EQ(grey.Calls, (Calls{"recolor", "repaint 0..2"}));

  control.UnregisterThumbnailViewer(&colour);
  colour.Calls.clear();
  control.SetCurrentPage(1);
  EXPECT_TRUE(colour.Calls.empty());
  // The viewers are declared after the control and so destroyed before it; unregistering comes
  // first.
  control.UnregisterThumbnailViewer(&grey);
}

}  // namespace
}  // namespace quenda::preview
