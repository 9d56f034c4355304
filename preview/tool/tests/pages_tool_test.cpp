/*
 * Checks the page-file commands from packing to printing. Most tests call a command function
 * directly, with its output caught in a string, and read back the files it wrote; the others start
 * the built quenda-pages program, where the environment, the exit status or a real print queue
 * matters. The page file they work on comes from the fixture, which packs three small metafiles
 * that differ from each other. Printing goes through the program-wide printer object, so a test
 * installs virtual printers there before it runs a command that looks at them.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>

#include "platform/emf/emf_error.h"
#include "platform/imaging/tests/tiff_frames.h"
#include "preview/document/tests/document_fixture.h"
#include "preview/store/preview_errors.h"
#include "preview/store/stream_errors.h"
#include "preview/store/tests/emf_pages.h"
#include "preview/tool/pages_commands.h"
#include "testing/cups_pdf.h"

namespace quenda::preview::tool {
namespace {

// Gives each test its own temporary folder, with the metafiles p1.emf to p3.emf already in it. The
// expected byte counts and offsets in the tests depend on these three files.
class PagesToolTest : public ::testing::Test {
 protected:
  // The number in the file's name also shapes its content, so the pages differ in bytes and
  // length: 132, 156 and 180. A test that got the wrong page would notice.
  void SetUp() override {
    for (int i = 1; i <= 3; ++i) {
      Write(Path(QStringLiteral("p%1.emf").arg(i)), testing::EmfImage(i, i));
    }
  }

  QString Path(const QString& name) const { return FDir.filePath(name); }

  // Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves only this
  // helper, and the calling test goes on.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // A file that cannot be opened reads as empty, so a missing output shows up as a failed
  // comparison with the expected bytes.
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Checks the exit status and hands back what the command wrote. Exceptions are not caught here,
  // so a caller can wrap the whole call in EXPECT_THROW. PrintCommand does not fit this signature,
  // since it takes a second stream for its progress.
  QString Run(int (*command)(const QStringList&, QTextStream&), const QStringList& args,
              int expectedStatus = 0) {
    QString text;
    QTextStream out(&text);
    EXPECT_EQ(command(args, out), expectedStatus) << args.join(' ').toStdString();
    out.flush();
    return text;
  }

  // Packs p1 to p3, in that order, with the given options before the page names. The target is the
  // same doc.ppv on each call, so a later call in one test replaces the file of an earlier one.
  QString Pack(const QStringList& options) {
    const QString file = Path("doc.ppv");
    Run(PackCommand, QStringList{"-o", file} + options +
                         QStringList{Path("p1.emf"), Path("p2.emf"), Path("p3.emf")});
    return file;
  }

 private:
  // QTemporaryDir deletes the folder with its contents when the fixture is destroyed, so tests
  // need not remove what they write here.
  QTemporaryDir FDir;
};

// The paper is found from its size alone: 21590 by 27940 hundredths of a millimetre is recorded as
// Letter, while 12345 by 20000 matches no known paper and becomes Custom. Landscape swaps the
// shown width and height but keeps the paper A4. The page lines stay the same in each case,
// because the paper does not change the metafiles.
TEST_F(PagesToolTest, PackRecordsTheFirstPaperOfThatSize) {
  struct Case {
    QStringList options;
    const char* paper;
    const char* size;
  };
  for (const Case& c :
       {Case{{}, "Paper: A4 (type 8)\nOrientation: portrait\n", "Size: 210.00 x 297.00 mm"},
        Case{{"--landscape"},
             "Paper: A4 (type 8)\nOrientation: landscape\n",
             "Size: 297.00 x 210.00 mm"},
        Case{{"--size", "21590", "27940"}, "Paper: Letter (type 0)\n", "Size: 215.90 x 279.40"},
        Case{{"--size", "12345", "20000"}, "Paper: Custom (type 66)\n", "Size: 123.45 x 200.00"}}) {
    const QString info = Run(InfoCommand, {Pack(c.options)});
    EXPECT_TRUE(info.contains(c.paper)) << info.toStdString();
    EXPECT_TRUE(info.contains(c.size)) << info.toStdString();
    EXPECT_TRUE(info.contains("Pages: 3\n  Page 1: 132 bytes, 20.00 x 20.00 mm, valid\n"))
        << info.toStdString();
  }
}

// The form's name depends on the installed printer as well as on the file. A form of the same size
// gives its own name, also for a landscape file; one that fits only when turned gets "Rotated"
// added; and with no match the name is made from the size, so 10000 by 15000 hundredths becomes
// "100mm x 150mm".
TEST_F(PagesToolTest, InfoNamesThePaperAmongTheSelectedPrintersForms) {
  using testing::Form;
  using testing::PrinterWithForms;
  struct Case {
    std::vector<std::shared_ptr<printing::TPrinterDevice>> printers;
    QStringList options;
    const char* form;
  };
  // Both forms have the measures of A4, in millimetres here; the wide one has its sides swapped,
  // so that a portrait A4 file fits it only when turned.
  const auto officeSheet = PrinterWithForms({Form("Office Sheet", 210, 297)});
  const auto wideSheet = PrinterWithForms({Form("Wide Sheet", 297, 210)});
  for (const Case& c :
       {Case{{}, {}, "Form: none (no printer installed)\n"},
        Case{{officeSheet}, {}, "Form: Office Sheet\n"},
        Case{{officeSheet}, {"--landscape"}, "Form: Office Sheet\n"},
        Case{{wideSheet}, {}, "Form: Wide Sheet Rotated (not a form of the printer)\n"},
        Case{{officeSheet},
             {"--size", "10000", "15000"},
             "Form: 100mm x 150mm (not a form of the printer)\n"}}) {
    // The scope has to be alive while the command runs, since info takes no printer argument and
    // looks at the installed ones.
    testing::TPrinterScope scope(c.printers);
    const QString info = Run(InfoCommand, {Pack(c.options)});
    EXPECT_TRUE(info.contains(c.form)) << info.toStdString();
  }
}

// Page 2 is asked for because a mix-up between counting from 0 and from 1 would give page 1 or 3,
// whose bytes are different.
TEST_F(PagesToolTest, ExtractGivesThePageBackByteForByte) {
  const QString file = Pack({});
  Run(ExtractCommand, {file, "2", "-o", Path("out.emf")});
  EXPECT_EQ(Read(Path("out.emf")), testing::EmfImage(2, 2));
}

TEST_F(PagesToolTest, RenderDrawsThePageAtTheResolutionAsked) {
  const QString file = Pack({});
  Run(RenderCommand, {file, "3", "-o", Path("out.png"), "--dpi", "254"});
  const QImage image(Path("out.png"));
  EXPECT_EQ(image.size(), QSize(200, 200));  // a 20 mm frame at 10 pixels per millimetre
}

TEST_F(PagesToolTest, TiffWritesEveryPageAsAFrame) {
  const QString file = Pack({});
  EXPECT_EQ(Run(TiffCommand, {file, "-o", Path("out.tif"), "--dpi", "254"}),
            "3 frame(s) written to " + Path("out.tif") + "\n");
  const auto frames = imaging::testing::ReadTiffFrames(Path("out.tif"));
  // This has to stop the test when the count is wrong, because the lines below index the third
  // frame.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[2].Width, 200u);
  EXPECT_FLOAT_EQ(frames[2].XResolution, 254);

  // Caught by hand instead of with EXPECT_THROW, because the whole message counts: it must name
  // the target and give the system's reason. The folder "missing" does not exist.
  try {
    Run(TiffCommand, {file, "-o", Path("missing/out.tif")});
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), "Cannot create file \"" + Path("missing/out.tif").toStdString() +
                                "\". No such file or directory");
  }
  // The output name is required, so leaving out -o is misuse and not a file error.
  EXPECT_THROW(Run(TiffCommand, {file}), TUsageError);
}

// Starts the real program, since the setup in its main function is part of what is tested. The
// variables that could lead Qt to a display or a platform plugin are taken out of the child's
// environment only; the test process keeps its own.
TEST_F(PagesToolTest, RunsWithoutADisplayOrAPlatformSetting) {
  const QString file = Pack({});
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
    environment.remove(name);
  }
  struct Case {
    QStringList args;
    QString output;  // how standard output begins
  };
  for (const Case& c : {Case{{"info", file}, "File: " + file + "\nPaper: A4"},
                        Case{{"extract", file, "2", "-o", Path("out.emf")}, "Page 2 written to "},
                        Case{{"render", file, "1", "-o", Path("out.png")}, "Page 1 rendered to "},
                        Case{{"tiff", file, "-o", Path("out.tif")}, "3 frame(s) written to "},
                        Case{{"pdf", file, "-o", Path("out.pdf")}, "3 page(s) written to "}}) {
    // Each command gets a fresh process, and all of them read the same packed file. Their output
    // files are looked at after the loop, once the programs that wrote them have ended.
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QCoreApplication::applicationDirPath() + "/quenda-pages", c.args);
    ASSERT_TRUE(tool.waitForFinished(30'000)) << c.args.join(' ').toStdString();
    const QString output = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_EQ(tool.exitCode(), 0) << c.args.join(' ').toStdString();
    EXPECT_TRUE(output.startsWith(c.output)) << output.toStdString();
    // Its own output only: no warnings of Qt's on a machine without a desktop session.
    EXPECT_EQ(tool.readAllStandardError(), QByteArray()) << c.args.join(' ').toStdString();
  }
  EXPECT_EQ(imaging::testing::ReadTiffFrames(Path("out.tif")).size(), 3u);
  // 20 mm is 20 / 25.4 * 96 = 75.6 dots, which comes out as 76 whole pixels.
  EXPECT_EQ(QImage(Path("out.png")).size(), QSize(76, 76));  // 20 mm at 96 dots per inch
  EXPECT_EQ(quenda::testing::cups::PageCountOf(Path("out.pdf")), 3);
  EXPECT_TRUE(quenda::testing::cups::PassesQpdfCheck(Path("out.pdf")));
}

// The tool on a disk that takes no more than a few hundred bytes per file.
TEST_F(PagesToolTest, PdfOnAFullDiskFailsAndLeavesTheOldFileAsItWas) {
  const QString file = Pack({});
  const QString output = Path("out.pdf");
  Write(output, "the old file");
  QProcess tool;
  // The modifier runs in the child after the fork and before the program is loaded. The limit
  // therefore holds for the tool alone, and both the limit and the ignored signal stay in force
  // once quenda-pages has started.
  tool.setChildProcessModifier([] {
    const rlimit limit{512, 512};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails instead of ending the process
  });
  tool.start(QCoreApplication::applicationDirPath() + "/quenda-pages", {"pdf", file, "-o", output});
  ASSERT_TRUE(tool.waitForFinished(30'000));
  EXPECT_EQ(tool.exitCode(), 1);
  const QString errors = QString::fromUtf8(tool.readAllStandardError());
  EXPECT_TRUE(errors.contains("quenda-pages: Cannot write file \"" + output + "\"."))
      << errors.toStdString();
  EXPECT_EQ(Read(output), "the old file");
  // The pattern also matches names that only begin with "out.pdf", so a partly written file left
  // beside the target under such a name would fail the test.
  EXPECT_EQ(QDir(QFileInfo(output).path()).entryList({"out.pdf*"}), QStringList{"out.pdf"});
}

// Runs as a separate process so that the setting reaches only the tool and leaves the other tests'
// drawing as it is.
TEST_F(PagesToolTest, TiffIsRefusedWhenSmoothDrawingIsTurnedOff) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QUENDA_SMOOTH_DRAWING", "0");
  tool.setProcessEnvironment(environment);
  tool.start(QCoreApplication::applicationDirPath() + "/quenda-pages",
             {"tiff", Pack({}), "-o", Path("out.tif")});
  ASSERT_TRUE(tool.waitForFinished(30'000));
  EXPECT_EQ(tool.exitCode(), 1);
  const QByteArray errors = tool.readAllStandardError();  // Qt may have warned before
  EXPECT_TRUE(
      errors.endsWith("quenda-pages: TIFF export is turned off (QUENDA_SMOOTH_DRAWING=0)\n"))
      << errors.toStdString();
  EXPECT_FALSE(QFile::exists(Path("out.tif")));
}

TEST_F(PagesToolTest, InfoReportsAPageThatIsNotAValidMetafile) {
  QByteArray file = Read(Pack({}));
  // The offset is 260 and contains the 132 bytes of page 1, so it is right only for the metafiles
  // SetUp writes: a change to their length or to the file's layout moves it.
  file[22 + 14 + 132 + 92] = 0x77;  // the size of the first record after page 2's header
  Write(Path("bad.ppv"), file);
  // One bad page makes the exit status 1 but does not end the listing, which is why page 3 must
  // still be reported as valid.
  const QString info = Run(InfoCommand, {Path("bad.ppv")}, 1);
  EXPECT_TRUE(info.contains("Page 2: 156 bytes, invalid: ")) << info.toStdString();
  EXPECT_TRUE(info.contains("Page 3: 180 bytes, 20.00 x 20.00 mm, valid")) << info.toStdString();
}

TEST_F(PagesToolTest, BadInputGivesAClearError) {
  const QString file = Pack({});
  Write(Path("text.emf"), "not a metafile at all, but long enough to hold an EMF header frame!");
  // Page 1 alone has 132 bytes, so a file of 100 bytes is sure to end before its first page is
  // complete.
  Write(Path("short.ppv"), Read(file).left(100));
  const QStringList noArgs;
  EXPECT_THROW(Run(InfoCommand, {Path("missing.ppv")}), EFOpenError);
  // A metafile opens well but is no page file, so the error is another one than for a missing file
  // or one cut short.
  EXPECT_THROW(Run(InfoCommand, {Path("p1.emf")}), EPreviewLoadError);
  EXPECT_THROW(Run(InfoCommand, {Path("short.ppv")}), EReadError);
  EXPECT_THROW(Run(ExtractCommand, {file, "4", "-o", Path("x.emf")}), TUsageError);
  EXPECT_THROW(Run(ExtractCommand, {file, "1"}), TUsageError);
  EXPECT_THROW(Run(RenderCommand, {file, "1", "-o", Path("x.png"), "--dpi", "0"}), TUsageError);
  // --size takes two values and finds only one here.
  EXPECT_THROW(Run(PackCommand, {"-o", Path("x.ppv"), "--size", "100"}), TUsageError);
  try {
    Run(PackCommand, {"-o", Path("x.ppv"), Path("text.emf")});
    ADD_FAILURE() << "packed a file that is no metafile";
  } catch (const std::runtime_error& error) {
    EXPECT_TRUE(QString(error.what()).startsWith(Path("text.emf") + ": ")) << error.what();
  }
  // Both pack calls above name x.ppv, and neither may leave a file of that name behind.
  EXPECT_FALSE(QFile::exists(Path("x.ppv")));
}

// Progress counts the sheets of the job and not the pages of the file: "3,1,3" reports 1 to 3 of
// 3, and "2-3" reports 1 and 2 of 2. Without --printer the job has to reach the first of the two
// printers.
TEST_F(PagesToolTest, PrintSendsTheListedPagesWithProgress) {
  struct Case {
    QStringList options;
    int sheets;
    const char* progress;
  };
  const QString file = Pack({});
  for (const Case& c : {Case{{}, 3, "page 1 of 3\npage 2 of 3\npage 3 of 3\n"},
                        Case{{"--pages", "3,1,3"}, 3, "page 1 of 3\npage 2 of 3\npage 3 of 3\n"},
                        Case{{"--pages", "2-3"}, 2, "page 1 of 2\npage 2 of 2\n"},
                        Case{{"--pages", "2", "--printer", "Second"}, 1, "page 1 of 1\n"}}) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    auto first = testing::PrinterWithForms({});
    printing::TVirtualPrinterSetup second;
    second.Name = "Second";
    auto secondPrinter = std::make_shared<printing::TVirtualPrinter>(second);
    testing::TPrinterScope scope({first, secondPrinter});
    QString output;
    QString progress;
    QTextStream out(&output);
    QTextStream progressStream(&progress);
    // Two separate streams here, so that the progress lines can be compared whole, without the
    // report that goes to standard output.
    EXPECT_EQ(PrintCommand(QStringList{file} + c.options, out, progressStream), 0);
    out.flush();
    progressStream.flush();
    EXPECT_EQ(progress, c.progress);
    const auto& printer = c.options.contains("Second") ? secondPrinter : first;
    EXPECT_TRUE(output.startsWith(
        QString("Printed %1 page(s) of %2 on %3\n").arg(c.sheets).arg(file, printer->Name())))
        << output.toStdString();
    ASSERT_EQ(printer->Jobs().size(), 1u);
    const auto& job = printer->Jobs().front();
    EXPECT_TRUE(job.Ended);
    EXPECT_EQ(job.Title, "doc.ppv");
    ASSERT_EQ(job.Pages.size(), static_cast<std::size_t>(c.sheets));
    // Equal first and third sheets with a different one between them show that the listed order is
    // kept and that a page named twice is printed twice.
    if (c.options == QStringList{"--pages", "3,1,3"}) {
      EXPECT_EQ(job.Pages[0], job.Pages[2]);
      EXPECT_NE(job.Pages[0], job.Pages[1]);
    }
  }
}

// Whatever goes wrong, the printer must end up without a job. The cases cover a printer that
// cannot be found, pages the file lacks, lists that cannot be read, and a printer that refuses the
// job.
TEST_F(PagesToolTest, PrintFailsWithTheReasonAndPrintsNothing) {
  struct Case {
    bool printer, refuses;
    QStringList options;
    const char* reason;  // empty: a usage error
  };
  const QString file = Pack({});
  // For "2-2147483647" the error names page 4, the first of the range that a file of 3 pages
  // lacks. 2147483648 is one more than a 32-bit int holds, so it is misuse and not a missing page;
  // so are a range that runs backwards, page 0 and an empty item.
  for (const Case& c :
       {Case{false, false, {}, "no printer is installed"},
        Case{true, false, {"--printer", "Nowhere"}, "there is no printer named \"Nowhere\""},
        Case{true, false, {"--printer", ""}, "the printer's name is empty"},
        Case{true, false, {"--pages", "2,4"}, "page 4 does not exist: the file has 3 page(s)"},
        // Numbers at the edge of the integers are held against the file, never counted up to.
        Case{true,
             false,
             {"--pages", "2147483647"},
             "page 2147483647 does not exist: the file has 3 page(s)"},
        Case{true,
             false,
             {"--pages", "1,2147483600-2147483647"},
             "page 2147483600 does not exist: the file has 3 page(s)"},
        Case{true, false, {"--pages", "2-2147483647"}, "page 4 does not exist"},
        Case{true, false, {"--pages", "2147483648"}, ""}, Case{true, true, {}, "refused the job"},
        Case{true, false, {"--pages", "3-1"}, ""}, Case{true, false, {"--pages", "0"}, ""},
        Case{true, false, {"--pages", "1,,2"}, ""}}) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    auto printer = testing::PrinterWithForms({});
    printer->SetRefuseJobs(c.refuses);
    testing::TPrinterScope scope(
        c.printer ? std::vector<std::shared_ptr<printing::TPrinterDevice>>{printer}
                  : std::vector<std::shared_ptr<printing::TPrinterDevice>>{});
    QString text;
    QTextStream out(&text);
    try {
      // Report and progress share one stream, since this test looks only at the exception and at
      // the printer's jobs.
      PrintCommand(QStringList{file} + c.options, out, out);
      ADD_FAILURE() << "printed";
    } catch (const TUsageError&) {
      // Only the cases with an empty reason may end in a usage error; one raised in a case that
      // gives a reason fails here.
      EXPECT_STREQ(c.reason, "");
    } catch (const std::exception& error) {
      EXPECT_TRUE(QString(error.what()).contains(c.reason)) << error.what();
    }
    EXPECT_TRUE(printer->Jobs().empty());
  }
}

TEST_F(PagesToolTest, PrintersListsTheQueuesWithTheSystemsDefaultMarked) {
  printing::TVirtualPrinterSetup office;
  office.Name = "Office";
  const std::vector<std::shared_ptr<printing::TPrinterDevice>> devices{
      testing::PrinterWithForms({}), std::make_shared<printing::TVirtualPrinter>(office)};
  // The second argument is the index of the system's default printer, here Office; -1 further down
  // stands for a system without one.
  printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(devices, 1));
  // Choosing another printer does not make it the system's default.
  printing::TPrinter::Global().SetPrinterIndex(0);
  EXPECT_EQ(Run(PrintersCommand, {}), "Quenda virtual printer\nOffice (default)\n");

  // A system without a default marks none, and printing without a name says so.
  printing::TPrinter::SetGlobal(std::make_unique<printing::TPrinter>(devices, -1));
  EXPECT_EQ(Run(PrintersCommand, {}), "Quenda virtual printer\nOffice\n");
  QString text;
  QTextStream out(&text);
  try {
    PrintCommand({Pack({})}, out, out);
    ADD_FAILURE() << "printed without a default printer";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "the system has no default printer: name one");
  }
  testing::TPrinterScope none({});
  EXPECT_EQ(Run(PrintersCommand, {}), "No printer is installed.\n");
}

// The program on the real queue of scripts/test-services.sh.
TEST_F(PagesToolTest, PrintReachesTheSystemsQueue) {
  // Needs a real CUPS queue, so the test is skipped, not failed, on a machine that has none.
  if (quenda::testing::cups::PdfQueue().isNull()) {
    GTEST_SKIP() << "no CUPS queue \"" << quenda::testing::cups::kPdfQueue
                 << "\" (scripts/test-services.sh adds it where CUPS can run)";
  }
  const QString file = Pack({});
  // The time in the title makes it new for each run, so the PDF looked for at the end cannot be
  // one left by an earlier run.
  const QString title = QString("quenda-tool-%1.ppv").arg(QDateTime::currentMSecsSinceEpoch());
  QFile::copy(file, Path(title));
  // Page 2 of a copy made unreadable: its metafile's record type overwritten.
  QByteArray damaged = Read(file);
  // The signature " EMF" stands 40 bytes into a metafile's header, so the second one found, less
  // 40, is where page 2's metafile begins. Its first four bytes are the record type, 1 for a
  // header; overwriting the low two makes it 0x7F7F.
  const qsizetype second = damaged.indexOf(" EMF", damaged.indexOf(" EMF") + 4);
  ASSERT_GT(second, 0);
  damaged[second - 40] = '\x7f';
  damaged[second - 39] = '\x7f';
  Write(Path("damaged.ppv"), damaged);
  const QDir spool(quenda::testing::cups::PdfOutputFolder());
  // Output left by earlier runs goes first, because the last check of this test expects no file of
  // that name at all.
  for (const QString& old : spool.entryList({"damaged*"})) {
    QFile::remove(spool.filePath(old));
  }
  struct Case {
    QStringList args;
    int exitCode;
    const char* errors;  // how standard error ends
  };
  // The rejecting queue and the unknown one must fail with their own reasons. The damaged file
  // must get as far as "page 2 of 3" before its error, which shows that printing had already begun
  // when the bad page was reached.
  for (const Case& c :
       {Case{{"printers"}, 0, ""},
        Case{{"print", Path(title), "--printer", quenda::testing::cups::kPdfQueue, "--pages", "3,1",
              "--wait"},
             0,
             "page 1 of 2\npage 2 of 2\n"},
        Case{{"print", Path(title), "--printer", "NoSuchQueue"},
             1,
             "quenda-pages: there is no printer named \"NoSuchQueue\"\n"},
        Case{{"print", Path(title), "--printer", quenda::testing::cups::kRejectingQueue},
             1,
             "is not accepting jobs.\n"},
        Case{{"print", Path("damaged.ppv"), "--printer", quenda::testing::cups::kPdfQueue,
              "--pages", "1,2,3"},
             1,
             "page 2 of 3\nquenda-pages: "}}) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + "/quenda-pages", c.args);
    // The limit is longer than in the other tests because the case with --wait lasts until the
    // queue has finished the job.
    ASSERT_TRUE(tool.waitForFinished(60'000));
    EXPECT_EQ(tool.exitCode(), c.exitCode);
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    const QString expected = QString::fromUtf8(c.errors);
    EXPECT_TRUE(errors.contains(expected)) << errors.toStdString();
    const QString output = QString::fromUtf8(tool.readAllStandardOutput());
    if (c.args.contains("--wait")) {
      // As lp says it, then how the job ended.
      const QRegularExpressionMatch request =
          QRegularExpression(
              QString("request id is (%1-\\d+)\n").arg(quenda::testing::cups::kPdfQueue))
              .match(output);
      ASSERT_TRUE(request.hasMatch()) << output.toStdString();
      EXPECT_TRUE(output.endsWith(request.captured(1) + " completed\n")) << output.toStdString();
    }
    // The machine may have other queues too, so the pattern looks for one whole line with this
    // name, marked as the default or not.
    if (c.args.front() == "printers") {
      EXPECT_TRUE(output.contains(
          QRegularExpression(QString("^%1( \\(default\\))?$").arg(quenda::testing::cups::kPdfQueue),
                             QRegularExpression::MultilineOption)));
    }
  }
  // The title without its last four characters, ".ppv", is the name to look for. Only one case
  // prints this title to the PDF queue, with the list "3,1", hence the two pages.
  const QString pdf = quenda::testing::cups::WaitForPdf(title.chopped(4));
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_EQ(quenda::testing::cups::PdfInfoField(pdf, "Pages"), "2");
  QFile::remove(pdf);
  // The job that failed at its damaged page gave the queue nothing, not even its first page.
  EXPECT_TRUE(QDir(quenda::testing::cups::PdfOutputFolder()).entryList({"damaged*"}).isEmpty());
}

}  // namespace
}  // namespace quenda::preview::tool
