#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "platform/db/table.h"

namespace quenda::dbwidgets {

class TDataLink;

// How leaving a record moved the rows of the view: the record left its row `From` and now is at
// `To`, or is gone (-1) when it was a new record dropped unchanged.
struct TRowMove {
  int From = -1;
  int To = -1;

  // The row where the record that was at `row` before the move is now.
  int Map(int row) const;
};

// The link between a table and the controls that show it: the controls follow the table through
// it, and it gathers what they have typed before the table posts or moves.
//
// The table may be destroyed before or after its data source.
class TDataSource : public QObject {
 public:
  explicit TDataSource(QObject* parent = nullptr);
  ~TDataSource() override;

  db::TTable* DataSet() const { return FDataSet; }
  void SetDataSet(db::TTable* dataSet);
  db::TDataSetState State() const;

  // Has the linked controls write what the user typed into the record being edited.
  void UpdateRecord();

  // Ends editing the way leaving a record does: after the controls' text is written, a record
  // with changes is posted and one without is cancelled (a new one disappears).
  TRowMove CheckBrowseMode();

 private:
  friend class TDataLink;
  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);
  void NotifyLinks(db::TDataChange change);
  void ForEachLink(const std::function<void(TDataLink&)>& action);

  db::TTable* FDataSet = nullptr;
  int FObserverId = -1;
  std::vector<TDataLink*> FLinks;
};

}  // namespace quenda::dbwidgets
