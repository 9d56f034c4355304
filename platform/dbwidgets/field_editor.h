#pragma once

#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include "platform/app/error_handler.h"
#include "platform/dbwidgets/field_data_link.h"

namespace quenda::dbwidgets {

// What the data-aware edits share over the Qt editor they are built on: the field they are bound
// to, the table put in edit state when the user changes the value, the value written when editing
// finishes (Enter, leaving the control) or before the table posts or moves, and Escape bringing
// back the field's value. Each edit says how it shows and reads a value.
template <typename TEditor>
class TFieldEditor : public TEditor {
 public:
  TDataSource* DataSource() const { return FDataLink.DataSource(); }
  void SetDataSource(TDataSource* dataSource) { FDataLink.SetDataSource(dataSource); }
  QString DataField() const { return FDataLink.FieldName(); }
  void SetDataField(const QString& field) { FDataLink.SetFieldName(field); }

 protected:
  explicit TFieldEditor(QWidget* parent) : TEditor(parent) {
    FDataLink.OnDataChange = [this] { ShowField(); };
    FDataLink.OnUpdateData = [this] { WriteField(); };
    QObject::connect(this, &TEditor::editingFinished, this,
                     [this] { app::RunHandler([this] { WriteField(); }); });
  }

  virtual void ShowValue(const QVariant& value) = 0;  // null when there is nothing to show
  virtual QVariant EditedValue() const = 0;           // throws EConvertError for a bad text

  db::TFieldType FieldType() const { return FDataLink.FieldType(); }

  // Shows the field of the current record; the edit calls it first once it is set up.
  void ShowField() {
    this->setReadOnly(!FDataLink.Active());
    ShowValue(FDataLink.Value());
  }

  // The user changed the value.
  void UserChanged() {
    app::RunHandler([this] { FDataLink.Modify(); });
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && FDataLink.Modified()) {
      FDataLink.Reset();
      this->selectAll();
      event->accept();
      return;
    }
    TEditor::keyPressEvent(event);
  }

 private:
  void WriteField() {
    if (FDataLink.Modified()) {
      FDataLink.Write(EditedValue());
    }
  }

  TFieldDataLink FDataLink;
};

}  // namespace quenda::dbwidgets
