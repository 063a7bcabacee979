// The NTFS scanner: MFT record statistics, attribute lists, extents and
// cross-links, $Bitmap, $BadClus, $Volume, $MFTMirr, orphans and the volume's
// screening.
#pragma once

#include <string>

#include "engine/core/records.h"
#include "engine/io/random_reader.h"

namespace qorvex {

bool ScanNtfs(IRandomReader& reader, const PartitionEntry& partition, const AnalyzeOptions& options,
              AnalysisReport* report, std::wstring* error);

}  // namespace qorvex
