// The protected-path filter of one partition's analysis: replaces protected
// paths in the file lists by numbered aliases and diagnostic texts that
// mention protected storage by a fixed notice.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/records.h"

namespace qorvex {

inline constexpr wchar_t kProtectedDiagnosticText[] = L"[protected diagnostic: path and filename hidden]";

class PathMasker {
 public:
  // Registers the marker files of the report's file lists, takes the
  // report's protected folders and numbers the aliases in list order.
  explicit PathMasker(AnalysisReport& report);

  // Masks the report's file lists and texts and empties its protected folders.
  void Apply(AnalysisReport& report);

  // The alias of a protected path (the same alias for the same path), or the
  // path unchanged.
  std::wstring MaskPath(const std::wstring& path);
  // The protected-diagnostic notice when the text mentions protected storage,
  // or the text unchanged.
  std::wstring MaskText(const std::wstring& text) const;

 private:
  std::uint32_t slot_ = 0;
  bool IsInProtectedFolder(const std::wstring& normalised_path) const;

  std::vector<std::wstring> protected_folders_;  // normalised
  // The same folders for lookup: a volume may mark many folders, and every
  // listed path is tested against all of them.
  std::unordered_set<std::wstring> folder_set_;
  bool root_protected_ = false;  // a marker in the root protects everything
  std::map<std::wstring, std::wstring> aliases_;
};

}  // namespace qorvex
