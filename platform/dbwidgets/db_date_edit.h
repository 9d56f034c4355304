#pragma once

#include <QDateEdit>

#include "platform/dbwidgets/field_editor.h"

namespace quenda::dbwidgets {

// A date editor that shows one date field of the current record, with a drop-down calendar that
// shows ISO week numbers, in the short date format of at most ten characters. A record without a
// date shows empty.
class TDBDateEdit : public TFieldEditor<QDateEdit> {
 public:
  static constexpr int kMaxLength = 10;

  explicit TDBDateEdit(QWidget* parent = nullptr);

 private:
  void ShowValue(const QVariant& value) override;
  QVariant EditedValue() const override;

  bool FShowing = false;  // the date changes because the field is shown, not by the user
};

}  // namespace quenda::dbwidgets
