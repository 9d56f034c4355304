// TReportPipeline: the next report built on the calling thread while the ones before are written
// on the writer threads, the outcomes taken in order, and files the same as those written one
// after the other, also when several are written at once.
#include "report_window/tool/report_pipeline.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "preview/document/pdf_library.h"
#include "preview/document/preview_document.h"
#include "report_window/report/master_report.h"
#include "report_window/report/report_dates.h"
#include "report_window/report/report_defaults.h"
#include "testing/cups_pdf.h"

namespace quenda::report::tool {
namespace {

using namespace std::chrono_literals;

// With one writer, as on one core, and with more writers than reports in flight at once.
class ReportPipelineWriters : public ::testing::TestWithParam<int> {};

TEST_P(ReportPipelineWriters, BuildsTheNextReportWhileWritingAndFinishesInOrder) {
  std::mutex mutex;
  std::condition_variable built;
  int lastBuilt = 0;
  bool builtWhileWriting = false;
  std::array<std::atomic<bool>, 8> writing{};
  std::atomic<bool> slotReusedTooSoon{false};
  std::atomic<bool> wroteOnCaller{false};
  const Qt::HANDLE caller = QThread::currentThreadId();
  std::vector<std::pair<int, QString>> finished;
  std::vector<int> slotsUsed;

  TReportPipeline pipeline(
      {
          .Build =
              [&](int slot, int loan) {
                slotsUsed.push_back(slot);
                slotReusedTooSoon = slotReusedTooSoon || writing.at(slot);
                if (loan == 3) {
                  throw std::runtime_error("there is no loan 3");
                }
                const std::lock_guard lock(mutex);
                lastBuilt = loan;
                built.notify_all();
              },
          .Write =
              [&](int slot, int loan) {
                writing.at(slot) = true;
                wroteOnCaller = wroteOnCaller || QThread::currentThreadId() == caller;
                if (loan == 1) {
                  std::unique_lock lock(mutex);
                  builtWhileWriting = built.wait_for(lock, 20s, [&] { return lastBuilt >= 2; });
                }
                writing.at(slot) = false;
                if (loan == 4) {
                  throw std::runtime_error("No space left on device");
                }
              },
          .Finish = [&](int, int loan,
                        const QString& error) { finished.emplace_back(loan, error); },
      },
      GetParam());
  ASSERT_EQ(pipeline.SlotCount(), GetParam() + 1);
  for (int loan = 1; loan <= 7; ++loan) {
    pipeline.Add(loan);
  }
  pipeline.Flush();

  EXPECT_TRUE(builtWhileWriting);
  EXPECT_FALSE(wroteOnCaller);
  EXPECT_FALSE(slotReusedTooSoon);
  EXPECT_TRUE(std::all_of(slotsUsed.begin(), slotsUsed.end(),
                          [&](int slot) { return slot >= 0 && slot < pipeline.SlotCount(); }));
  const std::vector<std::pair<int, QString>> expected{
      {1, ""}, {2, ""}, {3, "there is no loan 3"}, {4, "No space left on device"}, {5, ""},
      {6, ""}, {7, ""}};
  EXPECT_EQ(finished, expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, ReportPipelineWriters, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return param.param == 1 ? std::string("OneWriter")
                                                   : std::string("ThreeWriters");
                         });

// A Master Report document whose notes are signed at one fixed moment.
struct TReportMaker {
  TReportMaker() {
    PrepareReportDocument(Document);
    Report.SetClock([] { return QDateTime(QDate(2026, 12, 18), QTime(9, 30, 15)); });
  }

  void Build(const QString& client) {
    TMasterReportData data;
    data.ClientName = client;
    data.AgentName = "Dulvo Rova";
    data.AgentCity = "Guadalajara";
    data.AgentCLABE = "002180700012345678";
    data.StartDate = StartDateText(QDate(2026, 1, 31));
    data.Installment = "946";
    data.Picture = Picture;
    Report.SetData(data);
    Report.GeneratePages();
    ASSERT_EQ(Document.TotalPages(), 14);
  }

  // The register's picture, the same on every note of every loan.
  static inline const QImage Picture = [] {
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(QColor(48, 144, 207));
    return picture;
  }();
  preview::TPreviewDocument Document;
  TMasterReport Report{Document};
  // Its own, as reports written at once each need one.
  preview::TPdfLibrary PdfLibrary;
};

// A PDF file's objects, uncompressed, less what differs between any two writings of the same
// pages: the creation date, and the identifiers the engine makes of it and draws at random.
QByteArray ComparablePdf(const QString& file) {
  const QString expanded = file + ".qdf";
  quenda::testing::cups::Run("qpdf",
                             {"--qdf", "--object-streams=disable", "--static-id", file, expanded});
  QFile read(expanded);
  EXPECT_TRUE(read.open(QIODevice::ReadOnly)) << expanded.toStdString();
  QString text = QString::fromLatin1(read.readAll());
  for (const char* varying :
       {R"(/CreationDate \([^)]*\))", R"(<xmp:(Create|Modify|Metadata)Date>[^<]*<)",
        R"(<xmpMM:(Document|Instance)ID>[^<]*<)", R"(uuid:[0-9a-f-]+)", R"(/ID \[<[0-9a-f]+>)"}) {
    text.replace(QRegularExpression(varying), "(varies)");
  }
  return text.toLatin1();
}

// Every report in flight at once, each written by its slot's own PDF library.
TEST(ReportPipelineTest, WritesTheSameFilesAsOneReportAfterTheOther) {
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QStringList clients{"Ana López", "Beto Ruiz Cárdenas", "Carla Méndez"};
  const auto file = [&](const char* kind, int loan) {
    return folder.filePath(QStringLiteral("%1-%2.pdf").arg(kind).arg(loan));
  };

  TReportMaker alone;
  for (int loan = 1; loan <= clients.size(); ++loan) {
    alone.Build(clients[loan - 1]);
    alone.Document.SaveAsPDF(file("alone", loan));
  }

  std::vector<std::unique_ptr<TReportMaker>> makers;
  for (int slot = 0; slot <= clients.size(); ++slot) {
    makers.push_back(std::make_unique<TReportMaker>());
  }
  TReportPipeline pipeline(
      {
          .Build = [&](int slot, int loan) { makers.at(slot)->Build(clients[loan - 1]); },
          .Write =
              [&](int slot, int loan) {
                makers.at(slot)->Document.SaveAsPDF(file("pipelined", loan),
                                                    makers.at(slot)->PdfLibrary);
              },
          .Finish =
              [](int, int loan, const QString& error) {
                EXPECT_TRUE(error.isEmpty()) << loan << error.toStdString();
              },
      },
      static_cast<int>(clients.size()));
  for (int loan = 1; loan <= clients.size(); ++loan) {
    pipeline.Add(loan);
  }
  pipeline.Flush();

  for (int loan = 1; loan <= clients.size(); ++loan) {
    const QList<QByteArray> alonePdf = ComparablePdf(file("alone", loan)).split('\n');
    const QList<QByteArray> pipelinedPdf = ComparablePdf(file("pipelined", loan)).split('\n');
    EXPECT_GT(alonePdf.size(), 1000);
    // The picture of the twelve notes is one image in the file, the picture page's the other.
    EXPECT_EQ(
        std::count_if(alonePdf.begin(), alonePdf.end(),
                      [](const QByteArray& line) { return line.contains("/Subtype /Image"); }),
        2)
        << "loan " << loan;
    EXPECT_EQ(alonePdf.size(), pipelinedPdf.size()) << "loan " << loan;
    for (qsizetype line = 0; line < std::min(alonePdf.size(), pipelinedPdf.size()); ++line) {
      if (alonePdf[line] != pipelinedPdf[line]) {
        ADD_FAILURE() << "loan " << loan << ", line " << line + 1 << ": "
                      << alonePdf[line].left(200).toStdString() << " | "
                      << pipelinedPdf[line].left(200).toStdString();
        break;
      }
    }
  }
}

}  // namespace
}  // namespace quenda::report::tool
