/*
 * Keeps a table's rows in a SQLite database, building the SQL from the table definition.
 * TSqliteTableStore runs its statements through TStatement, which binds values by field type and
 * turns SQLite errors into exceptions. EnsureSchema has to come first, since it creates or checks
 * the table the other methods use. Rows are found again by their rowid, and a change is finished
 * by TDatabase's Commit after its SQL has run.
 */
#include "platform/db/sqlite_table_store.h"

#include <sqlite3.h>

#include <QDate>
#include <QStringList>
#include <algorithm>

#include "platform/db/database.h"

namespace quenda::db::detail {

namespace {

using TFail = std::function<void(const QString&)>;

// One prepared statement, finalized when it goes.
class TStatement {
 public:
  // Compiles the statement or throws. fail is kept by reference and must outlive the statement.
  TStatement(sqlite3* db, const QString& sql, const TFail& fail) : db_(db), fail_(fail) {
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
      // The message is copied before another SQLite call can replace it. The statement is
      // finalized here because a destructor does not run when its constructor throws.
      const QString text = QString::fromUtf8(sqlite3_errmsg(db));
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
      Fail(text);
    }
  }
  ~TStatement() { sqlite3_finalize(stmt_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  // SQLite refuses new bindings on a statement that has been stepped until it is reset. Old
  // bindings survive the reset, so InsertMany binds all fields again for each record.
  void Reset() { sqlite3_reset(stmt_); }

  // true for a row, false when done; a failure throws.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
      return true;
    if (rc != SQLITE_DONE)
      Fail(QString::fromUtf8(sqlite3_errmsg(db_)));
    return false;
  }

  // Parameters count from 1. An invalid or null value is bound as NULL whatever the field's type.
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
        case TFieldType::ftString:
        case TFieldType::ftDate: {
          // Dates are stored as text, so a range over a date field compares text; kDateFormat has
          // to sort the way dates do.
          const QByteArray utf8 =
              (type == TFieldType::ftDate ? value.toDate().toString(kDateFormat) : value.toString())
                  .toUtf8();
          // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is gone before the statement is
          // stepped.
          rc = sqlite3_bind_text64(stmt_, index, utf8.constData(),
                                   static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
          break;
        }
      }
    }
    if (rc != SQLITE_OK)
      Fail(QString::fromUtf8(sqlite3_errmsg(db_)));
  }

  // Fields and values run in parallel, entry 0 going to parameter 1; values must be at least as
  // long as fields.
  void BindAll(const std::vector<const TFieldDef*>& fields, const std::vector<QVariant>& values) {
    for (std::size_t i = 0; i < fields.size(); ++i)
      Bind(static_cast<int>(i) + 1, values[i], fields[i]->Type);
  }

  qlonglong Integer(int column) const { return sqlite3_column_int64(stmt_, column); }

  // SQL NULL comes back as an invalid QVariant, which Bind turns into NULL again.
  QVariant Column(int column, TFieldType type) const {
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL)
      return {};
    switch (type) {
      case TFieldType::ftAutoInc:
      case TFieldType::ftInteger:
        return QVariant(Integer(column));
      case TFieldType::ftFloat:
        return QVariant(sqlite3_column_double(stmt_, column));
      case TFieldType::ftString:
        return QVariant(Text(column));
      case TFieldType::ftDate: {
        // Stored text that is not a date in kDateFormat reads as NULL rather than failing the
        // whole read.
        const QDate date = QDate::fromString(Text(column), kDateFormat);
        return date.isValid() ? QVariant(date) : QVariant();
      }
    }
    return {};
  }

  QString Text(int column) const {
    // sqlite3_column_text comes first because it may convert the value to UTF-8;
    // sqlite3_column_bytes then gives the length of that text. Using the length keeps text with a
    // NUL inside whole.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    const int bytes = sqlite3_column_bytes(stmt_, column);
    if (text == nullptr)
      return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(text), bytes);
  }

 private:
  void Fail(const QString& text) const { fail_(QStringLiteral("SQLite: %1").arg(text)); }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  const TFail& fail_;
};

class TSqliteTableStore final : public TTableStore {
 public:
  // database and def are kept by reference and must outlive the store. fail_ throws and so does
  // not return, which the checks below rely on: CheckColumns reads through its iterator right
  // after the test for a missing field.
  TSqliteTableStore(TDatabase& database, const TTableDef& def, TMessage message)
      : db_(database), def_(def), fail_([message = std::move(message)](const QString& text) {
          throw EDatabaseError(message(text).toStdString());
        }) {}

  void EnsureSchema() override {
    // SQLite changes schema_version with each schema change, so comparing it at the end tells
    // whether anything was created and a commit is due.
    const sqlite3_int64 before = SchemaVersion();
    QString type;
    {
      // The name is compared without case, as SQLite itself does. The block ends the SELECT, which
      // stops at its first row, before the schema is changed.
      TStatement stmt(Handle(),
                      QStringLiteral("SELECT type FROM sqlite_schema WHERE name = ?1 "
                                     "COLLATE NOCASE"),
                      fail_);
      stmt.Bind(1, def_.Name, TFieldType::ftString);
      if (stmt.Step())
        type = stmt.Text(0);
    }
    if (type.isEmpty()) {
      QStringList columns;
      for (const TFieldDef& field : def_.Fields)
        columns << QuoteIdentifier(field.Name) + QLatin1Char(' ') + SqlType(field.Type);
      Run(QStringLiteral("CREATE TABLE %1 (%2)")
              .arg(QuoteIdentifier(def_.Name), columns.join(", ")));
    } else if (type != QLatin1String("table")) {
      fail_(QStringLiteral("the database holds a %1 of that name, not a table").arg(type));
    } else {
      CheckColumns();
    }
    // Runs for an existing table too, so an index new in the definition is added to it. A field
    // new in the definition is not: CheckColumns refuses the table instead.
    for (const TIndexDef& index : def_.Indexes)
      Run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
              .arg(IndexSqlName(def_, index), QuoteIdentifier(def_.Name),
                   QuoteIdentifier(index.Field)));
    // A database open for reading only keeps what it lacked in memory.
    if (SchemaVersion() != before && !db_.ReadOnly())
      db_.Commit();
  }

  std::vector<TStoredRow> Read(const TViewQuery& query) override {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(SelectList(), QuoteIdentifier(def_.Name));
    // Bounds are inclusive and keep their own numbers, ?1 for the start and ?2 for the end, even
    // when only one is given. With both on a field N the condition is "N" >= ?1 AND "N" <= ?2.
    // Rows whose key is NULL drop out as soon as there is a bound.
    if (query.IndexField != nullptr && query.Range) {
      QStringList conditions;
      if (query.Start)
        conditions << QStringLiteral("%1 >= ?1").arg(QuoteIdentifier(query.IndexField->Name));
      if (query.End)
        conditions << QStringLiteral("%1 <= ?2").arg(QuoteIdentifier(query.IndexField->Name));
      if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(" AND ");
    }
    // Rows with equal keys follow in rowid order, so reading again gives the same order.
    if (query.IndexField != nullptr)
      sql += QStringLiteral(" ORDER BY %1, rowid").arg(QuoteIdentifier(query.IndexField->Name));
    else
      sql += QStringLiteral(" ORDER BY rowid");

    TStatement stmt(Handle(), sql, fail_);
    if (query.IndexField != nullptr && query.Range) {
      if (query.Start)
        stmt.Bind(1, *query.Start, query.IndexField->Type);
      if (query.End)
        stmt.Bind(2, *query.End, query.IndexField->Type);
    }
    std::vector<TStoredRow> rows;
    while (stmt.Step()) {
      TStoredRow row;
      // Column 0 is the rowid that SelectList puts first, hence the + 1 for the fields.
      row.RowId = stmt.Integer(0);
      row.Values.reserve(def_.Fields.size());
      for (std::size_t i = 0; i < def_.Fields.size(); ++i)
        row.Values.push_back(stmt.Column(static_cast<int>(i) + 1, def_.Fields[i].Type));
      rows.push_back(std::move(row));
    }
    return rows;
  }

  TStoredRow Insert(const std::vector<const TFieldDef*>& fields,
                    const std::vector<QVariant>& values) override {
    TStatement stmt(Handle(), InsertSql(def_, fields, QLatin1Char('?')), fail_);
    stmt.BindAll(fields, values);
    stmt.Step();
    // Only RowId is filled in; the values are not read back.
    TStoredRow row;
    row.RowId = sqlite3_last_insert_rowid(Handle());
    // Durable before the table leaves its editing state; a failed commit has undone the change
    // in memory too.
    db_.Commit();
    return row;
  }

  void Update(const TStoredRow& row, const std::vector<const TFieldDef*>& fields,
              const std::vector<QVariant>& values) override {
    // With no fields the SET list would be empty and the SQL invalid. For two fields the statement
    // reads UPDATE t SET a = ?1, b = ?2 WHERE rowid = ?3, the row id taking the number after the
    // last field.
    if (!fields.empty()) {
      QStringList assignments;
      for (std::size_t k = 0; k < fields.size(); ++k)
        assignments << QStringLiteral("%1 = ?%2").arg(QuoteIdentifier(fields[k]->Name)).arg(k + 1);
      TStatement stmt(Handle(),
                      QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                          .arg(QuoteIdentifier(def_.Name), assignments.join(", "))
                          .arg(fields.size() + 1),
                      fail_);
      stmt.BindAll(fields, values);
      stmt.Bind(static_cast<int>(fields.size()) + 1, row.RowId, TFieldType::ftInteger);
      stmt.Step();
    }
    db_.Commit();
  }

  void Delete(const TStoredRow& row) override {
    {
      TStatement stmt(
          Handle(),
          QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuoteIdentifier(def_.Name)), fail_);
      stmt.Bind(1, row.RowId, TFieldType::ftInteger);
      stmt.Step();
    }
    db_.Commit();
  }

  std::vector<qlonglong> InsertMany(
      const std::vector<const TFieldDef*>& fields,
      const std::vector<std::vector<QVariant>>& records,
      bool /*keepKeys: SQLite's AUTOINCREMENT follows given keys*/) override {
    std::vector<qlonglong> rowIds;
    rowIds.reserve(records.size());
    // Outside the try, since a BEGIN that failed leaves nothing to roll back.
    Run(QStringLiteral("BEGIN"));
    try {
      // Prepared once and reused for each record; the ids are collected in the order of records.
      TStatement stmt(Handle(), InsertSql(def_, fields, QLatin1Char('?')), fail_);
      for (const std::vector<QVariant>& values : records) {
        stmt.Reset();
        stmt.BindAll(fields, values);
        stmt.Step();
        rowIds.push_back(sqlite3_last_insert_rowid(Handle()));
      }
      Run(QStringLiteral("COMMIT"));
    } catch (...) {
      // The statement is already finalized here. The result is ignored so that the first error is
      // the one that reaches the caller.
      sqlite3_exec(Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    // COMMIT has only ended SQLite's transaction; this writes the file, once for the batch rather
    // than once per record.
    db_.Commit();
    return rowIds;
  }

  void WatchOtherWriters(
      std::function<void()> /*changed: the file's lock admits no other*/) override {}

 private:
  // Asked for at each use, because the database can be closed while the store lives.
  sqlite3* Handle() const {
    if (!db_.Connected())
      fail_(QStringLiteral("the database is not open"));
    return db_.Handle();
  }

  void Run(const QString& sql) {
    TStatement stmt(Handle(), sql, fail_);
    stmt.Step();
  }

  static QString SqlType(TFieldType type) {
    switch (type) {
      // INTEGER PRIMARY KEY makes the column another name for rowid, so a row's RowId is its key.
      // AUTOINCREMENT keeps the keys of deleted rows from being given out again.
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

  QString SelectList() const {
    QString list = QStringLiteral("rowid");
    for (const TFieldDef& field : def_.Fields)
      list += QStringLiteral(", ") + QuoteIdentifier(field.Name);
    return list;
  }

  sqlite3_int64 SchemaVersion() {
    TStatement stmt(Handle(), QStringLiteral("PRAGMA schema_version"), fail_);
    return stmt.Step() ? stmt.Integer(0) : 0;
  }

  // Checks that the stored table can serve the definition. Extra columns are accepted, and only
  // the auto-increment key has its type compared.
  void CheckColumns() {
    struct TColumn {
      QString name, type;
      qlonglong pk;
    };
    std::vector<TColumn> columns;
    {
      TStatement info(Handle(), QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"),
                      fail_);
      info.Bind(1, def_.Name, TFieldType::ftString);
      while (info.Step())
        columns.push_back({info.Text(0), info.Text(1), info.Integer(2)});
    }
    // A column with one of these names would hide SQLite's own rowid, by which rows are read and
    // changed.
    for (const TColumn& column : columns)
      for (const QString& reserved :
           {QStringLiteral("rowid"), QStringLiteral("oid"), QStringLiteral("_rowid_")})
        if (column.name.compare(reserved, Qt::CaseInsensitive) == 0)
          fail_(QStringLiteral("the stored table has a column named \"%1\"").arg(column.name));
    // pk is a column's place in the primary key counted from 1, or 0 outside it. A key over two
    // columns gives 1 and 2, so its first column passes the test pk == 1 and it is this count that
    // refuses it.
    const auto primaryKeys =
        std::count_if(columns.begin(), columns.end(), [](const TColumn& c) { return c.pk > 0; });
    for (const TFieldDef& field : def_.Fields) {
      const auto it = std::find_if(columns.begin(), columns.end(), [&](const TColumn& c) {
        return c.name.compare(field.Name, Qt::CaseInsensitive) == 0;
      });
      if (it == columns.end())
        fail_(QStringLiteral("the stored table has no field \"%1\"").arg(field.Name));
      // SQLite makes a column the rowid only when it is the sole primary key and declared INTEGER;
      // INT PRIMARY KEY, for example, is a column of its own.
      if (field.Type == TFieldType::ftAutoInc &&
          (it->pk != 1 || primaryKeys != 1 ||
           it->type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0))
        fail_(QStringLiteral("field \"%1\" of the stored table is not an auto-increment key")
                  .arg(field.Name));
    }
  }

  TDatabase& db_;
  const TTableDef& def_;
  TFail fail_;
};

}  // namespace

std::unique_ptr<TTableStore> MakeSqliteTableStore(TDatabase& database, const TTableDef& def,
                                                  TMessage message) {
  return std::make_unique<TSqliteTableStore>(database, def, std::move(message));
}

}  // namespace quenda::db::detail
