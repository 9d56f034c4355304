/*
 * Registers a control's link with its data source, hands the source's calls on to two optional
 * callbacks and asks the source for table and state afresh each time.
 */
#include "platform/dbwidgets/data_link.h"

#include "platform/dbwidgets/data_source.h"

namespace quenda::dbwidgets {

TDataLink::~TDataLink() {
  // Null as well when the source was destroyed first, since a QPointer clears itself.
  if (FDataSource != nullptr) {
    FDataSource->RemoveLink(this);
  }
}

void TDataLink::SetDataSource(TDataSource* dataSource) {
  if (FDataSource != nullptr) {
    FDataSource->RemoveLink(this);
  }
  FDataSource = dataSource;
  if (FDataSource != nullptr) {
    FDataSource->AddLink(this);
  }
  // Sent for a null source too, so the control drops what it showed.
  DataChanged(db::TDataChange::dcRecordsChanged);
}

db::TTable* TDataLink::DataSet() const {
  return FDataSource != nullptr ? FDataSource->DataSet() : nullptr;
}

bool TDataLink::Active() const {
  return DataSet() != nullptr && DataSet()->Active();
}

db::TDataSetState TDataLink::State() const {
  return FDataSource != nullptr ? FDataSource->State() : db::TDataSetState::dsInactive;
}

bool TDataLink::Editing() const {
  return State() == db::TDataSetState::dsEdit || State() == db::TDataSetState::dsInsert;
}

void TDataLink::DataChanged(db::TDataChange change) {
  if (OnDataChanged) {
    OnDataChanged(change);
  }
}

void TDataLink::UpdateData() {
  if (OnUpdateData) {
    OnUpdateData();
  }
}

}  // namespace quenda::dbwidgets
