/*
 * Steps a whole number with two auto-repeating arrow buttons and writes it as text into an edit
 * owned elsewhere. Both clicks go through SetPosition, which clamps first and then updates the
 * text, so number and edit agree. The edit is held by reference and must outlive the clicks.
 */
#include "amortization/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quenda::amortization {
namespace {

QToolButton* StepButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

TUpDown::TUpDown(QLineEdit& associate, int min, int max, QWidget* parent)
    : QWidget(parent),
      UpButton(StepButton(Qt::UpArrow, this)),
      DownButton(StepButton(Qt::DownArrow, this)),
      FAssociate(associate),
      FMin(min),
      FMax(max),
      FPosition(min) {
  setCursor(Qt::PointingHandCursor);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(UpButton);
  layout->addWidget(DownButton);
  connect(UpButton, &QToolButton::clicked, this, [this] { SetPosition(FPosition + 1); });
  connect(DownButton, &QToolButton::clicked, this, [this] { SetPosition(FPosition - 1); });
  SetPosition(min);
}

void TUpDown::SetPosition(int value) {
  // std::clamp needs FMin <= FMax. At a maximum of 12, a click up asks for 13 and stores 12 again.
  FPosition = std::clamp(value, FMin, FMax);
  FAssociate.setText(QString::number(FPosition));
}

}  // namespace quenda::amortization
