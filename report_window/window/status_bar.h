#pragma once

#include <QStatusBar>
#include <QString>
#include <vector>

class QLabel;

namespace quenda::report_window {

// A status bar of fixed panels side by side, each with its width and alignment; the last one
// takes what room is left.
class TStatusBar : public QStatusBar {
 public:
  struct TPanel {
    int Width;
    Qt::Alignment Alignment;
  };

  TStatusBar(const std::vector<TPanel>& panels, QWidget* parent = nullptr);

  int PanelCount() const { return static_cast<int>(FPanels.size()); }
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);

 private:
  std::vector<QLabel*> FPanels;
};

}  // namespace quenda::report_window
