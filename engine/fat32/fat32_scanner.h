// The FAT32 scanner: directory walk with long names, cluster chains, usage
// counts, cross-links, data samples, statistics and the volume's screening.
#pragma once

#include <string>

#include "engine/core/records.h"
#include "engine/io/random_reader.h"
#include "engine/mbr/boot_structures.h"

namespace qorvex {

bool ScanFat32(IRandomReader& reader, const Fat32Volume& volume, const AnalyzeOptions& options,
               AnalysisReport* report, std::wstring* error);

}  // namespace qorvex
