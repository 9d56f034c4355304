#pragma once

// Reading a drawn page as a person does: tesseract's OCR (English and Spanish) on the picture,
// and how many of the words the page should carry it found. Tests of drawing check with this
// that text is legible, not only that it was recorded.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace quenda::testing {

// The text tesseract reads on `image`, which should show text of at least about 20 pixels to
// the em (a page drawn at 150 to 300 dots per inch). Empty, with a failure added to the running
// test, when tesseract cannot run.
QString OcrText(const QImage& image);

// The share (0 to 1) of the words of `expected` (runs of two or more letters or digits, compared
// without case or accents) that `read` holds, each as often as `expected` has it.
double ShareOfWordsRead(const QString& expected, const QString& read);

// Succeeds when OCR reads at least `share` of the words of `expected` on `image`; the message
// says how many it read and what.
::testing::AssertionResult ReadsAs(const QImage& image, const QString& expected,
                                   double share = 0.8);

}  // namespace quenda::testing
