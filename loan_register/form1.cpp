/*
 * Builds the register's main window: a page with agents, clients and loans in three linked blocks,
 * and an about page over it, switched by tabs. The link runs downwards: the current agent's key
 * limits the clients, the current client's Id limits the loans, and the current loan feeds the
 * installment figures. A click in a grid therefore refreshes what lies below it, in that order.
 * Data sources are connected before the pages are built, and the database is opened last, when the
 * widgets it fills exist.
 */
#include "loan_register/form1.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QVBoxLayout>

#include "loan_register/installment_summary.h"
#include "platform/app/error_handler.h"
#include "platform/app/general_format.h"
#include "platform/app/password_setting.h"
#include "platform/dbwidgets/data_source.h"
#include "platform/dbwidgets/db_date_edit.h"
#include "platform/dbwidgets/db_edit.h"
#include "platform/dbwidgets/db_grid.h"
#include "platform/dbwidgets/db_navigator.h"

namespace quenda::loan_register {
namespace {

constexpr char kPictureFile[] = "Quenda.bmp";
constexpr int kCuotaTab = 0;
constexpr int kAboutTab = 1;

const char kHeaderCuota[] = "Prestamo Anual(Cuota Constante)";
const char kHeaderAbout[] = "Dulvo Rova";

QLabel* ColouredCaption(const QString& text, QColor colour) {
  auto* label = new QLabel(text);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

QLabel* BlockTitle(const QString& text) {
  auto* title = new QLabel(text);
  QFont font = title->font();
  font.setPointSize(14);
  font.setBold(true);
  title->setFont(font);
  return title;
}

}  // namespace

TForm1::TForm1(const QString& folder, QString password, QWidget* parent)
    : QWidget(parent),
      tAgente(Store.tAgente),
      tClientes(Store.tClientes),
      tPrestamos(Store.tPrestamos),
      DataSource1(new dbwidgets::TDataSource(this)),
      DataSource2(new dbwidgets::TDataSource(this)),
      DataSource3(new dbwidgets::TDataSource(this)),
      folder_(folder) {
  setObjectName("Form1");
  setWindowTitle("Quenda.");
  setFont(QFont("Tahoma", 8));
  // 250 of 255 is about 0.98, so the window is very slightly see-through.
  setWindowOpacity(250.0 / 255.0);
  setWindowState(Qt::WindowMaximized);

  DataSource1->SetDataSet(&tAgente);
  DataSource2->SetDataSet(&tClientes);
  DataSource3->SetDataSet(&tPrestamos);
  // These hooks give a new record the key of its parent, without which it would fall outside the
  // range now shown.
  tClientes.AfterInsert = [this](db::TTable& t) { tClientesAfterInsert(t); };
  tPrestamos.AfterInsert = [this](db::TTable& t) { tPrestamosAfterInsert(t); };

  PanelPrincipal = new QLabel(kHeaderCuota, this);
  PanelPrincipal->setObjectName("PanelPrincipal");
  PanelPrincipal->setAlignment(Qt::AlignCenter);
  PanelPrincipal->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelPrincipal->setMinimumHeight(32);
  QFont headerFont = PanelPrincipal->font();
  headerFont.setBold(true);
  PanelPrincipal->setFont(headerFont);

  TabControl1 = new QTabBar(this);
  TabControl1->setObjectName("TabControl1");
  TabControl1->setDocumentMode(true);
  TabControl1->setExpanding(false);
  TabControl1->addTab("Cuota");
  TabControl1->addTab("Acerca de");
  // Chosen before currentChanged is connected, so TabControl1Change does not run here, when
  // neither page exists yet.
  TabControl1->setCurrentIndex(kAboutTab);

  // The two pages lie over each other in one cell; the one shown is the one visible.
  auto* pages = new QWidget(this);
  auto* pagesLayout = new QGridLayout(pages);
  pagesLayout->setContentsMargins(0, 0, 0, 0);
  // Panel0 is not hidden at the start. Panel1 is added after it and so lies on top once FormCreate
  // shows it.
  Panel0 = CreateRegisterPage();
  Panel1 = CreateAboutPage();
  pagesLayout->addWidget(Panel0, 0, 0);
  pagesLayout->addWidget(Panel1, 0, 0);
  Panel1->setVisible(false);  // start-up shows it, once the databases are open

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelPrincipal);
  layout->addWidget(TabControl1);
  layout->addWidget(pages, 1);

  connect(TabControl1, &QTabBar::currentChanged, this,
          [this] { app::RunHandler([this] { TabControl1Change(); }); });

  // Comes last because FormCreate writes to the labels, the image and the panels created above.
  app::RunHandler([&] { FormCreate(folder, std::move(password)); });
}

TForm1::~TForm1() = default;

// Returns a column that belongs to no layout yet, so the caller must add it to one; that also
// gives its widgets their parent. `grid` and `navigator` are set for the caller. The title must
// stay the first item, since CreateRegisterPage reaches it by position to colour it.
QBoxLayout* TForm1::CreateBlock(const QString& title, dbwidgets::TDataSource* source,
                                dbwidgets::TDBGrid*& grid, dbwidgets::TDBNavigator*& navigator) {
  auto* column = new QVBoxLayout;
  auto* titleLabel = BlockTitle(title);
  column->addWidget(titleLabel);
  grid = new dbwidgets::TDBGrid;
  grid->SetDataSource(source);
  column->addWidget(grid, 1);
  navigator = new dbwidgets::TDBNavigator;
  navigator->SetDataSource(source);
  column->addWidget(navigator);
  return column;
}

// Each row pairs a grid and navigator with edit fields on the same data source, so all of them
// work on one current record. DataSource1 to DataSource3 must exist before this runs.
QWidget* TForm1::CreateRegisterPage() {
  auto* page = new QWidget;
  page->setObjectName("Panel0");
  auto* layout = new QVBoxLayout(page);

  struct EditField {
    const char* caption;
    const char* field;
  };
  auto addEdits = [](QBoxLayout* row, dbwidgets::TDataSource* source,
                     std::initializer_list<EditField> fields) {
    auto* form = new QFormLayout;
    for (const EditField& f : fields) {
      auto* edit = new dbwidgets::TDBEdit;
      edit->setMinimumWidth(240);
      edit->SetDataSource(source);
      edit->SetDataField(f.field);
      form->addRow(f.caption, edit);
    }
    row->addLayout(form);
    return form;
  };

  auto* agents = new QHBoxLayout;
  QBoxLayout* agentsColumn = CreateBlock("Agentes", DataSource1, DBGrid1, DBNavigator1);
  // Item 0 of the column is the title label that CreateBlock added first.
  QPalette red = agentsColumn->itemAt(0)->widget()->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  agentsColumn->itemAt(0)->widget()->setPalette(red);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->SetColumns({"Nombre", "CLABE", "Ciudad", "Empresa", "Slogan"});
  // The stretch of 3 goes to the grid's column and the edit form has none, so a wider window
  // widens the grid.
  agents->addLayout(agentsColumn, 3);
  addEdits(agents, DataSource1,
           {{"Nombre:", "Nombre"},
            {"Banco(CLABE):", "CLABE"},
            {"Ciudad:", "Ciudad"},
            {"Empresa:", "Empresa"},
            {"Slogan:", "Slogan"}});
  layout->addLayout(agents, 1);

  auto* clients = new QHBoxLayout;
  clients->addLayout(CreateBlock("Clientes", DataSource2, DBGrid2, DBNavigator2), 3);
  DBGrid2->setObjectName("DBGrid2");
  DBGrid2->SetColumns({"Nombre", "Movil", "Direccion"});
  addEdits(clients, DataSource2,
           {{"Nombre:", "Nombre"}, {"Movil:", "Movil"}, {"Dirección:", "Direccion"}});
  layout->addLayout(clients, 1);

  auto* loans = new QHBoxLayout;
  loans->addLayout(CreateBlock("Prestamos", DataSource3, DBGrid3, DBNavigator3), 3);
  DBGrid3->setObjectName("DBGrid3");
  DBGrid3->SetColumns({"FechaInicial", "Capital", "Interes"});
  DBGrid3->SetHint("Doble Click Master Report Preview");
  auto* loanFields = new QVBoxLayout;
  auto* dateForm = new QFormLayout;
  DBDateEdit1 = new dbwidgets::TDBDateEdit;
  DBDateEdit1->SetDataSource(DataSource3);
  DBDateEdit1->SetDataField("FechaInicial");
  dateForm->addRow("Fecha Inicial:", DBDateEdit1);
  loanFields->addLayout(dateForm);
  auto* amountRow = new QHBoxLayout;
  addEdits(amountRow, DataSource3, {{"Capital:", "Capital"}, {"Interes:", "Interes"}});
  loanFields->addLayout(amountRow);
  loanFields->addWidget(CreateSummary());
  loanFields->addStretch(1);
  loans->addLayout(loanFields);
  layout->addLayout(loans, 1);

  // Each handler refreshes only the levels below its grid: the agents' grid both ranges and the
  // figures, the clients' grid the loans and the figures, the loans' grid the figures alone.
  DBGrid1->OnCellClick = [this] { DBGrid1CellClick(); };
  DBGrid2->OnCellClick = [this] { DBGrid2CellClick(); };
  DBGrid3->OnCellClick = [this] { DBGrid3CellClick(); };
  DBGrid3->OnDblClick = [this] { DBGrid3DblClick(); };
  return page;
}

QWidget* TForm1::CreateSummary() {
  auto* summary = new QWidget;
  auto* form = new QFormLayout(summary);
  Label5Cuota = new QLabel("0");
  Label5Cuota->setObjectName("Label5Cuota");
  QFont bold = Label5Cuota->font();
  bold.setBold(true);
  Label5Cuota->setFont(bold);
  // This text is fixed: ComputeInstallment updates the other three labels but not this one.
  Label6Pagos = new QLabel("12");
  Label7Interes = new QLabel("0");
  Label7Interes->setObjectName("Label7Interes");
  Label8Total = new QLabel("0");
  Label8Total->setObjectName("Label8Total");
  form->addRow(ColouredCaption("Pago(Cuota) Mensual:", QColor(80, 129, 81)), Label5Cuota);
  form->addRow(ColouredCaption("Número de Pagos:", QColor(48, 144, 207)), Label6Pagos);
  form->addRow(ColouredCaption("Importe Total de Interes: ", QColor(255, 209, 87)), Label7Interes);
  form->addRow(ColouredCaption("Coste Total del Prestamo:", QColor(148, 39, 48)), Label8Total);
  return summary;
}

QWidget* TForm1::CreateAboutPage() {
  auto* page = new QWidget;
  page->setObjectName("Panel1");
  // Both pages share one cell, and Panel0 is still visible behind this one at start-up. Without a
  // filled background it would show through.
  page->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(page);

  auto* name = new QLabel("Quenda.");
  QFont nameFont("Californian FB");
  nameFont.setPixelSize(96);
  nameFont.setBold(true);
  nameFont.setItalic(true);
  name->setFont(nameFont);
  name->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);

  Image1 = new QLabel;
  Image1->setObjectName("Image1");
  Image1->setAlignment(Qt::AlignCenter);
  layout->addWidget(Image1, 1, Qt::AlignCenter);

  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFrameStyle(QFrame::NoFrame);
  Memo1->setPlainText(
      "Requisitos:\n\n* Copia Credencial de Elector.\n* Copia de Recibo de Domicilio.\n"
      "* Copia Titulo de Propiedad.\n* Copia Acta de Nacimiento.");
  QPalette memoPalette = Memo1->palette();
  // The text area takes the button colour as its background, so the read-only memo looks like part
  // of the page and not like an entry field.
  memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
  Memo1->setPalette(memoPalette);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setFixedSize(320, 140);
  layout->addWidget(Memo1, 0, Qt::AlignHCenter | Qt::AlignBottom);
  return page;
}

void TForm1::FormCreate(const QString& folder, QString password) {
  QStringList created;
  // Called on both ways out of opening the store: even when Open fails, it may already have
  // created files, and the user is told of them before the error goes on.
  const auto tellOfNewFiles = [&created] {
    if (!created.isEmpty()) {
      app::ShowMessage(app::TMessageKind::mkInformation,
                       "Se creó una base de datos vacía:\n" + created.join('\n'));
    }
  };
  try {
    Store.Open(folder, password, &created);
  } catch (...) {
    app::WipeString(password);
    tellOfNewFiles();
    throw;
  }
  app::WipeString(password);
  tellOfNewFiles();

  Panel1->setVisible(true);
  PanelPrincipal->setText(kHeaderAbout);
  // Clients come first, because the loans' range is read from the current client, which this call
  // may change.
  ApplyClientsRange();
  ApplyLoansRange();

  const QString picture = QDir(folder).filePath(kPictureFile);
  QPixmap pixmap;
  if (!pixmap.load(picture)) {
    // Throwing here skips the installment figures below, which keep their initial zeros until a
    // grid is clicked. The ranges are already set, so the lists are filtered even without the
    // picture.
    throw std::runtime_error(("Cannot open file \"" + picture + "\".").toStdString());
  }
  Image1->setPixmap(pixmap);
  Image1->setFixedSize(pixmap.size());

  ComputeInstallment();
}

// Start and end are the same key, so the range keeps just the clients of the current agent. The
// index is chosen first because the bounds are values of its field. For an agent with Key 2, the
// clients whose Key is 2 remain.
void TForm1::ApplyClientsRange() {
  const int agent = tAgente.AsInteger("Key");
  tClientes.SetIndexName("ByKey");
  tClientes.SetRangeStart(agent);
  tClientes.SetRangeEnd(agent);
  tClientes.ApplyRange();
}

// "Id" in the loans table is the Id of the client, not a number of the loan, so several loans
// share one value. Call this after each change of the current client, or the loans of the previous
// one stay on screen.
void TForm1::ApplyLoansRange() {
  const int client = tClientes.AsInteger("Id");
  tPrestamos.SetIndexName("ById");
  tPrestamos.SetRangeStart(client);
  tPrestamos.SetRangeEnd(client);
  tPrestamos.ApplyRange();
}

// Reads the current loan, so it has to run after the ranges are set. Capital is read as a whole
// number and Interes as a fraction, so a rate such as 2.5 keeps its decimals.
void TForm1::ComputeInstallment() {
  const TInstallmentSummary summary =
      ComputeInstallmentSummary(tPrestamos.AsInteger("Capital"), tPrestamos.AsFloat("Interes"));
  Label5Cuota->setText(app::FormatGeneral(summary.Cuota));
  Label8Total->setText(app::FormatGeneral(summary.CostoTotal));
  Label7Interes->setText(app::FormatGeneral(summary.TotalInteres));
}

void TForm1::DBGrid1CellClick() {
  ApplyClientsRange();
  ApplyLoansRange();
  ComputeInstallment();
}

void TForm1::DBGrid2CellClick() {
  ApplyLoansRange();
  ComputeInstallment();
}

void TForm1::DBGrid3CellClick() {
  ComputeInstallment();
}

void TForm1::DBGrid3DblClick() {
  if (OnOpenLoanReport) {
    // The window hides only when a handler is set; otherwise a double click would leave the user
    // without a window.
    hide();
    OnOpenLoanReport();
  }
}

void TForm1::TabControl1Change() {
  // Any tab other than kCuotaTab shows the about page, so a third tab would need a case of its own
  // here.
  const bool cuota = TabControl1->currentIndex() == kCuotaTab;
  Panel0->setVisible(cuota);
  Panel1->setVisible(!cuota);
  PanelPrincipal->setText(cuota ? kHeaderCuota : kHeaderAbout);
}

// The client's "Key" holds its agent's key. Under the agent with Key 2 a new client starts with 2,
// which keeps it in the range set by ApplyClientsRange.
void TForm1::tClientesAfterInsert(db::TTable& dataSet) {
  dataSet.SetFieldValue("Key", tAgente.AsInteger("Key"));
}

// Links the new loan to the current client in the same way, through the field that ApplyLoansRange
// filters on.
void TForm1::tPrestamosAfterInsert(db::TTable& dataSet) {
  dataSet.SetFieldValue("Id", tClientes.AsInteger("Id"));
}

}  // namespace quenda::loan_register
