// The analyses of one open reader: the partition list, every partition (or the
// one behind a drive letter) through its file-system scanner, and the
// whole-device capacity screening.  The engine object forwards to these with
// the reader it owns; a null reader stands for an engine object that is not
// open.
#pragma once

#include <string>
#include <vector>

#include "engine/core/records.h"
#include "engine/io/random_reader.h"

namespace qorvex {

bool ListPartitionsOn(IRandomReader* reader, std::vector<PartitionEntry>* partitions, std::wstring* error);

// Null volume: every partition; a volume: only the partition that starts at
// its offset.
bool AnalyzePartitionsOn(IRandomReader* reader, const AnalyzeOptions& options, const VolumeListItem* volume,
                         PartitionAnalysisReport* report, std::wstring* error);

bool CheckCapacityOn(IRandomReader* reader, const AnalyzeOptions& options, CapacityScreenResult* result,
                     std::vector<Issue>* issues, std::wstring* error);

}  // namespace qorvex
