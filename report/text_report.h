// The text report: plain wide text with LF line ends for the report view,
// the clipboard and the exported text file.  In Bilingual the partition,
// screening and write-verification writers give the whole Chinese text, an
// empty line and the whole English text.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/records.h"

namespace qorvex {

std::wstring PartitionAnalysisReportToText(const PartitionAnalysisReport& report, ReportLanguage language);
std::wstring AnalysisReportToText(const AnalysisReport& report, ReportLanguage language);
std::wstring CapacityScreenResultToText(const CapacityScreenResult& result, ReportLanguage language);
std::wstring CapacityWriteResultToText(const CapacityWriteResult& result, ReportLanguage language);

std::wstring PartitionStatusText(PartitionStatus status, ReportLanguage language);

// '0.500 GiB (536870912 bytes)', the same in every language.
std::wstring FormatSize(std::uint64_t bytes);

// "0x" and upper-case hexadecimal digits without leading zeros.
std::wstring FormatHex(std::uint64_t value);

// "yes" / "no" in English, "是" / "否" otherwise.
std::wstring YesNoText(bool value, ReportLanguage language);

}  // namespace qorvex
