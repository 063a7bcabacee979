// Cluster chains of files: usage counts, the chain tests against the file
// sizes, cross-links and data samples.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <unordered_set>

#include "engine/core/text.h"
#include "engine/fat32/chain_index.h"
#include "engine/fat32/fat32_scanner.h"
#include "tests/engine/fat32/fat32_test_volume.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/fat32_builder.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::Fat32Builder;
using testing::Fat32Scan;
using testing::FindFile;
using testing::IssueDetails;
using testing::LoadAndScan;
using testing::MemoryReader;
using testing::ScanOptions;
using testing::Scan;
// An entry added under this cluster lies in the root directory, so its path in the scan is just
// its name.
constexpr std::uint32_t kRoot = Fat32Builder::kRoot;

// The nth cluster of a file's chain as the builder laid it out.
std::uint32_t NthCluster(const Fat32Builder& b, std::uint32_t first, int n) {
  // With n = 0 this is the first cluster itself. The links are followed as they stand at the call,
  // so a cluster must be looked up before an earlier link of the same chain is overwritten.
  std::uint32_t cluster = first;
  for (int i = 0; i < n; ++i) cluster = b.Fat(cluster);
  return cluster;
}

TEST(CheckFileChains, ChainAnomaliesOfSingleFiles) {
  Fat32Builder b;  // 256 clusters: the FAT holds 384 entries
  // A start of 0 with 100 bytes of data: one cluster is expected and none is found. This counts as
  // truncated, but not as a missing end mark, because no chain was begun.
  b.AddEntry(kRoot, {L"", "TRUNC0  BIN", 0x20, 0, 0, 100});
  // A file of size 0 is not walked even though its entry names cluster 7. Both counts stay 0 and
  // no flag is set.
  b.AddEntry(kRoot, {L"", "EMPTY   BIN", 0x20, 0, 7, 0});
  const std::uint32_t loop = b.AddFile(kRoot, L"LOOP.BIN", 1536);
  // The third of three clusters links back to the first. Each cluster counts once, 3 against 3
  // expected, so only the missing end mark gives the loop away.
  b.SetFat(NthCluster(b, loop, 2), loop);
  const std::uint32_t loop2 = b.AddFile(kRoot, L"LOOP2.BIN", 2048);
  // Here the second of four clusters links back, so the chain has 2 clusters where 2048 bytes need
  // 4. The file is truncated as well as endless.
  b.SetFat(NthCluster(b, loop2, 1), loop2);
  const std::uint32_t one = b.AddFile(kRoot, L"ONE.BIN", 512);
  // 1 is not a cluster number. The one cluster covers the 512 bytes, so the length is right and
  // only the end mark is missing.
  b.SetFat(one, 1);
  const std::uint32_t bad = b.AddFile(kRoot, L"BAD.BIN", 1024);
  // The bad mark counts as an end of the chain, so it sets bad_cluster and leaves no_eoc clear.
  b.SetFat(NthCluster(b, bad, 1), Fat32Builder::kBadCluster);
  const std::uint32_t free_end = b.AddFile(kRoot, L"FREE.BIN", 1024);
  // The link to a free entry comes after both expected clusters, so the file is not truncated.
  b.SetFat(NthCluster(b, free_end, 1), 0);
  b.AddFile(kRoot, L"OVER.BIN", 100);
  const std::uint32_t over = b.AddFile(kRoot, L"OVER2.BIN", 100);
  // The single cluster that 100 bytes need now leads to two more, which makes 3 against 1
  // expected.
  b.SetFat(over, b.AllocateChain(2));
  const std::uint32_t outside = b.AddFile(kRoot, L"OUTSIDE.BIN", 1024);
  // Valid clusters end at 257 and FAT entries at 383. Number 300 therefore has an entry that could
  // be read but no data behind it, and the chain must stop at its first cluster.
  b.SetFat(outside, 300);  // past the data area, inside the FAT's padding
  const std::uint32_t beyond = b.AddFile(kRoot, L"BEYOND.BIN", 1024);
  b.SetFat(beyond, 500);  // past the FAT
  // A start outside the data area gives an empty chain and sets no_eoc, unlike the start of 0 in
  // TRUNC0.
  b.AddEntry(kRoot, {L"", "FARSTARTBIN", 0x20, 0, 0x0FFFFFF0, 10});

  const Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  struct Expected {
    const wchar_t* path;
    std::uint32_t expected, chain;
    bool truncated, over, bad, no_eoc;
  };
  const Expected cases[] = {
      {L"TRUNC0.BIN", 1, 0, true, false, false, false},
      {L"EMPTY.BIN", 0, 0, false, false, false, false},
      {L"LOOP.BIN", 3, 3, false, false, false, true},
      {L"LOOP2.BIN", 4, 2, true, false, false, true},
      {L"ONE.BIN", 1, 1, false, false, false, true},
      {L"BAD.BIN", 2, 2, false, false, true, false},
      {L"FREE.BIN", 2, 2, false, false, false, true},
      {L"OVER.BIN", 1, 1, false, false, false, false},
      {L"OVER2.BIN", 1, 3, false, true, false, false},
      {L"OUTSIDE.BIN", 2, 1, true, false, false, true},
      {L"BEYOND.BIN", 2, 1, true, false, false, true},
      {L"FARSTART.BIN", 1, 0, true, false, false, true},
  };
  const IntegrityStats& integrity = scan.report.integrity;
  for (const Expected& e : cases) {
    SCOPED_TRACE(WideToUtf8(e.path));
    const FileEntry* file = FindFile(scan.report.file_list, e.path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->expected_clusters, e.expected);
    EXPECT_EQ(file->chain_clusters, e.chain);
    EXPECT_EQ(file->allocated_bytes, e.chain * 512u);
    EXPECT_EQ(file->truncated, e.truncated);
    EXPECT_EQ(file->over_allocated, e.over);
    EXPECT_EQ(file->bad_cluster, e.bad);
    EXPECT_EQ(file->no_eoc, e.no_eoc);
    EXPECT_FALSE(file->cross_linked);
    // A file must be in the list of a fault exactly when its flag is set, which ties the flags and
    // the lists together.
    EXPECT_EQ(FindFile(integrity.truncated_list, e.path) != nullptr, e.truncated);
    EXPECT_EQ(FindFile(integrity.over_allocated_list, e.path) != nullptr, e.over);
    EXPECT_EQ(FindFile(integrity.bad_cluster_list, e.path) != nullptr, e.bad);
    EXPECT_EQ(FindFile(integrity.no_eoc_list, e.path) != nullptr, e.no_eoc);
  }
  // TRUNC0, LOOP2, OUTSIDE, BEYOND and FARSTART.
  EXPECT_EQ(integrity.truncated, 5u);
  EXPECT_EQ(integrity.over_allocated, 1u);
  EXPECT_EQ(integrity.bad_cluster_files, 1u);
  // LOOP, LOOP2, ONE, FREE, OUTSIDE, BEYOND and FARSTART.
  EXPECT_EQ(integrity.no_eoc, 7u);
  EXPECT_EQ(integrity.cross_links, 0u);
  // EMPTY and TRUNC0 are counted too, although neither has a chain to walk.
  EXPECT_EQ(integrity.files_checked, 12u);
  EXPECT_EQ(integrity.bad_clusters, 1u);
  // The lists hold the file as it was when listed.
  EXPECT_EQ(FindFile(integrity.truncated_list, L"LOOP2.BIN")->chain_clusters, 2u);
}

TEST(CheckFileChains, SharedClustersAreCrossLinksOfTheLaterFile) {
  Fat32Builder b;
  // X1 has to be added first, because the file found first owns the clusters and the later one is
  // reported.
  const std::uint32_t first = b.AddFile(kRoot, L"X1.BIN", 1536);
  const std::uint32_t second = b.AddFile(kRoot, L"X2.BIN", 512);
  b.SetFat(second, first);  // X2 runs on into all three clusters of X1
  const Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  const IntegrityStats& integrity = scan.report.integrity;
  // The counter goes up for each shared cluster, not once for the pair of files.
  EXPECT_EQ(integrity.cross_links, 3u);
  // The lines follow the order of X2's chain. Using first + 1 and first + 2 relies on the builder
  // giving a new file consecutive clusters.
  const std::vector<std::wstring> details = {
      L"簇 " + ToWideDecimal(first) + L" 被 X2.BIN 与 X1.BIN 共享",
      L"簇 " + ToWideDecimal(first + 1) + L" 被 X2.BIN 与 X1.BIN 共享",
      L"簇 " + ToWideDecimal(first + 2) + L" 被 X2.BIN 与 X1.BIN 共享",
  };
  EXPECT_EQ(integrity.cross_link_details, details);
  EXPECT_FALSE(FindFile(scan.report.file_list, L"X1.BIN")->cross_linked);
  const FileEntry* later = FindFile(scan.report.file_list, L"X2.BIN");
  EXPECT_TRUE(later->cross_linked);
  // One cluster of its own plus the three of X1, against the single cluster that 512 bytes need.
  EXPECT_EQ(later->chain_clusters, 4u);
  EXPECT_TRUE(later->over_allocated);
  // The copy in the list was taken before the cross-link was known.
  EXPECT_FALSE(FindFile(integrity.over_allocated_list, L"X2.BIN")->cross_linked);
}

TEST(CheckFileChains, FilesRunningIntoDirectoriesAreCrossLinks) {
  // Writing to such a file overwrites the directory; the directory keeps
  // its clusters whichever entry was found first.
  struct Case {
    const char* name;
    // Builds the fault; returns the first shared cluster and the owner's path.
    std::function<std::pair<std::uint32_t, std::wstring>(Fat32Builder&)> build;
    std::uint64_t shared;
  };
  const Case cases[] = {
      {"a chain ending in the root",
       [](Fat32Builder& b) {
         const std::uint32_t file = b.AddFile(kRoot, L"INTO.BIN", 1024);
         // The file has both clusters it needs and then runs on into the root, whose path is
         // reported as a lone backslash.
         b.SetFat(NthCluster(b, file, 1), kRoot);
         return std::make_pair(kRoot, std::wstring(L"\\"));
       },
       1},
      {"a file starting on a subdirectory",
       [](Fat32Builder& b) {
         const std::uint32_t dir = b.AddDirectory(kRoot, L"SUB");
         // The entry is written by hand because AddFile would give the file clusters of its own.
         b.AddEntry(kRoot, {L"", "INTO    BIN", 0x20, 0, dir, 512});
         return std::make_pair(dir, std::wstring(L"SUB"));
       },
       1},
      {"a file found before the directory it runs into",
       [](Fat32Builder& b) {
         // The order matters: the file's entry stands before LATER in the root, and DEEP is a
         // level further down, so the scanner meets the file before the directory it damages.
         const std::uint32_t file = b.AddFile(kRoot, L"INTO.BIN", 512);
         const std::uint32_t dir = b.AddDirectory(kRoot, L"LATER");
         const std::uint32_t deep = b.AddDirectory(dir, L"DEEP");
         b.SetFat(file, deep);
         return std::make_pair(deep, std::wstring(L"LATER\\DEEP"));
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fat32Builder b;
    const auto [cluster, owner] = c.build(b);
    const Fat32Scan scan = Scan(b);
    ASSERT_TRUE(scan.ok);
    const IntegrityStats& integrity = scan.report.integrity;
    EXPECT_EQ(integrity.cross_links, c.shared);
    ASSERT_FALSE(integrity.cross_link_details.empty());
    // The file is always named as the intruder and the directory as the owner, in the last case
    // too, where the file was found first.
    EXPECT_EQ(integrity.cross_link_details[0], L"簇 " + ToWideDecimal(cluster) + L" 被 INTO.BIN 与 " + owner + L" 共享");
    const FileEntry* file = FindFile(scan.report.file_list, L"INTO.BIN");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->cross_linked);
  }

  // Without the integrity check nothing is tested.
  Fat32Builder b;
  const std::uint32_t file = b.AddFile(kRoot, L"INTO.BIN", 512);
  b.SetFat(file, kRoot);
  AnalyzeOptions options = ScanOptions();
  // With the check on, this chain would give a cross-link with the root, as in the first case
  // above.
  options.check_integrity = false;
  const Fat32Scan scan = Scan(b, options);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.report.integrity.cross_links, 0u);
}

TEST(CheckFileChains, CountersKeepCountingPastTheListLimit) {
  Fat32Builder b;
  const std::uint32_t dir = b.AddDirectory(kRoot, L"T");
  // One byte of data and a start of 0 make each entry truncated without using a cluster. With 101
  // of them the count passes the list limit of 100 by one.
  for (int i = 0; i < 101; ++i) {
    b.AddEntry(dir, {L"", testing::NumberedShortName("F", 1000 + i, "BIN"), 0x20, 0, 0, 1});
  }
  const std::uint32_t shared = b.AddFile(kRoot, L"LONG.BIN", 60 * 512);
  // Each entry claims one byte but starts on the chain of LONG.BIN. That gives 3 * 60 = 180 shared
  // clusters and three files with 60 clusters against 1 expected. LONG.BIN was added first and
  // stays the owner.
  for (int i = 0; i < 3; ++i) b.AddEntry(kRoot, {L"", testing::NumberedShortName("SHARE", i, "BIN"), 0x20, 0, shared, 1});
  const Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  const IntegrityStats& integrity = scan.report.integrity;
  EXPECT_EQ(integrity.truncated, 101u);
  EXPECT_EQ(integrity.truncated_list.size(), 100u);
  EXPECT_EQ(integrity.cross_links, 180u);
  EXPECT_EQ(integrity.cross_link_details.size(), 100u);
  EXPECT_EQ(integrity.over_allocated, 3u);
}

// The scanner's result for every file against a direct reading of the
// rules: each chain walked cluster by cluster with a set of the clusters
// seen, the root directory's clusters owned by the root, and each other
// cluster given to the first file that reaches it.
struct Reference {
  // The input files in their input order, with the chain fields filled in.
  std::vector<FileEntry> files;
  std::uint64_t cross_links = 0;
  // Stops at 100 lines while cross_links counts on, to match the limit of the scanner's own list.
  std::vector<std::wstring> details;
};

// The files need path, start and size set on entry. Every cluster in root_chain must be below the
// limit, because it is used directly as an index into the owner table.
Reference CheckByWalking(const std::vector<std::uint8_t>& fat_bytes, std::uint32_t fat_entries,
                         std::uint32_t cluster_count, std::vector<FileEntry> files,
                         const std::unordered_set<std::uint32_t>& root_chain) {
  // A usable cluster must have both data and a FAT entry. With 120 clusters and 128 entries the
  // limit is 122, so 121 is the last one.
  const std::uint32_t limit = std::min(cluster_count + 2, fat_entries);
  // Only the low 28 bits of a FAT32 entry are the link, so the rest is masked off before any
  // comparison.
  auto next = [&](std::uint32_t c) { return ReadLe32(ByteSpan(fat_bytes), c * 4) & 0x0FFFFFFF; };
  Reference ref;
  constexpr std::uint32_t kRootOwner = UINT32_MAX;
  // 0 means that nobody has reached the cluster, and file i is stored as i + 1 so that the first
  // file differs from 0.
  std::vector<std::uint32_t> owner(limit, 0);
  // The root claims its clusters before any file is walked, so a file that reaches one is the
  // cross-linked side.
  for (std::uint32_t c : root_chain) owner[c] = kRootOwner;
  for (std::size_t i = 0; i < files.size(); ++i) {
    FileEntry& file = files[i];
    if (file.size_bytes == 0) continue;
    // Rounds up: 512 bytes need 1 cluster and 513 need 2.
    file.expected_clusters = static_cast<std::uint32_t>((file.size_bytes + 511) / 512);
    if (file.first_cluster < 2) {
      file.truncated = true;
      continue;
    }
    std::vector<std::uint32_t> chain;
    std::unordered_set<std::uint32_t> seen;
    bool broken = false, loop = false, bad = false;
    std::uint32_t terminal = 0;
    std::uint32_t cur = file.first_cluster;
    // Such a start leaves the chain empty, and the assignments after the loop then set both
    // truncated and no_eoc.
    if (cur >= limit) broken = true;
    while (!broken && cur < limit) {
      // The walk stops before a repeated cluster is stored, so a loop holds each cluster once and
      // terminal stays 0.
      if (!seen.insert(cur).second) {
        loop = true;
        break;
      }
      chain.push_back(cur);
      const std::uint32_t value = next(cur);
      // The order of these tests matters. The bad and end marks are also larger than fat_entries,
      // and 1 is below the limit, so each has to be caught before the final branch or a range test
      // takes it for something else.
      if (value == 0) {
        broken = true;
      } else if (value == 0x0FFFFFF7) {
        bad = true;
        terminal = value;
      } else if (value >= 0x0FFFFFF8) {
        terminal = value;
      } else if (value == 1 || value >= fat_entries) {
      } else if (value >= limit) {
        broken = true;
      } else {
        cur = value;
        continue;
      }
      break;
    }
    (void)loop;
    file.chain_clusters = static_cast<std::uint32_t>(chain.size());
    file.truncated = chain.size() < file.expected_clusters;
    file.over_allocated = chain.size() > file.expected_clusters;
    file.bad_cluster = bad;
    // A loop, a link of 1 and a link past the FAT all leave terminal at 0, so one test covers them
    // together with the broken chains.
    file.no_eoc = broken || terminal == 0;
    file.allocated_bytes = chain.size() * 512;
    for (std::uint32_t c : chain) {
      // A later file never takes a cluster over, so a third file on the same cluster is again
      // reported against the first.
      if (owner[c] == 0 || owner[c] == i + 1) {
        owner[c] = static_cast<std::uint32_t>(i + 1);
        continue;
      }
      file.cross_linked = true;
      ++ref.cross_links;
      if (ref.details.size() < 100) {
        const std::wstring owner_path = owner[c] == kRootOwner ? L"\\" : files[owner[c] - 1].path;
        ref.details.push_back(L"簇 " + ToWideDecimal(c) + L" 被 " + file.path + L" 与 " + owner_path + L" 共享");
      }
    }
  }
  ref.files = std::move(files);
  return ref;
}

TEST(CheckFileChains, AgreesWithWalkingEveryChainOnRandomFats) {
  // The fixed seed and plain remainders give the same volumes on every run, so a failing round can
  // be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    Fat32Builder b(testing::Fat32Geometry{512, 1, 32, 2, 120});  // FAT of 128 entries: 6 of padding
    const std::uint32_t files = 1 + random() % 40;
    for (std::uint32_t i = 0; i < files; ++i) {
      // These are placeholders that take no clusters. Their starts and sizes are written into the
      // image later, once the links are drawn.
      b.AddEntry(kRoot, {L"", testing::NumberedShortName("F", 1000 + i, "BIN"), 0x20, 0, 0, 0});
    }
    // The root's own chain stays sound; every other entry gets a random link,
    // biased towards short hops so that chains run into each other.
    std::unordered_set<std::uint32_t> root_chain;
    // Collected only after all entries are added, because the root may need more clusters as it
    // fills: 40 entries of 32 bytes take three.
    for (std::uint32_t c = kRoot; c < 0x0FFFFFF8; c = b.Fat(c)) root_chain.insert(c);
    for (std::uint32_t c = 2; c < 128; ++c) {
      if (root_chain.count(c)) continue;
      // Twelve picks in twenty link to a number from 2 to 121, which may be a root cluster or the
      // entry itself, so loops and runs into the root come up as well.
      const std::uint32_t pick = random() % 20;
      std::uint32_t value;
      if (pick == 0) value = 0;
      else if (pick == 1) value = 1;
      else if (pick == 2) value = Fat32Builder::kBadCluster;
      else if (pick < 6) value = Fat32Builder::kEndOfChain;
      else if (pick == 6) value = 122 + random() % 6;    // into the padding
      else if (pick == 7) value = 128 + random() % 1000;  // past the FAT
      else value = 2 + random() % 120;
      b.SetFat(c, value);
    }
    std::vector<std::uint8_t> image = b.Image();
    // Random first clusters and sizes in the short entries (every entry of
    // the root is one short entry of 32 bytes).
    std::vector<FileEntry> expected_files;
    for (std::uint32_t i = 0; i < files; ++i) {
      // A cluster holds 16 entries, so entry 16 is the first of the second root cluster. Plain
      // addition finds it because the root's clusters lie one after another.
      const std::uint64_t entry = b.ClusterOffset(kRoot) + 32 * i;
      const std::uint32_t pick = random() % 10;
      // One start in ten is 0 or 1 and one in ten lies between 122 and 321, outside the data area.
      const std::uint32_t first = pick == 0 ? random() % 2 : (pick == 1 ? 122 + random() % 200 : 2 + random() % 120);
      // A pick of 2 makes an empty file that still names a start cluster. Other sizes stay below
      // 15360 bytes, so at most 30 clusters are expected.
      const std::uint32_t size = pick == 2 ? 0 : random() % (30 * 512);
      // A short entry keeps the start cluster in two halves, the high one at byte 20 and the low
      // one at byte 26, with the size at byte 28.
      testing::PutLe16(image, entry + 20, static_cast<std::uint16_t>(first >> 16));
      testing::PutLe16(image, entry + 26, static_cast<std::uint16_t>(first));
      testing::PutLe32(image, entry + 28, size);
      FileEntry file;
      file.path = L"F" + ToWideDecimal(1000 + i) + L".BIN";
      file.first_cluster = first;
      file.size_bytes = size;
      expected_files.push_back(file);
    }
    MemoryReader reader(image);
    AnalyzeOptions options = ScanOptions();
    options.sample_file_data = false;
    const Fat32Scan scan = LoadAndScan(reader, options);
    ASSERT_TRUE(scan.ok);
    // The reference reads the FAT bytes that the scanner loaded. The 120 has to match the cluster
    // count in the geometry above.
    const Reference ref =
        CheckByWalking(scan.volume.fat1, scan.volume.fat_entry_count, 120, expected_files, root_chain);
    ASSERT_EQ(scan.report.file_list.size(), ref.files.size());
    for (std::size_t i = 0; i < ref.files.size(); ++i) {
      const FileEntry& got = scan.report.file_list[i];
      const FileEntry& want = ref.files[i];
      SCOPED_TRACE(WideToUtf8(want.path));
      EXPECT_EQ(got.path, want.path);
      EXPECT_EQ(got.chain_clusters, want.chain_clusters);
      EXPECT_EQ(got.expected_clusters, want.expected_clusters);
      EXPECT_EQ(got.allocated_bytes, want.allocated_bytes);
      EXPECT_EQ(got.truncated, want.truncated);
      EXPECT_EQ(got.over_allocated, want.over_allocated);
      EXPECT_EQ(got.bad_cluster, want.bad_cluster);
      EXPECT_EQ(got.no_eoc, want.no_eoc);
      EXPECT_EQ(got.cross_linked, want.cross_linked);
    }
    EXPECT_EQ(scan.report.integrity.cross_links, ref.cross_links);
    // Equal lists also mean equal order: files as they stand in the directory, and clusters as
    // they stand in each chain.
    EXPECT_EQ(scan.report.integrity.cross_link_details, ref.details);
  }
}

// The chain summary against a walk of every start cluster, including the last
// cluster that the data samples read.
TEST(ChainIndex, SummariesMatchWalksFromEveryCluster) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const std::uint32_t entries = 8 + random() % 60;
    // About half of the tables end with the last cluster. The others may have up to four entries
    // of padding behind it.
    const std::uint32_t clusters = random() % 2 ? entries - 2 : entries - 2 - random() % 5;
    std::vector<std::uint8_t> fat(entries * 4);
    for (std::uint32_t c = 0; c < entries; ++c) {
      const std::uint32_t pick = random() % 12;
      // The last choice can give 0, 1, the entry's own number or one in the padding, so those
      // cases also arise outside their own picks.
      const std::uint32_t value = pick == 0 ? 0 : pick == 1 ? 0x0FFFFFFF : pick == 2 ? 0x0FFFFFF7
                                  : pick == 3 ? 1 : pick == 4 ? entries + random() % 9 : random() % entries;
      testing::PutLe32(fat, c * 4, value | (random() % 2 ? 0xF0000000u : 0));  // top bits are not part of the link
    }
    const ChainIndex index(ByteSpan(fat), entries, clusters);
    const std::uint32_t limit = std::min(clusters + 2, entries);
    // The starts include 0 and 1, the padding and two numbers past the end of the table.
    for (std::uint32_t start = 0; start < entries + 2; ++start) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " start " << start);
      std::vector<std::uint32_t> chain;
      std::unordered_set<std::uint32_t> seen;
      bool loop = false, broken = false, bad = false;
      std::uint32_t terminal = 0;
      std::uint32_t cur = start;
      // A start of 0 or 1 gives an empty chain that is not broken, while one at or past the limit
      // gives an empty chain that is.
      if (start >= 2 && start >= limit) broken = true;
      while (start >= 2 && !broken && cur < limit) {
        if (!seen.insert(cur).second) {
          loop = true;
          break;
        }
        chain.push_back(cur);
        const std::uint32_t value = ReadLe32(ByteSpan(fat), cur * 4) & 0x0FFFFFFF;
        // A link to 0 or into the padding is broken. A link of 1 or past the table also ends the
        // chain, but with broken false and terminal 0, and Follow has to tell the two apart.
        if (value == 0 || (value >= limit && value < entries && value < 0x0FFFFFF7 && value != 1)) {
          broken = true;
        } else if (value == 0x0FFFFFF7) {
          bad = true;
          terminal = value;
        } else if (value >= 0x0FFFFFF8) {
          terminal = value;
        } else if (value != 1 && value < entries) {
          cur = value;
          continue;
        }
        break;
      }
      const ChainResult result = index.Follow(start);
      ASSERT_EQ(result.length, chain.size());
      // An empty chain has no last cluster, so the field is not compared.
      if (!chain.empty()) {
        EXPECT_EQ(result.last, chain.back());
      }
      EXPECT_EQ(result.loop, loop);
      EXPECT_EQ(result.broken, broken);
      EXPECT_EQ(result.bad_cluster, bad);
      EXPECT_EQ(result.terminal, terminal);
      std::uint32_t walked = start;
      for (std::size_t k = 0; k < chain.size(); ++k) {
        ASSERT_EQ(walked, chain[k]);
        // Next is asked only between two clusters of the chain, never for the link that ends it.
        if (k + 1 < chain.size()) walked = index.Next(walked);
      }
    }
  }
}

TEST(SampleFileData, VideoHeadersAndReadFailures) {
  Fat32Builder b;
  std::vector<std::uint8_t> mp4(600, 0x11);
  // An MP4 file begins with a four-byte box size followed by the box type, so the type stands at
  // offset 4.
  testing::PutBytes(mp4, 4, "ftyp");
  const std::vector<std::uint8_t> plain(600, 0x22);
  b.AddFile(kRoot, L"EMPTY.MP4", 0);             // not sampled: no data
  b.AddFile(kRoot, L"good.mp4", 600, mp4);
  b.AddFile(kRoot, L"BAD.MP4", 600, plain);      // the upper-case extension counts too
  b.AddFile(kRoot, L"._bad.mp4", 600, plain);    // AppleDouble companions carry no video
  b.AddFile(kRoot, L"clip.mov", 512, plain);
  b.AddFile(kRoot, L"note.txt", 10, plain);
  Fat32Scan scan = Scan(b);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::DataSampleHeaderInvalid),
            (std::vector<std::wstring>{L"视频文件头不是 ftyp: BAD.MP4", L"视频文件头不是 ftyp: clip.mov"}));
  for (const Issue& issue : scan.report.issues) EXPECT_EQ(issue.severity, Severity::Info);

  AnalyzeOptions options = ScanOptions();
  // EMPTY.MP4 comes first in the directory but uses up neither sample, and clip.mov is no longer
  // reached.
  options.sample_file_count = 2;  // good.mp4 and BAD.MP4
  scan = Scan(b, options);
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::DataSampleHeaderInvalid),
            (std::vector<std::wstring>{L"视频文件头不是 ftyp: BAD.MP4"}));

  options.sample_file_data = false;
  scan = Scan(b, options);
  EXPECT_TRUE(scan.report.issues.empty());
}

TEST(SampleFileData, FailedReadsDoNotUseUpTheSampleCount) {
  Fat32Builder b;
  const std::vector<std::uint8_t> plain(1024, 0x22);
  // Two clusters per file make the head and the last cluster separate places that can fail on
  // their own.
  const std::uint32_t first = b.AddFile(kRoot, L"A.MP4", 1024, plain);
  const std::uint32_t second = b.AddFile(kRoot, L"B.MP4", 1024, plain);
  b.AddFile(kRoot, L"C.MP4", 1024, plain);
  MemoryReader image(b.Image());
  testing::FaultyReader faulty(image);
  faulty.FailAt(b.ClusterOffset(first), 1);            // the head of A
  faulty.FailAt(b.ClusterOffset(second + 1) + 100, 1);  // the last cluster of B
  AnalyzeOptions options = ScanOptions();
  // With a single sample allowed, C.MP4 is reached only because the failures of A and B do not
  // count.
  options.sample_file_count = 1;
  const Fat32Scan scan = LoadAndScan(faulty, options);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::DataSampleReadFailed),
            (std::vector<std::wstring>{L"抽样读取失败: A.MP4 (模拟读取失败)", L"抽样读取末簇失败: B.MP4 (模拟读取失败)"}));
  // B.MP4 has no ftyp either, but after the failed read of its last cluster it gets no header
  // issue.
  EXPECT_EQ(IssueDetails(scan.report, IssueCode::DataSampleHeaderInvalid),
            (std::vector<std::wstring>{L"视频文件头不是 ftyp: C.MP4"}));
}

}  // namespace
}  // namespace qorvex
