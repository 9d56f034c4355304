// The register on the test PostgreSQL server: two windows on one database, a conflicting post,
// and quenda-register's migration between the demo register's files and a database, both ways.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "loan_register/demo_data.h"
#include "loan_register/form1.h"
#include "loan_register/loan_tables.h"
#include "platform/app/error_handler.h"
#include "platform/dbwidgets/db_edit.h"
#include "platform/dbwidgets/db_grid.h"
#include "platform/dbwidgets/db_navigator.h"
#include "testing/test_postgres.h"

namespace quenda::loan_register::testing {
namespace {

using quenda::testing::kNoticeWait;
using quenda::testing::TTestDatabase;
using quenda::testing::TTestServer;
using ::testing::AllOf;
using ::testing::HasSubstr;

dbwidgets::TDBEdit* EditOf(TForm1& form, const QString& field, db::TTable& table) {
  for (auto* line : form.findChildren<QLineEdit*>()) {
    auto* edit = dynamic_cast<dbwidgets::TDBEdit*>(line);
    if (edit != nullptr && edit->DataField() == field && edit->DataSource()->DataSet() == &table) {
      return edit;
    }
  }
  return nullptr;
}

// Two offices' windows on the demo register in one database of the test server.
class RegisterOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken first, so that TearDown restores it whichever assertion below fails.
    previousSink_ = app::SetMessageSink(
        [this](app::TMessageKind, const QString& text) { Messages.push_back(text); });
    QString why;
    server = NewDatabase(&why);
    ASSERT_TRUE(server) << why.toStdString();
    qputenv(kServerUrlVariable, server->Url().toUtf8());
    TLoanStore store;
    store.Open(dir.path(), server->Server().Password);
    AddDemoRecords(store);
    WriteDemoPicture(dir.path());
  }

  void TearDown() override {
    app::SetMessageSink(previousSink_);
    qunsetenv(kServerUrlVariable);
  }

  virtual std::unique_ptr<TTestDatabase> NewDatabase(QString* why) {
    return quenda::testing::NewTestDatabase(why);
  }

  std::unique_ptr<TForm1> OpenWindow() {
    // A copy of its own: the window wipes the password it is given, and every string sharing it.
    const QString& password = server->Server().Password;
    auto form = std::make_unique<TForm1>(dir.path(), QString(password.data(), password.size()));
    form->resize(1200, 900);
    form->show();
    form->TabControl1->setCurrentIndex(0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    return form;
  }

  void Post(dbwidgets::TDBNavigator* navigator) {
    QTest::mouseClick(navigator->Button(dbwidgets::TNavigateBtn::nbPost), Qt::LeftButton);
  }

  QTemporaryDir dir;
  std::unique_ptr<TTestDatabase> server;
  QStringList Messages;

 private:
  app::TMessageSink previousSink_;
};

TEST_F(RegisterOnServer, TwoWindowsSeeEachOthersPostsKeepingTheirPlace) {
  auto first = OpenWindow();
  auto second = OpenWindow();
  // The second office stands on Dulvo's second client.
  second->tClientes.Last();
  const int place = second->tClientes.AsInteger("Id");
  ASSERT_EQ(second->tClientes.RecordCount(), 2);

  // The first office gives Dulvo a new client and moves an agent to another city.
  QTest::mouseClick(first->DBNavigator2->Button(dbwidgets::TNavigateBtn::nbInsert), Qt::LeftButton);
  first->tClientes.SetFieldValue("Nombre", "Diego Ruiz");
  Post(first->DBNavigator2);
  first->tAgente.Last();
  first->tAgente.SetFieldValue("Ciudad", "Oaxaca");
  Post(first->DBNavigator1);
  ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();

  ASSERT_TRUE(
      QTest::qWaitFor([&] { return second->DBGrid2->model()->rowCount() == 3; }, kNoticeWait));
  EXPECT_EQ(second->tClientes.AsInteger("Id"), place);
  EXPECT_EQ(second->DBGrid2->currentIndex().row(), second->tClientes.RecNo());
  ASSERT_TRUE(QTest::qWaitFor([&] { return second->tAgente.ValueAt(2, "Ciudad") == "Oaxaca"; },
                              kNoticeWait));
  EXPECT_EQ(second->tAgente.RecNo(), 0);

  // And back: the second office's post reaches the first window.
  second->tClientes.SetFieldValue("Movil", "555 0101");
  Post(second->DBNavigator2);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return first->tClientes.Locate("Id", place) &&
               first->tClientes.AsString("Movil") == "555 0101";
      },
      kNoticeWait));
}

TEST_F(RegisterOnServer, AConflictingPostIsRefusedAndTheEditStaysInTheFields) {
  auto first = OpenWindow();
  auto second = OpenWindow();
  second->tAgente.SetFieldValue("Ciudad", "Puebla");
  Post(second->DBNavigator1);

  dbwidgets::TDBEdit* city = EditOf(*first, "Ciudad", first->tAgente);
  ASSERT_NE(city, nullptr);
  city->setFocus();
  city->selectAll();
  QTest::keyClicks(city, "Oaxaca");
  Post(first->DBNavigator1);
  ASSERT_FALSE(Messages.isEmpty());
  EXPECT_THAT(Messages.back().toStdString(), AllOf(HasSubstr("Key 1"), HasSubstr("Dulvo Rova"),
                                                   HasSubstr("changed in another office")));
  EXPECT_EQ(first->tAgente.State(), db::TDataSetState::dsEdit);
  EXPECT_EQ(city->text(), "Oaxaca");

  QTest::mouseClick(first->DBNavigator1->Button(dbwidgets::TNavigateBtn::nbCancel), Qt::LeftButton);
  EXPECT_EQ(city->text(), "Puebla");
}

// The server goes down while an office types: the post says so and keeps the typed value, and
// once the server is back the window goes on as before.
class RegisterServerStop : public RegisterOnServer {
 protected:
  // A server of the test's own: the shared one must stay up for the other tests.
  std::unique_ptr<TTestDatabase> NewDatabase(QString* why) override {
    return own.Start(why) ? std::make_unique<TTestDatabase>(own.Server()) : nullptr;
  }

  quenda::testing::TOwnTestServer own{dir.filePath("server")};
};

TEST_F(RegisterServerStop, TheWindowTellsOfTheServerGoneKeepsTheEditAndGoesOnWhenItIsBack) {
  auto form = OpenWindow();
  ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();

  QString why;
  ASSERT_TRUE(own.Stop(&why)) << why.toStdString();
  dbwidgets::TDBEdit* city = EditOf(*form, "Ciudad", form->tAgente);
  ASSERT_NE(city, nullptr);
  city->setFocus();
  city->selectAll();
  QTest::keyClicks(city, "Oaxaca");
  Post(form->DBNavigator1);
  ASSERT_FALSE(Messages.isEmpty());
  EXPECT_THAT(Messages.back().toStdString(),
              AllOf(HasSubstr("cannot reach the server"), HasSubstr("nothing was changed")));
  EXPECT_EQ(city->text(), "Oaxaca");
  EXPECT_EQ(form->tAgente.State(), db::TDataSetState::dsEdit);

  ASSERT_TRUE(own.Start(&why)) << why.toStdString();
  Messages.clear();
  Post(form->DBNavigator1);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
  EXPECT_EQ(server->Query("SELECT \"Ciudad\" FROM \"Agente\" WHERE \"Key\" = 1"),
            QStringList{"Oaxaca"});
  // The grids work again: a click on another agent shows its clients.
  form->tAgente.Locate("Key", 2);
  form->DBGrid1CellClick();
  EXPECT_EQ(form->tClientes.AsString("Nombre"), "Carla Méndez");
}

// ---- quenda-register migrate ------------------------------------------------------------------

struct TToolRun {
  int exitCode;
  QString out;
  QString err;
};

constexpr char kFilesPassword[] = "20261215";

class RegisterMigration : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    server = quenda::testing::NewTestDatabase(&why);
    ASSERT_TRUE(server) << why.toStdString();
    // The server's password where libpq looks for it: migrate reads it nowhere else.
    QFile pgpass(dir.filePath("pgpass"));
    ASSERT_TRUE(pgpass.open(QIODevice::WriteOnly));
    const TTestServer& s = server->Server();
    pgpass.write(
        QStringLiteral("%1:%2:*:%3:%4\n").arg(s.Host, s.Port, s.User, s.Password).toUtf8());
    pgpass.close();
    pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }

  // Runs `tool` with the files' password, the server's password file, and `extra` set.
  TToolRun Run(const char* tool, const QStringList& args,
               const QList<std::pair<QString, QString>>& extra = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QUENDA_DB_URL");
    env.insert("QUENDA_DB_PASSWORD", kFilesPassword);
    env.insert("PGPASSFILE", dir.filePath("pgpass"));
    for (const auto& [name, value] : extra) {
      env.insert(name, value);
    }
    process.setProcessEnvironment(env);
    process.start(tool, args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  TToolRun Register(const QStringList& args, const QList<std::pair<QString, QString>>& extra = {}) {
    return Run(QUENDA_REGISTER_TOOL, args, extra);
  }

  QString Folder(const char* name) const { return dir.filePath(name); }

  QTemporaryDir dir;
  std::unique_ptr<TTestDatabase> server;
};

TEST_F(RegisterMigration, TheDemoRegisterGoesToTheServerAndBackUnchanged) {
  ASSERT_EQ(Register({"init", Folder("demo"), "--demo"}).exitCode, 0);
  const TToolRun up = Register({"migrate", Folder("demo"), server->Url()});
  ASSERT_EQ(up.exitCode, 0) << up.err.toStdString();
  EXPECT_EQ(up.out.trimmed(), "migrated and checked 3 agents, 3 clients, 5 loans");
  EXPECT_THAT(up.err.toStdString(), HasSubstr("checking \"Prestamos\" row by row"));

  const TToolRun down = Register({"migrate", server->Url(), Folder("back")});
  ASSERT_EQ(down.exitCode, 0) << down.err.toStdString();

  // The same register three ways: the demo files, the server, the files made from the server.
  const TToolRun fromFiles = Register({"export", Folder("demo")});
  const TToolRun fromBack = Register({"export", Folder("back")});
  const TToolRun fromServer = Register(
      {"export", Folder("demo")}, {{"QUENDA_DB_URL", server->Url()}, {"QUENDA_DB_PASSWORD", ""}});
  ASSERT_EQ(fromServer.exitCode, 0) << fromServer.err.toStdString();
  EXPECT_EQ(fromFiles.out.count('\n'), 7);
  EXPECT_EQ(fromBack.out, fromFiles.out);
  EXPECT_EQ(fromServer.out, fromFiles.out);
  // New keys go on after the migrated ones.
  const TToolRun added = Register({"add-agent", Folder("demo"), "Nuevo", "", "", "", ""},
                                  {{"QUENDA_DB_URL", server->Url()}, {"QUENDA_DB_PASSWORD", ""}});
  EXPECT_EQ(added.out.trimmed(), "4") << added.err.toStdString();

  // And the report tool reads the server the same way.
  const TToolRun report = Run(QUENDA_REPORT_TOOL, {Folder("demo"), "-o", Folder("report.pdf")},
                              {{"QUENDA_DB_URL", server->Url()}, {"QUENDA_DB_PASSWORD", ""}});
  EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
  QFile pdf(Folder("report.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
}

TEST_F(RegisterMigration, ATargetThatHoldsARegisterIsRefusedAndLeftAsItWas) {
  ASSERT_EQ(Register({"init", Folder("demo"), "--demo"}).exitCode, 0);
  ASSERT_EQ(Register({"migrate", Folder("demo"), server->Url()}).exitCode, 0);
  const QStringList before = server->Query("SELECT count(*) FROM \"Prestamos\"");

  const TToolRun again = Register({"migrate", Folder("demo"), server->Url()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_THAT(again.err.toStdString(),
              AllOf(HasSubstr("already holds records"), HasSubstr("Prestamos: 5")));
  EXPECT_EQ(server->Query("SELECT count(*) FROM \"Prestamos\""), before);

  const QByteArray demoLoans = [&] {
    QFile file(QDir(Folder("demo")).filePath(kLoansFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  const TToolRun down = Register({"migrate", server->Url(), Folder("demo")});
  EXPECT_EQ(down.exitCode, 1);
  EXPECT_THAT(down.err.toStdString(), HasSubstr("already holds a register"));
  QFile file(QDir(Folder("demo")).filePath(kLoansFile));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), demoLoans);

  const TToolRun twoFolders = Register({"migrate", Folder("demo"), Folder("other")});
  EXPECT_EQ(twoFolders.exitCode, 2);
  EXPECT_THAT(twoFolders.err.toStdString(), HasSubstr("one of each"));
}

}  // namespace
}  // namespace quenda::loan_register::testing
