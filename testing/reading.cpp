/*
 * Measures how much of a text can be read off a picture. The image is saved to a temporary PNG for
 * tesseract, and the text it returns is compared with the expected one word by word. Both texts go
 * through the same normalisation, so accents, case and punctuation cannot cause a mismatch. A
 * failed OCR run adds a test failure and hands on empty text.
 */
#include "testing/reading.h"

#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace quenda::testing {

namespace {

// Compatibility decomposition parts a letter from its accent, and the marks are then dropped:
// "Préstamo nº 7" gives "prestamo" and "no", the lone "7" being too short to count.
QStringList WordsOf(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
  QString plain;
  for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
    if (c.category() != QChar::Mark_NonSpacing) {
      plain += c.toLower();
    }
  }
  QStringList words = plain.split(separators, Qt::SkipEmptyParts);
  words.removeIf([](const QString& word) { return word.size() < 2; });
  return words;
}

}  // namespace

QString OcrText(const QImage& image) {
  QTemporaryDir folder;
  const QString picture = QDir(folder.path()).filePath(QStringLiteral("page.png"));
  if (!folder.isValid() || !image.save(picture)) {
    ADD_FAILURE() << "cannot write the picture for OCR";
    return {};
  }
  QProcess tesseract;
  // One thread each: ctest already runs as many tests as there are cores.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
  tesseract.setProcessEnvironment(environment);
  tesseract.start(QStringLiteral("tesseract"), {picture, QStringLiteral("stdout"),
                                                QStringLiteral("-l"), QStringLiteral("eng+spa")});
  if (!tesseract.waitForFinished(120000) || tesseract.exitStatus() != QProcess::NormalExit ||
      tesseract.exitCode() != 0) {
    ADD_FAILURE() << "tesseract did not read the picture: " << tesseract.errorString().toStdString()
                  << ' ' << tesseract.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(tesseract.readAllStandardOutput());
}

double ShareOfWordsRead(const QString& expected, const QString& read) {
  const QStringList wanted = WordsOf(expected);
  // With no words wanted the share is 1, which also avoids dividing by zero.
  if (wanted.isEmpty()) {
    return 1;
  }
  QHash<QString, int> available;
  for (const QString& word : WordsOf(read)) {
    ++available[word];
  }
  int found = 0;
  for (const QString& word : wanted) {
    // Each word read can serve only one expected word: "pago pago total" against "pago total"
    // finds 2 of 3, about 0.67.
    if (int& left = available[word]; left > 0) {
      --left;
      ++found;
    }
  }
  return double(found) / wanted.size();
}

::testing::AssertionResult ReadsAs(const QImage& image, const QString& expected, double share) {
  const QString read = OcrText(image);
  const double got = ShareOfWordsRead(expected, read);
  if (got >= share) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "OCR read " << qRound(got * 100) << " % of the words (at least " << qRound(share * 100)
         << " % wanted).\nExpected: " << expected.toStdString() << "\nRead: " << read.toStdString();
}

}  // namespace quenda::testing
