/*
 * Collects the folders that hold a marker file and applies a PathMasker to one analysis or to each
 * partition of a run. Each masker is built from an analysis, rewrites it and then filters the
 * error texts, in that order, because masking empties the folder list in the report.
 */
#include "engine/paths/protected_paths.h"

#include <algorithm>

#include "engine/paths/path_masker.h"
#include "engine/paths/protected_rules.h"
#include "engine/paths/protection_markers.h"

namespace qorvex {

void RegisterProtectedFolder(const std::wstring& path, AnalysisReport* report) {
  if (!report) return;
  const std::wstring normalised = NormalizePath(path, true);
  const std::size_t slash = normalised.rfind(L'\\');
  const std::wstring_view name =
      slash == std::wstring::npos ? std::wstring_view(normalised) : std::wstring_view(normalised).substr(slash + 1);
  if (name != ActiveProtectionMarkers().marker_file_name) return;
  // A marker directly in the root gives an empty folder, which PathMasker takes as protecting
  // everything.
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : normalised.substr(0, slash);
  auto& folders = report->protected_folders;
  if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
}

void SanitizePartitionAnalysis(AnalysisReport* report, std::wstring* error) {
  if (!report) return;
  PathMasker masker(*report);
  masker.Apply(*report);
  if (error) *error = masker.MaskText(*error);
}

void SanitizeReport(PartitionAnalysisReport* report, std::wstring* error) {
  if (!report) return;
  for (PartitionAnalysis& partition : report->partitions) {
    PathMasker masker(partition.analysis);
    masker.Apply(partition.analysis);
    partition.error = masker.MaskText(partition.error);
    // The run's texts may mention any partition, so they pass through every masker. Repeating this
    // is harmless: a replaced text can only become the same notice again.
    report->error = masker.MaskText(report->error);
    if (error) *error = masker.MaskText(*error);
  }
}

}  // namespace qorvex
