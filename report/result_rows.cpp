/*
 * Builds the rows that describe a disk or image, formats the size, offset and bus texts used in
 * grid rows, and picks the rows for the issues list. The device rows all go through one helper,
 * which localizes the labels and replaces an empty value with a standard text, so its callers
 * signal a missing fact by passing an empty string. No state is kept here between calls.
 */
#include "report/result_rows.h"

#include <algorithm>
#include <iterator>

#include "engine/core/text.h"
#include "report/number_text.h"

namespace qorvex {
namespace {

std::wstring NotReported(ReportLanguage language) { return Localize(language, L"未提供", L"Not reported"); }

// The state passed in stays as it is even when the value is empty, so a missing serial is still an
// Information row and does not count as a problem.
void AddDeviceRow(std::vector<ResultRow>& rows, ReportLanguage language, const wchar_t* key, const wchar_t* chinese,
                  const wchar_t* english, const std::wstring& value, ResultRowState state) {
  ResultRow row;
  row.key = key;
  row.group = Localize(language, L"磁盘信息", L"Device");
  row.item = Localize(language, chinese, english);
  row.result = value.empty() ? NotReported(language) : value;
  row.state = state;
  row.severity = Severity::Warning;
  rows.push_back(std::move(row));
}

// Zero gives an empty text, which AddDeviceRow then shows as not reported instead of "0 B".
std::wstring SectorSizeText(std::uint32_t size) { return size == 0 ? std::wstring() : ToWideDecimal(size) + L" B"; }

}  // namespace

std::wstring FormatSizeWithBytes(std::uint64_t bytes, ReportLanguage language) {
  return GibibyteText(bytes, 2) + L" GiB (" + ToWideDecimal(bytes) + L" " + Localize(language, L"字节", L"bytes") + L")";
}

// With 512-byte sectors, 1049088 = 2049 x 512 ends in "LBA 2049", while 1049000 leaves a remainder
// of 424 and gets no LBA part. Testing for zero first also keeps the modulo from dividing by zero.
std::wstring FormatOffset(std::uint64_t bytes, std::uint32_t sectorSize) {
  std::wstring text = ToWideDecimal(bytes) + L" bytes / 0x" + HexDigits(bytes, true);
  if (sectorSize != 0 && bytes % sectorSize == 0) text += L" / LBA " + ToWideDecimal(bytes / sectorSize);
  return text;
}

// A number without a case keeps its value in the text, so 9 reads "BusType 9".
std::wstring BusTypeName(std::uint32_t busType, ReportLanguage language) {
  switch (busType) {
    case 0: return NotReported(language);
    case 1: return L"SCSI";
    case 3: return L"ATA";
    case 7: return L"USB";
    case 8: return L"RAID";
    case 11: return L"SATA";
    case 12: return L"SD";
    case 13: return L"MMC";
    case 14: return Localize(language, L"虚拟设备", L"Virtual");
    case 17: return L"NVMe";
    default: return L"BusType " + ToWideDecimal(busType);
  }
}

std::vector<ResultRow> BuildDeviceRows(const DiskInfo& disk, bool isImage, ReportLanguage language) {
  using State = ResultRowState;
  std::vector<ResultRow> rows;
  rows.reserve(9);
  const std::wstring not_applicable = Localize(language, L"不适用（镜像文件）", L"Not applicable (image)");
  // For a device, an empty path means that none is described, so the disk number and the removable
  // flag are then reported as missing instead of being shown as facts.
  const bool has_path = !disk.device_path.empty();

  if (isImage) {
    AddDeviceRow(rows, language, L"device.number", L"磁盘编号", L"Disk number", not_applicable, State::NotApplicable);
  } else {
    AddDeviceRow(rows, language, L"device.number", L"磁盘编号", L"Disk number",
                 has_path ? ToWideDecimal(disk.disk_number) : std::wstring(), State::Information);
  }
  AddDeviceRow(rows, language, L"device.path", L"设备或镜像路径", L"Device / image path", disk.device_path,
               State::Information);

  std::wstring model;
  // The separating space is added only when both parts exist, so a lone product name gets no
  // leading blank.
  if (disk.vendor.empty()) {
    model = disk.product;
  } else if (disk.product.empty()) {
    model = disk.vendor;
  } else {
    model = disk.vendor + L" " + disk.product;
  }
  AddDeviceRow(rows, language, L"device.model", L"厂商与型号", L"Vendor / model", model, State::Information);
  AddDeviceRow(rows, language, L"device.serial", L"序列号", L"Serial", disk.serial, State::Information);

  const std::wstring size = disk.size_bytes == 0 ? std::wstring() : FormatSizeWithBytes(disk.size_bytes, language);
  if (isImage) {
    AddDeviceRow(rows, language, L"device.size", L"镜像声明范围", L"Image scope size", size, State::Information);
  } else {
    AddDeviceRow(rows, language, L"device.size", L"设备声明容量", L"Declared device size", size, State::Information);
  }

  AddDeviceRow(rows, language, L"device.bus", L"接口类型", L"Bus",
               isImage ? not_applicable : BusTypeName(disk.bus_type, language), State::Information);
  AddDeviceRow(rows, language, L"device.logical_sector", L"逻辑扇区大小", L"Logical sector size",
               SectorSizeText(disk.logical_sector_size), State::Information);
  if (isImage) {
    AddDeviceRow(rows, language, L"device.physical_sector", L"物理扇区大小", L"Physical sector size", not_applicable,
                 State::NotApplicable);
  } else {
    AddDeviceRow(rows, language, L"device.physical_sector", L"物理扇区大小", L"Physical sector size",
                 SectorSizeText(disk.physical_sector_size), State::Information);
  }

  std::wstring kind;
  if (isImage) {
    kind = Localize(language, L"镜像文件", L"Image file");
  } else if (has_path) {
    kind = disk.removable ? Localize(language, L"可移动设备", L"Removable") : Localize(language, L"固定设备", L"Fixed");
  }
  AddDeviceRow(rows, language, L"device.removable", L"设备类型", L"Device type", kind, State::Information);
  return rows;
}

std::vector<ResultRow> CollectIssueRows(const std::vector<ResultRow>& rows) {
  std::vector<ResultRow> issues;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(issues), [](const ResultRow& row) {
    return row.state == ResultRowState::Problem && row.severity != Severity::Info;
  });
  // Only Error against everything else is compared, so the other rows tie and the stable sort
  // keeps their order: Warning A, Error B, Warning C, Error D becomes B, D, A, C.
  std::stable_sort(issues.begin(), issues.end(), [](const ResultRow& a, const ResultRow& b) {
    return a.severity == Severity::Error && b.severity != Severity::Error;
  });
  return issues;
}

}  // namespace qorvex
