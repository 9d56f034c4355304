/*
 * Turns the command line's words into a TReportOptions, raising TUsageError for a misuse before
 * the register is opened or a password asked for. ParseReportArguments takes the options out of a
 * TArguments one by one, lets the small parsers turn unit, paper and format names into values, and
 * refuses combinations that make no sense as soon as both halves are known. The folder is read
 * after the options, and the checks on the output come last because they depend on --all and
 * --print. One list of formats serves both --format and OUT's extension.
 */
#include "report_window/tool/report_arguments.h"

#include <QFileInfo>
#include <limits>

#include "platform/app/command_arguments.h"

namespace quenda::report::tool {

using app::TArguments;
using app::TUsageError;

const char* const kReportUsage =
    "Usage: quenda-report DIR [--loan N | --all] -o OUT [OPTION]...\n"
    "  or:  quenda-report DIR [--loan N | --all] --print [--printer NAME] [--wait] [OPTION]...\n"
    "  or:  quenda-report DIR [--loan N] --snapshot OUT.png [--size W H]\n"
    "OPTION is --units U, --paper NAME, --rtf FILE or --format F; -o may go with --print.\n"
    "Builds the Master Report of loan N of the register in DIR (N as quenda-register add-loan\n"
    "prints it; the first loan when not given), or with --all of every loan into the folder OUT,\n"
    "one file per loan named by client and loan. OUT ending in .pdf writes PDF, .ppv a page\n"
    "file, .tif a multi-page TIFF; F is the kind of the files of --all (pdf, ppv or tif; pdf\n"
    "when not given). U is one of pixel, lometric, himetric, loenglish, hienglish, twips, points\n"
    "(himetric when not given); NAME a paper such as A4 or Letter (Letter when not given). The\n"
    "rich-text pages come from FILE, else from ZAZEVIVO.rtf in DIR when it is there. --print\n"
    "sends the report to the system's default printer, or to the one named; -o is then optional.\n"
    "Each job the spooler takes is announced (\"request id is QUEUE-N\"); --wait waits until it\n"
    "has ended and says how.\n"
    "--snapshot renders the report window on loan N offscreen to OUT.png, W x H pixels\n"
    "(1280 x 800 when not given), and prints its path.\n"
    "The password comes from QUENDA_DB_PASSWORD, or is asked on the terminal.\n"
    "With QUENDA_DB_URL=postgresql://HOST/DB[?...] set, the register is read from that\n"
    "PostgreSQL database (DIR then holds only the picture), the server's password coming from\n"
    "QUENDA_DB_PASSWORD, else ~/.pgpass.\n";

namespace {

// The name's position in the list is cast straight to TUnits, so the list must keep the enum's
// order: "twips" is at index 5 and becomes the value 5. A unit added to one must go to the same
// place in the other.
preview::TUnits ParseUnits(const QString& text) {
  static const QStringList names{"pixel",     "lometric", "himetric", "loenglish",
                                 "hienglish", "twips",    "points"};
  const qsizetype index = names.indexOf(text.toLower());
  if (index < 0) {
    throw TUsageError{QStringLiteral("unknown unit \"%1\": use one of %2")
                          .arg(text, names.join(QStringLiteral(", ")))};
  }
  return static_cast<preview::TUnits>(index);
}

// Tries each value from 0 up to, but not including, pCustom, so a custom paper cannot be asked for
// by name. Case does not matter: "LETTER" finds Letter.
preview::TPaperType ParsePaper(const QString& text) {
  for (int type = 0; type < preview::pCustom; ++type) {
    const auto paper = static_cast<preview::TPaperType>(type);
    if (text.compare(QLatin1String(preview::PaperTypeName(paper)), Qt::CaseInsensitive) == 0) {
      return paper;
    }
  }
  throw TUsageError{QStringLiteral("unknown paper \"%1\"").arg(text)};
}

// Answers the lower-case form, so "PDF" is stored as "pdf" and becomes the extension of the files
// written for --all.
QString ParseFormat(const QString& text) {
  const QString format = text.toLower();
  if (!ReportFormats().contains(format)) {
    throw TUsageError{QStringLiteral("unknown format \"%1\": use one of %2")
                          .arg(text, ReportFormats().join(QStringLiteral(", ")))};
  }
  return format;
}

}  // namespace

// WriteReport treats any extension other than tif and ppv as PDF, so a kind added here needs its
// own branch there.
QStringList ReportFormats() {
  return {"pdf", "ppv", "tif"};
}

TReportOptions ParseReportArguments(const QStringList& args) {
  TArguments arguments(args);
  TReportOptions options;
  const auto loan = arguments.Take("--loan", 1);
  options.AllLoans = arguments.TakeFlag("--all");
  if (loan && options.AllLoans) {
    throw TUsageError{"--loan and --all exclude each other"};
  }
  if (loan) {
    // Only the lower bound is settled here; a number beyond the register's last loan is refused
    // when the loan is read.
    options.LoanNumber = app::ToInt(loan->front(), "N", 1, std::numeric_limits<int>::max());
  }
  if (const auto output = arguments.Take("-o", 1)) {
    options.Output = output->front();
  }
  if (const auto format = arguments.Take("--format", 1)) {
    if (!options.AllLoans) {
      throw TUsageError{"--format is for --all; a single report takes OUT's extension"};
    }
    options.Format = ParseFormat(format->front());
  } else {
    options.Format = QStringLiteral("pdf");
  }
  if (const auto units = arguments.Take("--units", 1)) {
    options.Units = ParseUnits(units->front());
  }
  if (const auto paper = arguments.Take("--paper", 1)) {
    options.Paper = ParsePaper(paper->front());
  }
  if (const auto richText = arguments.Take("--rtf", 1)) {
    options.RichTextFile = richText->front();
  }
  options.Print = arguments.TakeFlag("--print");
  if (const auto printer = arguments.Take("--printer", 1)) {
    if (!options.Print) {
      throw TUsageError{"--printer goes with --print"};
    }
    options.PrinterName = printer->front();
  }
  options.Wait = arguments.TakeFlag("--wait");
  if (options.Wait && !options.Print) {
    throw TUsageError{"--wait goes with --print"};
  }
  options.RegisterFolder = arguments.Positional(1, 1).front();

  // An -o given with an empty text counts as missing too.
  if (options.Output.isEmpty() && !options.Print) {
    throw TUsageError{"missing -o OUT"};
  }
  // With --all, OUT is a folder and needs no extension. Otherwise only the last suffix counts, in
  // any case: "loan.PDF" passes and "loan.pdf.bak" does not.
  if (!options.Output.isEmpty() && !options.AllLoans &&
      !ReportFormats().contains(QFileInfo(options.Output).suffix().toLower())) {
    throw TUsageError{
        QStringLiteral("OUT must end in .pdf, .ppv or .tif: \"%1\"").arg(options.Output)};
  }
  return options;
}

}  // namespace quenda::report::tool
