/*
 * Feeds an attribute list stored across two separate clusters to ReadAttributeListFromRuns and
 * checks what the record info holds afterwards. StoredList lays the encoded list out on a small
 * in-memory device and fills the info with the matching runs, ManyItems supplies a list longer
 * than one cluster, and the tests pass both to the reader. One test expects the whole list back.
 * The other damages a single thing per case and expects an error text and a list still marked
 * incomplete.
 */
#include "engine/ntfs/attribute_list_reader.h"

#include <gtest/gtest.h>

#include "engine/core/text.h"
#include "tests/support/memory_reader.h"
#include "tests/support/ntfs_builder.h"

namespace qorvex {
namespace {

using testing::FaultyReader;
using testing::MemoryReader;

constexpr std::uint64_t kCluster = 512;

// A list of `items` in clusters 4 and 9 of a small device (split so that the
// read crosses runs), described as ParseMftRecord leaves it.
struct StoredList {
  std::vector<std::uint8_t> device = std::vector<std::uint8_t>(16 * kCluster, 0);
  MftRecordInfo info;

  explicit StoredList(const std::vector<testing::AttrListItem>& items) {
    const std::vector<std::uint8_t> value = testing::EncodeAttributeList(items);
    for (std::size_t i = 0; i < value.size(); ++i) {
      // The first 512 bytes go to cluster 4 and the rest to cluster 9, so a list may be at most
      // 1024 bytes long.
      const std::uint64_t cluster = i < kCluster ? 4 : 9;
      device[cluster * kCluster + i % kCluster] = value[i];
    }
    info.has_attribute_list = true;
    // Starts out true, so only a successful read can clear it.
    info.attribute_list_incomplete = true;
    info.attribute_list_on_runs = true;
    info.attribute_list_bytes = value.size();
    info.attribute_list_runs = {{0, 4, 1, false}, {1, 9, 1, false}};
  }
};

std::vector<testing::AttrListItem> ManyItems() {
  std::vector<testing::AttrListItem> items;
  // A 26-byte fixed part and four UTF-16 characters make 34 bytes, stored as 40; twenty entries
  // take 800 bytes, 288 of them in cluster 9.
  for (std::uint64_t i = 0; i < 20; ++i) items.push_back({kAttrFileName, 0, 40 + i, 0, L"name"});
  return items;
}

TEST(AttributeListReader, ReadsAListThroughItsRuns) {
  StoredList list(ManyItems());
  ASSERT_GT(list.info.attribute_list_bytes, kCluster);
  MemoryReader reader(list.device);
  std::wstring error;
  ASSERT_TRUE(ReadAttributeListFromRuns(reader, 0, kCluster, &list.info, &error)) << WideToUtf8(error);
  EXPECT_FALSE(list.info.attribute_list_incomplete);
  ASSERT_EQ(list.info.attribute_list.size(), 20u);
  EXPECT_EQ(list.info.attribute_list[19].file_reference, 59u);
  EXPECT_EQ(list.info.attribute_list[19].name, L"name");
}

TEST(AttributeListReader, WhatLeavesAListIncomplete) {
  const struct {
    const char* what;
    void (*damage)(StoredList&, FaultyReader&);
  } cases[] = {
      {"no runs to read", [](StoredList& list, FaultyReader&) { list.info.attribute_list_on_runs = false; }},
      {"larger than the cap",
       [](StoredList& list, FaultyReader&) { list.info.attribute_list_bytes = kMaxAttributeListBytes + 1; }},
      {"runs that stop short", [](StoredList& list, FaultyReader&) { list.info.attribute_list_runs.pop_back(); }},
      {"a failed read", [](StoredList&, FaultyReader& reader) { reader.FailAt(9 * kCluster); }},
      // Entries are 40 bytes long: the length of the 14th stands at 524.
      {"an entry that stops the decoding",
       [](StoredList& list, FaultyReader&) { list.device[9 * kCluster + 12] = list.device[9 * kCluster + 13] = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoredList list(ManyItems());
    MemoryReader memory(list.device);
    FaultyReader reader(memory);
    c.damage(list, reader);
    // The damage may have edited list.device after memory was built, so the reader's bytes are
    // assigned again.
    memory.Bytes() = list.device;
    std::wstring error;
    EXPECT_FALSE(ReadAttributeListFromRuns(reader, 0, kCluster, &list.info, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(list.info.attribute_list_incomplete);
  }
}

}  // namespace
}  // namespace qorvex
