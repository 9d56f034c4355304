// TarnisPreview: the amortization schedule of a loan, laid out as a one-page table and previewed
// before it is printed.
#include <QCoreApplication>

#include "amortization/main_form.h"
#include "platform/app/application.h"
#include "platform/gdi/font_substitutions.h"

int main(int argc, char** argv) {
  quenda::app::TApplication app(argc, argv);
  quenda::gdi::InstallFontSubstitutions();
  quenda::amortization::TMainForm MainForm(QCoreApplication::applicationDirPath());
  MainForm.show();
  return QApplication::exec();
}
