/*
 * Exercises the page list that keeps a limited number of metafiles in memory and spills the others
 * to a temporary file. The tests build pages from numbered EMF images, push them over the cache
 * limit, and then read state flags, touch counts and the storage size to see where a page went.
 * PeekEntry looks at an entry without fetching it, while Items and Metafiles fetch the page, count
 * a touch and may evict another, so the order of calls decides the result. The last part runs a
 * table of operations and compares the change events they raise.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>
#include <string>
#include <vector>

#include "preview/store/list_index.h"
#include "preview/store/metafile_list.h"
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

// The tests compare whole flag sets, so a stray extra flag fails them as well. Dirty means that
// the copy in memory has yet to be written; clean means that storage already holds the same bytes
// and eviction can simply drop the page.
const TMetafileEntryStates kDirtyInMemory = TMetafileEntryStates(msInMemory) | msDirty;
const TMetafileEntryStates kCleanInMemory = TMetafileEntryStates(msInMemory) | msInStorage;
const TMetafileEntryStates kStoredOnly = msInStorage;

// Page numbers start at 1 while indexes start at 0, and the second argument cycles through 0, 1,
// 2. Index 2 therefore holds Page(3, 2), which is why its bytes are expected as EmfImage(3, 2).
void Fill(TMetafileList& list, int count) {
  for (int i = 0; i < count; ++i) {
    list.Add(Page(i + 1, i % 3));
  }
}

TEST(PageStoreTest, LoadingCacheSizePagesKeepsThemInMemoryWithoutATemporaryFile) {
  TMetafileList list;
  // The cache size is left at its default, which ten pages just fill, so nothing has to be
  // spilled.
  ASSERT_TRUE(LoadBlock(list, PageListBlock(Images(10))));
  ASSERT_EQ(list.Count(), 10);
  EXPECT_EQ(list.Storage(), nullptr);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(list.PeekEntry(i).States(), kDirtyInMemory) << i;
  }
}

TEST(PageStoreTest, LoadingOneMoreCopiesTheDataToStorageAndDecodesNothing) {
  const auto images = Images(11);
  TMetafileList list;
  ASSERT_TRUE(LoadBlock(list, PageListBlock(images)));
  ASSERT_NE(list.Storage(), nullptr);
  EXPECT_EQ(list.Storage()->size(), testing::DataSize(images));
  // The flags are checked before the second loop fetches the pages, because a fetch changes them.
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(list.PeekEntry(i).States(), kStoredOnly) << i;
    EXPECT_EQ(list.PeekEntry(i).Size(), images[static_cast<std::size_t>(i)].size()) << i;
  }
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(list.Metafiles(i).Bytes(), images[static_cast<std::size_t>(i)]) << i;
  }
}

TEST(PageStoreTest, VersionWordIsIgnored) {
  QByteArray block = PageListBlock(Images(2));
  block[4] = 0;
  block[5] = 0;
  TMetafileList list;
  ASSERT_TRUE(LoadBlock(list, block));
  EXPECT_EQ(list.Count(), 2);
}

TEST(PageStoreTest, EvictsTheLeastTouchedAndAmongEqualsTheLastCached) {
  TMetafileList list;
  list.SetCacheSize(3);
  Fill(list, 3);
  list.Items(0);
  list.Items(0);
  list.Items(1);
  // The touch counts are now 2, 1 and 1, so the choice lies between pages 2 and 3.
  list.Items(2);
  // Pages 2 and 3 have one touch each; page 3 entered the cache last and goes.
  list.Add(Page(4));
  EXPECT_EQ(list.PeekEntry(0).States(), kDirtyInMemory);
  EXPECT_EQ(list.PeekEntry(1).States(), kDirtyInMemory);
  EXPECT_EQ(list.PeekEntry(2).States(), kStoredOnly);
  EXPECT_EQ(list.PeekEntry(3).States(), kDirtyInMemory);

  // Page 4 (no touch) is now the least touched; fetching page 3 brings it back clean with a
  // fresh count of one.
  EXPECT_EQ(list.Metafiles(2).Bytes(), EmfImage(3, 2));
  EXPECT_EQ(list.PeekEntry(2).States(), kCleanInMemory);
  EXPECT_EQ(list.PeekEntry(2).TouchCount, 1);
  EXPECT_EQ(list.PeekEntry(3).States(), kStoredOnly);
}

TEST(PageStoreTest, WithNoTouchesTheLastCachedGoesFirst) {
  TMetafileList list;
  list.SetCacheSize(2);
  // Pages 1 and 2 fill the cache. Page 3 pushes out page 2, the last one in, and page 4 then
  // pushes out page 3, which leaves pages 1 and 4.
  Fill(list, 4);
  EXPECT_EQ(list.PeekEntry(0).States(), kDirtyInMemory);
  EXPECT_EQ(list.PeekEntry(1).States(), kStoredOnly);
  EXPECT_EQ(list.PeekEntry(2).States(), kStoredOnly);
  EXPECT_EQ(list.PeekEntry(3).States(), kDirtyInMemory);
}

TEST(PageStoreTest, CacheSizeBelowOneBecomesOneAndShrinkingEvicts) {
  TMetafileList list;
  Fill(list, 4);
  EXPECT_EQ(list.Storage(), nullptr);
  // The first pass evicts three of the four pages; the second asks for an even smaller size and
  // must still end at one.
  for (int value : {0, -7}) {
    list.SetCacheSize(value);
    EXPECT_EQ(list.CacheSize(), 1);
  }
  // Which page survives is left open. The storage exists afterwards because the evicted pages were
  // dirty and had to be written.
  int inMemory = 0;
  for (int i = 0; i < list.Count(); ++i) {
    inMemory += list.PeekEntry(i).States().testFlag(msInMemory) ? 1 : 0;
  }
  EXPECT_EQ(inMemory, 1);
  ASSERT_NE(list.Storage(), nullptr);
}

TEST(PageStoreTest, EditedLastBlockIsRewrittenInPlaceAndOthersAreAppended) {
  TMetafileList list;
  list.SetCacheSize(1);
  list.Add(Page(1, 4));
  list.Add(Page(2, 4));  // page 1 goes to storage
  list.Items(0);         // page 2 is appended after it
  list.Items(1);         // page 1 is clean: only dropped, nothing written
  const std::int64_t twoBlocks = 2 * EmfImage(1, 4).size();
  ASSERT_EQ(list.Storage()->size(), twoBlocks);
  ASSERT_EQ(list.PeekEntry(1).States(), kCleanInMemory);

  list.Metafiles(1).SetBytes(EmfImage(20, 1));  // page 2's block is the last one
  // Fetching page 1 evicts the edited page 2. Its old block ended the file, so the new bytes
  // replace it and the size becomes the first block plus the new image.
  list.Items(0);
  EXPECT_EQ(list.Storage()->size(), EmfImage(1, 4).size() + EmfImage(20, 1).size());
  EXPECT_EQ(list.PeekEntry(1).States(), kStoredOnly);

  list.Metafiles(0).SetBytes(EmfImage(10, 1));  // page 1's block is not the last: appended
  // The edit alone writes nothing, so the size is taken before the next fetch evicts page 1. Its
  // old block stays in the file as unused space, hence the old size plus the whole new image.
  const std::int64_t before = list.Storage()->size();
  list.Items(1);
  EXPECT_EQ(list.Storage()->size(), before + EmfImage(10, 1).size());
  EXPECT_EQ(list.Metafiles(0).Bytes(), EmfImage(10, 1));
  EXPECT_EQ(list.Metafiles(1).Bytes(), EmfImage(20, 1));
}

TEST(PageStoreTest, DeletingThePageOfTheLastBlockTruncatesTheFile) {
  TMetafileList list;
  list.SetCacheSize(1);
  Fill(list, 3);  // pages 1 and 2 in storage, page 2's block last
  const std::int64_t firstBlock = EmfImage(1, 0).size();
  // Removing page 2 makes page 1's block the last one, so the next delete can empty the file. Page
  // 3 is in memory without a block; while it remains, the storage exists even at size 0.
  list.Delete(1);
  EXPECT_EQ(list.Storage()->size(), firstBlock);
  list.Delete(0);
  EXPECT_EQ(list.Storage()->size(), 0);
  list.Delete(0);  // the only page: the store is cleared and the file released
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Storage(), nullptr);
}

TEST(PageStoreTest, RefusedTemporaryFileFailsTheWriteAndKeepsThePageInMemory) {
  const QByteArray tempFolder = qgetenv("TMPDIR");
  qputenv("TMPDIR", "/nonexistent/quenda-pages");
  TMetafileList list;
  list.SetCacheSize(1);
  list.Add(Page(1));
  // Room is made before the new page is taken in. When the eviction fails, page 2 is not added and
  // page 1 keeps its copy in memory.
  EXPECT_THROW(list.Add(Page(2)), EWriteError);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.PeekEntry(0).States(), kDirtyInMemory);

  // An unset variable reads back as an empty array, so it is restored by unsetting it. This has to
  // happen before the next Add, which needs a usable folder.
  if (tempFolder.isEmpty()) {
    qunsetenv("TMPDIR");
  } else {
    qputenv("TMPDIR", tempFolder);
  }
  list.Add(Page(2));  // the file is asked for again
  EXPECT_EQ(list.PeekEntry(0).States(), kStoredOnly);
  EXPECT_EQ(list.Metafiles(0).Bytes(), EmfImage(1));
}

TEST(PageStoreTest, InsertClampsTheIndexAndKeepsItsOwnCopy) {
  TMetafileList list;
  Fill(list, 2);
  emf::TMetafile mine = Page(50);
  list.Insert(-5, mine);
  // Count() is 3 here, so index 10 is clamped to 3, the end. The order becomes 50, 1, 2, 50.
  list.Insert(list.Count() + 7, mine);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Metafiles(0).Bytes(), EmfImage(50));
  EXPECT_EQ(list.Metafiles(3).Bytes(), EmfImage(50));
  list.Metafiles(0).SetBytes(EmfImage(51));
  EXPECT_EQ(mine.Bytes(), EmfImage(50));
  EXPECT_EQ(list.Metafiles(1).Bytes(), EmfImage(1));
}

TEST(PageStoreTest, IndexOutsideTheStoreFails) {
  TMetafileList list;
  Fill(list, 3);
  // Three pages make 0 to 2 the valid range. Unlike Insert, these calls throw instead of clamping.
  EXPECT_THROW(list.Items(3), EListError);
  EXPECT_THROW(list.Metafiles(-1), EListError);
  EXPECT_THROW(list.Delete(3), EListError);
  EXPECT_THROW(list.Exchange(0, 3), EListError);
  EXPECT_THROW(list.Move(-1, 0), EListError);
}

TEST(PageStoreTest, SaveOfHalfStoredDocumentLoadsBackIdentical) {
  TMetafileList list;
  list.SetCacheSize(3);
  Fill(list, 7);
  list.Metafiles(1).SetBytes(EmfImage(77, 2));  // a stored page, edited
  list.Exchange(0, 6);
  // The bytes are collected after the edit and the exchange, so they carry the new content in the
  // new order.
  std::vector<QByteArray> expected;
  for (int i = 0; i < list.Count(); ++i) {
    expected.push_back(list.Metafiles(i).Bytes());
  }
  list.SetCacheSize(2);  // leave a mix of dirty, clean and stored pages
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  list.SaveToStream(buffer);
  EXPECT_EQ(buffer.pos(), buffer.size());

  TMetafileList loaded;
  // A cache larger than the document keeps the loaded pages in memory, so the comparison needs no
  // second temporary file.
  loaded.SetCacheSize(100);
  buffer.seek(0);
  ASSERT_TRUE(loaded.LoadFromStream(buffer));
  ASSERT_EQ(loaded.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(loaded.Metafiles(i).Bytes(), expected[static_cast<std::size_t>(i)]) << i;
  }
}

// One row of the table: a list is filled with `pages` pages, `operation` runs on it, and the
// events must match `expected` in number, order and text.
struct NotificationCase {
  const char* name;
  int pages;
  std::function<void(TMetafileList&)> operation;
  std::vector<std::string> expected;
};

class PageStoreNotificationTest : public ::testing::TestWithParam<NotificationCase> {};

TEST_P(PageStoreNotificationTest, ReportsExactlyTheTableOfChanges) {
  const NotificationCase& c = GetParam();
  TMetafileList list;
  list.SetCacheSize(2);  // some pages in storage, so every path of the store is exercised
  Fill(list, c.pages);
  // The handlers are attached after Fill, so the events of the setup stay out of the record.
  std::vector<std::string> events;
  list.OnMultipleChange = [&events](TMetafileList&, int start, int end) {
    events.push_back("multiple " + std::to_string(start) + " " + std::to_string(end));
  };
  list.OnSingleChange = [&events](TMetafileList&, int index) {
    events.push_back("single " + std::to_string(index));
  };
  c.operation(list);
  EXPECT_EQ(events, c.expected);
}

// A range runs from the first changed index to the last index affected, counted after the change:
// deleting index 1 of four pages gives "1 2". An emptied list gives "0 -1", and calls that change
// nothing give no event. With a cache of two, three pages leave index 1 in storage and index 2
// dirty in memory, which the two ChangeOf rows rely on.
INSTANTIATE_TEST_SUITE_P(
    Operations, PageStoreNotificationTest,
    ::testing::Values(
        NotificationCase{"Clear", 3, [](auto& l) { l.Clear(); }, {"multiple 0 -1"}},
        NotificationCase{"ClearEmpty", 0, [](auto& l) { l.Clear(); }, {}},
        NotificationCase{"Insert", 3, [](auto& l) { l.Insert(1, Page(9)); }, {"multiple 1 3"}},
        NotificationCase{"Add", 3, [](auto& l) { l.Add(Page(9)); }, {"multiple 3 3"}},
        NotificationCase{"DeleteOneOfSeveral", 4, [](auto& l) { l.Delete(1); }, {"multiple 1 2"}},
        NotificationCase{"DeleteTheOnly", 1, [](auto& l) { l.Delete(0); }, {"multiple 0 -1"}},
        NotificationCase{"Exchange", 5, [](auto& l) { l.Exchange(4, 1); }, {"multiple 1 4"}},
        NotificationCase{"Move", 5, [](auto& l) { l.Move(3, 0); }, {"multiple 0 3"}},
        NotificationCase{"ExchangeSame", 5, [](auto& l) { l.Exchange(2, 2); }, {}},
        NotificationCase{"MoveSame", 5, [](auto& l) { l.Move(3, 3); }, {}},
        NotificationCase{"LoadOverPages",
                         3,
                         [](auto& l) { LoadBlock(l, PageListBlock(Images(2))); },
                         {"multiple 0 -1", "multiple 0 1"}},
        NotificationCase{"LoadIntoEmpty",
                         0,
                         [](auto& l) { LoadBlock(l, PageListBlock(Images(4))); },
                         {"multiple 0 3"}},
        NotificationCase{
            "LoadNoPages", 2, [](auto& l) { LoadBlock(l, PageListBlock({})); }, {"multiple 0 -1"}},
        NotificationCase{
            "WrongSignature", 2, [](auto& l) { LoadBlock(l, QByteArray("QVPI\x50\x05", 6)); }, {}},
        NotificationCase{"ChangeOfDirtyPage",
                         3,
                         [](auto& l) { l.Metafiles(2).SetBytes(EmfImage(8)); },
                         {"single 2"}},
        NotificationCase{"ChangeOfStoredPage",
                         3,
                         [](auto& l) { l.Metafiles(1).SetBytes(EmfImage(8)); },
                         {"single 1"}},
        NotificationCase{"FetchAndCacheSize",
                         4,
                         [](auto& l) {
                           // The touch keeps page 1 in the cache, and the smaller size then evicts
                           // page 4. Moving pages between memory and storage leaves their content
                           // alone, so no event is due.
                           l.Items(0);
                           l.SetCacheSize(1);
                         },
                         {}}),
    [](const ::testing::TestParamInfo<NotificationCase>& row) { return row.param.name; });

}  // namespace
}  // namespace quenda::preview
