// File and directory statistics over the record table, in ascending record
// number, and the findings drawn from the counters.
#include <algorithm>

#include "engine/core/text.h"
#include "engine/fat32/file_names.h"
#include "engine/ntfs/ntfs_scan_state.h"
#include "engine/paths/protected_paths.h"

namespace qorvex::ntfs_scan {
namespace {

// Walks the record table once, resolves a path for each base record and turns its flags, runs and
// sizes into counters, report totals, extension figures and file entries. FiguresOf derives the
// size and cluster numbers, and FileRanking receives the entries and hands back the sorted list at
// the end. Chain checks and data sampling happen inside the same pass, so their findings follow
// record order. AddCounterFindings reads the finished counters and therefore has to run after
// CollectStatistics.
bool IsSystemPath(const std::wstring& path) {
  return path == L"$Extend" || path.rfind(L"$Extend\\", 0) == 0;
}

// Figures of the unnamed data alone. All stay 0 when there is none, and resident data sets just
// the size, since it occupies no clusters of its own.
struct DataFigures {
  std::uint64_t size = 0;
  std::uint64_t allocated = 0;
  std::uint32_t first_cluster = 0;
  std::uint32_t chain = 0;
  std::uint32_t expected = 0;
};

DataFigures FiguresOf(const ScanState& state, const TableRecord& record) {
  DataFigures figures;
  if (!record.Has(TableRecord::kHasData)) return figures;
  if (record.Has(TableRecord::kDataResident)) {
    figures.size = record.data_size;
    return figures;
  }
  figures.size = record.data_size;
  figures.allocated = record.data_allocated;
  std::uint64_t chain = 0;
  bool have_first = false;
  for (const DataRun& run : state.table.DataRuns(record)) {
    // Sparse runs have no clusters on disk, so they neither add to the chain nor supply the first
    // cluster: runs of 4 mapped, 8 sparse and 2 mapped clusters give a chain of 6.
    if (run.sparse) continue;
    // Only the first cluster is named, even when its low 32 bits are 0.
    if (!have_first && run.lcn != 0) {
      figures.first_cluster = static_cast<std::uint32_t>(run.lcn);
      have_first = true;
    }
    chain += run.length;
  }
  figures.chain = static_cast<std::uint32_t>(chain);
  // Rounds up to whole clusters: 10000 allocated bytes at 4096 per cluster give 2 + 1 = 3.
  if (figures.allocated != 0) {
    const std::uint64_t cluster_bytes = state.boot.cluster_bytes;
    figures.expected = static_cast<std::uint32_t>(figures.allocated / cluster_bytes +
                                                  (figures.allocated % cluster_bytes != 0 ? 1 : 0));
  }
  return figures;
}

// Without an inventory only the largest files are kept, so that a volume of
// millions of files does not hold an entry for each.  Ties keep the order in
// which the files were met, as a stable sort of the whole list would.
class FileRanking {
 public:
  FileRanking(bool keep_all, std::uint64_t keep) : keep_all_(keep_all), keep_(keep) {}
  void Add(FileEntry entry) {
    if (!keep_all_ && keep_ == 0) return;
    // The order number keeps counting across trims, so an entry kept earlier still wins a tie
    // against one of the same size that arrives later.
    ranked_.push_back({std::move(entry), next_order_++});
    // Trimming waits for a surplus so that its cost is spread over many additions: with 100 files
    // to keep, the list grows to 1224 entries before it is cut back to 100.
    if (!keep_all_ && ranked_.size() >= 2 * keep_ + 1024) Trim();
  }
  std::vector<FileEntry> Take() {
    if (!keep_all_) Trim();
    std::stable_sort(ranked_.begin(), ranked_.end(), Larger);
    std::vector<FileEntry> sorted;
    sorted.reserve(ranked_.size());
    for (auto& item : ranked_) sorted.push_back(std::move(item.entry));
    return sorted;
  }

 private:
  struct Ranked {
    FileEntry entry;
    std::uint64_t order;
  };
  static bool Larger(const Ranked& a, const Ranked& b) {
    if (a.entry.size_bytes != b.entry.size_bytes) return a.entry.size_bytes > b.entry.size_bytes;
    return a.order < b.order;
  }
  // Partitions rather than sorts, which is enough to choose the survivors but leaves them in no
  // particular order; Take sorts them. The order number in Larger settles which of several equal
  // sizes stay.
  void Trim() {
    if (ranked_.size() <= keep_) return;
    std::nth_element(ranked_.begin(), ranked_.begin() + static_cast<std::ptrdiff_t>(keep_), ranked_.end(), Larger);
    ranked_.resize(keep_);
  }

  bool keep_all_;
  std::uint64_t keep_;
  std::uint64_t next_order_ = 0;
  std::vector<Ranked> ranked_;
};

// Compressed and encrypted data is left out because its clusters do not hold the file's plain
// bytes, so a header test on them would mislead. Resident data has no runs to read.
bool IsSampleCandidate(const TableRecord& record) {
  // A record whose list was not followed lacks the runs of its later parts:
  // its tail would read as unmapped on a sound volume.
  return record.Has(TableRecord::kHasData) && !record.Has(TableRecord::kDataResident) && record.data_size != 0 &&
         !record.Has(TableRecord::kEncrypted) && !record.Has(TableRecord::kCompressed) &&
         !record.Has(TableRecord::kAttributeListIncomplete);
}

}  // namespace

void CollectStatistics(ScanState& state) {
  const AnalyzeOptions& options = state.options;
  AnalysisReport& report = *state.report;
  Counters& counters = state.counters;
  const TableNameSource names(state.table);
  RecordPathCache cache;
  RecordSet resolving;
  FileRanking ranking(options.collect_file_list, options.largest_files_count);
  std::uint64_t sampled = 0;

  for (const TableRecord& record : state.table.Records()) {
    ++counters.in_use;
    // An extension record counts as in use but is not a file of its own; its base record stands
    // for the whole file.
    if (record.Has(TableRecord::kHasBase)) continue;
    const bool directory = record.Has(TableRecord::kDirectory);
    if (directory) ++counters.directories;

    bool orphan = false;
    const std::wstring path = ResolveRecordPath(record.record_number, names, &cache, &resolving, 0, &orphan);
    if (options.check_integrity && !directory && record.record_number >= kFirstUserRecord) {
      CheckChainLength(state, record, path);
    }
    // The filter comes after the in-use and directory counters and the chain check, so those still
    // cover system records, while the counts and totals below do not. The path test matches
    // $Extend and what lies under it, but not a name such as $Extended.
    if (!options.include_system_files && (record.record_number < kFirstUserRecord || IsSystemPath(path))) continue;

    if (orphan) ++counters.orphans;
    if (record.name_count > 1) ++counters.hard_link_files;
    counters.streams += record.stream_count;
    if (record.Has(TableRecord::kCompressed)) ++counters.compressed;
    if (record.Has(TableRecord::kEncrypted)) ++counters.encrypted;
    if (record.Has(TableRecord::kSparse)) ++counters.sparse;
    if (record.Has(TableRecord::kReparse)) ++counters.reparse_points;

    const std::wstring name = record.Has(TableRecord::kHasName)
                                  ? std::wstring(state.table.Name(record))
                                  : L"[record " + ToWideDecimal(record.record_number) + L"]";
    // When no path could be built, the entry falls back to the bare name, or to a label such as
    // [record 57] for a nameless record.
    const std::wstring shown = path.empty() ? name : path;
    RegisterProtectedFolder(shown, &report);

    const DataFigures figures = FiguresOf(state, record);
    std::uint64_t allocated = figures.allocated;
    if (!directory) {
      ++report.file_count;
      report.total_bytes += figures.size;
      ++state.files_counted;
      const std::wstring extension = ExtensionOf(FileNameOfPath(name));
      ExtensionStat& stat = state.extensions[extension];
      stat.extension = extension;
      ++stat.count;
      stat.bytes += figures.size;

      FileEntry entry;
      entry.path = shown;
      entry.size_bytes = figures.size;
      entry.allocated_bytes = figures.allocated;
      entry.first_cluster = figures.first_cluster;
      entry.chain_clusters = figures.chain;
      entry.expected_clusters = figures.expected;
      entry.resident = record.Has(TableRecord::kDataResident);
      entry.compressed = record.Has(TableRecord::kCompressed);
      entry.encrypted = record.Has(TableRecord::kEncrypted);
      entry.sparse = record.Has(TableRecord::kSparse);
      entry.reparse = record.Has(TableRecord::kReparse);
      entry.hard_links = record.name_count;
      entry.ads_count = record.stream_count;
      ranking.Add(std::move(entry));

      // Files are sampled in the order they are counted; the findings wait
      // for the sampling phase's place in the report.
      if (options.sample_file_data && sampled < options.sample_file_count && IsSampleCandidate(record) &&
          SampleFileData(state, record, shown)) {
        // Only a successful sample uses up the quota: with a limit of 5 and two failed reads, up
        // to seven files are tried.
        ++sampled;
      }
    } else {
      // A directory's space is mostly its index, so those clusters are added to any unnamed data:
      // mapped runs of 1 and 3 clusters of 4096 bytes add 16384.
      for (const DataRun& run : state.table.IndexRuns(record)) {
        if (!run.sparse) allocated += state.boot.cluster_bytes * run.length;
      }
      ++report.dir_count;
    }
    report.allocated_bytes += allocated;
  }
  state.file_list = ranking.Take();
}

void AddCounterFindings(ScanState& state) {
  std::vector<Issue>* issues = &state.report->issues;
  const Counters& counters = state.counters;
  // Bit 0 of the $Volume flags marks the volume dirty; FillReport tests the same bit for
  // volume_dirty.
  if (state.system.volume_flags & 0x0001) {
    AddIssue(issues, IssueCode::NtfsVolumeDirty, Severity::Warning, L"NTFS 卷为 dirty，未回放日志，分析结果可能不一致");
  }
  const struct {
    std::uint64_t count;
    IssueCode code;
    const wchar_t* what;
  } findings[] = {
      {counters.hard_link_files, IssueCode::NtfsHardLink, L" 个硬链接文件"},
      {counters.streams, IssueCode::NtfsAds, L" 个 ADS"},
      {counters.compressed, IssueCode::NtfsCompressed, L" 个压缩文件"},
      {counters.encrypted, IssueCode::NtfsEncrypted, L" 个加密文件"},
      {counters.sparse, IssueCode::NtfsSparse, L" 个稀疏文件"},
      {counters.reparse_points, IssueCode::NtfsReparsePoint, L" 个重解析点"},
  };
  // A count of zero raises no finding, and the others appear in the order of the array.
  for (const auto& finding : findings) {
    if (finding.count > 0) {
      AddIssue(issues, finding.code, Severity::Info, L"检测到 " + ToWideDecimal(finding.count) + finding.what);
    }
  }
}

}  // namespace qorvex::ntfs_scan
