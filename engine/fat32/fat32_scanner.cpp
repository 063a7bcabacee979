/*
 * Walks the directory tree of a FAT32 volume and fills the analysis report from what it finds.
 * WalkDirectories drives the scan: it empties a stack of directories, gathering files and
 * extension counts, and then the chain checks, the data samples and the final lists work on that
 * shared file list. The order is fixed, because the capacity test needs the free count from the
 * chain checks and FinishLists may move the file list away. Issues reach the report as they are
 * found, but totals, lists and integrity figures only after the capacity test succeeds.
 */
#include "engine/fat32/fat32_scanner.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <vector>

#include "engine/capacity/screening.h"
#include "engine/core/text.h"
#include "engine/fat32/chain_index.h"
#include "engine/fat32/directory_entries.h"
#include "engine/fat32/file_names.h"
#include "engine/paths/protected_paths.h"

namespace qorvex {
namespace {

// Detail lists stop growing here; their counters keep counting.
constexpr std::size_t kDetailListLimit = 100;
constexpr std::uint64_t kProgressEveryDirectories = 100;
constexpr std::uint64_t kSampleBytes = 512;
// FSInfo's free count when the volume does not keep one.
constexpr std::uint32_t kFsInfoUnknown = 0xFFFFFFFF;

struct DirWork {
  std::uint32_t start_cluster = 0;
  std::wstring path;  // empty for the root
  std::uint32_t depth = 0;
};

// The root's path is empty, so its children get no leading backslash: "DCIM", then "DCIM\A.MP4".
std::wstring JoinPath(const std::wstring& parent, const std::wstring& name) {
  return parent.empty() ? name : parent + L"\\" + name;
}

// The list receives a copy, so the flags a listed file should show must be set before the call.
void AppendCapped(std::vector<FileEntry>& list, const FileEntry& file) {
  if (list.size() < kDetailListLimit) list.push_back(file);
}

class Fat32Scanner {
 public:
  // The reader, volume and options are held by reference and must outlive the scanner. The chains
  // are summarised here, before the walk starts, so Follow can be used from the first directory
  // on.
  Fat32Scanner(IRandomReader& reader, const Fat32Volume& volume, const AnalyzeOptions& options,
               AnalysisReport* report)
      : reader_(reader),
        volume_(volume),
        options_(options),
        report_(report),
        chains_(ByteSpan(volume.fat1), volume.fat_entry_count, volume.fat32.cluster_count) {}

  Fat32Scanner(const Fat32Scanner&) = delete;
  Fat32Scanner& operator=(const Fat32Scanner&) = delete;

  bool WalkDirectories(std::wstring* error);

 private:
  // Without a cancel flag the scan cannot be cancelled.
  bool Cancelled() const { return options_.cancel && options_.cancel->load(); }
  void AddIssue(IssueCode code, Severity severity, const std::wstring& detail) {
    qorvex::AddIssue(&report_->issues, code, severity, detail);
  }
  // The data area begins with cluster 2, so with 32768-byte clusters cluster 5 lies 98304 bytes
  // into it. The cluster must be at least 2, or the subtraction wraps. The product is formed in 64
  // bits because volumes exceed 4 GiB.
  std::uint64_t ClusterOffset(std::uint32_t cluster) const {
    return volume_.fat32.data_start_offset + static_cast<std::uint64_t>(cluster - 2) * volume_.volume.cluster_bytes;
  }

  void ScanDirectory(const DirWork& work, std::vector<DirWork>& stack);
  bool ParseDirectoryEntries(ByteSpan cluster, const DirWork& work, std::vector<DirWork>& stack);
  void DropLongName(const DirWork& work);
  void CountFatUsage();
  void CheckFileChains();
  void SampleFileData();
  void FinishLists();

  IRandomReader& reader_;
  const Fat32Volume& volume_;
  const AnalyzeOptions& options_;
  AnalysisReport* report_;
  ChainIndex chains_;
  // Start clusters of the directories taken up so far. An entry that leads back to an ancestor is
  // stopped by this set.
  std::unordered_set<std::uint32_t> visited_directories_;
  // Every directory whose chain was read, the root first: their clusters are
  // owned by them in the cross-link check.
  std::vector<DirWork> scanned_directories_;
  // Directory clusters already read.  Directories whose chains run together
  // would otherwise read, list and push the shared clusters' entries once per
  // directory, which a hostile volume can make grow without bound.
  std::vector<bool> read_directory_clusters_;
  // Kept outside the parsing of a single cluster because a long name may begin in one cluster and
  // its short entry follow in the next.
  LongNameRun long_name_;
  // Files in the order they were found. The cross-link check uses positions in this list as owner
  // numbers, so it must not be reordered before that check ends.
  std::vector<FileEntry> file_list_;
  std::map<std::wstring, ExtensionStat> extension_map_;
  std::uint64_t file_count_ = 0;
  std::uint64_t dir_count_ = 0;
  std::uint64_t total_bytes_ = 0;
  // Added up from the chains of non-empty files, so it stays 0 when the integrity check is off.
  std::uint64_t allocated_bytes_ = 0;
  std::vector<ExtensionStat> extensions_;
  std::vector<FileEntry> largest_files_;
  std::vector<FileEntry> file_inventory_;
  IntegrityStats integrity_;
  std::wstring root_label_;
  std::uint64_t directory_progress_ = 0;
};

bool Fat32Scanner::WalkDirectories(std::wstring* error) {
  const Fat32Info& fat32 = volume_.fat32;
  // Cluster numbers 0 and 1 name no data, so there is no root to start from. A root beyond the
  // FAT's limit passes this test but yields a chain of length 0, which is reported as broken and
  // read no further.
  if (fat32.root_cluster < 2) {
    const std::wstring text = L"FAT32 根目录簇号无效";
    AddIssue(IssueCode::InvalidBootSector, Severity::Error, text);
    if (error) *error = text;
    return false;
  }

  read_directory_clusters_.assign(chains_.Limit(), false);
  std::vector<DirWork> stack;
  stack.push_back({fat32.root_cluster, L"", 0});
  // An explicit stack replaces recursion, so deep nesting on the volume does not use up the call
  // stack.
  while (!stack.empty()) {
    if (Cancelled()) {
      const std::wstring text = L"分析已取消";
      AddIssue(IssueCode::Cancelled, Severity::Warning, text);
      if (error) *error = text;
      return false;
    }
    // The item is moved out before the pop because ScanDirectory pushes onto this same stack,
    // which would invalidate a reference into it.
    const DirWork work = std::move(stack.back());
    stack.pop_back();
    // The root has depth 0, so a limit of 2 still scans depth 2 and skips depth 3. The test comes
    // before the visited set is touched: a directory skipped here can still be scanned if a
    // shorter path leads to it.
    if (work.depth > options_.max_directory_depth) {
      AddIssue(IssueCode::DirectoryChainCycle, Severity::Warning, L"目录深度超过限制: " + work.path);
      continue;
    }
    if (!visited_directories_.insert(work.start_cluster).second) {
      AddIssue(IssueCode::DirectoryChainCycle, Severity::Warning, L"目录簇重复访问: " + work.path);
      continue;
    }
    ScanDirectory(work, stack);
    // The counter moves only when a progress callback is set; the callback then runs after
    // directories 100, 200 and so on.
    if (options_.progress && ++directory_progress_ % kProgressEveryDirectories == 0) {
      options_.progress(L"已扫描目录 " + ToWideDecimal(directory_progress_));
    }
  }

  // CheckFileChains also counts the free clusters that the capacity scope below may use.
  // FinishLists comes last because it can empty the file list the other two read.
  CheckFileChains();
  SampleFileData();
  FinishLists();

  CapacityScope scope;
  scope.start_offset = volume_.partition_start;
  scope.declared_bytes = volume_.volume.volume_bytes;
  // An FSInfo that keeps no count (all ones) reports nothing; the FAT's own count stands in.
  const bool fsinfo_count = fat32.fsinfo_valid && fat32.fsinfo_free_count != kFsInfoUnknown;
  // The cast widens the product: 200000 free clusters of 32768 bytes are 6553600000 bytes, more
  // than 32 bits hold.
  scope.reported_free_bytes = static_cast<std::uint64_t>(volume_.volume.cluster_bytes) *
                              (fsinfo_count ? fat32.fsinfo_free_count : integrity_.free_clusters);
  if (!TestCapacity(reader_, scope, options_, &report_->capacity, &report_->issues, error)) return false;

  report_->volume = volume_.volume;
  // A label found in the root directory takes precedence. It must be set after the volume
  // description is copied, which would overwrite it.
  if (!root_label_.empty()) report_->volume.volume_label = root_label_;
  report_->fs_details = volume_.fat32;
  report_->file_count = file_count_;
  report_->dir_count = dir_count_;
  report_->total_bytes = total_bytes_;
  report_->allocated_bytes = allocated_bytes_;
  report_->extensions = std::move(extensions_);
  report_->largest_files = std::move(largest_files_);
  report_->file_list = std::move(file_inventory_);
  report_->integrity = std::move(integrity_);
  return true;
}

// Reports how the directory's chain ends, then reads it cluster by cluster until the end marker,
// an already read cluster or the end of the chain. A looping chain is still finite here, because
// its length counts distinct clusters.
void Fat32Scanner::ScanDirectory(const DirWork& work, std::vector<DirWork>& stack) {
  scanned_directories_.push_back({work.start_cluster, work.path, work.depth});
  const ChainResult chain = chains_.Follow(work.start_cluster);
  if (chain.loop) AddIssue(IssueCode::DirectoryChainCycle, Severity::Warning, L"目录簇链存在环: " + work.path);
  if (chain.bad_cluster) {
    AddIssue(IssueCode::DirectoryChainNoEoc, Severity::Warning, L"目录簇链包含坏簇: " + work.path);
  }
  if (chain.broken) AddIssue(IssueCode::DirectoryChainNoEoc, Severity::Warning, L"目录簇链未以 EOC 结束: " + work.path);

  long_name_.Clear();
  std::vector<std::uint8_t> buffer(volume_.volume.cluster_bytes);
  std::uint32_t cluster = work.start_cluster;
  // After the last cluster the step yields an end mark or some other link, but the length test
  // stops the loop before that value is used.
  for (std::uint32_t k = 0; k < chain.length; ++k, cluster = chains_.Next(cluster)) {
    // Each cluster has a single successor, so everything after a shared cluster also belongs to
    // the earlier directory's chain. The rest is left out as a whole.
    if (read_directory_clusters_[cluster]) {
      AddIssue(IssueCode::DirectoryChainCycle, Severity::Warning, L"目录簇重复访问: " + work.path);
      break;
    }
    // Marked before the read, so a cluster that cannot be read is not tried again through another
    // directory.
    read_directory_clusters_[cluster] = true;
    std::wstring read_error;
    if (!reader_.ReadAt(ClusterOffset(cluster), buffer.data(), buffer.size(), &read_error)) {
      AddIssue(IssueCode::ReadFailed, Severity::Warning, L"读取目录簇失败: " + read_error);
      // Only this cluster's entries are lost; the chain is known from the FAT and the next cluster
      // can still be read.
      continue;
    }
    if (ParseDirectoryEntries(ByteSpan(buffer), work, stack)) break;
  }
}

// Returns true at the end marker, which ends the directory even if its chain goes on, and false
// when the next cluster should be parsed. The first byte is tested before the attributes, because
// in an unused or deleted entry they describe nothing current.
bool Fat32Scanner::ParseDirectoryEntries(ByteSpan cluster, const DirWork& work, std::vector<DirWork>& stack) {
  for (std::size_t offset = 0; offset + kDirectoryEntryBytes <= cluster.size(); offset += kDirectoryEntryBytes) {
    const ByteSpan entry = cluster.subspan(offset, kDirectoryEntryBytes);
    const std::uint8_t first = entry[0];
    const std::uint8_t attributes = entry[11];
    if (first == kEntryEndMarker) {
      DropLongName(work);
      return true;
    }
    if (first == kEntryDeleted) {
      DropLongName(work);
      continue;
    }
    // This test must precede the volume-label test: 0x0F contains the bit 0x08, so long-name
    // entries would otherwise be taken for labels.
    if (attributes == kAttrLongName) {
      long_name_.Add(entry);
      continue;
    }
    if (attributes & kAttrVolumeLabel) {
      // Only the root holds the volume's label. "NO NAME" is the customary filler for an
      // unlabelled volume and is not kept.
      if (work.path.empty()) {
        std::wstring label = VolumeLabelOf(entry);
        if (!label.empty() && label != L"NO NAME") root_label_ = std::move(label);
      }
      DropLongName(work);
      continue;
    }
    // The "." and ".." entries point to the directory itself and its parent, so following them
    // would only lead back.
    if (first == '.') {
      long_name_.Clear();
      continue;
    }

    const std::wstring short_name = ShortNameOf(entry);
    std::wstring name = long_name_.present() && !long_name_.overlong() ? long_name_.name() : short_name;
    // A run whose checksum differs was written for another short entry, so its name is discarded.
    // The test also covers overlong runs, where the short name is already in use.
    if (long_name_.present() && ShortNameChecksum(entry) != long_name_.checksum()) {
      AddIssue(IssueCode::LfnChecksumMismatch, Severity::Warning,
               L"LFN 校验和不匹配，回退短名: " + JoinPath(work.path, short_name));
      name = short_name;
    }
    long_name_.Clear();

    const std::uint32_t first_cluster = FirstClusterOf(entry);
    const std::uint32_t size = FileSizeOf(entry);
    std::wstring path = JoinPath(work.path, name);
    // Called for files and directories alike, and before the path is moved into the stack or the
    // file entry below.
    RegisterProtectedFolder(path, report_);

    if (attributes & kAttrDirectory) {
      ++dir_count_;
      // A directory with first cluster 0 or 1 is counted, but it has no chain to scan.
      if (first_cluster > 1) stack.push_back({first_cluster, std::move(path), work.depth + 1});
      continue;
    }
    ++file_count_;
    total_bytes_ += size;
    FileEntry file;
    file.path = std::move(path);
    file.size_bytes = size;
    file.first_cluster = first_cluster;
    file_list_.push_back(std::move(file));
    // Taken from the name because the path has been moved away by now. The map creates the
    // extension's record on first use.
    const std::wstring extension = ExtensionOf(name);
    ExtensionStat& stat = extension_map_[extension];
    stat.extension = extension;
    stat.count += 1;
    stat.bytes += size;
  }
  return false;
}

// A long-name run ends at the short entry it names.  One that meets the end
// of the directory, a deleted entry or a volume label instead belongs to no
// file: what was left of a deletion or of an interrupted write.
void Fat32Scanner::DropLongName(const DirWork& work) {
  if (long_name_.present()) {
    AddIssue(IssueCode::OrphanLfn, Severity::Warning,
             L"LFN 项没有对应的短名项: " + JoinPath(work.path, long_name_.name()));
  }
  long_name_.Clear();
}

// Counts straight from the FAT entries, so clusters that belong to no known file are included. The
// loop stops at the data area's last cluster or the end of the loaded FAT, whichever comes first.
void Fat32Scanner::CountFatUsage() {
  const std::uint32_t cluster_count = volume_.fat32.cluster_count;
  const ByteSpan fat(volume_.fat1);
  const std::uint64_t limit = std::min<std::uint64_t>(
      {static_cast<std::uint64_t>(cluster_count) + 2, volume_.fat_entry_count, fat.size() / 4});
  std::uint64_t used = 0;
  std::uint64_t bad = 0;
  std::uint64_t highest = 0;
  for (std::uint64_t i = 2; i < limit; ++i) {
    // The upper four bits of a FAT32 entry are reserved and are not part of its value.
    const std::uint32_t value = ReadLe32(fat, static_cast<std::size_t>(i) * 4) & kFatEntryMask;
    if (value == 0) continue;
    // Bad clusters count as used too, since they cannot be allocated.
    ++used;
    if (value == kFatBadCluster) ++bad;
    highest = i;
  }
  integrity_.used_clusters = used;
  integrity_.free_clusters = used < cluster_count ? cluster_count - used : 0;
  integrity_.bad_clusters = bad;
  integrity_.max_used_cluster = highest;
  // This is the end of the highest used cluster, hence the factor highest - 1: for cluster 5 the
  // data ends four clusters into the data area.
  integrity_.max_data_end_offset =
      highest < 2 ? 0 : volume_.fat32.data_start_offset + (highest - 1) * volume_.volume.cluster_bytes;

  // 0xFFFFFFFF is the FAT format's "free count not kept": nothing to compare.
  if (volume_.fat32.fsinfo_valid && volume_.fat32.fsinfo_free_count != kFsInfoUnknown) {
    const std::uint64_t stored = volume_.fat32.fsinfo_free_count;
    const std::uint64_t counted = integrity_.free_clusters;
    const std::uint64_t difference = stored > counted ? stored - counted : counted - stored;
    // A difference of up to one percent is tolerated, and at least one cluster: 60000 clusters
    // allow 600, while 50 clusters allow 1.
    const std::uint64_t threshold = std::max<std::uint64_t>(1, cluster_count / 100);
    if (difference > threshold) {
      AddIssue(IssueCode::FatFreeCountMismatch, Severity::Warning,
               L"FAT 空闲簇数与 FSInfo 不一致，差异: " + ToWideDecimal(difference));
    }
  }
}

// Compares each file's size with its chain and finds clusters claimed twice, using one owner
// number per cluster.
void Fat32Scanner::CheckFileChains() {
  // Runs even when integrity checks are off, because the capacity scope may need the free count.
  CountFatUsage();
  if (!options_.check_integrity) return;

  const std::uint32_t cluster_bytes = volume_.volume.cluster_bytes;
  // Sized by the clusters the loaded FAT can describe, not by the boot
  // sector's claim alone: every chain cluster lies below this limit.  Owners
  // 1 to D are the scanned directories, D + 1 onwards the files in list order.
  std::vector<std::uint32_t> owner(chains_.Limit(), 0);
  const std::size_t directories = scanned_directories_.size();
  // Owner numbers start at 1, since 0 means unowned. With three directories, 3 is the last
  // directory and 4 is the first file. It must not be called with 0.
  auto owner_path = [&](std::uint32_t id) -> std::wstring {
    if (id <= directories) {
      const std::wstring& path = scanned_directories_[id - 1].path;
      return path.empty() ? L"\\" : path;  // the root
    }
    return file_list_[id - 1 - directories].path;
  };

  // Directories claim their clusters first: a file whose chain runs into a
  // directory (writing the file would overwrite the directory) is
  // cross-linked whichever was found first.  Directories that share clusters
  // with each other were reported by the walk, which read the shared clusters
  // once; here the first of them keeps them.
  for (std::size_t d = 0; d < directories; ++d) {
    const ChainResult chain = chains_.Follow(scanned_directories_[d].start_cluster);
    std::uint32_t cluster = scanned_directories_[d].start_cluster;
    for (std::uint32_t k = 0; k < chain.length && owner[cluster] == 0; ++k) {
      owner[cluster] = static_cast<std::uint32_t>(d + 1);
      if (k + 1 < chain.length) cluster = chains_.Next(cluster);
    }
  }

  for (std::size_t i = 0; i < file_list_.size(); ++i) {
    FileEntry& file = file_list_[i];
    if (file.size_bytes == 0) continue;
    // Rounds up to whole clusters: 100000 bytes in 32768-byte clusters need (100000 + 32767) /
    // 32768 = 4.
    file.expected_clusters =
        cluster_bytes == 0 ? 0 : static_cast<std::uint32_t>((file.size_bytes + cluster_bytes - 1) / cluster_bytes);
    // The file claims data but names no cluster, so it counts as truncated without a chain to
    // follow.
    if (file.first_cluster < 2) {
      file.truncated = true;
      ++integrity_.truncated;
      AppendCapped(integrity_.truncated_list, file);
      continue;
    }

    const ChainResult chain = chains_.Follow(file.first_cluster);
    file.chain_clusters = chain.length;
    file.truncated = chain.length < file.expected_clusters;
    file.over_allocated = chain.length > file.expected_clusters;
    file.bad_cluster = chain.bad_cluster;
    // Loops and links to entry 1 or beyond the FAT leave the terminal value at 0 and are caught
    // here. A chain ending on the bad-cluster mark has a terminal value and is counted only as a
    // bad-cluster file.
    file.no_eoc = chain.broken || chain.terminal == 0;
    // Shared clusters are counted for every file that reaches them, so the total can exceed the
    // space in use.
    file.allocated_bytes = static_cast<std::uint64_t>(cluster_bytes) * chain.length;
    allocated_bytes_ += file.allocated_bytes;
    if (file.truncated) {
      ++integrity_.truncated;
      AppendCapped(integrity_.truncated_list, file);
    }
    if (file.over_allocated) {
      ++integrity_.over_allocated;
      AppendCapped(integrity_.over_allocated_list, file);
    }
    if (file.bad_cluster) {
      ++integrity_.bad_cluster_files;
      AppendCapped(integrity_.bad_cluster_list, file);
    }
    if (file.no_eoc) {
      ++integrity_.no_eoc;
      AppendCapped(integrity_.no_eoc_list, file);
    }

    // The first chain to reach a cluster owns it.  Every earlier chain holds
    // all the clusters reachable from any of its own, so once this chain
    // reaches a cluster owned by an earlier one, every cluster after it is
    // owned by earlier chains too: the rest of the chain is shared as a whole.
    const std::uint32_t self = static_cast<std::uint32_t>(directories + i + 1);
    std::uint32_t cluster = file.first_cluster;
    std::uint32_t k = 0;
    for (; k < chain.length; ++k) {
      if (owner[cluster] != 0 && owner[cluster] != self) break;
      owner[cluster] = self;
      if (k + 1 < chain.length) cluster = chains_.Next(cluster);
    }
    if (k == chain.length) continue;
    file.cross_linked = true;
    // If a chain of 10 clusters meets an owned one at k = 6, the remaining 4 are shared. All of
    // them are counted, even when the detail list is full.
    integrity_.cross_links += chain.length - k;
    // Continues from the cluster where the first loop stopped, which is the first shared one.
    // Owners are only read here, so each cluster stays with the chain that claimed it first.
    for (; k < chain.length && integrity_.cross_link_details.size() < kDetailListLimit; ++k) {
      integrity_.cross_link_details.push_back(L"簇 " + ToWideDecimal(cluster) + L" 被 " + file.path + L" 与 " +
                                              owner_path(owner[cluster]) + L" 共享");
      if (k + 1 < chain.length) cluster = chains_.Next(cluster);
    }
  }
  integrity_.files_checked = file_list_.size();
}

// Tries the first 512 bytes of a file's first and last clusters. The tail only has to be readable;
// just the head's content is examined.
void Fat32Scanner::SampleFileData() {
  if (!options_.sample_file_data) return;
  std::vector<std::uint8_t> head(kSampleBytes);
  std::vector<std::uint8_t> tail(kSampleBytes);
  std::uint64_t sampled = 0;
  for (const FileEntry& file : file_list_) {
    // Only files with both reads successful count towards the limit, so failures do not use up the
    // sample.
    if (sampled >= options_.sample_file_count) break;
    if (file.size_bytes == 0 || file.first_cluster < 2) continue;
    const ChainResult chain = chains_.Follow(file.first_cluster);
    // A first cluster outside the data area gives length 0 and last = 0, which ClusterOffset could
    // not turn into an offset.
    if (chain.length == 0) continue;
    std::wstring read_error;
    if (!reader_.ReadAt(ClusterOffset(file.first_cluster), head.data(), head.size(), &read_error)) {
      AddIssue(IssueCode::DataSampleReadFailed, Severity::Warning,
               L"抽样读取失败: " + file.path + L" (" + read_error + L")");
      continue;
    }
    if (!reader_.ReadAt(ClusterOffset(chain.last), tail.data(), tail.size(), &read_error)) {
      AddIssue(IssueCode::DataSampleReadFailed, Severity::Warning,
               L"抽样读取末簇失败: " + file.path + L" (" + read_error + L")");
      continue;
    }
    const std::wstring name = FileNameOfPath(file.path);
    const std::wstring extension = ExtensionOf(name);
    // AppleDouble files share the video's extension but hold metadata, so a missing ftyp box is
    // normal for them.
    if ((extension == L"mp4" || extension == L"mov") && !IsAppleDoubleName(name) &&
        !HasFtypBox(head.data(), head.size())) {
      AddIssue(IssueCode::DataSampleHeaderInvalid, Severity::Info, L"视频文件头不是 ftyp: " + file.path);
    }
    ++sampled;
  }
}

void Fat32Scanner::FinishLists() {
  extensions_.reserve(extension_map_.size());
  for (const auto& [key, stat] : extension_map_) extensions_.push_back(stat);
  // The most frequent extensions come first; equal counts are ordered by extension so that the
  // result is repeatable.
  std::sort(extensions_.begin(), extensions_.end(), [](const ExtensionStat& a, const ExtensionStat& b) {
    if (a.count != b.count) return a.count > b.count;
    return a.extension < b.extension;
  });

  const std::size_t largest = static_cast<std::size_t>(
      std::min<std::uint64_t>(options_.largest_files_count, file_list_.size()));
  // The copy below fills only existing elements, so the size is set first. With 1000 files and a
  // limit of 20 it selects the 20 largest and leaves the file list in its order.
  largest_files_.resize(largest);
  std::partial_sort_copy(file_list_.begin(), file_list_.end(), largest_files_.begin(), largest_files_.end(),
                         [](const FileEntry& a, const FileEntry& b) { return a.size_bytes > b.size_bytes; });

  // Must stay the last step, since the list is given up here and the largest files are copied from
  // it above.
  if (options_.collect_file_list) file_inventory_ = std::move(file_list_);
}

}  // namespace

bool ScanFat32(IRandomReader& reader, const Fat32Volume& volume, const AnalyzeOptions& options,
               AnalysisReport* report, std::wstring* error) {
  // The scanner uses the report without further tests, so a null one is refused before it is
  // built.
  if (!report) {
    if (error) *error = L"ScanFat32: report 为空";
    return false;
  }
  Fat32Scanner scanner(reader, volume, options, report);
  return scanner.WalkDirectories(error);
}

}  // namespace qorvex
