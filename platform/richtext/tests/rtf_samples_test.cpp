// The reader on files written by other programs: each loads, and its text is LibreOffice's own
// text of the same file (expected/, made by regenerate-expected.sh) once white space is
// normalised. Damaged copies of them load or fail cleanly. quenda-rtf prints the same text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <map>
#include <random>

#include "platform/richtext/plain_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/tests/richtext_test_support.h"

namespace quenda::richtext {
namespace {

using testing::Normalised;
using testing::SamplesFolder;

QStringList SampleNames() {
  return QDir(SamplesFolder()).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// Where we knowingly show something else than LibreOffice's text: its text is corrected by
// these replacements before the comparison.
const std::map<QString, std::vector<std::pair<QString, QString>>>& KnownDifferences() {
  static const std::map<QString, std::vector<std::pair<QString, QString>>> kDifferences = {
      // The Symbol font's 0xB7 is its bullet; LibreOffice keeps the byte as a middle dot.
      {QStringLiteral("rtfjs-import-image"), {{QStringLiteral("·"), QStringLiteral("•")}}},
      // Hidden text (\v) is not shown.
      {QStringLiteral("rtfjs-sample"), {{QStringLiteral("hidden "), QString()}}},
      // A list whose marker only the list table gives (no \listtext): lists are not numbered.
      {QStringLiteral("rtfparserkit-test10001Encoding"), {{QStringLiteral("• "), QString()}}},
      // LibreOffice ignores the font's \cpg65001 and shows the UTF-8 bytes as Windows-1252.
      {QStringLiteral("rtfparserkit-testJapaneseUtf8Encoding"),
       {{QStringLiteral("ä¸\u00ADåœ‹"), QStringLiteral("中國")}}},
  };
  return kDifferences;
}

QString ExpectedText(const QString& name) {
  QString text = QString::fromUtf8(
      ReadAll(QStringLiteral(QUENDA_RTF_EXPECTED "/") + name + QStringLiteral(".txt")));
  const auto known = KnownDifferences().find(name);
  if (known != KnownDifferences().end()) {
    for (const auto& [theirs, ours] : known->second) {
      EXPECT_TRUE(text.contains(theirs)) << "stale known difference in " << name.toStdString();
      text.replace(theirs, ours);
    }
  }
  return Normalised(text);
}

TEST(RtfSamplesTest, EveryFileReadsAsLibreOfficeReadsIt) {
  const QStringList names = SampleNames();
  ASSERT_GE(names.size(), 40);
  for (const QString& file : names) {
    SCOPED_TRACE(file.toStdString());
    const QString name = QFileInfo(file).completeBaseName();
    TRtfDocument read;
    ASSERT_NO_THROW(read = ReadRtfFile(SamplesFolder() + u'/' + file));
    EXPECT_EQ(Normalised(PlainText(*read.Document)), ExpectedText(name));
  }
}

TEST(RtfSamplesTest, PicturesOfTheSamplesAreShown) {
  // PNG in hexadecimal and in binary, and enhanced metafiles through our player.
  for (const char* name :
       {"rtfjs-sample-simplepng.rtf", "rtfjs-sample-simplepngbin.rtf", "rtfjs-wmf-and-emf.rtf"}) {
    SCOPED_TRACE(name);
    const TRtfDocument read = ReadRtfFile(SamplesFolder() + u'/' + QString::fromLatin1(name));
    EXPECT_TRUE(read.Document->toPlainText().contains(QChar::ObjectReplacementCharacter));
  }
}

// Cuts each sample at several places and flips bytes in copies: reading must end with a
// document or ERtfError, never anything else.
TEST(RtfSamplesTest, DamagedSamplesLoadOrFailCleanly) {
  std::mt19937 random(12);
  int refused = 0;
  int read = 0;
  for (const QString& file : SampleNames()) {
    const QByteArray original = ReadAll(SamplesFolder() + u'/' + file);
    for (int round = 0; round < 8; ++round) {
      QByteArray damaged = original;
      if (round % 2 == 0) {
        damaged.truncate(static_cast<qsizetype>(random() % (original.size() + 1)));
      } else {
        for (int i = 0; i < 8 && !damaged.isEmpty(); ++i) {
          damaged[static_cast<qsizetype>(random() % damaged.size())] =
              static_cast<char>(random() & 0xFF);
        }
      }
      try {
        ReadRtf({reinterpret_cast<const std::uint8_t*>(damaged.constData()),
                 static_cast<std::size_t>(damaged.size())});
        ++read;
      } catch (const ERtfError& e) {
        EXPECT_NE(std::string(e.what()).rfind("offset ", 0), std::string::npos) << e.what();
        ++refused;
      }
    }
  }
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

struct TToolRun {
  int ExitCode;
  QByteArray Out;
  QByteArray Err;
};

TToolRun RunTool(const QStringList& arguments) {
  QProcess tool;
  tool.start(QStringLiteral(QUENDA_RTF_TOOL), arguments);
  EXPECT_TRUE(tool.waitForFinished(60000));
  return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
}

TEST(RtfToolTest, TextPrintsTheParagraphsInUtf8) {
  const QString file = SamplesFolder() + QStringLiteral("/rtfparserkit-testUnicode.rtf");
  const TToolRun run = RunTool({QStringLiteral("text"), file});
  EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  const QString text = QString::fromUtf8(run.Out);
  EXPECT_EQ(text, PlainText(*ReadRtfFile(file).Document));
  EXPECT_TRUE(text.contains(QStringLiteral("\nJohann Strauß\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\n中国\n")));
}

TEST(RtfToolTest, BadInputExitsWithOneAndTheReason) {
  const QString bad =
      testing::WriteTestFile(QStringLiteral("richtext-bad.rtf"), "{\\rtf1 abc \\'x1 def}");
  const TToolRun damaged = RunTool({QStringLiteral("text"), bad});
  EXPECT_EQ(damaged.ExitCode, 1);
  EXPECT_TRUE(damaged.Out.isEmpty());
  EXPECT_TRUE(damaged.Err.contains("offset 11: \\' is not followed by two hexadecimal digits"))
      << damaged.Err.toStdString();
  const TToolRun missing = RunTool({QStringLiteral("text"), bad + QStringLiteral(".none")});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_TRUE(missing.Err.contains("richtext-bad.rtf.none")) << missing.Err.toStdString();
  EXPECT_EQ(RunTool({QStringLiteral("text")}).ExitCode, 2);
}

}  // namespace
}  // namespace quenda::richtext
