/*
 * Replaces protected paths in a report with numbered aliases, and texts that mention them with a
 * fixed notice. The constructor goes over the file lists first to find marker files and then, with
 * all folders known, to number the aliases. Apply comes afterwards, because it overwrites the
 * paths the constructor reads and empties the report's folder list. The masker keeps its own
 * folders and aliases, so it can still filter further texts after that.
 */
#include "engine/paths/path_masker.h"

#include <algorithm>
#include <string_view>

#include "engine/core/text.h"
#include "engine/paths/protected_paths.h"
#include "engine/paths/protected_rules.h"
#include "engine/paths/protection_markers.h"

namespace qorvex {
namespace {

// The file lists the filter treats, in the order aliases are numbered.
template <typename Visit>
void ForEachListedFile(AnalysisReport& report, Visit visit) {
  // Reordering these lists would change which alias number a path receives.
  for (auto* list : {&report.file_list, &report.largest_files, &report.integrity.truncated_list,
                     &report.integrity.over_allocated_list, &report.integrity.bad_cluster_list,
                     &report.integrity.no_eoc_list}) {
    for (FileEntry& file : *list) visit(file);
  }
}

// Characters that end a token of a diagnostic text: white space, ASCII
// quotes, brackets and separators, and the full-width separators of Chinese
// messages.  The full-width opening parenthesis is deliberately not one.
bool IsDelimiter(wchar_t ch) {
  // The backslash is included so that a path inside a message splits into its components. The
  // slash is not, because callers pass normalised text. The dot is not either, so a name keeps its
  // extension.
  switch (ch) {
    case L'\t': case L'\n': case L'\r': case L' ': case L'"': case L'\'': case L'(': case L')':
    case L',': case L':': case L';': case L'[': case L'\\': case L']':
    case L'\xFF09': case L'\xFF0C': case L'\xFF1A': case L'\xFF1B': case L'\x3002':
      return true;
    default:
      return false;
  }
}

// Accepts only whole matches: the folder "a\bc" is found in "open a\bc\d" but not in "open a\bcd".
// After a rejected match the search moves on by one character, so overlapping occurrences are
// still tried.
bool MentionsFolder(const std::wstring& text, const std::wstring& folder) {
  for (std::size_t pos = text.find(folder); pos != std::wstring::npos; pos = text.find(folder, pos + 1)) {
    const std::size_t end = pos + folder.size();
    if ((pos == 0 || IsDelimiter(text[pos - 1])) && (end == text.size() || IsDelimiter(text[end]))) return true;
  }
  return false;
}

// The longest text IsProtectedExtension can accept; longer candidates need no test.
std::size_t LongestProtectedExtension() {
  const ProtectionMarkers& markers = ActiveProtectionMarkers();
  std::size_t longest = 0;
  for (const auto& extension : markers.protected_extensions) longest = std::max(longest, extension.size());
  // One digit follows the prefix, hence the extra character. Lengths here include the leading dot.
  for (const auto& prefix : markers.numbered_extension_prefixes) longest = std::max(longest, prefix.size() + 1);
  return longest;
}

bool MentionsProtectedExtension(const std::wstring& text) {
  const std::size_t longest = LongestProtectedExtension();
  // Each dot starts a candidate that runs to the next delimiter, so "a.b.c" tries ".b.c" and then
  // ".c".
  for (std::size_t dot = text.find(L'.'); dot != std::wstring::npos; dot = text.find(L'.', dot + 1)) {
    std::size_t end = dot + 1;
    while (end < text.size() && end - dot <= longest && !IsDelimiter(text[end])) ++end;
    // The scan stops one character past the limit, which marks the candidate as too long without
    // reading the rest of it.
    if (end - dot > longest) continue;
    if (IsProtectedExtension(std::wstring_view(text).substr(dot, end - dot))) return true;
  }
  return false;
}

// 42 at width 6 gives "000042"; a number wider than that keeps all its digits.
std::wstring ZeroPadded(std::uint64_t value, std::size_t width) {
  std::wstring digits = ToWideDecimal(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), L'0');
  return digits;
}

}  // namespace

PathMasker::PathMasker(AnalysisReport& report) : slot_(report.partition.index) {
  // All markers must be registered before any path is masked, since a marker file may be listed
  // after other files of its folder.
  ForEachListedFile(report, [&](FileEntry& file) { RegisterProtectedFolder(file.path, &report); });
  protected_folders_.reserve(report.protected_folders.size());
  for (const std::wstring& folder : report.protected_folders) {
    protected_folders_.push_back(NormalizePath(folder, true));
    // An empty folder is the root itself.
    root_protected_ |= protected_folders_.back().empty();
    folder_set_.insert(protected_folders_.back());
  }
  // Called for its side effect on `aliases_`; the returned text is dropped and the report's paths
  // stay as they are.
  ForEachListedFile(report, [&](FileEntry& file) { MaskPath(file.path); });
}

void PathMasker::Apply(AnalysisReport& report) {
  ForEachListedFile(report, [&](FileEntry& file) { file.path = MaskPath(file.path); });
  for (Issue& issue : report.issues) issue.detail = MaskText(issue.detail);
  for (std::wstring& text : report.integrity.cross_link_details) text = MaskText(text);
  for (std::wstring& text : report.integrity.directory_errors) text = MaskText(text);
  // Left in place, this list would carry the real folder paths out with the report.
  report.protected_folders.clear();
}

// The path is one of the folders or lies below one: the path itself or one
// of the parts of it that end before a "\" is a protected folder.
bool PathMasker::IsInProtectedFolder(const std::wstring& normalised_path) const {
  if (root_protected_) return true;
  if (folder_set_.empty()) return false;
  // For "a\b\c" the lookups are the whole path, then "a", then "a\b", so the cost follows the
  // depth of the path and not the number of folders.
  if (folder_set_.count(normalised_path)) return true;
  for (std::size_t slash = normalised_path.find(L'\\'); slash != std::wstring::npos;
       slash = normalised_path.find(L'\\', slash + 1)) {
    if (folder_set_.count(normalised_path.substr(0, slash))) return true;
  }
  return false;
}

std::wstring PathMasker::MaskPath(const std::wstring& path) {
  const std::wstring normalised = NormalizePath(path, true);
  if (!IsProtectedPath(normalised) && !IsInProtectedFolder(normalised)) return path;

  // The rules above saw lower-case text, but the key keeps its case: "a/B" and "a\B" share an
  // alias, while "a\b" gets another.
  std::wstring key = NormalizePath(path, false);
  const auto found = aliases_.find(key);
  if (found != aliases_.end()) return found->second;
  // The number comes from the map size before insertion: with slot 2 and four aliases so far, the
  // result is "[protected path 2:000005]".
  std::wstring alias = L"[protected path " + ToWideDecimal(slot_) + L":" + ZeroPadded(aliases_.size() + 1, 6) + L"]";
  aliases_.emplace(std::move(key), alias);
  return alias;
}

std::wstring PathMasker::MaskText(const std::wstring& text) const {
  if (text.empty()) return text;
  const std::wstring normalised = NormalizePath(text, true);
  // Testing the text as one path first catches components that contain spaces or brackets, which
  // the token loop below would break apart.
  bool is_protected = IsProtectedPath(normalised);

  bool context = false;
  std::size_t begin = 0;
  // Once a recycle name has been seen, `context` stays set for the rest of the text, even across
  // delimiters that do not belong to a path.
  while (!is_protected) {
    std::size_t end = begin;
    while (end < normalised.size() && !IsDelimiter(normalised[end])) ++end;
    const std::wstring_view token = std::wstring_view(normalised).substr(begin, end - begin);
    if (IsProtectedComponent(token, context)) is_protected = true;
    if (IsRecycleContextName(token)) context = true;
    if (end >= normalised.size()) break;
    begin = end + 1;
  }

  // Folders are searched for one by one, as a set lookup cannot find them inside a text. An empty
  // entry protects every text that is not empty.
  for (std::size_t i = 0; !is_protected && i < protected_folders_.size(); ++i) {
    is_protected = protected_folders_[i].empty() || MentionsFolder(normalised, protected_folders_[i]);
  }
  for (const std::wstring& needle : ActiveProtectionMarkers().diagnostic_substrings) {
    if (is_protected) break;
    // An empty needle would be found in every text, so it is skipped.
    is_protected = !needle.empty() && normalised.find(needle) != std::wstring::npos;
  }
  if (!is_protected) is_protected = MentionsProtectedExtension(normalised);

  return is_protected ? std::wstring(kProtectedDiagnosticText) : text;
}

}  // namespace qorvex
