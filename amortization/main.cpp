// TarnisPreview: the amortization schedule of a loan, laid out as a one-page table and previewed
// before it is printed.
#include "amortization/amortization_report.h"
#include "amortization/main_form.h"
#include "platform/app/application.h"
#include "platform/gdi/font_substitutions.h"
#include "print_object/windows/print_object_windows.h"

int main(int argc, char** argv) {
  quenda::app::TApplication app(argc, argv);
  quenda::gdi::InstallFontSubstitutions();
  // The report is previewed in the print object's window, with its progress window and print
  // dialog.
  quenda::print_object::windows::InstallPrintObjectWindows();
  quenda::amortization::TMainForm MainForm(quenda::amortization::PictureFolder());
  MainForm.show();
  return QApplication::exec();
}
