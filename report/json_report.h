// The JSON report: compact UTF-8 documents of an analysis run, one analysed
// partition, a capacity screening and a write verification.  Keys and
// enumerated values are fixed English identifiers; nothing depends on the
// report language or the locale.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/records.h"

namespace qorvex {

std::string PartitionAnalysisReportToJson(const PartitionAnalysisReport& report);
std::string AnalysisReportToJson(const AnalysisReport& report);
std::string CapacityScreenResultToJson(const CapacityScreenResult& result);
std::string CapacityWriteResultToJson(const CapacityWriteResult& result);

// The text as a quoted JSON string: UTF-8, short escapes for \b \t \n \f \r,
// \uXXXX for the other control bytes, every other byte copied.
std::string JsonEscape(const std::wstring& text);

// null for an all-ones offset (none), else the decimal number.
std::string JsonUIntOrNull(std::uint64_t value);

}  // namespace qorvex
