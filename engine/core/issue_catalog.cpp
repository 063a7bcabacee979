// The catalogue of finding codes: each code's fixed name and its two titles.
#include <array>

#include "engine/core/text.h"

namespace qorvex {
namespace {

// A row borrows three string literals and owns nothing. Rows are filled by position, so swapping
// chinese and english here would still compile and would exchange the two languages in the titles.
struct CatalogEntry {
  const wchar_t* name;
  const wchar_t* chinese;
  const wchar_t* english;
};

// A row's position is its code: Find indexes straight into the table, so NoMbr, whose value is 4,
// has to be the fifth row. Nothing compares the names with the enumerators. One row too many fails
// to compile, but a forgotten row compiles: the rows after the gap move up by one and the last row
// is left with null pointers.
constexpr std::array<CatalogEntry, kIssueCodeCount> kCatalog = {{
    {L"Generic", L"一般问题", L"Generic issue"},
    {L"NotElevated", L"需要管理员权限", L"Administrator privileges required"},
    {L"OpenDeviceFailed", L"打开设备失败", L"Failed to open device"},
    {L"ReadFailed", L"读取失败", L"Read failed"},
    {L"NoMbr", L"没有 MBR", L"No MBR found"},
    {L"NoPartition", L"没有可用分区", L"No usable partition"},
    {L"UnsupportedGpt", L"暂不支持 GPT", L"GPT is not supported in v1"},
    {L"UnsupportedFileSystem", L"不支持的文件系统", L"Unsupported file system"},
    {L"InvalidBootSector", L"引导扇区无效", L"Invalid boot sector"},
    {L"OemNonAscii", L"OEM 字段非 ASCII", L"OEM field is not ASCII"},
    {L"MediaFat0Mismatch", L"Media 与 FAT[0] 不一致", L"Media byte does not match FAT[0]"},
    {L"NonStandardJump", L"非标准跳转指令", L"Non-standard jump instruction"},
    {L"ReservedByteNonZero", L"保留字节非 0", L"Reserved byte is non-zero"},
    {L"BackupBootMismatch", L"备份引导扇区不一致", L"Backup boot sector differs"},
    {L"FsInfoInvalid", L"FSInfo 签名无效", L"FSInfo signature is invalid"},
    {L"FatMirrorMismatch", L"FAT1/FAT2 不一致", L"FAT1 and FAT2 differ"},
    {L"FatFreeCountMismatch", L"FAT 空闲簇与 FSInfo 不一致", L"FAT free count differs from FSInfo"},
    {L"DirectoryChainCycle", L"目录簇链存在环", L"Directory chain contains a cycle"},
    {L"DirectoryChainNoEoc", L"目录簇链未正常结束", L"Directory chain does not end with EOC"},
    {L"LfnChecksumMismatch", L"LFN 校验和不匹配", L"LFN checksum mismatch"},
    {L"OrphanLfn", L"孤立 LFN 项", L"Orphan LFN entry"},
    {L"FileTruncated", L"文件簇链被截断", L"File chain is truncated"},
    {L"FileOverAllocated", L"文件簇链过长", L"File chain is over-allocated"},
    {L"FileBadCluster", L"文件包含坏簇", L"File contains a bad cluster"},
    {L"FileNoEoc", L"文件簇链未正常结束", L"File chain does not end with EOC"},
    {L"CrossLinkedCluster", L"簇被多个文件共享", L"Cluster is cross-linked"},
    {L"CapacityDuplicateBlock", L"检测到重复数据块", L"Duplicate data block detected"},
    {L"CapacityTailUnreadable", L"分区尾部扇区不可读", L"Tail sectors are unreadable"},
    {L"CapacityHeuristicOnly", L"扩容检测为启发式", L"Capacity check is heuristic"},
    {L"NtfsFixupError", L"NTFS fixup 错误", L"NTFS fixup error"},
    {L"NtfsRecordInvalid", L"NTFS 记录无效", L"Invalid NTFS record"},
    {L"NtfsAttributeListIncomplete", L"NTFS 属性列表不完整", L"NTFS attribute list is incomplete"},
    {L"NtfsBitmapMismatch", L"NTFS $Bitmap 与分配统计不一致", L"NTFS $Bitmap differs from allocation stats"},
    {L"NtfsOrphanRecord", L"NTFS 孤儿记录", L"NTFS orphan record"},
    {L"NtfsHardLink", L"NTFS 硬链接", L"NTFS hard link"},
    {L"NtfsAds", L"NTFS 备用数据流", L"NTFS alternate data stream"},
    {L"NtfsCompressed", L"NTFS 压缩文件", L"NTFS compressed file"},
    {L"NtfsEncrypted", L"NTFS 加密文件", L"NTFS encrypted file"},
    {L"NtfsSparse", L"NTFS 稀疏文件", L"NTFS sparse file"},
    {L"NtfsReparsePoint", L"NTFS 重解析点", L"NTFS reparse point"},
    {L"NtfsVolumeDirty", L"NTFS 卷为 dirty", L"NTFS volume is dirty"},
    {L"NtfsMftMirrorMismatch", L"NTFS $MFTMirr 不一致", L"NTFS $MFTMirr differs"},
    {L"NtfsSystemFileSkipped", L"已跳过 NTFS 系统文件", L"NTFS system file skipped"},
    {L"DataSampleReadFailed", L"数据抽样读取失败", L"Data sample read failed"},
    {L"DataSampleHeaderInvalid", L"数据抽样文件头异常", L"Data sample header is invalid"},
    {L"Cancelled", L"分析已取消", L"Analysis cancelled"},
    {L"InternalError", L"内部错误", L"Internal error"},
}};

// The code is compared as an unsigned number with the table size, so 46 finds the last row and 47
// gives null. The result points into static data and is never freed.
const CatalogEntry* Find(IssueCode code) {
  const auto index = static_cast<std::uint32_t>(code);
  return index < kCatalog.size() ? &kCatalog[index] : nullptr;
}

}  // namespace

// The name is the same for all report languages. A value outside the table gives Unknown rather
// than null, so the result can be used as a string directly.
const wchar_t* IssueCodeName(IssueCode code) {
  const CatalogEntry* entry = Find(code);
  return entry ? entry->name : L"Unknown";
}

IssueTitle IssueTitles(IssueCode code) {
  const CatalogEntry* entry = Find(code);
  // Both languages are filled in even here, which lets IssueText build strings from the titles
  // without a null check.
  if (!entry) return {L"未知问题", L"Unknown issue"};
  return {entry->chinese, entry->english};
}

// The title is chosen by language first and the detail is added after it untranslated. NoPartition
// with the detail "disk 2" reads "No usable partition (disk 2)" in English.
std::wstring IssueText(const Issue& issue, ReportLanguage language) {
  const IssueTitle title = IssueTitles(issue.code);
  std::wstring text;
  if (language == ReportLanguage::English) {
    text = title.english;
  } else if (language == ReportLanguage::Bilingual) {
    // The first title is turned into a std::wstring because + cannot join two raw pointers.
    text = std::wstring(title.chinese) + L" / " + title.english;
  } else {
    // Chinese is also the result for a language value that matches no enumerator, as in Localize.
    text = title.chinese;
  }
  // An empty detail adds nothing, so no empty brackets appear after the title.
  if (!issue.detail.empty()) text += L" (" + issue.detail + L")";
  return text;
}

void AddIssue(std::vector<Issue>* issues, IssueCode code, Severity severity, const std::wstring& detail) {
  if (!issues) return;
  // Findings keep the order of the calls and are not checked for duplicates, so one code can
  // appear several times with different details.
  issues->push_back(Issue{code, severity, detail});
}

}  // namespace qorvex
