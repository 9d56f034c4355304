/*
 * Records one valid page, then damages single fields of it and expects the validator to refuse
 * each damaged copy with a message that points to the cause. Each edit finds its record by walking
 * the still valid bytes and overwrites a number at a fixed offset of the EMF layout. Further tests
 * check the header of the undamaged page, the limit on nested saves, and that records of unknown
 * type are passed over.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <functional>
#include <string>

#include "platform/emf/byte_span.h"
#include "platform/emf/emf_error.h"
#include "platform/emf/emf_records.h"
#include "platform/emf/emf_validator.h"
#include "platform/emf/record_sequence_check.h"
#include "platform/emf/record_walker.h"
#include "platform/emf/tests/emf_test_support.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_error.h"

namespace quenda::emf {
namespace {

using testing::Record;

// A page with one record of each kind the cases below break.
QByteArray SamplePage() {
  return Record([](gdi::TDeviceContext& dc) {
    dc.SaveDC();
    dc.SelectObject(dc.CreatePen({gdi::pen_style::Solid, {2, 0}, gdi::Rgb(255, 0, 0)}));
    dc.Rectangle({10, 10, 50, 50});
    const gdi::TPoint line[] = {{1, 1}, {20, 30}, {40, 5}};
    dc.Polyline(line);
    const gdi::TPoint curve[] = {{1, 1}, {20, 30}, {40, 5}, {60, 60}};
    dc.PolyBezier(curve);
    dc.ExtTextOut({5, 5}, 0, std::nullopt, u"Pagaré", {});
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const gdi::TDib dib = gdi::ImageToDib(image, 24);
    dc.StretchDIBits({0, 0, 8, 6}, {0, 0, 4, 3}, dib.View(), gdi::raster_op::SrcCopy);
    dc.RestoreDC(-1);
  });
}

// Returns the offset of the first record of this type. It validates the bytes first and throws if
// they are already damaged, so look up every offset before breaking anything. A missing type fails
// the test and returns 0, the offset of the header.
std::uint64_t FindRecord(const QByteArray& emf, std::uint32_t type) {
  const TEmfHeader header = ValidateMetafile(AsBytes(emf));
  TRecordWalker walker(AsBytes(emf), header);
  TRecordView record;
  while (walker.Next(record)) {
    if (record.Type == type) {
      return record.Offset;
    }
  }
  ADD_FAILURE() << "no " << RecordName(type);
  return 0;
}

// EMF numbers are little-endian whatever the host. The caller must keep all four bytes within the
// array.
void Put32(QByteArray& emf, std::uint64_t at, std::uint32_t value) {
  qToLittleEndian(value, emf.data() + at);
}

TEST(EmfValidation, RecordedPageIsValidAndHeaderRoundTrips) {
  const QByteArray emf = SamplePage();
  const TEmfInspection inspection = InspectMetafile(AsBytes(emf));
  ASSERT_FALSE(inspection.Error) << *inspection.Error;
  const TEmfHeader& h = *inspection.Header;
  EXPECT_EQ(h.TotalBytes, static_cast<std::uint32_t>(emf.size()));
  EXPECT_EQ(h.RecordCount, inspection.Records);
  EXPECT_EQ(h.Frame, (gdi::TRect{0, 0, testing::kSideHundredths, testing::kSideHundredths}));
  EXPECT_EQ(h.DevicePixels, (gdi::TSize{1920, 1080}));
  EXPECT_EQ(h.DeviceMillimetres, (gdi::TSize{508, 286}));
  ASSERT_TRUE(h.DeviceMicrometres);
  // The height in millimetres is rounded to 286, while 1080 pixels at 96 dpi are exactly 285.75
  // mm, which only the micrometre field can hold.
  EXPECT_EQ(*h.DeviceMicrometres, (gdi::TSize{508000, 285750}));
  EXPECT_EQ(h.CreatedBy, "Quenda tests");
  EXPECT_EQ(h.Description, "round trip");
  // Index 0 stands for the metafile itself, so the page's single pen makes two.
  EXPECT_EQ(h.HandleCount, 2);
  EXPECT_LE(h.Bounds.Left, 0);
  // The curve ends at (60, 60), the farthest point of the shapes, so the bounds must reach at
  // least 59.
  EXPECT_GE(h.Bounds.Right, 59);
  EXPECT_EQ(inspection.RecordCounts.at(EMR_POLYLINE16), 1u);
  EXPECT_EQ(inspection.RecordCounts.at(EMR_EXTTEXTOUTW), 1u);
  EXPECT_EQ(inspection.RecordCounts.at(EMR_STRETCHDIBITS), 1u);
  EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
}

struct TBadCase {
  const char* Name;
  std::function<void(QByteArray&)> Break;
  const char* Expected;  // part of the error message
};

class EmfValidationFailure : public ::testing::TestWithParam<TBadCase> {};

// Passes only if EInvalidMetafile is thrown and its text contains Expected, so a refusal for some
// other reason still fails.
TEST_P(EmfValidationFailure, IsRefusedWithAClearMessage) {
  QByteArray emf = SamplePage();
  GetParam().Break(emf);
  try {
    ValidateMetafile(AsBytes(emf));
    FAIL() << "accepted";
  } catch (const EInvalidMetafile& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().Expected), std::string::npos) << e.what();
  }
}

// Offsets below 100 used directly are header fields: 40 the signature, 56 the handle count, 64 the
// description's offset, 80 the device's width in millimetres. Within a record, 0 is the type, 4
// the size and 8 the first field. A size of 25 is not a multiple of 4. 0xFFFFFFFB reads as -5 when
// signed, deeper than the page's one SaveDC. The bitmap needs 3 rows of 12 bytes, 36 in all, so a
// length of 8 is too short.
const TBadCase kBadCases[] = {
    {"NotAnEmf", [](QByteArray& e) { e = QByteArray("GIF89a", 6); }, "fewer than a header"},
    {"Truncated", [](QByteArray& e) { e.chop(8); }, "truncated"},
    {"Signature", [](QByteArray& e) { e[40] = 'X'; }, "signature"},
    {"NoHandles", [](QByteArray& e) { e[56] = 0; }, "handle count is 0"},
    {"Description", [](QByteArray& e) { Put32(e, 64, 5000); }, "description"},
    {"DeviceSize", [](QByteArray& e) { Put32(e, 80, 0); }, "reference device size"},
    {"UnalignedSize", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_RECTANGLE) + 4, 25); },
     "EMR_RECTANGLE"},
    {"TinySize", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_RECTANGLE) + 4, 4); }, "below 8"},
    {"PastTheEnd", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_RECTANGLE) + 4, 0x7FFFFFF0); },
     "runs past the end"},
    {"NoEof", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_EOF), EMR_SETTEXTCOLOR); },
     "without an EMR_EOF"},
    {"SecondHeader", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_RECTANGLE), EMR_HEADER); },
     "second header"},
    {"PointCount", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_POLYLINE16) + 24, 0x7FFFFFFF); },
     "point array"},
    {"BezierCount", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_POLYBEZIER16) + 24, 2); },
     "whole Bezier segments"},
    {"TextOffset", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_EXTTEXTOUTW) + 48, 100000); },
     "EMR_EXTTEXTOUTW"},
    {"TextLength", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_EXTTEXTOUTW) + 44, 0x80000003); },
     "text of 2147483651"},
    {"ObjectIndex", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_SELECTOBJECT) + 8, 200); },
     "object index 200"},
    {"CreateIndex", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_CREATEPEN) + 8, 0); },
     "object index 0"},
    {"RestoreLevel", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_RESTOREDC) + 8, 0xFFFFFFFB); },
     "RestoreDC(-5)"},
    {"BitmapBits", [](QByteArray& e) { Put32(e, FindRecord(e, EMR_STRETCHDIBITS) + 60, 8); },
     "needs"},
    {"BitmapTooLarge",
     [](QByteArray& e) {
       const std::uint64_t at = FindRecord(e, EMR_STRETCHDIBITS);
       // The field at 48 gives the bitmap header's position counted from the start of the record,
       // hence at + bmi. Width and height follow at 4 and 8.
       const std::uint32_t bmi = qFromLittleEndian<std::uint32_t>(e.constData() + at + 48);
       Put32(e, at + bmi + 4, 100000);
       Put32(e, at + bmi + 8, 100000);
     },
     "exceeds the limit"},
    {"BitmapDepth",
     [](QByteArray& e) {
       const std::uint64_t at = FindRecord(e, EMR_STRETCHDIBITS);
       const std::uint32_t bmi = qFromLittleEndian<std::uint32_t>(e.constData() + at + 48);
       // The depth is a 16-bit field at offset 14. Its high byte is zero for 24 bits, so changing
       // the low byte alone gives 7.
       e[static_cast<qsizetype>(at + bmi + 14)] = 7;
     },
     "7 bits per pixel"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EmfValidationFailure, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<TBadCase>& c) {
                           return std::string(c.param.Name);
                         });

// The recorder refuses to exceed the limit, so the page is recorded exactly at it, with the saves
// left open. The extra save is then made by patching a harmless record.
TEST(EmfValidation, SaveDcNestingIsCapped) {
  QByteArray emf = Record([](gdi::TDeviceContext& dc) {
    for (int i = 0; i < kMaxSaveDepth; ++i) {
      dc.SaveDC();
    }
    EXPECT_THROW(dc.SaveDC(), gdi::TGdiError);  // the recorder writes no deeper
    dc.SetBkMode(gdi::TBkMode::Transparent);
  });
  EXPECT_NO_THROW(ValidateMetafile(AsBytes(emf)));
  // Only the type changes. The size field stays, so the next record is still found where it was.
  Put32(emf, FindRecord(emf, EMR_SETBKMODE), EMR_SAVEDC);
  EXPECT_THROW(ValidateMetafile(AsBytes(emf)), EInvalidMetafile);
}

TEST(EmfValidation, UnknownRecordsAreSkipped) {
  QByteArray emf = SamplePage();
  // The record keeps its correct size, which is all that is needed to step over it. It is still
  // counted under its unknown type.
  Put32(emf, FindRecord(emf, EMR_RECTANGLE), 0x4242);
  const TEmfInspection inspection = InspectMetafile(AsBytes(emf));
  EXPECT_FALSE(inspection.Error);
  EXPECT_EQ(inspection.RecordCounts.at(0x4242), 1u);
}

}  // namespace
}  // namespace quenda::emf
