/*
 * Checks the JSON report writers against literal documents, byte for byte where a whole document
 * is expected and by substring where only one part matters. The sample strings nest: the screening
 * and disk parts are built into the FAT32 document, which in turn is expected inside the run
 * document, so a changed member in one writer can fail several tests. The inputs come from the
 * testing::Sample functions, and those values and these strings must change together. Status and
 * severity values outside their enumerations are forced in with casts to pin the fallback names.
 */
#include "report/json_report.h"

#include <gtest/gtest.h>

#include "tests/report/sample_reports.h"

namespace qorvex {
namespace {

// Member order is part of the expectation, because the comparison is on text and not on parsed
// values. The raw-string delimiter J is needed in these samples since some of the text has a
// closing parenthesis followed by a quote, which would end a plain raw string. The unreadable
// offset 525336064 is the last 512-byte sector of the scope: 1048576 + 524288000 - 512.
const std::string kSampleScreeningJson =
    R"J({"mode":"read_only","status":"inconclusive","declared_bytes":524288000,"scope_start_bytes":1048576,)J"
    R"J("estimated_real_bytes":0,"estimate_verified":false,"fake_capacity_suspected":false,)J"
    R"J("first_duplicate_offset":null,"reported_free_bytes":400000000,"real_free_bytes_estimate":0,)J"
    R"J("unreadable_tail_sectors":1,"bytes_read":196608,"informative_samples":2,"completed":false,)J"
    R"J("detail":"时间预算用尽","samples":[)J"
    R"J({"offset":1048576,"read_ok":true,"all_zero":false,"hash":"0xCBF29CE484222325","duplicate_of":null,"error":""},)J"
    R"J({"offset":2097152,"read_ok":false,"all_zero":false,"hash":"0x0","duplicate_of":null,"error":"读取超时"},)J"
    R"J({"offset":3145728,"read_ok":true,"all_zero":true,"hash":"0xAB","duplicate_of":1048576,"error":""}],)J"
    R"J("unreadable_sector_offsets":[525336064]})J";

// The byte fields follow from the sector fields: partition 0 starts at 2048 * 512 = 1048576 and
// spans 1024000 * 512 = 524288000 bytes, and partition 1 starts at LBA 2048 + 1024000 = 1026048.
// The trailing comma lets a volume object be appended directly.
const std::string kSampleDiskAndTableJson =
    R"J({"disk":{"device_path":"\\\\.\\PhysicalDrive3","vendor":"Kingmax","product":"Flash Disk",)J"
    R"J("serial":"SN-0042","size_bytes":8053063680,"logical_sector_size":512,"physical_sector_size":4096},)J"
    R"J("partitions":[{"index":0,"type":12,"bootable":true,"start_lba":2048,"sector_count":1024000,)J"
    R"J("start_offset_bytes":1048576,"size_bytes":524288000},{"index":1,"type":7,"bootable":false,)J"
    R"J("start_lba":1026048,"sector_count":2048000,"start_offset_bytes":525336576,"size_bytes":1048576000}],)J";

// Must stay below the two strings it is built from: objects in one source file are initialized in
// order of definition, so moving it up would read strings not yet constructed. The figures agree
// with each other: 4 used + 127742 free = 127746 clusters, and the highest used cluster 5 ends at
// 2078720 + (5 - 2 + 1) * 4096 = 2095104, as cluster numbers start at 2.
const std::string kSampleFat32Json =
    kSampleDiskAndTableJson +
    R"J("volume":{"type":"FAT32","partition_start":1048576,"bytes_per_sector":512,"sectors_per_cluster":8,)J"
    R"J("cluster_bytes":4096,"total_sectors":1024000,"volume_bytes":524288000,"total_clusters":127746,)J"
    R"J("volume_label":"BACKUP","volume_serial":"0x1A2B3C4D","structurally_valid":true,"windows_compatible":true},)J"
    R"J("fat32":{"media":248,"fat0":"0xFFFFFF8","fat_size_sectors":998,"num_fats":2,"root_cluster":2,)J"
    R"J("cluster_count":127746,"data_start_offset":2078720,"fat_mirror_equal":true,"fat_mismatch_bytes":0,)J"
    R"J("backup_boot_equal":true,"fsinfo_valid":true,"fsinfo_free_count":120000},)J"
    R"J("scan":{"file_count":3,"dir_count":1,"total_bytes":1536,"allocated_bytes":12288,"extensions":[)J"
    R"J({"extension":".txt","count":2,"bytes":1024},{"extension":".jpg","count":1,"bytes":512}],)J"
    R"J("largest_files":[{"path":"DCIM\\照片.jpg","size_bytes":512}]},)J"
    R"J("integrity":{"used_clusters":4,"free_clusters":127742,"bad_clusters":0,"fat_mirror_equal":true,)J"
    R"J("fat_mismatch_bytes":0,"files_checked":3,"truncated":0,"over_allocated":0,"bad_cluster_files":0,)J"
    R"J("no_eoc":0,"cross_links":0,"max_used_cluster":5,"max_data_end_offset":2095104,"bitmap_valid":false,)J"
    R"J("bitmap_used_clusters":0,"bitmap_free_clusters":0,"fixup_errors":0,"orphan_records":0},)J"
    R"J("capacity":)J" +
    kSampleScreeningJson +
    R"J(,"issues":[{"code":"OemNonAscii","severity":"Warning","detail":"OEM=\"MSWIN\u0001\"",)J"
    R"J("message_zh":"OEM 字段非 ASCII (OEM=\"MSWIN\u0001\")",)J"
    R"J("message_en":"OEM field is not ASCII (OEM=\"MSWIN\u0001\")"},)J"
    R"J({"code":"NtfsSystemFileSkipped","severity":"Info","detail":"","message_zh":"已跳过 NTFS 系统文件",)J"
    R"J("message_en":"NTFS system file skipped"}]})J";

// Starts at the ntfs key and runs through the scan key, so a match also proves that the scan
// object follows with nothing in between.
const std::string kSampleNtfsObject =
    R"J("ntfs":{"mft_lcn":4,"mft_mirror_lcn":127999,"mft_record_size":1024,"index_buffer_size":4096,)J"
    R"J("mft_record_count":64,"in_use_records":40,"deleted_records":2,"directory_records":6,"hard_links":1,)J"
    R"J("ads":2,"compressed":3,"encrypted":4,"sparse":5,"reparse_points":6,"fixup_errors":0,"orphan_records":0,)J"
    R"J("bitmap_used_clusters":5000,"bitmap_free_clusters":250999,"ntfs_major":3,"ntfs_minor":1,)J"
    R"J("mft_mirror_matches":true,"volume_dirty":false},"scan":)J";

TEST(JsonEscape, ShortEscapesControlBytesAndRawUtf8) {
  // A surrogate pair must be joined before encoding: D83D DE00 is U+1F600, written as the four
  // bytes F0 9F 98 80. 0x7F needs no escape in JSON and stays raw. In the last case the literal is
  // split before A, because the hex escape would otherwise take A as another digit.
  struct Case {
    std::wstring text;
    std::string expected;
  } cases[] = {
      {L"", R"("")"},
      {L"line\nquote\"", R"("line\nquote\"")"},
      {L"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {L"\\", R"("\\")"},
      {testing::Units({0x01, 0x1F, 0x7F}), "\"\\u0001\\u001f\x7F\""},
      {L"中文", "\"中文\""},
      {testing::Units({0xD83D, 0xDE00}), "\"\xF0\x9F\x98\x80\""},
      // A lone surrogate from a damaged name still gives valid UTF-8.
      {testing::Units({0xDBFF, 0x41}), "\"\xEF\xBF\xBD" "A\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonEscape(c.text), c.expected);
}

TEST(JsonUIntOrNull, AllOnesIsNull) {
  // All ones stands for no value, so 0 must remain a real number and the value one below the
  // marker must still print in full.
  EXPECT_EQ(JsonUIntOrNull(0xFFFFFFFFFFFFFFFFull), "null");
  EXPECT_EQ(JsonUIntOrNull(0), "0");
  EXPECT_EQ(JsonUIntOrNull(0xFFFFFFFFFFFFFFFEull), "18446744073709551614");
}

TEST(CapacityScreenResultToJson, EveryMemberInOrder) {
  EXPECT_EQ(CapacityScreenResultToJson(testing::SampleScreening()), kSampleScreeningJson);
}

TEST(CapacityScreenResultToJson, DefaultsAndStatusNames) {
  EXPECT_EQ(CapacityScreenResultToJson(CapacityScreenResult{}),
            R"J({"mode":"read_only","status":"not_run","declared_bytes":0,"scope_start_bytes":0,)J"
            R"J("estimated_real_bytes":0,"estimate_verified":false,"fake_capacity_suspected":false,)J"
            R"J("first_duplicate_offset":null,"reported_free_bytes":0,"real_free_bytes_estimate":0,)J"
            R"J("unreadable_tail_sectors":0,"bytes_read":0,"informative_samples":0,"completed":false,)J"
            R"J("detail":"","samples":[],"unreadable_sector_offsets":[]})J");
  struct Case {
    std::uint32_t status;
    const char* name;
  } cases[] = {{0, "not_run"},      {1, "no_evidence"}, {2, "suspected"},   {3, "inconclusive"},
               {4, "read_error"},   {5, "cancelled"},   {6, "inconclusive"}, {0xFFFFFFFF, "inconclusive"}};
  // Both 6 and 0xFFFFFFFF fall back to inconclusive, not to not_run, so an unknown status does not
  // read as a screening that never ran.
  for (const Case& c : cases) {
    CapacityScreenResult result;
    result.status = static_cast<CapacityScreenStatus>(c.status);
    result.first_duplicate_offset = 0;
    // This is 2 to the power 33, so a writer that narrowed to 32 bits would print 0.
    result.estimated_real_bytes = 8589934592ull;
    result.fake_capacity_suspected = true;
    const std::string json = CapacityScreenResultToJson(result);
    EXPECT_NE(json.find(std::string("\"status\":\"") + c.name + "\""), std::string::npos) << c.status;
    EXPECT_NE(json.find("\"estimated_real_bytes\":8589934592,\"estimate_verified\":false,"
                        "\"fake_capacity_suspected\":true,\"first_duplicate_offset\":0,"),
              std::string::npos);
  }
}

TEST(CapacityWriteResultToJson, EveryMemberInOrder) {
  EXPECT_EQ(CapacityWriteResultToJson(testing::SampleWriteResult()),
            R"J({"mode":"destructive_full_disk","status":"capacity_aliasing","passed":false,)J"
            R"J("declared_bytes":8053063680,"written_bytes":8053063680,"verified_bytes":4294967296,)J"
            R"J("first_error_offset":4294967296,"aliased_from_offset":0,"destructive_write_started":true,)J"
            R"J("detail":"偏移 4294967296 处读到偏移 0 的标记"})J");
  EXPECT_EQ(CapacityWriteResultToJson(CapacityWriteResult{}),
            R"J({"mode":"destructive_full_disk","status":"not_run","passed":false,"declared_bytes":0,)J"
            R"J("written_bytes":0,"verified_bytes":0,"first_error_offset":null,"aliased_from_offset":null,)J"
            R"J("destructive_write_started":false,"detail":""})J");
}

TEST(CapacityWriteResultToJson, StatusNamesAndPassedFlag) {
  struct Case {
    std::uint32_t status;
    const char* prefix;
  } cases[] = {
      {0, R"("status":"not_run","passed":false)"},          {1, R"("status":"passed","passed":true)"},
      {2, R"("status":"capacity_aliasing","passed":false)"}, {3, R"("status":"data_mismatch","passed":false)"},
      {4, R"("status":"read_error","passed":false)"},        {5, R"("status":"write_error","passed":false)"},
      {6, R"("status":"cancelled","passed":false)"},         {7, R"("status":"rejected","passed":false)"},
      {8, R"("status":"rejected","passed":false)"},
  };
  // The passed flag follows from the status alone, and of these values just 1 gives true. The
  // unknown value 8 is reported as rejected.
  for (const Case& c : cases) {
    CapacityWriteResult result;
    result.status = static_cast<CapacityWriteStatus>(c.status);
    EXPECT_NE(CapacityWriteResultToJson(result).find(c.prefix), std::string::npos) << c.status;
  }
  // A pass that wrote less than declared still reports the status as stored.
  CapacityWriteResult short_pass;
  short_pass.status = CapacityWriteStatus::Passed;
  short_pass.declared_bytes = 4096;
  short_pass.written_bytes = 2048;
  EXPECT_NE(CapacityWriteResultToJson(short_pass).find(R"("passed":true,"declared_bytes":4096,"written_bytes":2048)"),
            std::string::npos);
}

TEST(AnalysisReportToJson, Fat32ReportEveryMemberInOrder) {
  EXPECT_EQ(AnalysisReportToJson(testing::SampleFat32Report()), kSampleFat32Json);
}

TEST(AnalysisReportToJson, NtfsDetailsReplaceFat32) {
  const std::string json = AnalysisReportToJson(testing::SampleNtfsReport());
  // The expected text joins the end of the volume object to the ntfs object, which pins its place
  // as well as its content.
  EXPECT_NE(json.find(R"J("volume_serial":"0x12345678ABCDEF01","structurally_valid":true,"windows_compatible":true},)J" +
                      kSampleNtfsObject),
            std::string::npos)
      << json;
  EXPECT_EQ(json.find("\"fat32\""), std::string::npos);
}

TEST(AnalysisReportToJson, NoDetailsGoStraightFromVolumeToScan) {
  AnalysisReport report;
  const std::string json = AnalysisReportToJson(report);
  // With neither file system detail present, the volume object is followed at once by scan, with
  // no empty or null fat32 or ntfs member between them.
  EXPECT_NE(json.find(R"J("volume":{"type":"Unknown","partition_start":0,"bytes_per_sector":0,)J"
                      R"J("sectors_per_cluster":0,"cluster_bytes":0,"total_sectors":0,"volume_bytes":0,)J"
                      R"J("total_clusters":0,"volume_label":"","volume_serial":"0x0","structurally_valid":false,)J"
                      R"J("windows_compatible":false},"scan":{"file_count":0,"dir_count":0,"total_bytes":0,)J"
                      R"J("allocated_bytes":0,"extensions":[],"largest_files":[]},"integrity":{)J"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"J(,"issues":[]})J"), std::string::npos);
  EXPECT_EQ(json.substr(0, 9), R"J({"disk":{)J");
}

TEST(AnalysisReportToJson, IssueSeverityOutsideTheEnumeration) {
  AnalysisReport report;
  // Neither number is named in its enumeration, so the code, the severity and both messages take
  // their fallback texts.
  report.issues = {{static_cast<IssueCode>(99), static_cast<Severity>(5), L""}};
  EXPECT_NE(AnalysisReportToJson(report).find(
                R"J("issues":[{"code":"Unknown","severity":"?","detail":"","message_zh":"未知问题",)J"
                R"J("message_en":"Unknown issue"}]})J"),
            std::string::npos);
}

TEST(PartitionAnalysisReportToJson, EveryPartitionWithItsAnalysis) {
  const PartitionAnalysisReport run = testing::SampleRun();
  const std::string json = PartitionAnalysisReportToJson(run);
  // Ends with the brace of partition 0 and a comma, so the prefix check also proves that the first
  // analysis is embedded unchanged and that another partition follows.
  const std::string head =
      R"J({"scope":"all_supported_partitions","completed":false,"cancelled":false,)J"
      R"J("error":"分区 3 检测失败 / partition 3 failed","device_path":"\\\\.\\PhysicalDrive3","partitions":[)J"
      R"J({"partition_index":0,"start_offset_bytes":1048576,"size_bytes":524288000,"status":"Completed",)J"
      R"J("error":"","analysis":)J" +
      kSampleFat32Json + "},";
  EXPECT_EQ(json.substr(0, head.size()), head);
  // Skipped and failed partitions still carry an analysis object, so a reader finds the member
  // there as well as in completed ones.
  EXPECT_NE(json.find(R"J({"partition_index":2,"start_offset_bytes":1573912576,"size_bytes":2097152,)J"
                      R"J("status":"Skipped (unsupported file system or partition type)","error":"",)J"
                      R"J("analysis":{"disk":)J"),
            std::string::npos);
  EXPECT_NE(json.find(R"J("volume":{"type":"exFAT",)J"), std::string::npos);
  EXPECT_NE(json.find(R"J({"partition_index":3,"start_offset_bytes":1576009728,"size_bytes":2097152,)J"
                      R"J("status":"Failed","error":"读取引导扇区失败","analysis":{)J"),
            std::string::npos);
  EXPECT_EQ(json.substr(json.size() - 3), "}]}");

  // Both completed and cancelled are set, which shows that each is copied on its own and neither
  // is derived from the other. With no partitions, the array is still written as [].
  PartitionAnalysisReport selected;
  selected.selected_volume = true;
  selected.completed = true;
  selected.cancelled = true;
  EXPECT_EQ(PartitionAnalysisReportToJson(selected),
            R"J({"scope":"selected_volume","completed":true,"cancelled":true,"error":"","device_path":"",)J"
            R"J("partitions":[]})J");
}

TEST(PartitionAnalysisReportToJson, StatusTextsInEnglish) {
  struct Case {
    std::uint32_t status;
    const char* text;
  } cases[] = {{0, "Not run"}, {1, "Completed"}, {2, "Skipped (unsupported file system or partition type)"},
               {3, "Failed"},  {4, "Cancelled; incomplete"}, {9, "Not run"}};
  // The unknown value 9 falls back to Not run, unlike the screening status, whose fallback is
  // inconclusive.
  for (const Case& c : cases) {
    PartitionAnalysisReport run;
    run.partitions.resize(1);
    run.partitions[0].status = static_cast<PartitionStatus>(c.status);
    EXPECT_NE(PartitionAnalysisReportToJson(run).find(std::string("\"status\":\"") + c.text + "\""),
              std::string::npos)
        << c.status;
  }
}

}  // namespace
}  // namespace qorvex
