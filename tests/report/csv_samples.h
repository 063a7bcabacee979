// The inventory the CSV tests export, and the fields a CSV reader must get back.
#pragma once

#include <string>
#include <vector>

#include "engine/core/records.h"
#include "tests/report/sample_reports.h"

namespace qorvex::testing {

// The defaults give the fixed middle of a row: 4096,5,1,1 after the size. A file of size 0 still
// reports 4096 allocated bytes. Flags, link count and stream count keep FileEntry's own defaults,
// which the expected rows show as zeros, 1 and 0.
inline FileEntry CsvFile(std::wstring path, std::uint64_t size) {
  FileEntry file;
  file.path = std::move(path);
  file.size_bytes = size;
  file.allocated_bytes = 4096;
  file.first_cluster = 5;
  file.chain_clusters = 1;
  file.expected_clusters = 1;
  return file;
}

// Partition 0 completed with names that need quoting or the formula guard
// (control characters are written as U+FFFD and need neither),
// partition 1 failed without files, partition 2 cancelled with one file.
inline PartitionAnalysisReport CsvSampleRun() {
  PartitionAnalysisReport run;
  run.disk = SampleDisk();
  PartitionAnalysis first;
  first.status = PartitionStatus::Completed;
  first.analysis.partition = SampleEntry(0, 0x0C, 2048, 1024000);
  FileEntry dir = CsvFile(L"DCIM", 0);
  dir.is_directory = true;
  dir.cross_linked = true;
  // The comma and the quotes force quoting, and each inner quote is doubled: the field becomes
  // "a,b ""q"".txt".
  FileEntry ntfs_like = CsvFile(L"a,b \"q\".txt", 10);
  ntfs_like.hard_links = 2;
  ntfs_like.ads_count = 3;
  ntfs_like.resident = ntfs_like.compressed = ntfs_like.encrypted = ntfs_like.sparse = ntfs_like.reparse = true;
  // The line feed turns into U+FFFD before the quoting decision, so this field is written without
  // quotes and the row stays on one line.
  FileEntry chain = CsvFile(L"line\nbreak", 3);
  chain.truncated = chain.over_allocated = chain.bad_cluster = chain.no_eoc = true;
  // The largest 32-bit value has to come out as 4294967295; a signed conversion would print -1.
  chain.first_cluster = 4294967295u;
  // The order here is the row order in CsvSampleEnglishBytes and the entry order in
  // CsvSampleReadBackPaths, so a file added or moved here must be added or moved there too.
  first.analysis.file_list = {
      CsvFile(L"DCIM\\照片.jpg", 512), dir, ntfs_like, chain,
      CsvFile(L"=cmd|' /C calc'!A0", 1), CsvFile(L"-rf", 1), CsvFile(L"+1", 1), CsvFile(L"@SUM(A1)", 1),
      CsvFile(L"\tTAB", 1), CsvFile(L"\rCR", 1), CsvFile(L"＝全角，逗号 与空格.txt", 1), CsvFile(L"", 0),
      CsvFile(L"bad" + Units({0xD800}) + L".txt", 1),
  };
  PartitionAnalysis failed;
  // With no files this partition yields no row at all, which is why the expected bytes go from
  // index 0 straight to index 2.
  failed.status = PartitionStatus::Failed;
  failed.analysis.partition = SampleEntry(1, 0x07, 1026048, 2048000);
  PartitionAnalysis cancelled;
  cancelled.status = PartitionStatus::Cancelled;
  cancelled.analysis.partition = SampleEntry(2, 0x0B, 3074048, 4096);
  cancelled.analysis.file_list = {CsvFile(L"x.txt", 7)};
  run.partitions = {first, failed, cancelled};
  return run;
}

inline const std::string& CsvSampleEnglishBytes() {
  // Some literals are split after \xBD because a hex escape takes every hex digit that follows:
  // without the gap the b of "break" or the C of "CR" would join the escape. "TAB" needs no split,
  // as T is no hex digit. Start offsets are the start sector times 512, so 2048 gives 1048576.
  static const std::string bytes =
      "\xEF\xBB\xBF"
      "partition_index,partition_start_bytes,partition_status,path,size_bytes,allocated_bytes,first_cluster,"
      "chain_clusters,expected_clusters,is_directory,resident,truncated,over_allocated,bad_cluster,no_eoc,"
      "cross_linked,compressed,encrypted,sparse,reparse,hard_links,ads_count\r\n"
      "0,1048576,Completed,DCIM\\照片.jpg,512,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,DCIM,0,4096,5,1,1,1,0,0,0,0,0,1,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,\"a,b \"\"q\"\".txt\",10,4096,5,1,1,0,1,0,0,0,0,0,1,1,1,1,2,3\r\n"
      "0,1048576,Completed,line\xEF\xBF\xBD" "break,3,4096,4294967295,1,1,0,0,1,1,1,1,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,'=cmd|' /C calc'!A0,1,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,'-rf,1,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,'+1,1,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,'@SUM(A1),1,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,\xEF\xBF\xBDTAB,1,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,\xEF\xBF\xBD" "CR,1,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,＝全角，逗号 与空格.txt,1,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,,0,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "0,1048576,Completed,bad\xEF\xBF\xBD.txt,1,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n"
      "2,1573912576,Cancelled; incomplete,x.txt,7,4096,5,1,1,0,0,0,0,0,0,0,0,0,0,0,1,0\r\n";
  return bytes;
}

// The path column as a spreadsheet-safe CSV reader returns it.
inline std::vector<std::string> CsvSampleReadBackPaths() {
  // Reading back removes the outer quotes and halves the doubled ones, but the apostrophe put
  // before =, -, + and @ is part of the data and stays. The empty path must come back as an empty
  // string, not vanish.
  return {"DCIM\\照片.jpg", "DCIM", "a,b \"q\".txt", "line\xEF\xBF\xBD" "break", "'=cmd|' /C calc'!A0", "'-rf", "'+1",
          "'@SUM(A1)", "\xEF\xBF\xBDTAB", "\xEF\xBF\xBD" "CR", "＝全角，逗号 与空格.txt", "", "bad\xEF\xBF\xBD.txt", "x.txt"};
}

}  // namespace qorvex::testing
