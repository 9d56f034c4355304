#include "platform/db/table.h"

#include <sqlite3.h>

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/db/database.h"
#include "platform/db/integer_field.h"

namespace quenda::db {

namespace {

QString Quote(const QString& identifier) {
  QString quoted = identifier;
  quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// One prepared statement, finalized when it goes.
class TStatement {
 public:
  TStatement(sqlite3* db, const QString& sql, const std::function<void(const QString&)>& fail)
      : db_(db), fail_(fail) {
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
      const QString text = QString::fromUtf8(sqlite3_errmsg(db));
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
      fail_(text);
    }
  }
  ~TStatement() { sqlite3_finalize(stmt_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  sqlite3_stmt* Get() const { return stmt_; }

  // true for a row, false when done; a failure throws.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
      return true;
    if (rc == SQLITE_DONE)
      return false;
    fail_(QString::fromUtf8(sqlite3_errmsg(db_)));
    return false;
  }

  void Bind(int index, const QVariant& value, TFieldType type) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
      rc = sqlite3_bind_null(stmt_, index);
    } else {
      switch (type) {
        case TFieldType::ftAutoInc:
        case TFieldType::ftInteger:
          rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
          break;
        case TFieldType::ftFloat:
          rc = sqlite3_bind_double(stmt_, index, value.toDouble());
          break;
        case TFieldType::ftString: {
          const QByteArray utf8 = value.toString().toUtf8();
          rc = sqlite3_bind_text64(stmt_, index, utf8.constData(),
                                   static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
          break;
        }
        case TFieldType::ftDate: {
          const QByteArray utf8 = value.toDate().toString(kDateFormat).toUtf8();
          rc = sqlite3_bind_text64(stmt_, index, utf8.constData(),
                                   static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
          break;
        }
      }
    }
    if (rc != SQLITE_OK)
      fail_(QString::fromUtf8(sqlite3_errmsg(db_)));
  }

  void BindRowId(int index, sqlite3_int64 rowId) {
    if (sqlite3_bind_int64(stmt_, index, rowId) != SQLITE_OK)
      fail_(QString::fromUtf8(sqlite3_errmsg(db_)));
  }

  QVariant Column(int column, TFieldType type) const {
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL)
      return {};
    switch (type) {
      case TFieldType::ftAutoInc:
      case TFieldType::ftInteger:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
      case TFieldType::ftFloat:
        return QVariant(sqlite3_column_double(stmt_, column));
      case TFieldType::ftString:
        return QVariant(Text(column));
      case TFieldType::ftDate: {
        const QDate date = QDate::fromString(Text(column), kDateFormat);
        return date.isValid() ? QVariant(date) : QVariant();
      }
    }
    return {};
  }

  QString Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr)
      return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(text), bytes);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::function<void(const QString&)> fail_;
};

struct TRow {
  sqlite3_int64 RowId = 0;
  std::vector<QVariant> Values;
};

}  // namespace

struct TTable::Impl {
  Impl(TTable& owner, TDatabase& database, TTableDef definition)
      : self(owner), db(database), def(std::move(definition)) {}

  TTable& self;
  TDatabase& db;
  TTableDef def;

  bool active = false;
  TDataSetState state = TDataSetState::dsInactive;
  std::vector<TRow> rows;  // the view as stored
  int cur = -1;            // current row of the view (counting the record being inserted)
  bool bof = true;
  bool eof = true;

  // Editing: the buffer, what it started from, and where a new record sits in the view.
  std::vector<QVariant> buffer;
  std::vector<QVariant> original;
  int insertPos = -1;

  QString indexName;
  int indexNo = -1;
  bool rangeActive = false;
  std::optional<QVariant> pendingStart, pendingEnd;
  std::optional<QVariant> rangeStart, rangeEnd;

  std::vector<std::pair<int, std::function<void(TDataChange)>>> observers;
  int nextObserverId = 1;

  // For each integer field Locate() was asked about: value to its first row of `rows`.
  std::unordered_map<int, std::unordered_map<qlonglong, int>> keyPositions;

  // --- messages --------------------------------------------------------------------------

  QString Message(const QString& what) const {
    return QStringLiteral("Table \"%1\" of database \"%2\": %3")
        .arg(def.Name, QDir::toNativeSeparators(db.DatabaseFileName()), what);
  }

  [[noreturn]] void Fail(const QString& what) const {
    throw EDatabaseError(Message(what).toStdString());
  }

  [[noreturn]] void RefuseValue(const QString& reason) const {
    throw EFieldValueError(Message(reason).toStdString(), reason);
  }

  std::function<void(const QString&)> SqlFailer() const {
    return [this](const QString& text) { Fail(QStringLiteral("SQLite: %1").arg(text)); };
  }

  sqlite3* Handle() const {
    if (!db.Connected())
      Fail(QStringLiteral("the database is not open"));
    return db.Handle();
  }

  void CheckActive() const {
    if (!active)
      Fail(QStringLiteral("the table is not open"));
  }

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
  const TRow* RowAt(int viewRow) const {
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

  QVariant Value(int viewRow, int field) const {
    if (!active || viewRow < 0 || viewRow >= Count())
      return {};
    if (Editing() && viewRow == cur)
      return buffer[static_cast<std::size_t>(field)];
    const TRow* row = RowAt(viewRow);
    return row != nullptr ? row->Values[static_cast<std::size_t>(field)] : QVariant();
  }

  std::optional<sqlite3_int64> CurrentRowId() const {
    if (state == TDataSetState::dsInsert)
      return std::nullopt;
    const TRow* row = RowAt(cur);
    if (row == nullptr)
      return std::nullopt;
    return row->RowId;
  }

  QString SelectList() const {
    QString list = QStringLiteral("rowid");
    for (const TFieldDef& field : def.Fields)
      list += QStringLiteral(", ") + Quote(field.Name);
    return list;
  }

  // Re-reads the view; the current record becomes keep when it is there, else row fallback.
  void Reload(std::optional<sqlite3_int64> keep, int fallback) {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(SelectList(), Quote(def.Name));
    const TFieldDef* indexField = nullptr;
    if (indexNo >= 0) {
      const int field = FieldIndex(def.Indexes[static_cast<std::size_t>(indexNo)].Field);
      indexField = &def.Fields[static_cast<std::size_t>(field)];
    }
    if (indexField != nullptr && rangeActive) {
      QStringList conditions;
      if (rangeStart)
        conditions << QStringLiteral("%1 >= ?1").arg(Quote(indexField->Name));
      if (rangeEnd)
        conditions << QStringLiteral("%1 <= ?2").arg(Quote(indexField->Name));
      if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(" AND ");
    }
    if (indexField != nullptr)
      sql += QStringLiteral(" ORDER BY %1, rowid").arg(Quote(indexField->Name));
    else
      sql += QStringLiteral(" ORDER BY rowid");

    TStatement stmt(Handle(), sql, SqlFailer());
    if (indexField != nullptr && rangeActive) {
      const TFieldType type =
          indexField->Type == TFieldType::ftAutoInc ? TFieldType::ftInteger : indexField->Type;
      if (rangeStart)
        stmt.Bind(1, Convert(*indexField, *rangeStart, true), type);
      if (rangeEnd)
        stmt.Bind(2, Convert(*indexField, *rangeEnd, true), type);
    }
    std::vector<TRow> fresh;
    while (stmt.Step()) {
      TRow row;
      row.RowId = sqlite3_column_int64(stmt.Get(), 0);
      row.Values.reserve(def.Fields.size());
      for (std::size_t i = 0; i < def.Fields.size(); ++i)
        row.Values.push_back(stmt.Column(static_cast<int>(i) + 1, def.Fields[i].Type));
      fresh.push_back(std::move(row));
    }
    rows = std::move(fresh);
    keyPositions.clear();
    cur = -1;
    if (keep) {
      for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].RowId == *keep)
          cur = static_cast<int>(i);
    }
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
        const qulonglong v = value.toULongLong();
        if (v > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max()))
          BadValue(field, value, QStringLiteral("an integer in range"));
        return static_cast<qlonglong>(v);
      }
      case QMetaType::Double:
      case QMetaType::Float: {
        const double v = value.toDouble();
        if (!std::isfinite(v) || std::trunc(v) != v || std::fabs(v) > 9.0e15)
          BadValue(field, value, QStringLiteral("a whole number"));
        return static_cast<qlonglong>(v);
      }
      case QMetaType::QString: {
        bool ok = false;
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
    if (field.Type == TFieldType::ftString) {
      if (!value.isValid() || value.isNull())
        return {};
      QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(kDateFormat)
                                                        : value.toString();
      if (!forRange && field.Size > 0) {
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
        if (date.isNull()) {
          if (value.typeId() == QMetaType::QDate)
            return {};  // a null QDate clears the field
          BadValue(field, value, QStringLiteral("a date (yyyy-MM-dd)"));
        }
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

  // The statement that inserts a record with these fields, numbered ?1.. in this order.
  QString InsertSql(const std::vector<const TFieldDef*>& fields) const {
    if (fields.empty())
      return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(def.Name));
    QStringList names, values;
    for (const TFieldDef* field : fields) {
      names << Quote(field->Name);
      values << QStringLiteral("?%1").arg(values.size() + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Quote(def.Name), names.join(", "), values.join(", "));
  }

  // The first row of `rows` whose `field` holds the stored form of a value, or -1.
  int FirstRowHolding(int field, const QVariant& stored) {
    const TFieldType type = def.Fields[static_cast<std::size_t>(field)].Type;
    const auto column = static_cast<std::size_t>(field);
    if (stored.isValid() && (type == TFieldType::ftInteger || type == TFieldType::ftAutoInc)) {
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
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const TRow& row) { return row.Values[column] == stored; });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
  }

  // --- observers ---------------------------------------------------------------------------

  void Notify(std::initializer_list<TDataChange> changes) {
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
    CheckBrowseMode();
    if (Count() > 0)
      return true;
    bof = eof = true;
    return false;
  }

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
      FieldIndex(index.Field);
    }
  }

  static QString SqlType(TFieldType type) {
    switch (type) {
      case TFieldType::ftAutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
      case TFieldType::ftInteger:
        return QStringLiteral("INTEGER");
      case TFieldType::ftFloat:
        return QStringLiteral("REAL");
      case TFieldType::ftString:
      case TFieldType::ftDate:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
  }

  QString IndexSqlName(const TIndexDef& index) const {
    return Quote(def.Name + QLatin1Char('.') + index.Name);
  }

  sqlite3_int64 SchemaVersion() {
    TStatement stmt(Handle(), QStringLiteral("PRAGMA schema_version"), SqlFailer());
    return stmt.Step() ? sqlite3_column_int64(stmt.Get(), 0) : 0;
  }

  // Creates the table and indexes that are missing; checks the fields of an existing table.
  void EnsureSchema() {
    sqlite3* handle = Handle();
    const sqlite3_int64 before = SchemaVersion();
    QString type;
    {
      TStatement stmt(handle,
                      QStringLiteral("SELECT type FROM sqlite_schema WHERE name = ?1 "
                                     "COLLATE NOCASE"),
                      SqlFailer());
      stmt.Bind(1, def.Name, TFieldType::ftString);
      if (stmt.Step())
        type = stmt.Text(0);
    }
    if (type.isEmpty()) {
      QStringList columns;
      for (const TFieldDef& field : def.Fields)
        columns << Quote(field.Name) + QLatin1Char(' ') + SqlType(field.Type);
      TStatement create(
          handle, QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(def.Name), columns.join(", ")),
          SqlFailer());
      create.Step();
    } else if (type != QLatin1String("table")) {
      Fail(QStringLiteral("the database holds a %1 of that name, not a table").arg(type));
    } else {
      CheckColumns();
    }
    for (const TIndexDef& index : def.Indexes) {
      TStatement create(handle,
                        QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                            .arg(IndexSqlName(index), Quote(def.Name), Quote(index.Field)),
                        SqlFailer());
      create.Step();
    }
    // A database open for reading only keeps what it lacked in memory.
    if (SchemaVersion() != before && !db.ReadOnly())
      db.Commit();
  }

  void CheckColumns() {
    struct TColumn {
      QString name, type;
      int pk;
    };
    std::vector<TColumn> columns;
    {
      TStatement info(Handle(), QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"),
                      SqlFailer());
      info.Bind(1, def.Name, TFieldType::ftString);
      while (info.Step())
        columns.push_back({info.Text(0), info.Text(1), sqlite3_column_int(info.Get(), 2)});
    }
    for (const TColumn& column : columns)
      for (const QString& reserved :
           {QStringLiteral("rowid"), QStringLiteral("oid"), QStringLiteral("_rowid_")})
        if (column.name.compare(reserved, Qt::CaseInsensitive) == 0)
          Fail(QStringLiteral("the stored table has a column named \"%1\"").arg(column.name));
    int primaryKeys = 0;
    for (const TColumn& column : columns)
      if (column.pk > 0)
        ++primaryKeys;
    for (const TFieldDef& field : def.Fields) {
      const auto it = std::find_if(columns.begin(), columns.end(), [&](const TColumn& c) {
        return c.name.compare(field.Name, Qt::CaseInsensitive) == 0;
      });
      if (it == columns.end())
        Fail(QStringLiteral("the stored table has no field \"%1\"").arg(field.Name));
      if (field.Type == TFieldType::ftAutoInc &&
          (it->pk != 1 || primaryKeys != 1 ||
           it->type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0))
        Fail(QStringLiteral("field \"%1\" of the stored table is not an auto-increment key")
                 .arg(field.Name));
    }
  }

  void ResolveIndex() {
    indexNo = -1;
    if (indexName.isEmpty())
      return;
    for (std::size_t i = 0; i < def.Indexes.size(); ++i)
      if (def.Indexes[i].Name.compare(indexName, Qt::CaseInsensitive) == 0)
        indexNo = static_cast<int>(i);
    if (indexNo < 0)
      Fail(QStringLiteral("no index \"%1\"").arg(indexName));
  }

  void StartInsert(bool append) {
    CheckBrowseMode();
    const int pos = append ? static_cast<int>(rows.size()) : std::max(cur, 0);
    buffer.assign(def.Fields.size(), QVariant());
    original = buffer;
    insertPos = pos;
    state = TDataSetState::dsInsert;
    cur = pos;
    bof = false;
    eof = false;
    NotifyView(true);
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
  d->ValidateDefinition();
  d->ResolveIndex();
  d->EnsureSchema();
  d->ResetRange();
  d->Reload(std::nullopt, 0);
  d->active = true;
  d->state = TDataSetState::dsBrowse;
  d->NotifyView(true);
}

void TTable::Close() {
  if (!d->active)
    return;
  d->active = false;
  d->state = TDataSetState::dsInactive;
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
  if (d->cur >= d->Count() - 1)
    d->eof = true;
  else
    d->MoveTo(d->cur + 1, false, false);
}

void TTable::Prior() {
  if (!d->PrepareMove())
    return;
  if (d->cur <= 0)
    d->bof = true;
  else
    d->MoveTo(d->cur - 1, false, false);
}

void TTable::Last() {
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
  if (!d->active) {
    d->SelectIndex(indexName);
    return;
  }
  d->CheckBrowseMode();
  d->SelectIndex(indexName);
  d->ResetRange();  // a range belongs to its index
  d->Reload(d->CurrentRowId(), d->cur);
  d->NotifyView(false);
}

void TTable::SetRangeStart(const QVariant& keyValue) {
  d->pendingStart = keyValue;
}

void TTable::SetRangeEnd(const QVariant& keyValue) {
  d->pendingEnd = keyValue;
}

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
  const QVariant stored = d->Convert(d->def.Fields[static_cast<std::size_t>(index)], value, true);
  if (!d->PrepareMove())
    return false;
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
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
      return value.toDate().toString(kDateFormat);
    default:
      return value.toString();
  }
}

QDate TTable::AsDate(const QString& field) const {
  const QVariant value = FieldValue(field);
  if (value.typeId() == QMetaType::QDate)
    return value.toDate();
  if (value.typeId() == QMetaType::QString)
    return QDate::fromString(value.toString().trimmed(), kDateFormat);
  return {};
}

void TTable::SetFieldValue(const QString& field, const QVariant& value) {
  d->CheckActive();
  const int index = d->FieldIndex(field);
  const QVariant converted = d->Convert(d->WritableField(field), value, false);
  if (!d->Editing())
    Edit();
  d->buffer[static_cast<std::size_t>(index)] = converted;
  d->Notify({TDataChange::dcFieldChanged});
}

bool TTable::Modified() const {
  return d->Modified();
}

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
  if (d->Count() == 0) {
    Insert();
    return;
  }
  d->buffer = d->RowAt(d->cur)->Values;
  d->original = d->buffer;
  d->state = TDataSetState::dsEdit;
  d->Notify({TDataChange::dcStateChanged});
}

void TTable::Post() {
  d->CheckActive();
  if (!d->Editing())
    return;
  sqlite3* handle = d->Handle();
  const TTableDef& def = d->def;
  std::optional<sqlite3_int64> rowId;
  std::vector<std::size_t> written;
  std::vector<const TFieldDef*> writtenFields;
  for (std::size_t i = 0; i < def.Fields.size(); ++i) {
    if (def.Fields[i].Type == TFieldType::ftAutoInc)
      continue;
    written.push_back(i);
    writtenFields.push_back(&def.Fields[i]);
  }
  if (d->state == TDataSetState::dsInsert) {
    TStatement stmt(handle, d->InsertSql(writtenFields), d->SqlFailer());
    for (std::size_t k = 0; k < written.size(); ++k)
      stmt.Bind(static_cast<int>(k) + 1, d->buffer[written[k]], def.Fields[written[k]].Type);
    stmt.Step();
    rowId = sqlite3_last_insert_rowid(handle);
  } else {
    rowId = d->CurrentRowId();
    if (!written.empty() && rowId) {
      QStringList assignments;
      for (std::size_t k = 0; k < written.size(); ++k)
        assignments << QStringLiteral("%1 = ?%2").arg(Quote(writtenFields[k]->Name)).arg(k + 1);
      TStatement stmt(handle,
                      QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                          .arg(Quote(def.Name), assignments.join(", "))
                          .arg(written.size() + 1),
                      d->SqlFailer());
      for (std::size_t k = 0; k < written.size(); ++k)
        stmt.Bind(static_cast<int>(k) + 1, d->buffer[written[k]], def.Fields[written[k]].Type);
      stmt.BindRowId(static_cast<int>(written.size()) + 1, *rowId);
      stmt.Step();
    }
  }
  // Durable before the table leaves its editing state; a failed commit has undone the change
  // in memory too, and the buffer stays for another try or a Cancel.
  d->db.Commit();
  const int fallback = d->cur;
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
  d->NotifyView(true);
}

void TTable::Delete() {
  d->CheckActive();
  if (d->state == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  bool stateChanged = false;
  if (d->state == TDataSetState::dsEdit) {
    d->state = TDataSetState::dsBrowse;
    d->buffer.clear();
    d->original.clear();
    stateChanged = true;
  }
  const std::optional<sqlite3_int64> rowId = d->CurrentRowId();
  if (!rowId)
    d->Fail(QStringLiteral("there is no record to delete"));
  {
    TStatement stmt(d->Handle(),
                    QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(Quote(d->def.Name)),
                    d->SqlFailer());
    stmt.BindRowId(1, *rowId);
    stmt.Step();
  }
  try {
    d->db.Commit();
  } catch (...) {
    if (stateChanged)
      d->Notify({TDataChange::dcStateChanged});
    throw;
  }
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

  sqlite3* handle = d->Handle();
  const auto exec = [&](const char* sql) {
    if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      d->Fail(QStringLiteral("SQLite: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle))));
  };
  std::vector<qlonglong> rowIds;
  rowIds.reserve(converted.size());
  exec("BEGIN");
  try {
    TStatement stmt(handle, d->InsertSql(columns), d->SqlFailer());
    for (const std::vector<QVariant>& values : converted) {
      sqlite3_reset(stmt.Get());
      for (std::size_t i = 0; i < columns.size(); ++i)
        stmt.Bind(static_cast<int>(i) + 1, values[i], columns[i]->Type);
      stmt.Step();
      rowIds.push_back(sqlite3_last_insert_rowid(handle));
    }
    exec("COMMIT");
  } catch (...) {
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  try {
    d->db.Commit();
  } catch (...) {
    // The failed commit has put memory back as the file holds it.
    d->Reload(d->CurrentRowId(), d->cur);
    d->NotifyView(false);
    throw;
  }
  d->Reload(std::nullopt, 0);
  d->NotifyView(false);
  return rowIds;
}

void TTable::Refresh() {
  d->CheckBrowseMode();
  d->Reload(d->CurrentRowId(), d->cur);
  d->NotifyView(false);
}

int TTable::AddObserver(std::function<void(TDataChange)> observer) {
  const int id = d->nextObserverId++;
  d->observers.emplace_back(id, std::move(observer));
  return id;
}

void TTable::RemoveObserver(int id) {
  d->observers.erase(std::remove_if(d->observers.begin(), d->observers.end(),
                                    [id](const auto& o) { return o.first == id; }),
                     d->observers.end());
}

}  // namespace quenda::db
