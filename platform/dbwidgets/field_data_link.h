#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "platform/dbwidgets/data_link.h"

namespace quenda::dbwidgets {

// Binds an edit control to one field of the current record: it tells the control when to show
// the field anew and when to write what the user typed, and puts the table in edit state as the
// typing starts.
class TFieldDataLink {
 public:
  TFieldDataLink();

  TDataSource* DataSource() const { return FDataLink.DataSource(); }
  void SetDataSource(TDataSource* dataSource);
  QString FieldName() const { return FFieldName; }
  void SetFieldName(const QString& fieldName);

  // An open table and a field to show.
  bool Active() const;
  db::TFieldType FieldType() const;
  QVariant Value() const;  // null while not active or without records

  // The control holds typed text that is not yet in the record.
  bool Modified() const { return FModified; }
  // The user changed the control's text.
  void Modify();
  // Writes the control's value into the field.
  void Write(const QVariant& value);
  // Drops the typed text; the control shows the field again.
  void Reset();

  std::function<void()> OnDataChange;  // show the field of the current record
  std::function<void()> OnUpdateData;  // write the typed text now

 private:
  void DataChanged(db::TDataChange change);

  TDataLink FDataLink;
  QString FFieldName;
  bool FModified = false;
};

}  // namespace quenda::dbwidgets
