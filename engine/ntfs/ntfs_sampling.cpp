// Reading the first and last 512 bytes of a file to see that its data can be
// read and that a video starts with its ftyp box.
#include "engine/core/text.h"
#include "engine/fat32/file_names.h"
#include "engine/ntfs/ntfs_scan_state.h"

namespace qorvex::ntfs_scan {
namespace {

// Reads two fixed-size samples through the record's unnamed data runs and leaves any finding in
// state.sample_issues, which ScanNtfs later adds to the report. A failed read ends the sample with
// false, while a video with an unexpected header only adds an Info finding and still returns true.
constexpr std::uint64_t kSampleBytes = 512;

}  // namespace

bool SampleFileData(ScanState& state, const TableRecord& record, const std::wstring& path) {
  std::vector<Issue>* issues = &state.sample_issues;
  const auto runs = state.table.DataRuns(record);
  std::uint8_t head[kSampleBytes];
  std::uint8_t tail[kSampleBytes];
  std::wstring error;
  if (!ReadFromRuns(state.reader, runs, state.partition_start, state.boot.cluster_bytes, 0, head, kSampleBytes,
                    &error)) {
    AddIssue(issues, IssueCode::DataSampleReadFailed, Severity::Warning, L"抽样读取失败: " + path + L" (" + error + L")");
    return false;
  }
  // For 1300 bytes of data the tail starts at 788; with 512 bytes or fewer the subtraction would
  // wrap below zero, so the tail starts at 0 like the head.
  const std::uint64_t tail_offset = record.data_size > kSampleBytes ? record.data_size - kSampleBytes : 0;
  if (!ReadFromRuns(state.reader, runs, state.partition_start, state.boot.cluster_bytes, tail_offset, tail,
                    kSampleBytes, &error)) {
    AddIssue(issues, IssueCode::DataSampleReadFailed, Severity::Warning,
             L"抽样读取末段失败: " + path + L" (" + error + L")");
    return false;
  }
  const std::wstring file_name = FileNameOfPath(path);
  const std::wstring extension = ExtensionOf(file_name);
  if ((extension == L"mp4" || extension == L"mov") && !IsAppleDoubleName(file_name) &&
      !HasFtypBox(head, kSampleBytes)) {
    AddIssue(issues, IssueCode::DataSampleHeaderInvalid, Severity::Info, L"视频文件头不是 ftyp: " + path);
  }
  return true;
}

}  // namespace qorvex::ntfs_scan
