/*
 * Connects the print object to its Qt windows. InstallPrintObjectWindows hands over one factory
 * object, through which a run then gets a new preview or progress window that it owns, and asks
 * its modal questions over the active window.
 */
#include "print_object/windows/print_object_windows.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/app/error_handler.h"
#include "print_object/windows/preview_form.h"
#include "print_object/windows/print_bar_form.h"
#include "print_object/windows/print_dialog.h"

namespace quenda::print_object::windows {

std::unique_ptr<TPreviewSurface> TPrintObjectWindows::MakePreview() {
  return std::make_unique<TPreviewForm>();
}

std::unique_ptr<TProgressDisplay> TPrintObjectWindows::MakeProgress() {
  return std::make_unique<TPrintBarForm>();
}

bool TPrintObjectWindows::ExecutePrintDialog(printing::TPrinter& printer, TPageRange& range) {
  TPrintDialog dialog(printer, QApplication::activeWindow());
  return dialog.Execute(range);
}

// Closing the box with Escape counts as No, so the answer is true after a deliberate Yes alone.
bool TPrintObjectWindows::AskAbortPrinting() {
  return QMessageBox::question(QApplication::activeWindow(), QString(),
                               QStringLiteral("Abort printing?"),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TPrintObjectWindows::ShowError(const QString& text) {
  app::ShowMessage(app::TMessageKind::mkError, text);
}

void InstallPrintObjectWindows() {
  SetPrintWindows(std::make_unique<TPrintObjectWindows>());
}

}  // namespace quenda::print_object::windows
