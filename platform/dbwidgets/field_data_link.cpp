#include "platform/dbwidgets/field_data_link.h"

#include "platform/dbwidgets/field_text.h"

namespace quenda::dbwidgets {

using db::TDataChange;
using db::TDataSetState;

TFieldDataLink::TFieldDataLink() {
  FDataLink.OnDataChanged = [this](TDataChange change) { DataChanged(change); };
  FDataLink.OnUpdateData = [this] {
    if (FModified && OnUpdateData) {
      OnUpdateData();
    }
  };
}

void TFieldDataLink::SetDataSource(TDataSource* dataSource) {
  FDataLink.SetDataSource(dataSource);
}

void TFieldDataLink::SetFieldName(const QString& fieldName) {
  FFieldName = fieldName;
  Reset();
}

bool TFieldDataLink::Active() const {
  return FDataLink.Active() && !FFieldName.isEmpty();
}

db::TFieldType TFieldDataLink::FieldType() const {
  const db::TTable* table = FDataLink.DataSet();
  return table != nullptr ? FieldTypeOf(*table, FFieldName) : db::TFieldType::ftString;
}

QVariant TFieldDataLink::Value() const {
  // An empty view has no record whose field could be shown.
  return Active() && !FDataLink.DataSet()->IsEmpty() ? FDataLink.DataSet()->FieldValue(FFieldName)
                                                     : QVariant();
}

void TFieldDataLink::Modify() {
  if (FModified || !Active()) {
    return;
  }
  // Set first: entering edit state notifies, and that must not wipe the text being typed.
  FModified = true;
  if (FDataLink.State() == TDataSetState::dsBrowse) {
    FDataLink.DataSet()->Edit();
  }
}

void TFieldDataLink::Write(const QVariant& value) {
  if (Active()) {
    FDataLink.DataSet()->SetFieldValue(FFieldName, value);
  }
  Reset();  // shows the value as the field holds it
}

void TFieldDataLink::Reset() {
  FModified = false;
  if (OnDataChange) {
    OnDataChange();
  }
}

void TFieldDataLink::DataChanged(TDataChange change) {
  // While the user types, changes of this record made elsewhere leave the typed text alone;
  // a move, a new view or the end of editing shows the field anew.
  const bool sameRecord =
      change == TDataChange::dcFieldChanged || change == TDataChange::dcStateChanged;
  if (FModified && FDataLink.Editing() && sameRecord) {
    return;
  }
  Reset();
}

}  // namespace quenda::dbwidgets
