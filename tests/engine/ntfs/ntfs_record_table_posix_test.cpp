// The scanner's record table under damaged parent references: what it costs
// in memory is measured by the process's peak resident size, which each test
// program run has to itself.
#include "engine/ntfs/ntfs_record_table.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace qorvex::ntfs_scan {
namespace {

std::uint64_t PeakResidentKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::uint64_t>(usage.ru_maxrss);
}

TEST(NtfsRecordTable, FarParentReferencesCostNoMemory) {
  RecordTable table;
  for (std::uint32_t number = 16; number < 20; ++number) {
    MftRecordInfo info;
    info.record_number = number;
    info.in_use = true;
    FileNameAttr name;
    name.parent_reference = 0xFFFFFFF0u + number;  // no such record
    name.name_space = kNamespaceWin32;
    name.name = L"f" + std::to_wstring(number);
    info.file_names.push_back(name);
    table.Add(info);
  }

  const std::uint64_t before = PeakResidentKib();
  const TableNameSource names(table);
  EXPECT_LT(PeakResidentKib() - before, 64u * 1024) << "peak resident size grew by more than 64 MiB";

  RecordPathCache cache;
  RecordSet resolving;
  bool orphan = false;
  EXPECT_EQ(ResolveRecordPath(17, names, &cache, &resolving, 0, &orphan), L"[orphan] f17");
  EXPECT_TRUE(orphan);
  EXPECT_FALSE(names.ShouldCache(0xFFFFFFF0u + 17));
}

}  // namespace
}  // namespace qorvex::ntfs_scan
