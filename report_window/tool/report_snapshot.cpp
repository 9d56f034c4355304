/*
 * Renders the report window on one loan to a PNG file and prints the file's path.
 * IsSnapshotCommand is asked before the application object exists, since the picture needs a
 * QApplication. RunSnapshotCommand then checks its arguments before it asks for the password, so a
 * misuse is told without a prompt.
 */
#include "report_window/tool/report_snapshot.h"

#include <QFileInfo>
#include <stdexcept>

#include "loan_register/register_password.h"
#include "platform/app/command_arguments.h"
#include "platform/app/picture_file.h"
#include "report_window/window/window_snapshot.h"

namespace quenda::report::tool {
namespace {

constexpr char kSnapshotOption[] = "--snapshot";
constexpr int kLargestSide = 10000;
const QSize kDefaultSize(1280, 800);

}  // namespace

bool IsSnapshotCommand(const QStringList& args) {
  // Matches a whole argument only: "--snapshot=a.png" does not count.
  return args.contains(kSnapshotOption);
}

int RunSnapshotCommand(const QStringList& args, QTextStream& out) {
  app::TArguments arguments(args);
  const QString output = arguments.Required(kSnapshotOption);
  app::RequireExtension(output, "png");
  int loanNumber = 1;
  if (const auto loan = arguments.Take("--loan", 1)) {
    loanNumber = app::ToInt(loan->first(), "--loan", 1, std::numeric_limits<int>::max());
  }
  QSize size = kDefaultSize;
  if (const auto values = arguments.Take("--size", 2)) {
    // Both sides have limits: "--size 320 240" is the smallest picture accepted.
    size = QSize(app::ToInt(values->at(0), "the width", 320, kLargestSide),
                 app::ToInt(values->at(1), "the height", 240, kLargestSide));
  }
  const QString folder = arguments.Positional(1, 1).first();
  std::optional<QString> password = loan_register::RegisterPasswordFromTerminal(folder);
  if (!password) {
    throw std::runtime_error("no database password: set QUENDA_DB_PASSWORD");
  }
  // The password is moved into the call, so it must not be read afterwards.
  const QImage picture =
      report_window::SnapshotReportWindow(folder, std::move(*password), loanNumber, size);
  app::SavePictureSafely(output, picture);
  out << QFileInfo(output).absoluteFilePath() << '\n';
  return 0;
}

}  // namespace quenda::report::tool
