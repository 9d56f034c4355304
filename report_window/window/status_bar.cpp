/*
 * Builds one framed label for each panel description and keeps the labels in the same order, so a
 * panel's index is its position in the list given to the constructor.
 */
#include "report_window/window/status_bar.h"

#include <QLabel>

namespace quenda::report_window {

TStatusBar::TStatusBar(const std::vector<TPanel>& panels, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(true);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QString("Panel%1").arg(i));
    label->setAlignment(panels[i].Alignment | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    const bool last = i + 1 == panels.size();
    if (last) {
      // A minimum instead of a fixed width lets the stretch factor widen this panel.
      label->setMinimumWidth(panels[i].Width);
    } else {
      label->setFixedWidth(panels[i].Width);
    }
    addWidget(label, last ? 1 : 0);
    FPanels.push_back(label);
  }
}

QString TStatusBar::PanelText(int index) const {
  return FPanels.at(static_cast<std::size_t>(index))->text();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  // An index out of range, negative ones included, makes at() throw.
  FPanels.at(static_cast<std::size_t>(index))->setText(text);
}

}  // namespace quenda::report_window
