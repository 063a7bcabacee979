// Grid rows of a read-only capacity screening and of a write verification.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/records.h"
#include "report/result_rows.h"

namespace qorvex {

// The verdict, the sample and tail-sector evidence, the scope and the
// limits of a screening.  sectorSize only adds the LBA to offsets; callers
// that show an incomplete run pass a copy with `completed` cleared.
std::vector<ResultRow> BuildCapacityRows(const CapacityScreenResult& result, std::uint32_t sectorSize,
                                         ReportLanguage language);

// The outcome, the byte coverage and the first error of a write verification.
std::vector<ResultRow> BuildWriteVerificationRows(const CapacityWriteResult& result, ReportLanguage language);

}  // namespace qorvex
