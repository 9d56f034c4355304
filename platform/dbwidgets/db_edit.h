#pragma once

#include <QLineEdit>

#include "platform/dbwidgets/field_editor.h"

namespace quenda::dbwidgets {

// A line edit that shows one field of the current record as text (dates in the short date format,
// numbers in the general format) and writes the typed text back into it.
class TDBEdit : public TFieldEditor<QLineEdit> {
 public:
  explicit TDBEdit(QWidget* parent = nullptr);

 private:
  void ShowValue(const QVariant& value) override;
  QVariant EditedValue() const override;
};

}  // namespace quenda::dbwidgets
