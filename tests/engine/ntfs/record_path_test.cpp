/*
 * Checks how a path is built for an MFT record by following parent references from record to
 * record up to record 5, the root. The free helpers make names and records, and the fixture holds
 * them in a table beside a path cache and the set of records being resolved. Cache and set persist
 * between lookups within one test, so the order of lookups matters there. GoogleTest builds a new
 * fixture for each test, so nothing carries over.
 */
#include "engine/ntfs/record_path.h"

#include <gtest/gtest.h>

namespace qorvex {
namespace {

// Packs an NTFS file reference, with the record number in the low 48 bits and the sequence number
// in the top 16. Ref(5, 9) gives 0x0009000000000005.
constexpr std::uint64_t Ref(std::uint64_t record, std::uint64_t sequence = 3) { return record | (sequence << 48); }

FileNameAttr Name(std::uint64_t parent, const std::wstring& name, std::uint8_t name_space = kNamespaceWin32) {
  FileNameAttr attr;
  attr.parent_reference = parent;
  attr.name = name;
  attr.name_space = name_space;
  return attr;
}

MftRecordInfo Record(std::uint32_t number, std::vector<FileNameAttr> names) {
  MftRecordInfo info;
  info.record_number = number;
  info.in_use = true;
  info.file_names = std::move(names);
  return info;
}

class RecordPathTest : public ::testing::Test {
 protected:
  void Add(std::uint32_t number, std::vector<FileNameAttr> names) { table_[number] = Record(number, std::move(names)); }
  // Clears the flag first, so a value left by an earlier lookup cannot pass for the result of this
  // one.
  std::wstring Path(std::uint32_t record, bool* orphan) {
    *orphan = false;
    return BuildRecordPath(record, table_, &cache_, &resolving_, 0, orphan);
  }
  MftRecordTable table_;
  RecordPathCache cache_;
  RecordSet resolving_;
};

TEST(PreferredFileName, PrefersWin32Names) {
  EXPECT_EQ(PreferredFileName({}), nullptr);
  const std::vector<FileNameAttr> dos_only = {Name(Ref(5), L"DOSNAME.TXT", kNamespaceDos)};
  ASSERT_NE(PreferredFileName(dos_only), nullptr);
  EXPECT_EQ(PreferredFileName(dos_only)->name, L"DOSNAME.TXT");
  // The expected name comes last, so simply taking the first entry would fail.
  const std::vector<FileNameAttr> mixed = {Name(Ref(5), L"posix", kNamespacePosix),
                                           Name(Ref(5), L"LONGFI~1", kNamespaceDos),
                                           Name(Ref(5), L"long file", kNamespaceWin32AndDos)};
  EXPECT_EQ(PreferredFileName(mixed)->name, L"long file");
}

TEST_F(RecordPathTest, NestedPathsIgnoreTheSequenceNumber) {
  Add(64, {Name(Ref(5, 9), L"dir")});
  Add(65, {Name(Ref(64, 1), L"sub")});
  Add(66, {Name(Ref(65, 7), L"SHORT~1.TXT", kNamespaceDos), Name(Ref(65, 7), L"file.txt")});
  bool orphan = true;
  EXPECT_EQ(Path(66, &orphan), L"dir\\sub\\file.txt");
  EXPECT_FALSE(orphan);
  EXPECT_EQ(cache_.at(64), L"dir");
  EXPECT_EQ(cache_.at(65), L"dir\\sub");
  EXPECT_TRUE(resolving_.empty());
  // Record 5 is absent from the table, yet it resolves to an empty path without being an orphan.
  EXPECT_EQ(Path(5, &orphan), L"");
  EXPECT_FALSE(orphan);
}

TEST_F(RecordPathTest, MissingParentsMakeOrphans) {
  Add(70, {Name(Ref(900), L"lost.txt")});
  bool orphan = false;
  EXPECT_EQ(Path(70, &orphan), L"[orphan] lost.txt");
  EXPECT_TRUE(orphan);
  // Served from the cache, the same path no longer sets the flag.
  EXPECT_EQ(Path(70, &orphan), L"[orphan] lost.txt");
  EXPECT_FALSE(orphan);
}

TEST_F(RecordPathTest, RecordsWithoutNamesAndMissingRecords) {
  Add(71, {});
  Add(72, {Name(Ref(71), L"child")});
  bool orphan = false;
  EXPECT_EQ(Path(71, &orphan), L"[record 71]");
  EXPECT_TRUE(orphan);
  // The parent's path is cached now, so the child follows it.
  EXPECT_EQ(Path(72, &orphan), L"[record 71]\\child");
  EXPECT_FALSE(orphan);
  // The path is empty as for the root, so only the flag tells a missing record from record 5.
  EXPECT_EQ(Path(999, &orphan), L"");
  EXPECT_TRUE(orphan);
}

TEST_F(RecordPathTest, CyclesAndDeepChainsEnd) {
  // Records 80 and 81 name each other as parent, so following parents alone would never end.
  Add(80, {Name(Ref(81), L"a")});
  Add(81, {Name(Ref(80), L"b")});
  bool orphan = false;
  EXPECT_EQ(Path(80, &orphan), L"[orphan] a");
  EXPECT_TRUE(orphan);
  EXPECT_TRUE(resolving_.empty());

  // A chain of 70 directories below the root: the deepest levels are cut.
  for (std::uint32_t i = 0; i < 70; ++i) Add(100 + i, {Name(Ref(i == 0 ? 5 : 99 + i), L"d")});
  // Record 169 sits 70 levels below the root. Calling rfind at position 0 tests only the prefix,
  // which leaves the exact depth of the cut open.
  EXPECT_EQ(Path(169, &orphan).rfind(L"[orphan] ", 0), 0u);
  EXPECT_TRUE(orphan);
}

TEST_F(RecordPathTest, NullCacheAndSetStillResolve) {
  Add(64, {Name(Ref(5), L"dir")});
  Add(65, {Name(Ref(64), L"f")});
  bool orphan = false;
  EXPECT_EQ(BuildRecordPath(65, table_, nullptr, nullptr, 0, &orphan), L"dir\\f");
  EXPECT_FALSE(orphan);
}

}  // namespace
}  // namespace qorvex
