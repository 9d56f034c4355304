#pragma once

#include <QPointer>
#include <functional>

#include "platform/db/table.h"
#include "platform/dbwidgets/data_source.h"

namespace quenda::dbwidgets {

// A control's end of the link to a data source: it hears of every change of the table and is
// asked to write what the user typed before the table posts or moves.
class TDataLink {
 public:
  TDataLink() = default;
  ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return FDataSource; }
  // Linking to another source reports dcRecordsChanged, as everything shown may differ.
  void SetDataSource(TDataSource* dataSource);

  db::TTable* DataSet() const;  // null without a source or a table
  bool Active() const;          // linked to an open table
  db::TDataSetState State() const;
  bool Editing() const;  // editing or inserting a record

  std::function<void(db::TDataChange change)> OnDataChanged;
  std::function<void()> OnUpdateData;

 private:
  friend class TDataSource;
  void DataChanged(db::TDataChange change);
  void UpdateData();

  QPointer<TDataSource> FDataSource;
};

}  // namespace quenda::dbwidgets
