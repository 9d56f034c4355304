#pragma once
// A real sealed database file in a scratch folder, holding a small loans table linked to a data
// source, for the tests of the data-aware controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

#include "platform/app/error_handler.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/dbwidgets/data_source.h"

namespace quenda::dbwidgets::testing {

inline const QString kPassword = QStringLiteral("31415926");

// Ordered by name, so that posting a changed name can move its record.
inline db::TTableDef LoansDef() {
  using db::TFieldType;
  return {QStringLiteral("Prestamos"),
          {{QStringLiteral("Nombre"), TFieldType::ftString, 40},
           {QStringLiteral("FechaInicial"), TFieldType::ftDate, 0},
           {QStringLiteral("Capital"), TFieldType::ftInteger, 0},
           {QStringLiteral("Interes"), TFieldType::ftFloat, 0}},
          {{QStringLiteral("ByNombre"), QStringLiteral("Nombre")}}};
}

struct TLoan {
  QString Nombre;
  QDate FechaInicial;
  int Capital = 0;
  double Interes = 0;
};

inline QString ScratchBase() {
  const QString base = qEnvironmentVariable("QUENDA_TEST_TMP", QDir::tempPath());
  QDir().mkpath(base);
  return base + QStringLiteral("/dbwidgets-XXXXXX");
}

class TLoanTableTest : public ::testing::Test {
 protected:
  TLoanTableTest() : Dir(ScratchBase()), Table(Database, LoansDef()) {
    Database.SetDatabaseFileName(Dir.filePath(QStringLiteral("ZUR4.abs")));
    Open();
    Table.SetIndexName(QStringLiteral("ByNombre"));
    Source.SetDataSet(&Table);
    PreviousSink =
        app::SetMessageSink([this](app::TMessageKind, const QString& text) { Errors << text; });
  }
  ~TLoanTableTest() override { app::SetMessageSink(PreviousSink); }

  void AddLoans(std::initializer_list<TLoan> loans) {
    for (const TLoan& loan : loans) {
      Table.Append();
      Table.SetFieldValue(QStringLiteral("Nombre"), loan.Nombre);
      Table.SetFieldValue(QStringLiteral("FechaInicial"), loan.FechaInicial);
      Table.SetFieldValue(QStringLiteral("Capital"), loan.Capital);
      Table.SetFieldValue(QStringLiteral("Interes"), loan.Interes);
      Table.Post();
    }
    Table.First();
  }

  // The names of the view's records, in order.
  QStringList Names() const {
    QStringList names;
    for (int row = 0; row < Table.RecordCount(); ++row) {
      names << Table.ValueAt(row, QStringLiteral("Nombre")).toString();
    }
    return names;
  }

  // Closes the file and opens it again: what it shows then is what was committed.
  void Reopen() {
    Table.Close();
    Database.Close();
    Open();
  }

  QTemporaryDir Dir;
  db::TDatabase Database;
  db::TTable Table;
  TDataSource Source;
  QStringList Errors;  // the errors the controls reported

 private:
  void Open() {
    Database.SetPassword(kPassword);
    Database.Open();
    Table.Open();
  }

  app::TMessageSink PreviousSink;
};

}  // namespace quenda::dbwidgets::testing
