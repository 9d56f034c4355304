// Metafiles written by other programs: the good ones play, the corrupted ones play or are
// refused with a clear message, and none crashes or hangs.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "platform/emf/emf_error.h"
#include "platform/emf/tests/emf_test_support.h"

namespace quenda::emf {
namespace {

constexpr int kSide = 300;
constexpr qint64 kMaxMillisecondsPerFile = 20000;

QStringList EmfFiles(const char* folder) {
  const QDir dir(QStringLiteral(QUENDA_SHARED_TESTDATA "/emf/") + folder);
  QStringList files;
  for (const QString& name : dir.entryList({"*.emf"}, QDir::Files, QDir::Name)) {
    files << dir.filePath(name);
  }
  return files;
}

QByteArray ReadAll(const QString& name) {
  QFile file(name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        return true;
      }
    }
  }
  return false;
}

// Good files that draw nothing a GDI player can show.
bool DrawsNothing(const QString& name) {
  static const QStringList kBlank = {
      "test-030.emf",            // selects stock objects and ends
      "test-038.emf",            // EMF+ records only, without the EMF fallback
      "test_libuemf_p_ref.emf",  // the same
  };
  return kBlank.contains(QFileInfo(name).fileName());
}

TEST(EmfTestData, GoodFilesPlayIntoNonEmptyImages) {
  const QStringList files = EmfFiles("good");
  if (files.isEmpty()) {
    GTEST_SKIP() << "no sample metafiles in " QUENDA_SHARED_TESTDATA "/emf/good";
  }
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    try {
      EXPECT_EQ(HasInk(testing::Play(ReadAll(name), kSide)), !DrawsNothing(name));
    } catch (const EInvalidMetafile& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(EmfTestData, CorruptedFilesPlayOrAreRefusedClearly) {
  const QStringList files = EmfFiles("corrupted");
  if (files.isEmpty()) {
    GTEST_SKIP() << "no corrupted metafiles in " QUENDA_SHARED_TESTDATA "/emf/corrupted";
  }
  int refused = 0;
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    QElapsedTimer timer;
    timer.start();
    try {
      testing::Play(ReadAll(name), kSide);
    } catch (const EInvalidMetafile& e) {
      ++refused;
      // The message names the record and where it is.
      EXPECT_NE(std::string(e.what()).find(" at offset "), std::string::npos) << e.what();
    }
    EXPECT_LT(timer.elapsed(), kMaxMillisecondsPerFile);
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace quenda::emf
