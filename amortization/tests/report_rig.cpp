/*
 * Runs reports without real windows and keeps what they produce for the tests to inspect. An
 * installed TTestWindows hands each run a recording preview and a recording progress, and both
 * write into the caller's TPreviewed by reference, so that object must outlive the installation.
 * When the preview is shown, it copies the command kinds and texts of the recorded pages, takes
 * the page picture and may then start printing. Apart from that, RunTool starts the command-line
 * tool as a separate process, and CsvRows splits its output for comparison with the previewed
 * cells.
 */
#include "amortization/tests/report_rig.h"

#include <QProcess>
#include <algorithm>

#include "platform/gdi/font_substitutions.h"
#include "print_object/print_commands.h"
#include "print_object/print_run.h"
#include "print_object/progress_state.h"

namespace quenda::amortization::testing {
namespace {

// A windowless progress that tells the test what it is given.
class TRecordedProgress : public print_object::TProgressState {
 public:
  explicit TRecordedProgress(TPreviewed& previewed) : FPreviewed(previewed) {}
  void SetColors(gdi::vcl::TColor panel, gdi::vcl::TColor text) override {
    FPreviewed.ProgressPanelColor = panel;
    TProgressState::SetColors(panel, text);
  }
  void SetCancelButton(bool visible, const QString& caption) override {
    FPreviewed.ProgressCancelVisible = visible;
    TProgressState::SetCancelButton(visible, caption);
  }
  void UpdateBar(std::int32_t position) override {
    // The base class goes first, since Position() is read back from it: the list holds the
    // position the progress settled on, not the raw argument.
    TProgressState::UpdateBar(position);
    FPreviewed.ProgressPositions.push_back(Position());
  }

 private:
  TPreviewed& FPreviewed;
};

}  // namespace

TReportInputs DemoInputs() {
  return {QDate(2023, 5, 7), "10000", "2", "Mensual", "12"};
}

std::vector<QStringList> TPreviewed::Rows(int perRow, int count) const {
  // Saldo is the last column head, so the table's first cell is the text right after its first
  // occurrence. Without it the result is empty.
  auto cell = std::find(Texts.begin(), Texts.end(), QString("Saldo"));
  std::vector<QStringList> rows;
  if (cell == Texts.end())
    return rows;
  // Stops early when fewer than perRow texts remain, so the result can be shorter than count and
  // callers check its size before indexing.
  for (++cell; static_cast<int>(rows.size()) < count && Texts.end() - cell >= perRow;
       cell += perRow)
    rows.emplace_back(cell, cell + perRow);
  return rows;
}

void TRecordingPreview::ShowModal(print_object::TMWPrintObject& printObject) {
  ++FPreviewed.Shown;
  const print_object::TMWPages& pages = print_object::RecordedPages();
  FPreviewed.PageCount = pages.Count();
  // Pages and commands are both numbered from 1, so the loops include Count().
  for (std::int32_t page = 1; page <= pages.Count(); ++page) {
    const print_object::TMWPageList& commands = *pages.Get(page);
    for (std::int32_t index = 1; index <= commands.Count(); ++index) {
      const print_object::TMWPrintCommand& command = *commands.Get(index);
      FPreviewed.Kinds.push_back(command.Command());
      if (command.Command() == print_object::commText)
        FPreviewed.Texts.push_back(static_cast<const print_object::TMWText&>(command).Text());
    }
  }
  TPageSnapshot::ShowModal(printObject);
  // Printing starts only after the recording has been copied, and still inside ShowModal, as when
  // a user presses Print in an open preview.
  if (FPrint)
    printObject.PrintFromPreview();
}

std::unique_ptr<print_object::TPreviewSurface> TTestWindows::MakePreview() {
  return std::make_unique<TRecordingPreview>(FPreviewed, FPrint);
}

std::unique_ptr<print_object::TProgressDisplay> TTestWindows::MakeProgress() {
  return std::make_unique<TRecordedProgress>(FPreviewed);
}

TInstalledTestWindows::TInstalledTestWindows(TPreviewed& previewed, QStringList& errors,
                                             bool print) {
  gdi::InstallFontSubstitutions();
  print_object::SetPrintWindows(std::make_unique<TTestWindows>(previewed, errors, print));
}

TInstalledTestWindows::~TInstalledTestWindows() {
  // Clears whatever windows are installed at that moment, not only its own.
  print_object::SetPrintWindows(nullptr);
}

QProcessEnvironment LocaleEnvironment(const QString& name) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // LC_ALL overrides LANG and the separate LC_ variables inherited from the system.
  environment.insert("LC_ALL", name);
  environment.insert("LANG", name);
  return environment;
}

TToolRun RunTool(const QStringList& args, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QUENDA_AMORTIZATION_TOOL, args);
  TToolRun run;
  // If the tool does not start or takes over two minutes, the untouched result says -1 with empty
  // texts.
  if (!process.waitForFinished(120000))
    return run;
  // A crash also becomes -1, apart from the tool's own 0, 1 and 2.
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Out = QString::fromUtf8(process.readAllStandardOutput());
  run.Err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

std::vector<QStringList> CsvRows(const QString& csv) {
  // Dropping empty parts removes the piece after the final newline; the split into cells below
  // keeps empty ones, so columns do not shift.
  QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
  std::vector<QStringList> rows;
  for (qsizetype line = 1; line < lines.size(); ++line)
    rows.push_back(lines[line].split(','));
  return rows;
}

}  // namespace quenda::amortization::testing
