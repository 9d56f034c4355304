/*
 * Presents a table as a data set with a current record, an edit buffer and observers, over a view
 * of rows held in memory. TTable's methods work on the state in Impl, which reads and writes
 * through the store that Open obtains from the database. A value is converted to its stored form
 * when it is set, waits in the buffer, and is written by Post, after which the view is read again
 * and the observers are told. Moves and changes of the view first end an edit in progress, by
 * posting it if it was modified and dropping it otherwise.
 */
#include "platform/db/table.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/db/database.h"
#include "platform/db/integer_field.h"
#include "platform/db/table_store.h"

namespace quenda::db {

using detail::kDateFormat;
using detail::TStoredRow;

// In browse state cur indexes rows and is -1 only when there are none. While inserting, the view
// has one record more than rows, and cur equals insertPos. The buffer holds one value per field
// while editing and is empty otherwise.
struct TTable::Impl {
  Impl(TTable& owner, TDatabase& database, TTableDef definition)
      : self(owner), db(database), def(std::move(definition)) {}

  TTable& self;
  TDatabase& db;
  // The store is created from this definition and the queries point into its fields, so it must
  // not change while the table is open. It is declared before store and so destroyed after it.
  TTableDef def;

  bool active = false;
  TDataSetState state = TDataSetState::dsInactive;
  std::unique_ptr<detail::TTableStore> store;  // from Open() on
  std::vector<TStoredRow> rows;                // the view as stored
  // Another office changed the table while this one was editing: read it again after Cancel.
  bool stale = false;
  int cur = -1;  // current row of the view (counting the record being inserted)
  // Set by the moves rather than worked out from cur: Next on the last record sets eof and leaves
  // cur where it is.
  bool bof = true;
  bool eof = true;

  // Editing: the buffer, what it started from, and where a new record sits in the view.
  std::vector<QVariant> buffer;
  // Compared with buffer to tell whether the record was modified.
  std::vector<QVariant> original;
  int insertPos = -1;

  QString indexName;
  // Position of indexName in def.Indexes, or -1 when no index is selected.
  int indexNo = -1;
  bool rangeActive = false;
  // Bounds wait in the pending pair until ApplyRange copies them to the active pair, so setting
  // one does not touch the view.
  std::optional<QVariant> pendingStart, pendingEnd;
  std::optional<QVariant> rangeStart, rangeEnd;

  std::vector<std::pair<int, std::function<void(TDataChange)>>> observers;
  int nextObserverId = 1;

  // For each integer field Locate() was asked about: value to its first row of `rows`.
  std::unordered_map<int, std::unordered_map<qlonglong, int>> keyPositions;

  // --- messages --------------------------------------------------------------------------

  QString Message(const QString& what) const {
    return QStringLiteral("Table \"%1\" of database \"%2\": %3")
        .arg(def.Name, db.DisplayName(), what);
  }

  [[noreturn]] void Fail(const QString& what) const {
    throw EDatabaseError(Message(what).toStdString());
  }

  // The exception carries the full message and also the bare reason, without the table and
  // database names.
  [[noreturn]] void RefuseValue(const QString& reason) const {
    throw EFieldValueError(Message(reason).toStdString(), reason);
  }

  // Needs a table that has been opened. The connection is tested at each call because the database
  // can be closed while the table is still active.
  detail::TTableStore& Store() const {
    if (!db.Connected())
      Fail(QStringLiteral("the database is not open"));
    return *store;
  }

  void CheckActive() const {
    if (!active)
      Fail(QStringLiteral("the table is not open"));
  }

  // Names match without regard to case. An unknown one throws, so callers use the result as an
  // index without a test.
  int FieldIndex(const QString& name) const {
    for (std::size_t i = 0; i < def.Fields.size(); ++i)
      if (def.Fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
        return static_cast<int>(i);
    Fail(QStringLiteral("no field \"%1\"").arg(name));
  }

  // --- the view ----------------------------------------------------------------------------

  bool Editing() const {
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
  }

  int Count() const {
    if (!active)
      return 0;
    return static_cast<int>(rows.size()) + (state == TDataSetState::dsInsert ? 1 : 0);
  }

  // The stored row behind a view row, or null for the record being inserted.
  const TStoredRow* RowAt(int viewRow) const {
    // With three stored rows and insertPos 1, view row 0 is rows[0], 1 is the new record (null), 2
    // is rows[1] and 3 is rows[2].
    if (state == TDataSetState::dsInsert) {
      if (viewRow == insertPos)
        return nullptr;
      if (viewRow > insertPos)
        --viewRow;
    }
    if (viewRow < 0 || viewRow >= static_cast<int>(rows.size()))
      return nullptr;
    return &rows[static_cast<std::size_t>(viewRow)];
  }

  // The record being edited reads from the buffer, so its values show before they are posted. A
  // closed table or a row outside the view gives an invalid value, not an error.
  QVariant Value(int viewRow, int field) const {
    if (!active || viewRow < 0 || viewRow >= Count())
      return {};
    if (Editing() && viewRow == cur)
      return buffer[static_cast<std::size_t>(field)];
    const TStoredRow* row = RowAt(viewRow);
    return row != nullptr ? row->Values[static_cast<std::size_t>(field)] : QVariant();
  }

  // During an edit this is still the row as it was read, not the buffer; Post hands it to the
  // store along with the new values.
  const TStoredRow* CurrentRow() const {
    return state == TDataSetState::dsInsert ? nullptr : RowAt(cur);
  }

  std::optional<qlonglong> CurrentRowId() const {
    const TStoredRow* row = CurrentRow();
    if (row == nullptr)
      return std::nullopt;
    return row->RowId;
  }

  // Re-reads the view; the current record becomes keep when it is there, else row fallback.
  void Reload(std::optional<qlonglong> keep, int fallback) {
    // The table must not be inserting here, since cur is set as a plain index into rows.
    detail::TViewQuery query;
    if (indexNo >= 0) {
      const int field = FieldIndex(def.Indexes[static_cast<std::size_t>(indexNo)].Field);
      query.IndexField = &def.Fields[static_cast<std::size_t>(field)];
    }
    if (query.IndexField != nullptr && rangeActive) {
      query.Range = true;
      // The bounds are kept as given and converted at each read, without the limits that apply to
      // values being stored.
      if (rangeStart)
        query.Start = Convert(*query.IndexField, *rangeStart, true);
      if (rangeEnd)
        query.End = Convert(*query.IndexField, *rangeEnd, true);
    }
    // Read into a separate list first: if this throws, the old rows, current record and stale flag
    // are all still in place.
    std::vector<TStoredRow> fresh = Store().Read(query);
    stale = false;
    rows = std::move(fresh);
    // The map holds positions in the old rows.
    keyPositions.clear();
    cur = -1;
    if (keep) {
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].RowId == *keep)
          cur = static_cast<int>(i);
    }
    // The fallback is brought into range. After the last of five records is deleted, fallback 4
    // becomes 3, the new last one.
    if (cur < 0 && !rows.empty())
      cur = std::clamp(fallback, 0, static_cast<int>(rows.size()) - 1);
    bof = rows.empty() || cur == 0;
    eof = rows.empty();
  }

  // --- values ------------------------------------------------------------------------------

  [[noreturn]] void BadValue(const TFieldDef& field, const QVariant& value,
                             const QString& expected) const {
    RefuseValue(
        QStringLiteral("field \"%1\": %2 is not %3").arg(field.Name, Describe(value), expected));
  }

  static QString Describe(const QVariant& value) {
    QString text = value.toString();
    if (text.size() > 40)
      text = text.left(40) + QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(text);
  }

  // Text of nothing but spaces counts as blank; Convert turns it into NULL for fields other than
  // strings.
  static bool IsBlank(const QVariant& value) {
    if (!value.isValid() || value.isNull())
      return true;
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
  }

  // A value given for an integer field as the whole number it stands for.
  qlonglong WholeNumber(const TFieldDef& field, const QVariant& value) const {
    switch (value.typeId()) {
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::UInt:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Long:
      case QMetaType::Bool:
        return value.toLongLong();
      case QMetaType::ULongLong:
      case QMetaType::ULong: {
        // A larger unsigned value would turn negative in the cast.
        const qulonglong v = value.toULongLong();
        if (v > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max()))
          BadValue(field, value, QStringLiteral("an integer in range"));
        return static_cast<qlonglong>(v);
      }
      case QMetaType::Double:
      case QMetaType::Float: {
        const double v = value.toDouble();
        // The cast is only defined for finite values in range, and up to 9.0e15 a double holds
        // every whole number exactly. 3.0 passes as 3, while 3.5 is refused.
        if (!std::isfinite(v) || std::trunc(v) != v || std::fabs(v) > 9.0e15)
          BadValue(field, value, QStringLiteral("a whole number"));
        return static_cast<qlonglong>(v);
      }
      case QMetaType::QString: {
        bool ok = false;
        // The whole text has to be an integer: " 12 " gives 12, while "12.0" and "12 pcs" are
        // refused.
        const qlonglong v = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
          BadValue(field, value, QStringLiteral("a whole number"));
        return v;
      }
      default:
        BadValue(field, value, QStringLiteral("a whole number"));
    }
  }

  // The value as it is stored: qlonglong, double, QString, QDate, or invalid for NULL.
  QVariant Convert(const TFieldDef& field, const QVariant& value, bool forRange) const {
    // Strings are handled before the blank test because spaces are a value of their own in a
    // string field.
    if (field.Type == TFieldType::ftString) {
      if (!value.isValid() || value.isNull())
        return {};
      QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(kDateFormat)
                                                        : value.toString();
      if (!forRange && field.Size > 0) {
        // Counted in code points, not QChars: a character outside the basic plane takes two QChars
        // but counts as one here.
        const qsizetype length = text.toUcs4().size();
        if (length > field.Size)
          RefuseValue(QStringLiteral("field \"%1\" holds at most %2 characters; the value has %3")
                          .arg(field.Name)
                          .arg(field.Size)
                          .arg(length));
      }
      return QVariant(text);
    }
    if (IsBlank(value))
      return {};
    switch (field.Type) {
      case TFieldType::ftAutoInc:
      case TFieldType::ftInteger: {
        const qlonglong v = WholeNumber(field, value);
        // Skipped for ranges and Locate, where a number the field could not store is still a fair
        // thing to compare with.
        if (field.Type == TFieldType::ftInteger && !forRange) {
          const QString refusal = IntegerFieldRefusal(field.Name, v);
          if (!refusal.isEmpty())
            RefuseValue(refusal);
        }
        return QVariant(v);
      }
      case TFieldType::ftFloat: {
        double v = 0;
        bool ok = false;
        // Plain notation is tried first, then the default locale. "1.5" reads as 1.5 everywhere
        // and "1,5" as 1.5 under a German locale, but "1.234" is 1.234 even there.
        if (value.typeId() == QMetaType::QString) {
          const QString text = value.toString().trimmed();
          v = text.toDouble(&ok);
          if (!ok)
            v = QLocale().toDouble(text, &ok);
        } else if (value.typeId() != QMetaType::QDate && value.typeId() != QMetaType::QDateTime) {
          v = value.toDouble(&ok);
        }
        if (!ok || !std::isfinite(v))
          BadValue(field, value, QStringLiteral("a number"));
        return QVariant(v);
      }
      case TFieldType::ftDate: {
        QDate date;
        if (value.typeId() == QMetaType::QDate)
          date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
          date = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString)
          date = QDate::fromString(value.toString().trimmed(), kDateFormat);
        else
          BadValue(field, value, QStringLiteral("a date"));
        // fromString gives a null date for text in another format and for days that do not exist,
        // such as 2023-02-30. Both are refused here, as is a null QDateTime.
        if (date.isNull()) {
          if (value.typeId() == QMetaType::QDate)
            return {};  // a null QDate clears the field
          BadValue(field, value, QStringLiteral("a date (yyyy-MM-dd)"));
        }
        // Keeps the year within four digits, so the text form has a fixed width.
        if (date.year() < 1 || date.year() > 9999)
          BadValue(field, value, QStringLiteral("a date between years 1 and 9999"));
        return QVariant(date);
      }
      case TFieldType::ftString:
        break;
    }
    return {};
  }

  // The field a value is written into: any but the auto-increment key, which the table assigns.
  const TFieldDef& WritableField(const QString& name) const {
    const TFieldDef& field = def.Fields[static_cast<std::size_t>(FieldIndex(name))];
    if (field.Type == TFieldType::ftAutoInc)
      Fail(QStringLiteral("field \"%1\" is assigned by the table and cannot be written")
               .arg(field.Name));
    return field;
  }

  // The first row of `rows` whose `field` holds the stored form of a value, or -1.
  int FirstRowHolding(int field, const QVariant& stored) {
    const TFieldType type = def.Fields[static_cast<std::size_t>(field)].Type;
    const auto column = static_cast<std::size_t>(field);
    // A NULL is not in the map, so a search for one goes to the scan below.
    if (stored.isValid() && (type == TFieldType::ftInteger || type == TFieldType::ftAutoInc)) {
      // The map is built at the first search on a field and serves until Reload clears it.
      // try_emplace keeps the first row of equal values: 7, 7, 9 gives 7 at row 0 and 9 at row 2.
      auto [positions, fresh] = keyPositions.try_emplace(field);
      if (fresh) {
        positions->second.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
          if (rows[i].Values[column].isValid())
            positions->second.try_emplace(rows[i].Values[column].toLongLong(), static_cast<int>(i));
      }
      const auto found = positions->second.find(stored.toLongLong());
      return found == positions->second.end() ? -1 : found->second;
    }
    // Both sides are in stored form, so the comparison is exact; text has to match in case too.
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const TStoredRow& row) {
      return row.Values[column] == stored;
    });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
  }

  // --- observers ---------------------------------------------------------------------------

  void Notify(std::initializer_list<TDataChange> changes) {
    // Observers may add or remove observers while being called. The copy keeps the loop and the
    // running function valid; one removed meanwhile is skipped, and one added is first called at
    // the next Notify.
    const auto snapshot = observers;
    for (TDataChange change : changes) {
      for (const auto& [id, observer] : snapshot) {
        const bool stillThere = std::any_of(observers.begin(), observers.end(),
                                            [id = id](const auto& o) { return o.first == id; });
        if (stillThere && observer)
          observer(change);
      }
    }
  }

  void NotifyView(bool stateChanged) {
    if (stateChanged)
      Notify({TDataChange::dcStateChanged, TDataChange::dcRecordsChanged,
              TDataChange::dcCurrentMoved});
    else
      Notify({TDataChange::dcRecordsChanged, TDataChange::dcCurrentMoved});
  }

  // --- editing -----------------------------------------------------------------------------

  bool Modified() const { return Editing() && buffer != original; }

  // As VCL's CheckBrowseMode: before moving, a changed record is posted, an unchanged one
  // dropped.
  void CheckBrowseMode() {
    // If Post throws, the exception ends the calling move as well, and the record stays in editing
    // with its buffer.
    CheckActive();
    if (!Editing())
      return;
    if (Modified())
      self.Post();
    else
      self.Cancel();
  }

  // Leaves editing as VCL does before a move; false when there is nowhere to move.
  bool PrepareMove() {
    // Posting or cancelling can change the number of records, so callers work out their target row
    // after this call.
    CheckBrowseMode();
    if (Count() > 0)
      return true;
    bof = eof = true;
    return false;
  }

  // The flags are set before observers run, so they see the final position. When the row stays the
  // same, only the flags change and nobody is told.
  void MoveTo(int row, bool atBof, bool atEof) {
    const bool moved = row != cur;
    cur = row;
    bof = atBof;
    eof = atEof;
    if (moved)
      Notify({TDataChange::dcCurrentMoved});
  }

  void ResetRange() {
    rangeActive = false;
    rangeStart.reset();
    rangeEnd.reset();
    pendingStart.reset();
    pendingEnd.reset();
  }

  // Selects another index, or keeps the old one when the name is unknown.
  void SelectIndex(const QString& name) {
    const QString old = std::exchange(indexName, name);
    try {
      ResolveIndex();
    } catch (...) {
      indexName = old;
      // The failed attempt has left indexNo at -1; resolving the old name again restores it.
      ResolveIndex();
      throw;
    }
  }

  void ValidateDefinition() const {
    if (def.Name.isEmpty())
      Fail(QStringLiteral("the table definition has no name"));
    if (def.Fields.empty())
      Fail(QStringLiteral("the table definition has no fields"));
    int autoKeys = 0;
    for (std::size_t i = 0; i < def.Fields.size(); ++i) {
      const TFieldDef& field = def.Fields[i];
      if (field.Name.isEmpty())
        Fail(QStringLiteral("a field of the definition has no name"));
      // The SQLite store addresses rows by these names, and a field called the same would take the
      // name over.
      for (const QString& reserved :
           {QStringLiteral("rowid"), QStringLiteral("oid"), QStringLiteral("_rowid_")})
        if (field.Name.compare(reserved, Qt::CaseInsensitive) == 0)
          Fail(QStringLiteral("field name \"%1\" is reserved").arg(field.Name));
      for (std::size_t j = 0; j < i; ++j)
        if (def.Fields[j].Name.compare(field.Name, Qt::CaseInsensitive) == 0)
          Fail(QStringLiteral("field \"%1\" is defined twice").arg(field.Name));
      if (field.Type == TFieldType::ftAutoInc)
        ++autoKeys;
      if (field.Size < 0)
        Fail(QStringLiteral("field \"%1\" has a negative size").arg(field.Name));
    }
    if (autoKeys > 1)
      Fail(QStringLiteral("the definition has more than one auto-increment field"));
    for (const TIndexDef& index : def.Indexes) {
      if (index.Name.isEmpty())
        Fail(QStringLiteral("an index of the definition has no name"));
      // Called only for its exception when the index names an unknown field.
      FieldIndex(index.Field);
    }
  }

  void ResolveIndex() {
    indexNo = -1;
    // An empty name stands for no index; the view is then read without an index field.
    if (indexName.isEmpty())
      return;
    for (std::size_t i = 0; i < def.Indexes.size(); ++i)
      if (def.Indexes[i].Name.compare(indexName, Qt::CaseInsensitive) == 0)
        indexNo = static_cast<int>(i);
    if (indexNo < 0)
      Fail(QStringLiteral("no index \"%1\"").arg(indexName));
  }

  // Inserts converted records in one transaction, then shows the view from its first record.
  std::vector<qlonglong> InsertAll(const std::vector<const TFieldDef*>& columns,
                                   const std::vector<std::vector<QVariant>>& records,
                                   bool keepKeys) {
    // Expects browse state and values already in stored form. The returned row ids come from the
    // store.
    std::vector<qlonglong> rowIds;
    try {
      rowIds = Store().InsertMany(columns, records, keepKeys);
    } catch (...) {
      // A failed commit of the file has put memory back as the file holds it; a server's
      // transaction was rolled back and changed nothing.
      if (!db.OnServer()) {
        Reload(CurrentRowId(), cur);
        NotifyView(false);
      }
      throw;
    }
    Reload(std::nullopt, 0);
    NotifyView(false);
    return rowIds;
  }

  // Another office changed the table: shown at once while browsing, after the edit otherwise.
  void OtherWriterChanged() {
    if (!active)
      return;
    if (Editing()) {
      // Reading again now would replace the row under the edit. Post needs it as it was read, so
      // that the store can notice a conflicting change.
      stale = true;
      return;
    }
    try {
      // A failed read leaves the view as it was.
      Reload(CurrentRowId(), cur);
    } catch (const EDatabaseError&) {
      // Called from the event loop, where nobody could be told: the next thing the user does
      // with the table meets the same failure and says so.
      stale = true;
      return;
    }
    NotifyView(false);
  }

  void StartInsert(bool append) {
    CheckBrowseMode();
    // A new record goes before the current one, or at the end for Append. In an empty table cur is
    // -1, which max turns into position 0.
    const int pos = append ? static_cast<int>(rows.size()) : std::max(cur, 0);
    buffer.assign(def.Fields.size(), QVariant());
    // With buffer and original equal, a new record nobody has filled in counts as unmodified and
    // is dropped by the next move.
    original = buffer;
    insertPos = pos;
    state = TDataSetState::dsInsert;
    cur = pos;
    bof = false;
    eof = false;
    NotifyView(true);
    // The handler runs with the new record already current, so it can set fields. It may also post
    // or cancel, hence the state test that follows.
    if (self.AfterInsert)
      self.AfterInsert(self);
    // Defaults set by AfterInsert are part of the new record, not a change by the user.
    if (state == TDataSetState::dsInsert)
      original = buffer;
  }
};

// =============================================================================================

TTable::TTable(TDatabase& database, TTableDef definition)
    : d(std::make_unique<Impl>(*this, database, std::move(definition))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
TTable::~TTable() = default;

const TTableDef& TTable::Definition() const {
  return d->def;
}

QString TTable::TableName() const {
  return d->def.Name;
}

void TTable::Open() {
  if (d->active)
    return;
  // The definition is checked before the database is touched.
  d->ValidateDefinition();
  d->ResolveIndex();
  if (!d->db.Connected())
    d->Fail(QStringLiteral("the database is not open"));
  // The lambdas keep a plain pointer to Impl, which owns the store and so outlives it.
  d->store = d->db.TableStore(
      d->def, [impl = d.get()](const QString& what) { return impl->Message(what); });
  // The table has to exist before Reload can read it.
  d->store->EnsureSchema();
  // Watching starts before the first read, so a change made between the two is not missed.
  d->store->WatchOtherWriters([impl = d.get()] { impl->OtherWriterChanged(); });
  d->ResetRange();
  d->Reload(std::nullopt, 0);
  // Set only after the read has succeeded; a throw anywhere above leaves the table closed.
  d->active = true;
  d->state = TDataSetState::dsBrowse;
  d->NotifyView(true);
}

// An edit in progress is dropped, not posted. The selected index and the observers stay for the
// next Open, while the range is cleared.
void TTable::Close() {
  if (!d->active)
    return;
  d->active = false;
  d->state = TDataSetState::dsInactive;
  d->store.reset();
  d->rows.clear();
  d->keyPositions.clear();
  d->buffer.clear();
  d->original.clear();
  d->cur = -1;
  d->bof = d->eof = true;
  d->ResetRange();
  d->NotifyView(true);
}

bool TTable::Active() const {
  return d->active;
}

TDataSetState TTable::State() const {
  return d->state;
}

int TTable::RecordCount() const {
  return d->Count();
}

int TTable::RecNo() const {
  return d->Count() == 0 ? -1 : d->cur;
}

void TTable::SetRecNo(int row) {
  // A row outside the view is clamped: 99 in a view of five records goes to row 4.
  if (d->PrepareMove())
    d->MoveTo(std::clamp(row, 0, d->Count() - 1), false, false);
}

void TTable::First() {
  if (d->PrepareMove())
    d->MoveTo(0, true, false);
}

void TTable::Next() {
  if (!d->PrepareMove())
    return;
  // eof comes only with the step past the last record, so a loop of "until Eof, Next" handles each
  // one. With three records the second Next reaches row 2 with eof still false, and the third sets
  // it.
  if (d->cur >= d->Count() - 1)
    d->eof = true;
  else
    d->MoveTo(d->cur + 1, false, false);
}

void TTable::Prior() {
  if (!d->PrepareMove())
    return;
  // Mirrors Next: bof comes with the step before the first record, not on reaching it.
  if (d->cur <= 0)
    d->bof = true;
  else
    d->MoveTo(d->cur - 1, false, false);
}

void TTable::Last() {
  // Unlike Next, this sets eof on arrival.
  if (d->PrepareMove())
    d->MoveTo(d->Count() - 1, false, true);
}

bool TTable::Bof() const {
  return !d->active || d->bof;
}

bool TTable::Eof() const {
  return !d->active || d->eof;
}

bool TTable::IsEmpty() const {
  return d->Count() == 0;
}

QString TTable::IndexName() const {
  return d->indexName;
}

void TTable::SetIndexName(const QString& indexName) {
  if (indexName.compare(d->indexName, Qt::CaseInsensitive) == 0)
    return;
  // While closed the choice is only recorded; Open uses it for the first read.
  if (!d->active) {
    d->SelectIndex(indexName);
    return;
  }
  d->CheckBrowseMode();
  // An unknown name throws here, before the range and the view are touched.
  d->SelectIndex(indexName);
  d->ResetRange();  // a range belongs to its index
  // The same record stays current by its row id, at whatever place the new order gives it.
  d->Reload(d->CurrentRowId(), d->cur);
  d->NotifyView(false);
}

void TTable::SetRangeStart(const QVariant& keyValue) {
  d->pendingStart = keyValue;
}

void TTable::SetRangeEnd(const QVariant& keyValue) {
  d->pendingEnd = keyValue;
}

// The pending bounds are kept after use, so setting just a new start and applying again leaves the
// end as it was. CancelRange, another index or Close clears them.
void TTable::ApplyRange() {
  d->CheckBrowseMode();
  if (d->indexNo < 0)
    d->Fail(QStringLiteral("a range needs an index (set IndexName first)"));
  d->rangeActive = true;
  d->rangeStart = d->pendingStart;
  d->rangeEnd = d->pendingEnd;
  d->Reload(std::nullopt, 0);
  d->NotifyView(false);
}

void TTable::CancelRange() {
  d->CheckBrowseMode();
  d->ResetRange();
  d->Reload(std::nullopt, 0);
  d->NotifyView(false);
}

bool TTable::RangeActive() const {
  return d->rangeActive;
}

bool TTable::Locate(const QString& field, const QVariant& value) {
  const int index = d->FieldIndex(field);
  // Converted before the edit is ended, so an unknown field or unusable value throws and leaves
  // the record in editing.
  const QVariant stored = d->Convert(d->def.Fields[static_cast<std::size_t>(index)], value, true);
  if (!d->PrepareMove())
    return false;
  // Searched after PrepareMove, which may have read the rows again. With no insert pending, a
  // position in rows is also the view row. When nothing is found the current record stays.
  const int row = d->FirstRowHolding(index, stored);
  if (row < 0)
    return false;
  d->MoveTo(row, false, false);
  return true;
}

QVariant TTable::FieldValue(const QString& field) const {
  const int index = d->FieldIndex(field);
  return d->Value(d->cur, index);
}

int TTable::AsInteger(const QString& field) const {
  // Values beyond int (a stored 64-bit integer, a large float) read as the nearest int.
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  const QVariant value = FieldValue(field);
  // A double is clamped, then cut towards zero: 2.9 gives 2 and 1e12 gives 2147483647. Clamping
  // comes first because casting a value outside int is undefined.
  if (value.typeId() == QMetaType::Double) {
    const double v = value.toDouble();
    if (std::isnan(v))
      return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(kMin), static_cast<double>(kMax)));
  }
  return static_cast<int>(std::clamp<qlonglong>(value.toLongLong(), kMin, kMax));
}

double TTable::AsFloat(const QString& field) const {
  const QVariant value = FieldValue(field);
  return value.isValid() ? value.toDouble() : 0.0;
}

QString TTable::AsString(const QString& field) const {
  const QVariant value = FieldValue(field);
  switch (value.typeId()) {
    case QMetaType::UnknownType:
      return {};
    case QMetaType::Double:
      // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 shows as 0.3. The
      // decimal sign is a point in any locale.
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
      return value.toDate().toString(kDateFormat);
    default:
      return value.toString();
  }
}

QDate TTable::AsDate(const QString& field) const {
  const QVariant value = FieldValue(field);
  // A string field holding a date in kDateFormat works too; other types and NULL give a null date.
  if (value.typeId() == QMetaType::QDate)
    return value.toDate();
  if (value.typeId() == QMetaType::QString)
    return QDate::fromString(value.toString().trimmed(), kDateFormat);
  return {};
}

void TTable::SetFieldValue(const QString& field, const QVariant& value) {
  d->CheckActive();
  const int index = d->FieldIndex(field);
  // Converted before editing starts, so a refused value neither changes the state nor reaches the
  // buffer.
  const QVariant converted = d->Convert(d->WritableField(field), value, false);
  if (!d->Editing())
    Edit();
  d->buffer[static_cast<std::size_t>(index)] = converted;
  d->Notify({TDataChange::dcFieldChanged});
}

bool TTable::Modified() const {
  return d->Modified();
}

// Applies the same checks and conversion as SetFieldValue without writing anything or starting an
// edit.
QVariant TTable::CheckedValue(const QString& field, const QVariant& value) const {
  return d->Convert(d->WritableField(field), value, false);
}

QVariant TTable::ValueAt(int row, const QString& field) const {
  const int index = d->FieldIndex(field);
  return d->Value(row, index);
}

void TTable::Insert() {
  d->CheckActive();
  d->StartInsert(false);
}

void TTable::Append() {
  d->CheckActive();
  d->StartInsert(true);
}

void TTable::Edit() {
  d->CheckActive();
  if (d->Editing())
    return;
  // With no record to edit, a new one is started instead, and AfterInsert runs for it.
  if (d->Count() == 0) {
    Insert();
    return;
  }
  // In browse state with at least one record cur is a valid row, so RowAt cannot return null here.
  d->buffer = d->RowAt(d->cur)->Values;
  d->original = d->buffer;
  d->state = TDataSetState::dsEdit;
  d->Notify({TDataChange::dcStateChanged});
}

void TTable::Post() {
  d->CheckActive();
  if (!d->Editing())
    return;
  const TTableDef& def = d->def;
  std::vector<QVariant> values;
  std::vector<const TFieldDef*> writtenFields;
  // All fields but the auto-increment key are written, changed or not. The key is left to the
  // store for a new record and stays as it is for an old one.
  for (std::size_t i = 0; i < def.Fields.size(); ++i) {
    if (def.Fields[i].Type == TFieldType::ftAutoInc)
      continue;
    values.push_back(d->buffer[i]);
    writtenFields.push_back(&def.Fields[i]);
  }
  std::optional<qlonglong> rowId;
  // Durable before the table leaves its editing state; a change that failed (or was refused)
  // left nothing changed, and the buffer stays for another try or a Cancel.
  try {
    if (d->state == TDataSetState::dsInsert) {
      rowId = d->Store().Insert(writtenFields, values).RowId;
    } else if (const TStoredRow* row = d->CurrentRow()) {
      rowId = row->RowId;
      d->Store().Update(*row, writtenFields, values);
    }
  } catch (const EConflictError&) {
    // Makes the Cancel that follows read the table again and show the other office's version.
    d->stale = true;
    throw;
  }
  // Used when the posted record is missing from the new view, for example because its key now lies
  // outside the active range.
  const int fallback = d->cur;
  // Browse state comes before Reload, which sets cur as an index into rows without the extra
  // record.
  d->state = TDataSetState::dsBrowse;
  d->buffer.clear();
  d->original.clear();
  d->insertPos = -1;
  d->Reload(rowId, fallback);
  d->NotifyView(true);
}

void TTable::Cancel() {
  d->CheckActive();
  if (!d->Editing())
    return;
  // With three stored rows, an insert at 1 returns to row 1 and an append at 3 to row 2. In an
  // empty table cur becomes -1.
  if (d->state == TDataSetState::dsInsert) {
    // The record that was current before Insert is where the new one was; after Append, the
    // last one.
    d->cur = std::min(d->insertPos, static_cast<int>(d->rows.size()) - 1);
    d->insertPos = -1;
  }
  d->state = TDataSetState::dsBrowse;
  d->buffer.clear();
  d->original.clear();
  d->bof = d->rows.empty() || d->cur == 0;
  d->eof = d->rows.empty();
  // What another office changed meanwhile is shown now that no edit waits on it.
  if (d->stale)
    d->Reload(d->CurrentRowId(), d->cur);
  d->NotifyView(true);
}

void TTable::Delete() {
  d->CheckActive();
  // A new record is not stored yet, so dropping it is all there is to do.
  if (d->state == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  // Remembers that an edit was ended here, so that observers hear of the new state even when the
  // delete fails.
  bool stateChanged = false;
  if (d->state == TDataSetState::dsEdit) {
    d->state = TDataSetState::dsBrowse;
    d->buffer.clear();
    d->original.clear();
    stateChanged = true;
  }
  const TStoredRow* row = d->CurrentRow();
  if (row == nullptr)
    d->Fail(QStringLiteral("there is no record to delete"));
  try {
    d->Store().Delete(*row);
  } catch (const EConflictError&) {
    // Show the record as the other office left it (or without it).
    d->Reload(d->CurrentRowId(), d->cur);
    d->NotifyView(stateChanged);
    throw;
  } catch (...) {
    // The rows are unchanged in this case, so only the change of state is told.
    if (stateChanged)
      d->Notify({TDataChange::dcStateChanged});
    throw;
  }
  // The next record moves into the deleted one's place and becomes current: of A, B, C, deleting B
  // leaves C at row 1. Deleting C instead brings the position back to B.
  d->Reload(std::nullopt, d->cur);
  d->NotifyView(stateChanged);
}

std::vector<qlonglong> TTable::AppendRecords(const QStringList& fields,
                                             const std::vector<std::vector<QVariant>>& records) {
  d->CheckBrowseMode();
  std::vector<const TFieldDef*> columns;
  for (const QString& field : fields)
    columns.push_back(&d->WritableField(field));
  std::vector<std::vector<QVariant>> converted;
  converted.reserve(records.size());
  // All records are converted before the store is called, so a bad value in the last one stops the
  // batch before anything is written.
  for (const std::vector<QVariant>& record : records) {
    if (record.size() != columns.size())
      d->Fail(QStringLiteral("a record of %1 values for %2 fields")
                  .arg(record.size())
                  .arg(columns.size()));
    std::vector<QVariant>& values = converted.emplace_back();
    values.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
      values.push_back(d->Convert(*columns[i], record[i], false));
  }
  return d->InsertAll(columns, converted, false);
}

void TTable::CopyRecordsFrom(TTable& source) {
  d->CheckBrowseMode();
  // An edit pending in the source is posted or dropped first, so the copy holds what the source
  // has stored.
  source.d->CheckBrowseMode();
  const TTableDef& from = source.d->def;
  // Fields must agree in number, order, name and type, because the values are passed on by
  // position and without conversion.
  bool same = from.Fields.size() == d->def.Fields.size();
  for (std::size_t i = 0; same && i < from.Fields.size(); ++i)
    same = from.Fields[i].Name.compare(d->def.Fields[i].Name, Qt::CaseInsensitive) == 0 &&
           from.Fields[i].Type == d->def.Fields[i].Type;
  if (!same)
    d->Fail(QStringLiteral("cannot copy the records of table \"%1\", whose fields differ")
                .arg(from.Name));
  // The empty query ignores index and range, so records hidden by an active range count too.
  if (!d->Store().Read({}).empty())
    d->Fail(QStringLiteral("holds records already; records are copied only into an empty table"));
  std::vector<const TFieldDef*> columns;
  for (const TFieldDef& field : d->def.Fields)
    columns.push_back(&field);
  std::vector<std::vector<QVariant>> records;
  // Read from the store rather than the source's view, so a range there does not shorten the copy.
  // The values include the key, which the last argument of InsertAll asks to keep.
  for (TStoredRow& row : source.d->Store().Read({}))
    records.push_back(std::move(row.Values));
  d->InsertAll(columns, records, true);
}

void TTable::Refresh() {
  d->CheckBrowseMode();
  d->Reload(d->CurrentRowId(), d->cur);
  d->NotifyView(false);
}

int TTable::AddObserver(std::function<void(TDataChange)> observer) {
  // Ids are counted up and not reused after a removal, so an old id cannot hit a later observer.
  const int id = d->nextObserverId++;
  d->observers.emplace_back(id, std::move(observer));
  return id;
}

void TTable::RemoveObserver(int id) {
  // An unknown id removes nothing. Observers may call this while being notified, since Notify
  // loops over its own copy.
  d->observers.erase(std::remove_if(d->observers.begin(), d->observers.end(),
                                    [id](const auto& o) { return o.first == id; }),
                     d->observers.end());
}

}  // namespace quenda::db
