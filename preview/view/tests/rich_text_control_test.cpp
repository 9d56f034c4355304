// The report's rich-text control laid over the pages of the preview control, whose own page
// events decorate every text page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/richtext/rich_edit.h"
#include "preview/view/preview_control.h"

namespace quenda::preview {
namespace {

TEST(PreviewRichText, TheControlsPagesAreFilledFromARichEdit) {
  richtext::TRichEdit richEdit;
  QStringList lines;
  for (int i = 0; i < 200; ++i) {
    lines << QStringLiteral("Clause %1 of the note").arg(i);
  }
  richEdit.SetLines(lines);
  TPreviewControl control;
  std::vector<int> newPages;
  control.OnNewPage = [&newPages](TPreviewControl& sender) {
    newPages.push_back(sender.CanvasPageNo());
  };
  const gdi::TRect rect = control.RectFrom(mmLoMetric, 200, 200, 1900, 1400);
  control.BeginDoc();
  int offset = 0;
  EXPECT_EQ(control.PaintRichText(rect, richEdit, 2, &offset), 2);
  EXPECT_GT(offset, 0);
  EXPECT_LT(offset, richEdit.TextLength());
  // What is left measures down to somewhere inside the rectangle, without drawing.
  gdi::TRect rest = rect;
  int measured = offset;
  EXPECT_GT(control.GetRichTextRect(rest, richEdit, &measured), rect.Top);
  EXPECT_EQ(control.CanvasPageNo(), 2);
  const int more = control.PaintRichText(rect, richEdit, 0, &offset);
  control.EndDoc();

  EXPECT_GE(more, 1);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(control.TotalPages(), 1 + more);
  EXPECT_EQ(static_cast<int>(newPages.size()), control.TotalPages());
}

}  // namespace
}  // namespace quenda::preview
