#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/table_definition.h"

namespace quenda::db {

// A value that a field cannot take (a string too long, a number out of range or not a number, a
// date that is none). The message names table, database and field; Reason() says what is wrong
// with the value, naming the field only.
class EFieldValueError : public EDatabaseError {
 public:
  EFieldValueError(const std::string& message, QString reason)
      : EDatabaseError(message), FReason(std::move(reason)) {}
  QString Reason() const { return FReason; }

 private:
  QString FReason;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// What changed, for the data-aware controls that show a table.
enum class TDataChange {
  dcRecordsChanged,  // the set of visible records changed (open, range, refresh, post, delete)
  dcCurrentMoved,    // another record became current
  dcFieldChanged,    // a field of the current record changed while editing
  dcStateChanged,    // State() changed
};

// A table of a TDatabase (the sealed file or a server's database) with a current record, as the
// data-aware controls and the windows use it. The table shows a view: all records, or under an
// active range only those whose index field lies in [range start, range end], ordered by the
// selected index's field, then by row id (by row id alone without an index). Every value reaches
// SQL as a bound parameter.
//
// Fields of an empty view read as 0, 0.0, "" and a null date. While inserting, the new record
// is part of the view at RecNo() (RecordCount() counts it), so a grid shows it where it will go.
//
// Storage: ftAutoInc is the table's INTEGER PRIMARY KEY AUTOINCREMENT (assigned on Post, 0
// before; writing it is refused); a table without one uses SQLite's row id. Integers as
// INTEGER, floats as REAL, strings as TEXT, dates as ISO text "yyyy-MM-dd"; an unset field is
// NULL. FieldValue() gives qlonglong, double, QString or QDate, and an invalid QVariant for NULL.
// Writing converts to the field's type (numbers from text, dates from QDate, QDateTime or
// "yyyy-MM-dd"; "" or an invalid QVariant clears) and refuses what does not fit with an
// EDatabaseError naming table and field: no partial numbers, and no string longer than its
// Size (counted in characters), which is refused rather than cut.
//
// States follow VCL's datasets: Post and Cancel while browsing do nothing; every operation on a
// closed table throws, but reading fields of a closed table gives the empty values. Moving
// (navigation, SetRecNo, index, range, Refresh, Insert, Append) while editing first posts a
// modified record, or drops an unmodified one (a new record nobody typed into disappears).
// Edit() on an empty view inserts. Delete() of a new record cancels it. Close() drops an edit.
// Values set by AfterInsert are the new record's starting point: they do not make it Modified().
//
// Observers: after each change, in this order and each only when it applies: dcStateChanged,
// dcRecordsChanged, dcCurrentMoved; any change of the view (open, close, post, cancel, delete,
// refresh, index, range, insert) sends dcRecordsChanged followed by dcCurrentMoved. Insert and
// Append send theirs before AfterInsert runs; its writes then send dcFieldChanged.
// A posted record that falls outside the active range leaves the view.
//
// On a server several offices share the table: Post and Delete of a record another office has
// changed or deleted since it was read are refused with an EConflictError naming the record,
// the edit kept (Cancel then shows the other office's record). Other offices' changes re-read
// the view while the event loop runs, keeping the current record (dcRecordsChanged then
// dcCurrentMoved); during an edit, they are shown after it.
class TTable {
 public:
  TTable(TDatabase& database, TTableDef definition);
  ~TTable();
  TTable(const TTable&) = delete;
  TTable& operator=(const TTable&) = delete;

  const TTableDef& Definition() const;
  QString TableName() const;

  // Creates the table and its indexes when the database does not hold it yet.
  void Open();
  void Close();
  bool Active() const;
  TDataSetState State() const;

  // Navigation over the view; RecNo() is 0-based, -1 when the view is empty.
  int RecordCount() const;
  int RecNo() const;
  void SetRecNo(int row);
  void First();
  void Next();
  void Prior();
  void Last();
  // As VCL: First() sets Bof, Last() sets Eof, Next() on the last record sets Eof, Prior() on
  // the first sets Bof; both hold on an empty view. So First(); while (!Eof()) {...; Next();}
  bool Bof() const;
  bool Eof() const;
  bool IsEmpty() const;

  // Index and range. The range applies only from ApplyRange() on, and stays until CancelRange()
  // or another ApplyRange(). After either, the first record of the view is current. Selecting
  // another index drops the range (keeping the current record); ApplyRange() needs an index.
  // Range values are converted to the index field's type, as written values are.
  QString IndexName() const;
  void SetIndexName(const QString& indexName);  // "" orders by row id
  void SetRangeStart(const QVariant& keyValue);
  void SetRangeEnd(const QVariant& keyValue);
  void ApplyRange();
  void CancelRange();
  bool RangeActive() const;

  // Makes current the first record of the view whose `field` holds `value` (converted to the
  // field's type, as range values are); false, and the current record kept, when none does.
  // Leaves editing first, as moving does. On an integer field (the keys) the look-up is a hash
  // probe, the hash built once for each reading of the view; other fields walk the view.
  bool Locate(const QString& field, const QVariant& value);

  // Fields of the current record (of the edit buffer while editing or inserting).
  QVariant FieldValue(const QString& field) const;
  int AsInteger(const QString& field) const;
  double AsFloat(const QString& field) const;
  QString AsString(const QString& field) const;
  QDate AsDate(const QString& field) const;
  // Writing puts the table in edit state first when it is browsing, as data-aware controls do.
  void SetFieldValue(const QString& field, const QVariant& value);
  bool Modified() const;  // the edit buffer differs from the record it started from
  // The value `field` stores for `value`, converted and checked as SetFieldValue does, without
  // writing it: EFieldValueError (an EDatabaseError) when the field cannot take it.
  QVariant CheckedValue(const QString& field, const QVariant& value) const;

  // Any row of the view, for grids.
  QVariant ValueAt(int row, const QString& field) const;

  // Editing. Insert opens a new record before the current one, Append after the last; both raise
  // AfterInsert. Post writes the buffer and commits the database; Cancel drops it.
  // Delete removes the current record and commits. Refresh re-reads the view, keeping the
  // current record where it still exists.
  void Insert();
  void Append();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  void Refresh();
  // Many new records at once, for a bulk load: each gives the values of `fields` in that order
  // (the other fields stay unset), every one converted and checked as SetFieldValue does before
  // any is written; then they are inserted in one SQL transaction and the database commits once.
  // All are kept or, when anything fails, none. Returns each record's row id, which is its
  // auto-increment key where the table has one. A record being edited is first posted or dropped
  // as before a move; afterwards the table browses, on the first record of the view.
  std::vector<qlonglong> AppendRecords(const QStringList& fields,
                                       const std::vector<std::vector<QVariant>>& records);

  // Every record of `source` (a table with the same fields), keys included, in its row order,
  // appended in one transaction: for moving a register from one back end to another. Refused
  // unless this table is empty. Afterwards the table browses, on the first record of its view.
  void CopyRecordsFrom(TTable& source);

  std::function<void(TTable&)> AfterInsert;

  // Observers are called after each change; the id removes them again.
  int AddObserver(std::function<void(TDataChange)> observer);
  void RemoveObserver(int id);

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace quenda::db
