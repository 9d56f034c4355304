#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "loan_register/loan_tables.h"

class QLabel;
class QTabBar;
class QPlainTextEdit;
class QBoxLayout;

namespace quenda::dbwidgets {
class TDataSource;
class TDBGrid;
class TDBNavigator;
class TDBEdit;
class TDBDateEdit;
}  // namespace quenda::dbwidgets

namespace quenda::loan_register {

// The loan register window: agents, their clients and the clients' loans as master and detail
// grids, the installment summary of the current loan, and the about page.
//
// The controls keep their designer names and are public: the report window reads the current
// records, the installment caption and the picture from here.
class TForm1 : public QWidget {
 public:
  // `folder` holds the database files and the picture (the program's folder in the program).
  // The password is handed to the databases and not kept.
  TForm1(const QString& folder, QString password, QWidget* parent = nullptr);
  ~TForm1() override;

  TLoanStore Store;
  db::TTable& tAgente;
  db::TTable& tClientes;
  db::TTable& tPrestamos;

  dbwidgets::TDataSource* DataSource1;
  dbwidgets::TDataSource* DataSource2;
  dbwidgets::TDataSource* DataSource3;

  QLabel* PanelPrincipal;
  QTabBar* TabControl1;
  QWidget* Panel0;
  QWidget* Panel1;

  dbwidgets::TDBGrid* DBGrid1;
  dbwidgets::TDBGrid* DBGrid2;
  dbwidgets::TDBGrid* DBGrid3;
  dbwidgets::TDBNavigator* DBNavigator1;
  dbwidgets::TDBNavigator* DBNavigator2;
  dbwidgets::TDBNavigator* DBNavigator3;
  dbwidgets::TDBDateEdit* DBDateEdit1;

  QLabel* Label5Cuota;
  QLabel* Label6Pagos;
  QLabel* Label7Interes;
  QLabel* Label8Total;

  QLabel* Image1;
  QPlainTextEdit* Memo1;

  // What a double click on a loan opens: the program's report window, which the register does not
  // know. The register hides itself meanwhile; without a hook the double click does nothing.
  std::function<void()> OnOpenLoanReport;

  // Event handlers, named after their controls.
  void DBGrid1CellClick();
  void DBGrid2CellClick();
  void DBGrid3CellClick();
  void DBGrid3DblClick();
  void TabControl1Change();
  void tClientesAfterInsert(db::TTable& dataSet);
  void tPrestamosAfterInsert(db::TTable& dataSet);

 private:
  void FormCreate(const QString& folder, QString password);
  void ApplyClientsRange();
  void ApplyLoansRange();
  void ComputeInstallment();

  QWidget* CreateRegisterPage();
  QWidget* CreateAboutPage();
  QBoxLayout* CreateBlock(const QString& title, dbwidgets::TDataSource* source,
                          dbwidgets::TDBGrid*& grid, dbwidgets::TDBNavigator*& navigator);
  QWidget* CreateSummary();

  QString folder_;
};

}  // namespace quenda::loan_register
