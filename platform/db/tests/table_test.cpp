// TTable: the view, index and range, fields by name, the editing state machine, events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <limits>
#include <vector>

#include "test_support.h"

namespace quenda::db::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using C = TDataChange;

// One open database per test, in its own folder.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenDb(db, scratch.File("Test.abs")); }

  // Reopens the file in a fresh TDatabase, as the next run of the program would.
  std::unique_ptr<TDatabase> Reopen() {
    // The file is closed before a second TDatabase opens it, so what the caller reads next comes
    // from the file and not from state held in memory. The fixture's db stays closed afterwards,
    // which is why tests call this last and go on through the returned database.
    db.Close();
    auto again = std::make_unique<TDatabase>();
    OpenDb(*again, scratch.File("Test.abs"));
    return again;
  }

  // Needs an open table. Id is left out because the table assigns it on Post. The posted record
  // stays current, so a test can read its fields straight after the call.
  void AddClient(TTable& clients, int key, const QString& name) {
    clients.Append();
    clients.SetFieldValue("Key", key);
    clients.SetFieldValue("Nombre", name);
    clients.Post();
  }

  // Two clients of agent 2, one each of agents 1 and 3, in this order: B1, A1, C1, B2.
  void AddFourClients(TTable& clients) {
    // On a new table the row ids follow the order of posting: B1 gets 1, A1 gets 2, C1 gets 3 and
    // B2 gets 4. The tests that look up by Id or sort by Key depend on these numbers.
    AddClient(clients, 2, "B1");
    AddClient(clients, 1, "A1");
    AddClient(clients, 3, "C1");
    AddClient(clients, 2, "B2");
  }

  // The stored text of one column of the first row, as SQLite holds it.
  QString RawText(const char* sql) {
    // If the statement fails to prepare, stmt stays null, the step does not return SQLITE_ROW and
    // the result is an empty string. A NULL column also reads as empty, so a test that must tell
    // NULL apart wraps the column in quote().
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.Handle(), sql, -1, &stmt, nullptr);
    QString text;
    if (sqlite3_step(stmt) == SQLITE_ROW)
      text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // The text has to be copied into the QString before this call, because the pointer from
    // sqlite3_column_text dies with the statement.
    sqlite3_finalize(stmt);
    return text;
  }

  // Members are destroyed in reverse order, so db goes first, while the folder that holds its file
  // is still there.
  TScratch scratch;
  TDatabase db;
};

TEST_F(TableTest, OpenCreatesTableAndIndexesOnce) {
  TTable clients(db, ClientesDef());
  clients.Open();
  EXPECT_TRUE(clients.Active());
  EXPECT_EQ(clients.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(RawText("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND "
                    "tbl_name = 'Clientes'"),
            "1");
  // Taken after the first Open, which has already written the table and its index, so that the
  // comparison below sees only what the second Open does.
  const QByteArray bytes = ReadBytes(scratch.File("Test.abs"));
  clients.Close();
  clients.Open();  // nothing to create: the file is not rewritten
  EXPECT_EQ(ReadBytes(scratch.File("Test.abs")), bytes);
  // Record numbers start at 0, and -1 means there is no current record. An empty view is at its
  // beginning and at its end at once.
  EXPECT_EQ(clients.RecNo(), -1);
  EXPECT_TRUE(clients.IsEmpty());
  EXPECT_TRUE(clients.Bof());
  EXPECT_TRUE(clients.Eof());
}

TEST_F(TableTest, AutoIncrementKeysAndRowIdTable) {
  TTable clients(db, ClientesDef());
  clients.Open();
  AddClient(clients, 7, "Uno");
  AddClient(clients, 7, "Dos");
  // The record just posted is current, so this reads the second key handed out. Both clients have
  // Key 7, so the index on Key accepts duplicates.
  EXPECT_EQ(clients.AsInteger("Id"), 2);
  EXPECT_EQ(clients.AsInteger("Key"), 7);
  EXPECT_THAT(ErrorOf([&] { clients.SetFieldValue("Id", 9); }), HasSubstr("\"Id\""));

  TTable loans(db, PrestamosDef());
  loans.Open();
  loans.Append();
  // In this table Id is an ordinary field that the caller fills in, unlike the Id of Clientes,
  // which refuses a write.
  loans.SetFieldValue("Id", 2);
  loans.SetFieldValue("FechaInicial", QDate(2026, 12, 15));
  loans.SetFieldValue("Capital", 15000);
  loans.SetFieldValue("Interes", 2.5);
  loans.Post();
  EXPECT_EQ(loans.AsInteger("Id"), 2);
  EXPECT_EQ(loans.AsDate("FechaInicial"), QDate(2026, 12, 15));
  EXPECT_EQ(loans.AsInteger("Capital"), 15000);
  EXPECT_DOUBLE_EQ(loans.AsFloat("Interes"), 2.5);
  EXPECT_EQ(loans.AsString("Interes"), "2.5");
  // The raw column shows the storage format: a date is kept as ISO text, whose alphabetical order
  // is also its date order, and a float as an SQLite real.
  EXPECT_EQ(RawText("SELECT FechaInicial FROM Prestamos"), "2026-12-15");
  EXPECT_EQ(RawText("SELECT typeof(Interes) FROM Prestamos"), "real");
}

TEST_F(TableTest, RangeOnIndexWithFirstNextAndEmptyRange) {
  TTable clients(db, ClientesDef());
  clients.Open();
  AddFourClients(clients);
  ASSERT_EQ(clients.RecordCount(), 4);

  // The four clients sort as A1 (Key 1), B1 and B2 (Key 2, row ids 1 and 4), then C1 (Key 3).
  // ValueAt reads by position in this order without moving the current record.
  clients.SetIndexName("ByKey");
  EXPECT_EQ(clients.IndexName(), "ByKey");
  EXPECT_EQ(clients.ValueAt(0, "Nombre").toString(), "A1");  // ordered by Key, then row id
  EXPECT_EQ(clients.ValueAt(1, "Nombre").toString(), "B1");
  EXPECT_EQ(clients.ValueAt(2, "Nombre").toString(), "B2");

  // Both bounds are inclusive, so a range from 2 to 2 keeps exactly the records whose Key is 2.
  clients.SetRangeStart(2);
  clients.SetRangeEnd(2);
  clients.ApplyRange();
  ASSERT_EQ(clients.RecordCount(), 2);
  EXPECT_EQ(clients.RecNo(), 0);
  EXPECT_EQ(clients.AsString("Nombre"), "B1");
  // Standing on the last record is not yet the end. Eof turns true only when Next finds nowhere to
  // go, and the current record then stays on B2.
  EXPECT_FALSE(clients.Eof());
  clients.Next();
  EXPECT_EQ(clients.AsString("Nombre"), "B2");
  EXPECT_FALSE(clients.Eof());
  clients.Next();
  EXPECT_TRUE(clients.Eof());
  EXPECT_EQ(clients.AsString("Nombre"), "B2");

  std::vector<QString> seen;
  // This loop relies on that rule: were Eof true on arrival at B2, the body would never see the
  // last record. First also clears the Eof left by the Next above.
  for (clients.First(); !clients.Eof(); clients.Next())
    seen.push_back(clients.AsString("Nombre"));
  EXPECT_THAT(seen, ElementsAre("B1", "B2"));

  // An agent without clients: the empty range reads as zeros.
  clients.SetRangeStart(9);
  clients.SetRangeEnd(9);
  clients.ApplyRange();
  EXPECT_TRUE(clients.IsEmpty());
  EXPECT_EQ(clients.RecNo(), -1);
  EXPECT_TRUE(clients.Bof());
  EXPECT_TRUE(clients.Eof());
  // Without a current record, typed reads give 0 or an empty string instead of throwing, while
  // FieldValue and ValueAt give an invalid QVariant, which is how a caller can tell nothing from
  // zero.
  EXPECT_EQ(clients.AsInteger("Id"), 0);
  EXPECT_EQ(clients.AsString("Nombre"), "");
  EXPECT_FALSE(clients.FieldValue("Nombre").isValid());
  EXPECT_FALSE(clients.ValueAt(0, "Nombre").isValid());

  TTable loans(db, PrestamosDef());
  loans.Open();
  loans.SetIndexName("ById");
  // The detail table follows the master by its Id. With no current client that Id reads 0, so the
  // range becomes 0 to 0 and the detail view is simply empty, with no special case for the caller.
  loans.SetRangeStart(clients.AsInteger("Id"));
  loans.SetRangeEnd(clients.AsInteger("Id"));
  loans.ApplyRange();
  EXPECT_TRUE(loans.IsEmpty());
  EXPECT_DOUBLE_EQ(loans.AsFloat("Interes"), 0.0);
  EXPECT_TRUE(loans.AsDate("FechaInicial").isNull());

  // Dropping the range brings back all four records and makes the first one current, although
  // there was no current record to return to.
  clients.CancelRange();
  EXPECT_EQ(clients.RecordCount(), 4);
  EXPECT_EQ(clients.RecNo(), 0);

  // A refused index name leaves the previous index in force.
  EXPECT_THAT(ErrorOf([&] { clients.SetIndexName("ByNothing"); }), HasSubstr("ByNothing"));
  EXPECT_EQ(clients.IndexName(), "ByKey");
  clients.SetIndexName("");
  EXPECT_EQ(clients.ValueAt(0, "Nombre").toString(), "B1");  // row id order again
  EXPECT_THROW(clients.ApplyRange(), EDatabaseError);        // a range needs an index
}

TEST_F(TableTest, LocateFindsTheFirstMatchOfTheView) {
  TTable clients(db, ClientesDef());
  clients.Open();
  AddFourClients(clients);

  // One lookup: the field and value to search for, and the Nombre of the record expected to be
  // current afterwards.
  struct TCase {
    const char* field;
    QVariant value;
    const char* found;  // null: not found
  };
  const TCase cases[] = {
      {"Id", 4, "B2"},         // the auto-increment key
      {"Key", 2, "B1"},        // first of two, in the view's order
      {"Key", "3", "C1"},      // converted to the field's type
      {"Nombre", "B2", "B2"},  // a field that is no key
      {"Key", 9, nullptr},     // none: the current record stays
      {"Nombre", "Z", nullptr},
  };
  for (const TCase& c : cases) {
    // Each case starts on A1, at position 1 in row id order. A failed Locate must leave it there,
    // so the check below expects A1 when found is null.
    clients.SetRecNo(1);
    const bool found = clients.Locate(c.field, c.value);
    EXPECT_EQ(found, c.found != nullptr) << c.field << " " << c.value.toString().toStdString();
    EXPECT_EQ(clients.AsString("Nombre"), c.found != nullptr ? c.found : "A1") << c.field;
  }
  // A value that cannot be converted to the field's type is an error and not a mere miss, and so
  // is an unknown field. False is kept for a valid search without a match.
  EXPECT_THROW(clients.Locate("Key", "dos"), EDatabaseError);
  EXPECT_THROW(clients.Locate("Apellido", 1), EDatabaseError);

  // The view's order and range decide which record is first, and what is in sight at all.
  clients.SetIndexName("ByKey");
  // In ByKey order the range 2 to 3 holds B1, B2 and C1, which puts C1 at position 2.
  clients.SetRangeStart(2);
  clients.SetRangeEnd(3);
  clients.ApplyRange();
  EXPECT_TRUE(clients.RangeActive());
  EXPECT_FALSE(clients.Locate("Id", 2));  // A1 lies outside the range
  ASSERT_TRUE(clients.Locate("Key", 3));
  EXPECT_EQ(clients.RecNo(), 2);

  // A record posted, or one being edited, is found where it now is.
  AddClient(clients, 2, "B3");
  // B3 was given Id 5. Its Key 2 sorts it after B2 and before C1, so it sits at position 2.
  ASSERT_TRUE(clients.Locate("Id", 5));
  EXPECT_EQ(clients.RecNo(), 2);
  // Writing while browsing starts an edit, and the Locate that follows posts it. With Key 3 and
  // row id 5 the record now sorts behind C1, whose row id is 3, and so moves from position 2 to 3.
  clients.SetFieldValue("Key", 3);
  ASSERT_TRUE(clients.Locate("Id", 5));
  EXPECT_EQ(clients.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(clients.RecNo(), 3);
  EXPECT_EQ(clients.AsInteger("Key"), 3);
  clients.CancelRange();
  EXPECT_FALSE(clients.RangeActive());
  EXPECT_TRUE(clients.Locate("Id", 2));
}

TEST_F(TableTest, AppendRecordsPostsManyAtOnceOrNone) {
  TTable loans(db, PrestamosDef());
  loans.Open();
  std::vector<int> changes;
  loans.AddObserver([&](TDataChange change) { changes.push_back(static_cast<int>(change)); });
  const QStringList fields{"Id", "Capital", "FechaInicial", "Interes"};
  std::vector<std::vector<QVariant>> records;
  // Record 1 gets Capital 1001 and the date 2 January 2026, and record 500 gets Capital 1500.
  // Capital is passed as text, so the batch also has to convert it to the field's type.
  for (int i = 1; i <= 500; ++i)
    records.push_back({i % 7, QString::number(1000 + i), QDate(2026, 1, 1).addDays(i), 2.5});
  loans.AppendRecords(fields, records);
  ASSERT_EQ(loans.RecordCount(), 500);
  EXPECT_EQ(loans.ValueAt(499, "Capital").toInt(), 1500);
  EXPECT_EQ(loans.ValueAt(0, "FechaInicial").toDate(), QDate(2026, 1, 2));
  // The whole batch sends one pair of events and not one pair per record, so an observer redraws
  // once for 500 records.
  EXPECT_THAT(changes, ElementsAre(static_cast<int>(C::dcRecordsChanged),
                                   static_cast<int>(C::dcCurrentMoved)));

  // One value refused adds none of the records, and the file stays as it was.
  TTable clients(db, ClientesDef());
  clients.Open();
  // The bytes are read only after clients is open, because opening it creates its table in the
  // same file and would otherwise count as a change.
  const QByteArray sealed = ReadBytes(scratch.File("Test.abs"));
  // The first record is valid, but the text in the second is no number, so neither is kept. The
  // calls below fail on an unknown field and on an auto-increment key.
  EXPECT_THROW(loans.AppendRecords({"Id", "Capital"}, {{1, 5}, {2, "cinco"}}), EDatabaseError);
  EXPECT_THROW(loans.AppendRecords({"Plazo"}, {{12}}), EDatabaseError);
  EXPECT_THAT(ErrorOf([&] { clients.AppendRecords({"Id", "Nombre"}, {{4, "Ana"}}); }),
              HasSubstr("\"Id\""));
  EXPECT_EQ(loans.RecordCount(), 500);
  EXPECT_TRUE(clients.IsEmpty());
  EXPECT_EQ(ReadBytes(scratch.File("Test.abs")), sealed);

  auto reopened = Reopen();
  TTable again(*reopened, PrestamosDef());
  again.Open();
  EXPECT_EQ(again.RecordCount(), 500);
}

TEST_F(TableTest, UnknownFieldNamesTableAndField) {
  TTable agents(db, AgenteDef());
  agents.Open();
  // The table is empty at this point, so the field name is checked before the lookup of a record.
  // Otherwise these reads would quietly return an empty value.
  for (const std::string& message : {ErrorOf([&] { agents.AsString("Apellido"); }),
                                     ErrorOf([&] { agents.SetFieldValue("Apellido", "x"); }),
                                     ErrorOf([&] { agents.ValueAt(0, "Apellido"); })}) {
    EXPECT_THAT(message, HasSubstr("\"Agente\""));
    EXPECT_THAT(message, HasSubstr("\"Apellido\""));
  }
  EXPECT_EQ(agents.AsString("nombre"), "");  // names match without regard to case
}

TEST_F(TableTest, InsertGoesBeforeCurrentAndAfterInsertFillsDefaults) {
  TTable clients(db, ClientesDef());
  clients.Open();
  AddClient(clients, 1, "A");
  AddClient(clients, 1, "B");
  AddClient(clients, 1, "C");
  clients.SetRecNo(1);
  ASSERT_EQ(clients.AsString("Nombre"), "B");

  int afterInsertCalls = 0;
  // The handler runs inside Insert and Append, once the table is already in dsInsert, so it can
  // write defaults with SetFieldValue. It is set after the three clients were added, so the count
  // starts with the Insert below.
  clients.AfterInsert = [&](TTable& table) {
    ++afterInsertCalls;
    EXPECT_EQ(table.State(), TDataSetState::dsInsert);
    table.SetFieldValue("Key", 42);
  };
  // The new record takes position 1 and pushes B to 2. It counts in RecordCount and can be read
  // through ValueAt before it is posted.
  clients.Insert();
  EXPECT_EQ(afterInsertCalls, 1);
  EXPECT_EQ(clients.State(), TDataSetState::dsInsert);
  EXPECT_EQ(clients.RecordCount(), 4);
  EXPECT_EQ(clients.RecNo(), 1);
  EXPECT_EQ(clients.AsInteger("Key"), 42);
  EXPECT_EQ(clients.AsInteger("Id"), 0);  // assigned on Post
  EXPECT_FALSE(clients.Modified());       // defaults are not a change
  EXPECT_EQ(clients.ValueAt(0, "Nombre").toString(), "A");
  EXPECT_EQ(clients.ValueAt(1, "Key").toInt(), 42);
  EXPECT_EQ(clients.ValueAt(2, "Nombre").toString(), "B");

  clients.SetFieldValue("Nombre", "Nuevo");
  EXPECT_TRUE(clients.Modified());
  clients.Post();
  EXPECT_EQ(clients.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(clients.RecordCount(), 4);
  EXPECT_EQ(clients.AsString("Nombre"), "Nuevo");
  EXPECT_EQ(clients.AsInteger("Id"), 4);
  EXPECT_EQ(clients.RecNo(), 3);  // row id order puts it last

  clients.Append();
  EXPECT_EQ(afterInsertCalls, 2);
  EXPECT_EQ(clients.RecNo(), 4);
  // Cancel removes the unposted record and returns to the one that was current before Append, here
  // Nuevo at position 3.
  clients.Cancel();
  EXPECT_EQ(clients.RecordCount(), 4);
  EXPECT_EQ(clients.RecNo(), 3);
  EXPECT_EQ(clients.AsString("Nombre"), "Nuevo");

  clients.First();
  clients.Insert();
  clients.Cancel();
  EXPECT_EQ(clients.RecNo(), 0);
  EXPECT_EQ(clients.AsString("Nombre"), "A");

  auto reopened = Reopen();
  TTable again(*reopened, ClientesDef());
  again.Open();
  // The two cancelled records never reached the file, so only A, B, C and Nuevo are read back.
  EXPECT_EQ(again.RecordCount(), 4);
  again.Last();
  EXPECT_EQ(again.AsString("Nombre"), "Nuevo");
  EXPECT_EQ(again.AsInteger("Key"), 42);
}

TEST_F(TableTest, EditPostCancelDeleteRefresh) {
  TTable agents(db, AgenteDef());
  agents.Open();
  for (const char* name : {"Ana", "Beto", "Carla"})
    AppendAgent(agents, name);
  agents.SetRecNo(1);
  agents.Edit();
  EXPECT_EQ(agents.State(), TDataSetState::dsEdit);
  EXPECT_FALSE(agents.Modified());
  agents.SetFieldValue("Nombre", "Bernardo");
  EXPECT_TRUE(agents.Modified());
  EXPECT_EQ(agents.ValueAt(1, "Nombre").toString(), "Bernardo");  // a grid shows the buffer
  agents.Cancel();
  EXPECT_EQ(agents.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(agents.AsString("Nombre"), "Beto");

  agents.SetFieldValue("Nombre", "Bernardo");  // writing while browsing starts editing
  EXPECT_EQ(agents.State(), TDataSetState::dsEdit);
  agents.Post();
  EXPECT_EQ(agents.AsString("Nombre"), "Bernardo");
  EXPECT_EQ(agents.RecNo(), 1);

  // Removing position 1 moves Carla up into it, so the record number stays the same while the
  // record changes.
  agents.Delete();
  EXPECT_EQ(agents.RecordCount(), 2);
  EXPECT_EQ(agents.RecNo(), 1);
  EXPECT_EQ(agents.AsString("Nombre"), "Carla");
  // Carla was the last record, so nothing follows to take her place and the current record steps
  // back to Ana at 0.
  agents.Delete();
  EXPECT_EQ(agents.RecNo(), 0);
  EXPECT_EQ(agents.AsString("Nombre"), "Ana");

  // Refresh sees what was written behind the table's back, keeping the current record.
  AppendAgent(agents, "Diana");
  // This goes straight to the database handle, past the table, which keeps showing its earlier
  // value until Refresh reads the rows again.
  sqlite3_exec(db.Handle(), "UPDATE Agente SET Ciudad = 'Puebla' WHERE Nombre = 'Diana'", nullptr,
               nullptr, nullptr);
  EXPECT_EQ(agents.AsString("Ciudad"), "");
  agents.Refresh();
  EXPECT_EQ(agents.AsString("Nombre"), "Diana");
  EXPECT_EQ(agents.AsString("Ciudad"), "Puebla");

  auto reopened = Reopen();
  TTable again(*reopened, AgenteDef());
  again.Open();
  ASSERT_EQ(again.RecordCount(), 2);
  EXPECT_EQ(again.AsString("Nombre"), "Ana");
}

TEST_F(TableTest, StateMachineOutsideEditing) {
  TTable agents(db, AgenteDef());
  EXPECT_EQ(agents.State(), TDataSetState::dsInactive);
  // Post and Insert throw on a closed table, while reading it gives a count of 0 and zero values.
  // Once the table is open, Post and Cancel outside an edit do nothing.
  EXPECT_THROW(agents.Post(), EDatabaseError);
  EXPECT_THROW(agents.Insert(), EDatabaseError);
  EXPECT_EQ(agents.RecordCount(), 0);
  EXPECT_EQ(agents.AsInteger("Key"), 0);
  agents.Open();
  agents.Post();    // browsing: nothing to do
  agents.Cancel();  // nothing to do
  EXPECT_EQ(agents.State(), TDataSetState::dsBrowse);
  EXPECT_THROW(agents.Delete(), EDatabaseError);  // empty

  int afterInsertCalls = 0;
  agents.AfterInsert = [&](TTable&) { ++afterInsertCalls; };
  agents.Edit();  // editing an empty table inserts, as VCL does
  EXPECT_EQ(agents.State(), TDataSetState::dsInsert);
  EXPECT_EQ(afterInsertCalls, 1);
  agents.Delete();  // deleting a new record cancels it
  EXPECT_EQ(agents.State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(agents.IsEmpty());

  agents.Close();
  EXPECT_EQ(agents.State(), TDataSetState::dsInactive);
  EXPECT_TRUE(agents.Bof());
  EXPECT_TRUE(agents.Eof());
}

TEST_F(TableTest, MovingAwayPostsChangesAndDropsUntouchedNewRecords) {
  TTable clients(db, ClientesDef());
  clients.Open();
  AddClient(clients, 1, "A");
  AddClient(clients, 1, "B");
  // Set after the two clients exist, so it affects only the new records below. A value written
  // here does not mark the record as modified, and leaving a new record depends on that.
  clients.AfterInsert = [](TTable& table) { table.SetFieldValue("Key", 1); };

  // A new record nobody typed into is dropped on leaving it.
  clients.First();
  clients.Insert();
  clients.Next();
  EXPECT_EQ(clients.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(clients.RecordCount(), 2);

  // A changed record is posted on leaving it.
  clients.First();
  clients.SetFieldValue("Movil", "555-0101");
  // Leaving A posts the phone number first, and only then does the move go to B at position 1.
  clients.Next();
  EXPECT_EQ(clients.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(clients.RecNo(), 1);
  EXPECT_EQ(clients.ValueAt(0, "Movil").toString(), "555-0101");

  // A new record with a value typed in is posted by a range change too.
  clients.Append();
  // The handler has already given this record Key 1, so once posted it falls inside the range 1 to
  // 1 and is counted as the third record.
  clients.SetFieldValue("Nombre", "C");
  clients.SetIndexName("ByKey");
  clients.SetRangeStart(1);
  clients.SetRangeEnd(1);
  clients.ApplyRange();
  EXPECT_EQ(clients.RecordCount(), 3);

  // An edit without a change is simply left.
  clients.First();
  clients.Edit();
  clients.Last();
  EXPECT_EQ(clients.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(clients.RecNo(), 2);
}

TEST_F(TableTest, ObserversSeeChangesInOrder) {
  TTable clients(db, ClientesDef());
  std::vector<C> seen;
  const int id = clients.AddObserver([&](C change) { seen.push_back(change); });
  clients.AfterInsert = [&](TTable& table) { table.SetFieldValue("Key", 5); };

  clients.Open();
  EXPECT_THAT(seen, ElementsAre(C::dcStateChanged, C::dcRecordsChanged, C::dcCurrentMoved));
  seen.clear();
  clients.Append();
  // The last event comes from the AfterInsert handler writing Key. The first three are sent before
  // the handler runs, so an observer already knows of the new record when its field changes.
  EXPECT_THAT(seen, ElementsAre(C::dcStateChanged, C::dcRecordsChanged, C::dcCurrentMoved,
                                C::dcFieldChanged));
  seen.clear();
  clients.SetFieldValue("Nombre", "Uno");
  EXPECT_THAT(seen, ElementsAre(C::dcFieldChanged));
  seen.clear();
  clients.Post();
  EXPECT_THAT(seen, ElementsAre(C::dcStateChanged, C::dcRecordsChanged, C::dcCurrentMoved));
  seen.clear();
  // Adds a second record, which becomes current, so that the First below is a real move. Its own
  // events are cleared away.
  AddClient(clients, 5, "Dos");
  seen.clear();
  clients.First();
  EXPECT_THAT(seen, ElementsAre(C::dcCurrentMoved));
  seen.clear();
  clients.First();  // already there
  clients.Prior();  // nowhere to go
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(clients.Bof());
  clients.Edit();
  // The list was empty before Edit, so this is its only event: no record or position has changed
  // yet.
  EXPECT_THAT(seen, ElementsAre(C::dcStateChanged));
  seen.clear();
  clients.SetFieldValue("Nombre", "Uno bis");
  clients.Next();  // posts, then moves
  // Next on a changed record sends dcCurrentMoved twice. The first belongs to the post, which
  // reloads the view, and the second to the move itself.
  EXPECT_THAT(seen, ElementsAre(C::dcFieldChanged, C::dcStateChanged, C::dcRecordsChanged,
                                C::dcCurrentMoved, C::dcCurrentMoved));
  seen.clear();
  clients.Delete();
  EXPECT_THAT(seen, ElementsAre(C::dcRecordsChanged, C::dcCurrentMoved));
  seen.clear();
  clients.Refresh();
  EXPECT_THAT(seen, ElementsAre(C::dcRecordsChanged, C::dcCurrentMoved));
  seen.clear();
  // Removed by the id that AddObserver returned. Close would otherwise have changed the state and
  // been reported.
  clients.RemoveObserver(id);
  clients.Close();
  EXPECT_TRUE(seen.empty());
}

TEST_F(TableTest, ObserverMayReadTheTable) {
  TTable agents(db, AgenteDef());
  std::vector<QString> names;
  agents.AddObserver([&](C change) {
    // By the time of this event the table already stands on its new record, so an observer may
    // read fields from inside the callback.
    if (change == C::dcCurrentMoved)
      names.push_back(agents.AsString("Nombre"));
  });
  agents.Open();
  for (const char* name : {"Ana", "Beto"})
    AppendAgent(agents, name);
  // Opening and appending have also recorded names. Beto is current after the appends, so First
  // and Next are both real moves; a First that stays in place sends nothing.
  names.clear();
  agents.First();
  agents.Next();
  EXPECT_THAT(names, ElementsAre("Ana", "Beto"));
}

TEST_F(TableTest, InjectionLookingStringsAreStoredVerbatim) {
  TTableDef odd = AgenteDef();
  // A table name cannot be bound as an SQL parameter and has to be written into the statement as
  // an identifier, so the double quote inside it must be escaped wherever the name is used.
  odd.Name = QStringLiteral("Agen\"te; DROP TABLE x");
  TTable agents(db, odd);
  agents.Open();
  // Field values have to come back unchanged whatever they contain: quotes, comment marks,
  // parameter names, format codes, characters outside ASCII. The last one starts with a NUL and
  // would come back empty if its length were found by looking for a terminator.
  const QStringList values = {
      QStringLiteral("Robert'); DROP TABLE \"Agente\";--"),
      QStringLiteral("' OR '1'='1"),
      QStringLiteral("\"; DELETE FROM sqlite_schema; --"),
      QStringLiteral("?1 ?2 :name @x $y"),
      QStringLiteral("%s %n \\x00"),
      QStringLiteral("emoji 😀 ñ ü 漢字"),
      QString(QChar(0)) + QStringLiteral("nul inside"),
  };
  for (const QString& value : values) {
    agents.Append();
    agents.SetFieldValue("Nombre", value);
    agents.SetFieldValue("Slogan", value);
    agents.Post();
  }
  auto reopened = Reopen();
  TTable again(*reopened, odd);
  again.Open();
  ASSERT_EQ(again.RecordCount(), values.size());
  for (int i = 0; i < values.size(); ++i) {
    EXPECT_EQ(again.ValueAt(i, "Nombre").toString(), values[i]);
    EXPECT_EQ(again.ValueAt(i, "Slogan").toString(), values[i]);
  }
}

TEST_F(TableTest, StringSizeIsEnforced) {
  TTable agents(db, AgenteDef());
  agents.Open();
  agents.Append();
  // The emoji takes two UTF-16 units, so QString reports a length of 126, yet the value fits. The
  // limit counts whole characters, 124 plus 1.
  const QString exact = QString(124, QChar(u'a')) + QStringLiteral("😀");  // 125 characters
  agents.SetFieldValue("Nombre", exact);
  const std::string message =
      ErrorOf([&] { agents.SetFieldValue("Nombre", QString(126, QChar(u'x'))); });
  EXPECT_THAT(message, HasSubstr("\"Nombre\""));
  EXPECT_THAT(message, HasSubstr("at most 125 characters"));
  EXPECT_EQ(agents.AsString("Nombre"), exact);  // the refused value left the buffer alone
  agents.Post();
  EXPECT_EQ(agents.AsString("Nombre"), exact);
}

TEST_F(TableTest, ValuesAreCheckedAgainstFieldTypes) {
  TTable loans(db, PrestamosDef());
  loans.Open();
  loans.Append();
  EXPECT_THAT(ErrorOf([&] { loans.SetFieldValue("Capital", "mil"); }), HasSubstr("\"Capital\""));
  // A fraction is refused for an integer field and not rounded. Dates given as text must be in ISO
  // form, and numbers given as text may have spaces around them.
  EXPECT_THROW(loans.SetFieldValue("Capital", 10.5), EDatabaseError);
  EXPECT_THROW(loans.SetFieldValue("Interes", "mucho"), EDatabaseError);
  EXPECT_THROW(loans.SetFieldValue("FechaInicial", "15/12/2026"), EDatabaseError);
  loans.SetFieldValue("Capital", " 2500 ");
  loans.SetFieldValue("Interes", "3.25");
  loans.SetFieldValue("FechaInicial", "2027-01-31");
  EXPECT_EQ(loans.AsInteger("Capital"), 2500);
  EXPECT_DOUBLE_EQ(loans.AsFloat("Interes"), 3.25);
  EXPECT_EQ(loans.AsDate("FechaInicial"), QDate(2027, 1, 31));
  EXPECT_EQ(loans.AsString("FechaInicial"), "2027-01-31");
  // An integer field holds 32 bits: a value beyond is refused, not kept to be read clamped.
  for (const QVariant& beyond : {QVariant(Q_INT64_C(2147483648)), QVariant(Q_INT64_C(-2147483649)),
                                 QVariant("5000000000"), QVariant(1e10)}) {
    // The values are one past each end of the range, a number given as text and a double, so the
    // limit holds whatever type the value arrives in.
    EXPECT_THAT(ErrorOf([&] { loans.SetFieldValue("Capital", beyond); }),
                HasSubstr("field \"Capital\" takes whole numbers from -2147483648 to 2147483647"))
        << beyond.toString().toStdString();
  }
  EXPECT_EQ(loans.AsInteger("Capital"), 2500);
  loans.SetFieldValue("Capital", Q_INT64_C(-2147483648));
  EXPECT_EQ(loans.AsInteger("Capital"), std::numeric_limits<int>::min());
  // A float field accepts this value, and only the read as an integer brings it to the nearest
  // int. For an integer field the same limit is applied on writing.
  loans.SetFieldValue("Interes", -1e300);
  EXPECT_EQ(loans.AsInteger("Interes"), std::numeric_limits<int>::min());  // nearest int
  loans.SetFieldValue("Capital", QVariant());                              // clears
  EXPECT_FALSE(loans.FieldValue("Capital").isValid());
  EXPECT_EQ(loans.AsInteger("Capital"), 0);
  // A null date clears the field, as an invalid QVariant does.
  loans.SetFieldValue("FechaInicial", QDate());
  EXPECT_TRUE(loans.AsDate("FechaInicial").isNull());
  loans.Post();
  // In SQL, joining anything to NULL gives NULL. quote() turns each NULL into the word, so the
  // result shows that both columns were cleared and not stored as 0 or as empty text.
  EXPECT_EQ(RawText("SELECT quote(FechaInicial) || quote(Capital) FROM Prestamos"), "NULLNULL");
}

TEST_F(TableTest, AppendRecordsKeepsAllOrNoneWithTheChecksOfSetFieldValue) {
  TTable clients(db, ClientesDef());
  clients.Open();
  AddClient(clients, 7, "before");

  // One value that SetFieldValue would refuse: nothing is written, and the error says why.
  try {
    clients.AppendRecords({"Key", "Nombre"}, {{1, "ok"}, {2, QString(126, QChar(u'x'))}});
    ADD_FAILURE() << "appended";
  } catch (const EFieldValueError& e) {
    // Reason() holds the sentence about the field alone, while what() also names the table. The
    // exact match here fixes the wording, including the length of the refused value.
    EXPECT_EQ(e.Reason(), "field \"Nombre\" holds at most 125 characters; the value has 126");
    EXPECT_THAT(e.what(), HasSubstr("Table \"Clientes\""));
  }
  EXPECT_THROW(clients.AppendRecords({"Id"}, {{1}}), EDatabaseError);  // the table assigns it
  EXPECT_EQ(clients.RecordCount(), 1);

  // Values are matched to fields by their position in the list, so the order of the fields is
  // free. An invalid QVariant leaves its field empty.
  const std::vector<qlonglong> ids =
      clients.AppendRecords({"Nombre", "Key"}, {{"Ana", 3}, {"Luis", " 4 "}, {"Eva", QVariant()}});
  // The client added first has Id 1 and the refused batch used up no keys, so the numbering goes
  // on at 2.
  EXPECT_THAT(ids, ElementsAre(2, 3, 4));  // the auto-increment keys
  EXPECT_EQ(clients.State(), TDataSetState::dsBrowse);
  ASSERT_EQ(clients.RecordCount(), 4);
  EXPECT_EQ(clients.ValueAt(2, "Key").toLongLong(), 4);
  EXPECT_FALSE(clients.ValueAt(3, "Key").isValid());

  // Committed, and the index serves the new records as it serves posted ones.
  std::unique_ptr<TDatabase> again = Reopen();
  TTable reread(*again, ClientesDef());
  reread.Open();
  reread.SetIndexName("ByKey");
  // The range 3 to 4 keeps Ana and Luis. The first client, with Key 7, lies outside it, and so
  // does Eva, whose Key is empty.
  reread.SetRangeStart(3);
  reread.SetRangeEnd(4);
  reread.ApplyRange();
  ASSERT_EQ(reread.RecordCount(), 2);
  EXPECT_EQ(reread.AsString("Nombre"), "Ana");
}

TEST_F(TableTest, CheckedValueConvertsWithoutWriting) {
  TTable loans(db, PrestamosDef());
  loans.Open();
  EXPECT_EQ(loans.CheckedValue("Capital", " 2500 ").toLongLong(), 2500);
  EXPECT_EQ(loans.CheckedValue("FechaInicial", "2027-01-31").toDate(), QDate(2027, 1, 31));
  try {
    // The same limit as in SetFieldValue applies, and the message repeats the refused value.
    loans.CheckedValue("Capital", "5000000000");
    ADD_FAILURE() << "accepted";
  } catch (const EFieldValueError& e) {
    EXPECT_EQ(e.Reason(),
              "field \"Capital\" takes whole numbers from -2147483648 to 2147483647, not "
              "5000000000");
  }
  // SetFieldValue would have started an edit or a new record. CheckedValue only returns the
  // converted value, so the table is still browsing and still empty.
  EXPECT_EQ(loans.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(loans.RecordCount(), 0);
}

}  // namespace
}  // namespace quenda::db::testing
