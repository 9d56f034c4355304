/*
 * Stands between one table and its links, carrying the table's changes out to the controls and
 * their typed text back in. Leaving a record has a fixed order: gather the text, then post or
 * cancel, then report how the rows moved. Links are held as plain pointers, so each must leave
 * through RemoveLink before it dies.
 */
#include "platform/dbwidgets/data_source.h"

#include <QPointer>
#include <algorithm>

#include "platform/dbwidgets/data_link.h"

namespace quenda::dbwidgets {

using db::TDataSetState;

int TRowMove::Map(int row) const {
  if (From < 0) {
    return row;
  }
  if (row == From) {
    return To;
  }
  // Takes the record out of its old row first, then makes room at the new one. From 2 to 0, row 1
  // becomes 2, and row 3 goes to 2 and back to 3; with To at -1, row 3 ends at 2.
  const int withoutLeft = row > From ? row - 1 : row;
  return To >= 0 && withoutLeft >= To ? withoutLeft + 1 : withoutLeft;
}

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

// The table's observer stays behind, harmless, as the table may already be gone.
TDataSource::~TDataSource() = default;

void TDataSource::SetDataSet(db::TTable* dataSet) {
  if (dataSet == FDataSet) {
    return;
  }
  if (FDataSet != nullptr) {
    FDataSet->RemoveObserver(FObserverId);
  }
  FDataSet = dataSet;
  if (FDataSet != nullptr) {
    FObserverId =
        FDataSet->AddObserver([self = QPointer<TDataSource>(this)](db::TDataChange change) {
          if (self) {
            self->NotifyLinks(change);
          }
        });
  }
  NotifyLinks(db::TDataChange::dcRecordsChanged);
}

TDataSetState TDataSource::State() const {
  return FDataSet != nullptr ? FDataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::UpdateRecord() {
  ForEachLink([](TDataLink& link) { link.UpdateData(); });
}

TRowMove TDataSource::CheckBrowseMode() {
  const TDataSetState state = State();
  if (state != TDataSetState::dsEdit && state != TDataSetState::dsInsert) {
    return {};
  }
  // Must come before Modified is asked, as this text may be the record's only change.
  UpdateRecord();
  TRowMove move{FDataSet->RecNo(), FDataSet->RecNo()};
  if (FDataSet->Modified()) {
    FDataSet->Post();
    move.To = FDataSet->RecNo();
  } else {
    FDataSet->Cancel();
    if (state == TDataSetState::dsInsert) {
      move.To = -1;
    }
  }
  return move;
}

void TDataSource::AddLink(TDataLink* link) {
  FLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link) {
  std::erase(FLinks, link);
}

void TDataSource::NotifyLinks(db::TDataChange change) {
  ForEachLink([change](TDataLink& link) { link.DataChanged(change); });
}

void TDataSource::ForEachLink(const std::function<void(TDataLink&)>& action) {
  // A link may go away while another one acts (a control closed by a change).
  const std::vector<TDataLink*> links = FLinks;
  for (TDataLink* link : links) {
    // Compares addresses only, so a link destroyed meanwhile is skipped without being touched.
    if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) {
      action(*link);
    }
  }
}

}  // namespace quenda::dbwidgets
