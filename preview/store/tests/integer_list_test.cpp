/*
 * Checks the integer list: what its stream form holds, which counts loading refuses, how searches
 * and edits behave, and which indexes raise an error.
 */
#include "preview/store/integer_list.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "preview/store/list_index.h"

namespace quenda::preview {
namespace {

TEST(IntegerListTest, StreamFormIsTheCountAlone) {
  TIntegerList list;
  list.Add(5);
  list.Add(9);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  list.SaveToStream(buffer);
  EXPECT_EQ(buffer.data(), QByteArray::fromHex("02000000"));

  buffer.seek(0);
  TIntegerList loaded;
  loaded.Add(7);
  // The 7 added beforehand shows that loading replaces the content: the count becomes 2, not 3,
  // and both items are zero because the stream carried no values.
  loaded.LoadFromStream(buffer);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.Items(0), 0);
  EXPECT_EQ(loaded.Items(1), 0);
}

TEST(IntegerListTest, LoadRefusesCountsNoListCanTake) {
  // Read as little-endian, these are -1 and 2147483647.
  for (const char* hex : {"ffffffff", "ffffff7f"}) {
    QByteArray bytes = QByteArray::fromHex(hex);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TIntegerList list;
    EXPECT_THROW(list.LoadFromStream(buffer), EListCountError) << hex;
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST(IntegerListTest, SearchesAndEdits) {
  TIntegerList list;
  for (int value : {4, -2, 9, -2}) {
    list.Add(value);
  }
  EXPECT_EQ(list.IndexOf(-2), 1);
  EXPECT_EQ(list.IndexOf(7), -1);
  EXPECT_EQ(list.Remove(-2), 1);  // the first occurrence only
  EXPECT_EQ(list.Remove(7), -1);
  EXPECT_EQ(list.Extract(9), 9);
  // Extract returns the value and not an index, so a value that is absent gives 0 rather than -1.
  EXPECT_EQ(list.Extract(9), 0);
  list.Insert(0, 30);
  // An index equal to the count is accepted and appends; the list is then 30, 4, -2, -8 before
  // sorting.
  list.Insert(list.Count(), -8);
  list.Sort();
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.First(), -8);
  EXPECT_EQ(list.Items(1), -2);
  EXPECT_EQ(list.Last(), 30);
}

TEST(IntegerListTest, IndexOutsideTheListFails) {
  TIntegerList list;
  EXPECT_THROW(list.First(), EListError);
  EXPECT_THROW(list.Last(), EListError);
  list.Add(1);
  EXPECT_THROW(list.Items(1), EListError);
  EXPECT_THROW(list.SetItems(-1, 0), EListError);
  EXPECT_THROW(list.Insert(3, 0), EListError);
}

}  // namespace
}  // namespace quenda::preview
