/*
 * Serialises analysis, screening and write-verification results as compact JSON. The public
 * functions each create a JsonWriter, write the members in a fixed order and take the finished
 * string. The helpers for a section write one complete value into the caller's writer, so the
 * caller must have written the key just before. Larger reports embed smaller ones by inserting
 * their finished JSON as a raw value. Offsets without a value become null, and status names are
 * English whatever language the other reports use.
 */
#include "report/json_report.h"

#include <string_view>
#include <vector>

#include "engine/core/text.h"
#include "report/json_text.h"
#include "report/number_text.h"
#include "report/text_report.h"

namespace qorvex {
namespace {

// Writes compact JSON in order of the calls: Key() names the next member,
// every value call places the separating comma itself.
class JsonWriter {
 public:
  // Places the comma before the member and then sets after_key_, so that the value that follows
  // adds none. Exactly one value must come next. The key is copied without escaping, so it must
  // not hold quotes, backslashes or control characters.
  JsonWriter& Key(std::string_view key) {
    Separate();
    out_.push_back('"');
    out_ += key;
    out_ += "\":";
    after_key_ = true;
    return *this;
  }
  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }
  JsonWriter& Number(std::uint64_t value) { return Raw(DecimalUtf8(value)); }
  JsonWriter& Bool(bool value) { return Raw(value ? "true" : "false"); }
  // JsonEscape returns the literal with its quotes, so it can go in as a finished value.
  JsonWriter& String(const std::wstring& text) { return Raw(JsonEscape(text)); }
  // Adds the quotes but escapes nothing. It suits fixed names such as the status texts; text from
  // a disk or a message belongs in the wide overload.
  JsonWriter& String(std::string_view ascii) {
    Separate();
    out_.push_back('"');
    out_ += ascii;
    out_.push_back('"');
    return *this;
  }
  // Written as a string, since JSON has no hexadecimal numbers.
  JsonWriter& Hex(std::uint64_t value) { return String(FormatHex(value)); }
  JsonWriter& OffsetOrNull(std::uint64_t value) { return Raw(JsonUIntOrNull(value)); }
  // A complete JSON value made elsewhere.
  JsonWriter& Raw(std::string_view json) {
    Separate();
    out_ += json;
    return *this;
  }
  // Moves the buffer out, so this is the last call on a writer. Objects and arrays still open are
  // not closed here.
  std::string Take() { return std::move(out_); }

 private:
  // Separate must run before the push: the comma belongs to the enclosing level, and the new level
  // starts with nothing written.
  JsonWriter& Open(char bracket) {
    Separate();
    out_.push_back(bracket);
    first_.push_back(true);
    return *this;
  }
  // No comma is due before a closing bracket, so Separate is not called. The enclosing level was
  // already marked as non-empty when this one was opened. The bracket is not matched against the
  // opener, so Begin and End calls must pair up; the test only keeps pop_back off an empty vector.
  JsonWriter& Close(char bracket) {
    if (!first_.empty()) first_.pop_back();
    out_.push_back(bracket);
    return *this;
  }
  // Decides whether a comma is due before the next key or value. In {"a":1,"b":[2,3]} the key a
  // finds first_ true and writes none, the value 1 consumes after_key_, the key b finds first_
  // false and writes one, and inside the array only the 3 gets a comma.
  void Separate() {
    if (after_key_) {
      after_key_ = false;
      return;
    }
    // Outside any object or array there is no neighbour to separate from, as for the outermost
    // bracket.
    if (first_.empty()) return;
    if (!first_.back()) out_.push_back(',');
    first_.back() = false;
  }

  std::string out_;
  std::vector<bool> first_;  // one entry per open object or array
  // Set by Key and cleared by the next Separate, so it covers a single value.
  bool after_key_ = false;
};

// These names are part of the output format, so renaming an enumerator must not change them.
// Inconclusive shares the final return with unlisted values, which therefore do not read as a
// result without evidence.
const char* ScreenStatusName(CapacityScreenStatus status) {
  switch (status) {
    case CapacityScreenStatus::NotRun: return "not_run";
    case CapacityScreenStatus::NoEvidence: return "no_evidence";
    case CapacityScreenStatus::Suspected: return "suspected";
    case CapacityScreenStatus::ReadError: return "read_error";
    case CapacityScreenStatus::Cancelled: return "cancelled";
    case CapacityScreenStatus::Inconclusive: break;
  }
  return "inconclusive";
}

const char* WriteStatusName(CapacityWriteStatus status) {
  switch (status) {
    case CapacityWriteStatus::NotRun: return "not_run";
    case CapacityWriteStatus::Passed: return "passed";
    case CapacityWriteStatus::CapacityAliasing: return "capacity_aliasing";
    case CapacityWriteStatus::DataMismatch: return "data_mismatch";
    case CapacityWriteStatus::ReadError: return "read_error";
    case CapacityWriteStatus::WriteError: return "write_error";
    case CapacityWriteStatus::Cancelled: return "cancelled";
    // Unlisted values share this result, so an unknown status does not read as passed.
    case CapacityWriteStatus::Rejected: break;
  }
  return "rejected";
}

void WriteDisk(JsonWriter& json, const DiskInfo& disk) {
  json.BeginObject();
  json.Key("device_path").String(disk.device_path);
  json.Key("vendor").String(disk.vendor);
  json.Key("product").String(disk.product);
  json.Key("serial").String(disk.serial);
  json.Key("size_bytes").Number(disk.size_bytes);
  json.Key("logical_sector_size").Number(disk.logical_sector_size);
  json.Key("physical_sector_size").Number(disk.physical_sector_size);
  json.EndObject();
}

// An empty table still gives an empty array, so the member is present in every report.
void WritePartitionTable(JsonWriter& json, const std::vector<PartitionEntry>& partitions) {
  json.BeginArray();
  for (const PartitionEntry& entry : partitions) {
    json.BeginObject();
    json.Key("index").Number(entry.index);
    json.Key("type").Number(entry.type);
    json.Key("bootable").Bool(entry.bootable);
    json.Key("start_lba").Number(entry.start_lba);
    json.Key("sector_count").Number(entry.sector_count);
    json.Key("start_offset_bytes").Number(entry.start_offset_bytes);
    json.Key("size_bytes").Number(entry.size_bytes);
    json.EndObject();
  }
  json.EndArray();
}

void WriteVolume(JsonWriter& json, const VolumeInfo& volume) {
  json.BeginObject();
  // The language is fixed to English, which keeps this value the same for every reader of the
  // JSON.
  json.Key("type").String(FileSystemName(volume.type, ReportLanguage::English));
  json.Key("partition_start").Number(volume.partition_start);
  json.Key("bytes_per_sector").Number(volume.bytes_per_sector);
  json.Key("sectors_per_cluster").Number(volume.sectors_per_cluster);
  json.Key("cluster_bytes").Number(volume.cluster_bytes);
  json.Key("total_sectors").Number(volume.total_sectors);
  json.Key("volume_bytes").Number(volume.volume_bytes);
  json.Key("total_clusters").Number(volume.total_clusters);
  json.Key("volume_label").String(volume.volume_label);
  json.Key("volume_serial").Hex(volume.volume_serial);
  json.Key("structurally_valid").Bool(volume.structurally_valid);
  json.Key("windows_compatible").Bool(volume.windows_compatible);
  json.EndObject();
}

// Called only when the report holds FAT32 details; other file systems get no "fat32" member at
// all.
void WriteFat32(JsonWriter& json, const Fat32Info& fat) {
  json.BeginObject();
  json.Key("media").Number(fat.media);
  json.Key("fat0").Hex(fat.fat0);
  json.Key("fat_size_sectors").Number(fat.fat_size_sectors);
  json.Key("num_fats").Number(fat.num_fats);
  json.Key("root_cluster").Number(fat.root_cluster);
  json.Key("cluster_count").Number(fat.cluster_count);
  json.Key("data_start_offset").Number(fat.data_start_offset);
  json.Key("fat_mirror_equal").Bool(fat.fat_mirror_equal);
  json.Key("fat_mismatch_bytes").Number(fat.fat_mismatch_bytes);
  json.Key("backup_boot_equal").Bool(fat.backup_boot_equal);
  json.Key("fsinfo_valid").Bool(fat.fsinfo_valid);
  json.Key("fsinfo_free_count").Number(fat.fsinfo_free_count);
  json.EndObject();
}

// Counterpart of WriteFat32, called only when the report holds NTFS details. The counts here come
// from the NTFS record itself; WriteIntegrity writes members with some of the same names from its
// own structure.
void WriteNtfs(JsonWriter& json, const NtfsInfo& ntfs) {
  json.BeginObject();
  json.Key("mft_lcn").Number(ntfs.mft_lcn);
  json.Key("mft_mirror_lcn").Number(ntfs.mft_mirror_lcn);
  json.Key("mft_record_size").Number(ntfs.mft_record_size);
  json.Key("index_buffer_size").Number(ntfs.index_buffer_size);
  json.Key("mft_record_count").Number(ntfs.mft_record_count);
  json.Key("in_use_records").Number(ntfs.in_use_records);
  json.Key("deleted_records").Number(ntfs.deleted_records);
  json.Key("directory_records").Number(ntfs.directory_records);
  json.Key("hard_links").Number(ntfs.hard_links);
  json.Key("ads").Number(ntfs.ads);
  json.Key("compressed").Number(ntfs.compressed);
  json.Key("encrypted").Number(ntfs.encrypted);
  json.Key("sparse").Number(ntfs.sparse);
  json.Key("reparse_points").Number(ntfs.reparse_points);
  json.Key("fixup_errors").Number(ntfs.fixup_errors);
  json.Key("orphan_records").Number(ntfs.orphan_records);
  json.Key("bitmap_used_clusters").Number(ntfs.bitmap_used_clusters);
  json.Key("bitmap_free_clusters").Number(ntfs.bitmap_free_clusters);
  json.Key("ntfs_major").Number(ntfs.ntfs_major);
  json.Key("ntfs_minor").Number(ntfs.ntfs_minor);
  json.Key("mft_mirror_matches").Bool(ntfs.mft_mirror_matches);
  json.Key("volume_dirty").Bool(ntfs.volume_dirty);
  json.EndObject();
}

// Takes the whole report because the totals, the extensions and the largest files are direct
// members of it. The full file list is left out of the JSON; the CSV inventory carries it.
void WriteScan(JsonWriter& json, const AnalysisReport& report) {
  json.BeginObject();
  json.Key("file_count").Number(report.file_count);
  json.Key("dir_count").Number(report.dir_count);
  json.Key("total_bytes").Number(report.total_bytes);
  json.Key("allocated_bytes").Number(report.allocated_bytes);
  json.Key("extensions").BeginArray();
  for (const ExtensionStat& stat : report.extensions) {
    json.BeginObject();
    json.Key("extension").String(stat.extension);
    json.Key("count").Number(stat.count);
    json.Key("bytes").Number(stat.bytes);
    json.EndObject();
  }
  json.EndArray();
  // The order is the one found in the report; nothing is sorted or cut off here.
  json.Key("largest_files").BeginArray();
  for (const FileEntry& file : report.largest_files) {
    json.BeginObject();
    json.Key("path").String(file.path);
    json.Key("size_bytes").Number(file.size_bytes);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// Written for every file system, so FAT and NTFS members appear side by side, whichever of them
// the volume uses.
void WriteIntegrity(JsonWriter& json, const IntegrityStats& integrity) {
  json.BeginObject();
  json.Key("used_clusters").Number(integrity.used_clusters);
  json.Key("free_clusters").Number(integrity.free_clusters);
  json.Key("bad_clusters").Number(integrity.bad_clusters);
  json.Key("fat_mirror_equal").Bool(integrity.fat_mirror_equal);
  json.Key("fat_mismatch_bytes").Number(integrity.fat_mismatch_bytes);
  json.Key("files_checked").Number(integrity.files_checked);
  json.Key("truncated").Number(integrity.truncated);
  json.Key("over_allocated").Number(integrity.over_allocated);
  json.Key("bad_cluster_files").Number(integrity.bad_cluster_files);
  json.Key("no_eoc").Number(integrity.no_eoc);
  json.Key("cross_links").Number(integrity.cross_links);
  json.Key("max_used_cluster").Number(integrity.max_used_cluster);
  json.Key("max_data_end_offset").Number(integrity.max_data_end_offset);
  json.Key("bitmap_valid").Bool(integrity.bitmap_valid);
  json.Key("bitmap_used_clusters").Number(integrity.bitmap_used_clusters);
  json.Key("bitmap_free_clusters").Number(integrity.bitmap_free_clusters);
  json.Key("fixup_errors").Number(integrity.fixup_errors);
  json.Key("orphan_records").Number(integrity.orphan_records);
  json.EndObject();
}

void WriteIssues(JsonWriter& json, const std::vector<Issue>& issues) {
  json.BeginArray();
  for (const Issue& issue : issues) {
    json.BeginObject();
    // The explicit std::wstring selects the escaping overload of String.
    json.Key("code").String(std::wstring(IssueCodeName(issue.code)));
    json.Key("severity").String(SeverityName(issue.severity, ReportLanguage::English));
    json.Key("detail").String(issue.detail);
    // Both languages go out under their own keys, so the JSON functions need no language parameter
    // and a reader can choose later.
    json.Key("message_zh").String(IssueText(issue, ReportLanguage::Chinese));
    json.Key("message_en").String(IssueText(issue, ReportLanguage::English));
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

// Uses the short control escapes, while the grid's JSON asks for the Unicode form.
std::string JsonEscape(const std::wstring& text) { return JsonStringLiteral(text, JsonControlEscapes::Short); }

// Null keeps a missing offset apart from a real one; a plain number here would show the marker
// value as if it were a position on the disk.
std::string JsonUIntOrNull(std::uint64_t value) { return value == kNoOffset ? "null" : DecimalUtf8(value); }

// Every member is written whatever the status, so a cancelled or unstarted run has the same shape
// as a complete one. Readers have to look at status and completed before using the numbers.
std::string CapacityScreenResultToJson(const CapacityScreenResult& result) {
  JsonWriter json;
  json.BeginObject();
  json.Key("mode").String(std::string_view("read_only"));
  json.Key("status").String(std::string_view(ScreenStatusName(result.status)));
  json.Key("declared_bytes").Number(result.declared_bytes);
  json.Key("scope_start_bytes").Number(result.scope_start_bytes);
  // Stays a plain 0 when there is no candidate; the text report shows the same case as unknown.
  json.Key("estimated_real_bytes").Number(result.estimated_real_bytes);
  // The screening only reads: a repeat period is a candidate, never a
  // verified capacity, and it says nothing about real free space.
  json.Key("estimate_verified").Bool(false);
  json.Key("fake_capacity_suspected").Bool(result.fake_capacity_suspected);
  json.Key("first_duplicate_offset").OffsetOrNull(result.first_duplicate_offset);
  json.Key("reported_free_bytes").Number(result.reported_free_bytes);
  // A constant and not a measurement, unlike the reported free bytes above it.
  json.Key("real_free_bytes_estimate").Number(0);
  // Derived from the same list as the offsets written at the end, so count and list agree.
  json.Key("unreadable_tail_sectors").Number(result.unreadable_sector_offsets.size());
  json.Key("bytes_read").Number(result.bytes_read);
  json.Key("informative_samples").Number(result.informative_samples);
  json.Key("completed").Bool(result.completed);
  json.Key("detail").String(result.detail);
  json.Key("samples").BeginArray();
  for (const CapacitySample& sample : result.samples) {
    json.BeginObject();
    json.Key("offset").Number(sample.offset);
    json.Key("read_ok").Bool(sample.read_ok);
    json.Key("all_zero").Bool(sample.all_zero);
    json.Key("hash").Hex(sample.hash);
    // Null for a sample that has no earlier match recorded.
    json.Key("duplicate_of").OffsetOrNull(sample.duplicate_of);
    json.Key("error").String(sample.error);
    json.EndObject();
  }
  json.EndArray();
  json.Key("unreadable_sector_offsets").BeginArray();
  // Bare numbers without keys: the first one finds the array empty, and each later one gets its
  // comma from Separate.
  for (const std::uint64_t offset : result.unreadable_sector_offsets) json.Number(offset);
  json.EndArray();
  json.EndObject();
  return json.Take();
}

// Unlike the text report, which drops absent offsets, this keeps both members and writes null.
std::string CapacityWriteResultToJson(const CapacityWriteResult& result) {
  JsonWriter json;
  json.BeginObject();
  json.Key("mode").String(std::string_view("destructive_full_disk"));
  json.Key("status").String(std::string_view(WriteStatusName(result.status)));
  // Computed from status here, so the two members cannot contradict each other.
  json.Key("passed").Bool(result.status == CapacityWriteStatus::Passed);
  json.Key("declared_bytes").Number(result.declared_bytes);
  json.Key("written_bytes").Number(result.written_bytes);
  json.Key("verified_bytes").Number(result.verified_bytes);
  json.Key("first_error_offset").OffsetOrNull(result.first_error_offset);
  json.Key("aliased_from_offset").OffsetOrNull(result.aliased_from_offset);
  json.Key("destructive_write_started").Bool(result.destructive_write_started);
  json.Key("detail").String(result.detail);
  json.EndObject();
  return json.Take();
}

// Writes the parts in a fixed order. The screening result is a member of this report and is always
// included, whether or not it was run.
std::string AnalysisReportToJson(const AnalysisReport& report) {
  JsonWriter json;
  json.BeginObject();
  // The key and its value are separate statements: after_key_ stays set until BeginObject inside
  // WriteDisk consumes it. Another key or value in between would break the pair.
  json.Key("disk");
  WriteDisk(json, report.disk);
  json.Key("partitions");
  WritePartitionTable(json, report.partitions);
  json.Key("volume");
  WriteVolume(json, report.volume);
  // At most one of the two members appears. When the details hold neither type, both are omitted
  // and the volume type is the only hint of the file system.
  if (const auto* fat = std::get_if<Fat32Info>(&report.fs_details)) {
    json.Key("fat32");
    WriteFat32(json, *fat);
  } else if (const auto* ntfs = std::get_if<NtfsInfo>(&report.fs_details)) {
    json.Key("ntfs");
    WriteNtfs(json, *ntfs);
  }
  json.Key("scan");
  WriteScan(json, report);
  json.Key("integrity");
  WriteIntegrity(json, report.integrity);
  // The nested report comes from a writer of its own, whose nesting state is separate. Raw inserts
  // it as one value, so it must be complete JSON.
  json.Key("capacity").Raw(CapacityScreenResultToJson(report.capacity));
  json.Key("issues");
  WriteIssues(json, report.issues);
  json.EndObject();
  return json.Take();
}

// The wrapper of a multi-partition run. Completed, cancelled and error describe the run as a
// whole, while each partition has its own status and error, so one partition can fail beside
// others with results.
std::string PartitionAnalysisReportToJson(const PartitionAnalysisReport& report) {
  JsonWriter json;
  json.BeginObject();
  json.Key("scope").String(std::string_view(report.selected_volume ? "selected_volume" : "all_supported_partitions"));
  json.Key("completed").Bool(report.completed);
  json.Key("cancelled").Bool(report.cancelled);
  json.Key("error").String(report.error);
  json.Key("device_path").String(report.disk.device_path);
  json.Key("partitions").BeginArray();
  for (const PartitionAnalysis& partition : report.partitions) {
    // Index, start and size are repeated outside the nested analysis, so a reader can identify the
    // partition without opening it.
    const PartitionEntry& entry = partition.analysis.partition;
    json.BeginObject();
    json.Key("partition_index").Number(entry.index);
    json.Key("start_offset_bytes").Number(entry.start_offset_bytes);
    json.Key("size_bytes").Number(entry.size_bytes);
    json.Key("status").String(PartitionStatusText(partition.status, ReportLanguage::English));
    json.Key("error").String(partition.error);
    // Included for every partition whatever its status, so a failed one still carries an analysis
    // object with the values its record holds.
    json.Key("analysis").Raw(AnalysisReportToJson(partition.analysis));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Take();
}

}  // namespace qorvex
