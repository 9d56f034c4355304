#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace quenda::amortization {

// Up and down buttons that step a whole number between Min and Max and show it in the edit they
// are associated with (which stays read-only for the user).
class TUpDown : public QWidget {
 public:
  TUpDown(QLineEdit& associate, int min, int max, QWidget* parent = nullptr);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  // Kept within Min..Max; the edit shows the result.
  void SetPosition(int value);

  QToolButton* UpButton;
  QToolButton* DownButton;

 private:
  QLineEdit& FAssociate;
  int FMin;
  int FMax;
  int FPosition;
};

}  // namespace quenda::amortization
