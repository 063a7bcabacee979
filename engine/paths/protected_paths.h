// The protected-path filter: masks paths of protected storage in analysis
// results before they leave the engine.
#pragma once

#include <string>

#include "engine/core/records.h"

namespace qorvex {

// Records the folder of a protection marker file in the report's transient
// protected_folders (scanners call it for every file they list).
void RegisterProtectedFolder(const std::wstring& path, AnalysisReport* report);
// Masks one partition's analysis and its error text.
void SanitizePartitionAnalysis(AnalysisReport* report, std::wstring* error);
// Masks every partition of a run, their error texts, the run's error text and
// the caller's text.
void SanitizeReport(PartitionAnalysisReport* report, std::wstring* error);

}  // namespace qorvex
