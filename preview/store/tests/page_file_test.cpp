/*
 * Checks page files from single blocks up to whole files on disk. The first tests pin the exact
 * bytes of both blocks; the next ones damage a good block at known offsets and check which error
 * comes out and what the list holds afterwards. The last ones save and load real files in a
 * temporary folder, covering the wording of errors and a save that fails halfway. Offsets in the
 * tests follow from the layout: 22 bytes of page information, then a 14-byte page-list prefix,
 * then the images.
 */
#include "preview/store/page_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/emf/emf_error.h"
#include "preview/store/metafile_list.h"
#include "preview/store/preview_errors.h"
#include "preview/store/stream_errors.h"
#include "preview/store/tests/emf_pages.h"
#include "preview/store/tests/page_blocks.h"

namespace quenda::preview {
namespace {

using testing::EmfImage;
using testing::Images;
using testing::LoadBlock;
using testing::Page;
using testing::PageListBlock;

QByteArray Saved(const std::function<void(QIODevice&)>& write) {
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  write(buffer);
  return buffer.data();
}

TEST(PageFileTest, PageListBlockIsLaidOutByteForByte) {
  TMetafileList list;
  list.Add(Page(1));
  list.Add(Page(2, 1));
  const QByteArray block = Saved([&list](QIODevice& s) { list.SaveToStream(s); });
  // "QVPL", version 0x0550, D = 108 + 132 = 240, N = 2, the two images back to back.
  EXPECT_EQ(block, QByteArray::fromHex("5156504c5005"
                                       "f0000000"
                                       "02000000") +
                       EmfImage(1) + EmfImage(2, 1));
}

TEST(PageFileTest, PageInformationBlockIsLaidOutByteForByte) {
  const TPageInfo info{poLandscape, pA4, 29700, 21000};
  const QByteArray block = Saved([&info](QIODevice& s) { WritePageInfo(s, info); });
  // After the signature and version come 1 for landscape, 8 for pA4, 0x7404 for 29700 and 0x5208
  // for 21000, each in four little-endian bytes.
  EXPECT_EQ(block, QByteArray::fromHex("5156504950050100000008000000"
                                       "0474000008520000"));
  QBuffer buffer;
  buffer.setData(block);
  buffer.open(QIODevice::ReadOnly);
  TPageInfo read;
  ASSERT_TRUE(ReadPageInfo(buffer, read));
  EXPECT_EQ(read.Orientation, poLandscape);
  EXPECT_EQ(read.PaperType, pA4);
  EXPECT_EQ(read.Width, 29700);
  EXPECT_EQ(read.Height, 21000);
}

TEST(PageFileTest, InformationBlockTakesTheLowBytesAndRefusesUnknownValues) {
  struct Case {
    const char* hex;
    bool accepted;
  };
  // The first case has nonzero second bytes in both fields, yet its low bytes 0 and 0x42 (66) read
  // as portrait and pCustom. The others are refused for orientation 2, for paper type 0x43 (67,
  // one past the last) and for the page list's signature.
  for (const Case& c : {Case{"5156504950050001000042ff00001000000020000000", true},
                        Case{"51565049000002000000080000001000000020000000", false},
                        Case{"51565049500500000000430000001000000020000000", false},
                        Case{"5156504c500500000000080000001000000020000000", false}}) {
    QBuffer buffer;
    buffer.setData(QByteArray::fromHex(c.hex));
    buffer.open(QIODevice::ReadOnly);
    TPageInfo info;
    EXPECT_EQ(ReadPageInfo(buffer, info), c.accepted) << c.hex;
    if (c.accepted) {
      EXPECT_EQ(info.Orientation, poPortrait);
      EXPECT_EQ(info.PaperType, pCustom);
    }
  }
}

TEST(PageFileTest, WrongSignatureReturnsFalseAndLeavesTheStore) {
  TMetafileList list;
  list.Add(Page(5));
  for (const char* signature : {"QVPI", "QVPX", "\0\0\0\0"}) {
    QByteArray block = PageListBlock(Images(2));
    // The length is passed explicitly because the last signature consists of null characters, and
    // a plain C string would end at the first of them.
    block.replace(0, 4, QByteArray(signature, 4));
    EXPECT_FALSE(LoadBlock(list, block));
    // Stops the test if the count is wrong, since the next line needs a page at index 0.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Metafiles(0).Bytes(), EmfImage(5));
  }
}

// Overwrites four bytes in little-endian order, so 0x7777 is stored as 77 77 00 00. It works on a
// copy, which lets many damaged blocks be made from one good one.
QByteArray WithUInt32(QByteArray bytes, int offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
  }
  return bytes;
}

// The error belongs to the case and not to the damage alone: the same false size field of
// 1,000,000 is expected as Read with a cache size of 10 and as InvalidMetafile with a cache size
// of 1.
enum class Fails { Read, InvalidMetafile };

struct BadBlock {
  const char* name;
  int cacheSize;
  QByteArray block;
  Fails fails;
};

// A block's data starts at 14; a page's signature at +40 and its size field at +48.
std::vector<BadBlock> BadBlocks() {
  // The good block is 254 bytes long: the 14-byte prefix and images of 108 and 132 bytes. Its data
  // size lies at byte 6 and its page count at byte 10, so keeping 9 bytes cuts into the size
  // field. Offset 88 within a page is the type of the record after the EMF header; in the first
  // page that is the end record.
  const QByteArray two = PageListBlock(Images(2));
  return {
      {"TruncatedHeader", 10, two.left(9), Fails::Read},
      {"TruncatedInMemory", 10, two.left(two.size() - 4), Fails::Read},
      {"TruncatedInStorage", 1, two.left(two.size() - 4), Fails::Read},
      {"NegativeCount", 10, WithUInt32(two, 10, 0xfffffffe), Fails::Read},
      {"HugeCount", 10, WithUInt32(two, 10, 0x7fffffff), Fails::Read},
      {"CountTheDataCannotHold", 1, WithUInt32(two, 10, 3), Fails::Read},
      {"HugeDataSize", 1, WithUInt32(two, 6, 0xffffffff), Fails::Read},
      {"SizeFieldLiesInMemory", 10, WithUInt32(two, 14 + 48, 1'000'000), Fails::Read},
      {"SizeFieldLiesInStorage", 1, WithUInt32(two, 14 + 48, 1'000'000), Fails::InvalidMetafile},
      {"SizeFieldTooSmall", 1, WithUInt32(two, 14 + 48, 12), Fails::InvalidMetafile},
      {"NotAnEmf", 10, WithUInt32(two, 14 + 40, 0x12345678), Fails::InvalidMetafile},
      {"BrokenRecords", 10, WithUInt32(two, 14 + 88, 0x7777), Fails::InvalidMetafile},
  };
}

class BadPageListTest : public ::testing::TestWithParam<BadBlock> {};

TEST_P(BadPageListTest, FailsWithItsErrorAndLeavesTheStoreEmpty) {
  const BadBlock& c = GetParam();
  TMetafileList list;
  list.SetCacheSize(c.cacheSize);
  // This page must be gone after the failed load, unlike after a wrong signature, where the list
  // keeps its content.
  list.Add(Page(5));
  // EXPECT_THROW needs the exception type at compile time, so the expected error is chosen by a
  // branch.
  if (c.fails == Fails::Read) {
    EXPECT_THROW(LoadBlock(list, c.block), EReadError);
  } else {
    EXPECT_THROW(LoadBlock(list, c.block), emf::EInvalidMetafile);
  }
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Storage(), nullptr);
}

// GoogleTest requires these names to be unique and made of letters, digits and underscores, which
// a new row's name must respect.
INSTANTIATE_TEST_SUITE_P(Blocks, BadPageListTest, ::testing::ValuesIn(BadBlocks()),
                         [](const auto& row) { return row.param.name; });

TEST(PageFileTest, InvalidPageIsFoundWhenFetchedFromStorage) {
  // Damages the first record after the header of page 0 and leaves pages 1 and 2 intact.
  QByteArray block = WithUInt32(PageListBlock(Images(3)), 14 + 88, 0x7777);
  TMetafileList list;
  list.SetCacheSize(1);
  ASSERT_TRUE(LoadBlock(list, block));  // copying decodes nothing
  EXPECT_THROW(list.Items(0), emf::EInvalidMetafile);
  // A broken page does not spoil its neighbours: page 1 can still be fetched after page 0 has
  // failed.
  EXPECT_EQ(list.Metafiles(1).Bytes(), Images(3)[1]);
}

TEST(PageFileTest, WholeFileRoundTripsAndAWrongBlockIsALoadError) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pages.ppv");
  TMetafileList pages;
  // Five pages against a cache size of 2 make the save cover more pages than the cache size allows
  // for.
  pages.SetCacheSize(2);
  for (int i = 0; i < 5; ++i) {
    pages.Add(Page(i + 1, i));
  }
  SavePageFile(path, {poLandscape, pLetter, 27940, 21590}, pages);

  TMetafileList loaded;
  TPageInfo info;
  LoadPageFile(path, info, loaded);
  EXPECT_EQ(info.PaperType, pLetter);
  EXPECT_EQ(info.Width, 27940);
  ASSERT_EQ(loaded.Count(), 5);
  EXPECT_EQ(loaded.Metafiles(4).Bytes(), EmfImage(5, 4));

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // The page list's signature starts here, after the information block of 6 + 4 * 4 bytes.
  file.seek(22);
  file.write("QVPX");
  // Closing flushes the buffered change, so the load below sees it.
  file.close();
  EXPECT_THROW(LoadPageFile(path, info, loaded), EPreviewLoadError);
  EXPECT_THROW(LoadPageFile(dir.filePath("missing.ppv"), info, loaded), EFOpenError);
}

TEST(PageFileTest, FileErrorsNameTheFileAndWhereReadingStopped) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pages.ppv");
  TMetafileList pages;
  pages.Add(Page(1));
  pages.Add(Page(2));
  SavePageFile(path, {}, pages);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray whole = file.readAll();
  file.close();
  const auto write = [&dir](const QString& name, const QByteArray& bytes) {
    QFile out(dir.filePath(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return dir.filePath(name);
  };
  QByteArray wrongList = whole;
  wrongList.replace(22, 4, "QVPX");

  const auto message = [](const std::function<void()>& operation) -> std::string {
    try {
      operation();
    } catch (const std::exception& error) {
      return error.what();
    }
    // Returned when nothing was thrown, so that the comparison fails with a readable text.
    return "no error";
  };
  TPageInfo info;
  TMetafileList loaded;
  struct Case {
    QString file;
    std::string expected;
  };
  const QString missing = dir.filePath("missing.ppv");
  const QString wrong = write("wrong.ppv", wrongList);
  const QString cut = write("cut.ppv", whole.left(whole.size() - 10));
  // Paper sizes no page can have, in the information block (width at byte 14, height at 18).
  const QString none = write("none.ppv", WithUInt32(WithUInt32(whole, 14, 0xffffffff), 18, 0));
  // The top bit is set, so the signed read gives -2147483648 and not a large positive width. The
  // position in the message is 22 because the size is checked after the whole information block
  // has been read.
  const QString huge = write("huge.ppv", WithUInt32(whole, 14, 0x80000000));
  for (const Case& c : {
           Case{missing,
                "Cannot open file \"" + missing.toStdString() + "\". No such file or directory"},
           // Reading stops after the page list's signature and version (22 + 6 bytes)...
           Case{wrong, wrong.toStdString() + ": at byte 28: The content cannot be loaded"},
           // ... and after its counts, which promise more pages than the file holds.
           Case{cut, cut.toStdString() + ": at byte 36: Stream read error: "},
           Case{none, none.toStdString() +
                          ": at byte 22: The content cannot be loaded: the paper is -1 x 0 "
                          "hundredths of a millimetre, a size no page can have (1 to 508000)"},
           Case{huge,
                huge.toStdString() +
                    ": at byte 22: The content cannot be loaded: the paper is -2147483648 x "},
       }) {
    const std::string got = message([&] { LoadPageFile(c.file, info, loaded); });
    // The expected text is compared as a prefix, so a case may leave out the end of a message,
    // such as the byte counts after a read error.
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected);
  }
  const QString unwritable = dir.filePath("missing/pages.ppv");
  // Searching backwards from position 0 can match at the very start or not at all, so a result of
  // 0 means the message begins with this text.
  EXPECT_EQ(message([&] {
              SavePageFile(unwritable, {}, pages);
            }).rfind("Cannot create file \"" + unwritable.toStdString() + "\". ", 0),
            0u);
}

TEST(PageFileTest, FailedSaveOverAnExistingFileKeepsIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pages.ppv");
  TMetafileList small;
  small.Add(Page(1));
  SavePageFile(path, {}, small);
  QFile original(path);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray before = original.readAll();
  original.close();

  TMetafileList large;
  for (int i = 0; i < 4; ++i) {
    // A page is 108 + 24 * 400 = 9708 bytes. The first fits under the limit set below, and the
    // second would bring the file to 19452 bytes, past 16384, so the save fails partway through.
    large.Add(Page(i, 400));  // about 9.7 KB each, all in memory
  }
  // The file system refuses to let any file grow beyond 16 KB, as a full disk would.
  signal(SIGXFSZ, SIG_IGN);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process; since it is ignored,
  // the write returns an error instead.
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit saved = limit;
  // The hard limit is left alone, because an ordinary process may raise its soft limit again but
  // not a lowered hard one.
  limit.rlim_cur = 16 * 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  EXPECT_THROW(SavePageFile(path, {}, large), EWriteError);
  // The limit holds for the whole process, so it is put back before other tests write files.
  setrlimit(RLIMIT_FSIZE, &saved);

  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(original.readAll(), before);
  // The failed save must also leave no second visible file in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pages.ppv"});
}

}  // namespace
}  // namespace quenda::preview
