#pragma once

#include <QWidget>

#include "print_object/progress_display.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quenda::print_object::windows {

// The progress window of a print run: a borderless panel with a caption, a bar and a Cancel
// button that asks the run's print object whether to stop.
class TPrintBarForm : public QWidget, public TProgressDisplay {
 public:
  explicit TPrintBarForm(QWidget* parent = nullptr);

  void SetColors(gdi::vcl::TColor panel, gdi::vcl::TColor text) override;
  void SetCancelButton(bool visible, const QString& caption) override;
  void SetDisplayText(const QString& text) override;
  void SetMax(std::int32_t max) override;
  std::int32_t Max() const override;
  void UpdateBar(std::int32_t position) override;
  std::int32_t Position() const override;
  void PlaceOverMainWindow() override;
  void Show() override;
  void Hide() override { hide(); }

 private:
  // Shows the change at once and lets the Cancel button act.
  void Refresh();
  void CancelBtnClick();

  QWidget* PrintPanel;
  QLabel* PrintCaption;
  QProgressBar* PrintBar;
  QPushButton* CancelBtn;
};

}  // namespace quenda::print_object::windows
