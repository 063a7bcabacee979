/*
 * Checks how protected paths are recognised and swapped for numbered aliases, and how texts that
 * mention them are swapped for one fixed notice. Most tests run on a small synthetic marker table
 * held by the fixture, build a report in memory, pass it through SanitizePartitionAnalysis or
 * SanitizeReport and compare its lists and texts afterwards. An alias holds the partition index
 * and a six-digit number, so the order in which lists are filled and visited is part of what is
 * asserted. The last test works without the fixture and checks the shape of the built-in table.
 */
#include "engine/paths/protected_paths.h"

#include <gtest/gtest.h>

#include "engine/core/text.h"
#include "engine/paths/path_masker.h"
#include "engine/paths/protected_rules.h"
#include "engine/paths/protection_markers.h"

namespace qorvex {
namespace {

// Synthetic markers, so that the tests depend on the rules and not on the
// values compiled into the program.
ProtectionMarkers SyntheticMarkers() {
  ProtectionMarkers markers;
  // Twelve characters, a dot and four more: the same shape that the last test demands of the
  // built-in name.
  markers.marker_file_name = L"vaultmarker1.flag";
  // Entries are in lower case, like the paths that NormalizePath(path, true) hands to the rules.
  markers.protected_extensions = {L".vlt", L".cage"};
  // Completed by one digit from 0 to 8, so .vpk0 and .vpk8 match while .vpk9 and .vpk10 do not.
  markers.numbered_extension_prefixes = {L".vpk"};
  markers.hidden_folder_names = {L"hide.{0000-1111}"};
  // Three U+0001 characters followed by "x..", six characters in all.
  markers.control_character_names = {std::wstring(3, L'\x0001') + L"x.."};
  // Prefix and suffix enclose a run of at least one digit: cage-123-box matches, cage-1x-box does
  // not.
  markers.hidden_folder_patterns = {{L"cage-", L"-box"}};
  // Built like the folder pattern, as in hide~12.{00, but such a short form counts only below a
  // context folder. The same holds for short_names.
  markers.short_name_patterns = {{L"hide~", L".{00"}};
  markers.short_names = {L"hidden~1"};
  // Folders that switch the short forms on for the components after them. The tests also expect
  // $recycle.bin and recycled to do so, although neither is listed here.
  markers.context_names = {L"#ctx#", L"cx~1"};
  // Looked for anywhere in a diagnostic text, even inside a longer word such as secret.{feed}ish.
  markers.diagnostic_substrings = {L"secret.{feed}"};
  return markers;
}

class ProtectedPathsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so the synthetic table is handed over
  // again before every test body.
  ScopedProtectionMarkers markers_{SyntheticMarkers()};
};

FileEntry File(const std::wstring& path, std::uint64_t size = 1) {
  FileEntry file;
  file.path = path;
  file.size_bytes = size;
  return file;
}

// The slot becomes the first number of each alias: slot 2 gives [protected path 2:000001]. The
// paths keep their order, which decides the second number.
AnalysisReport ReportWithFiles(std::uint32_t slot, const std::vector<std::wstring>& paths) {
  AnalysisReport report;
  report.partition.index = slot;
  for (const auto& path : paths) report.file_list.push_back(File(path));
  return report;
}

// Slashes and letter case are settled by NormalizePath before the rule is asked. Accepted rows
// stand beside near misses that fix the limits of a rule, so a change that widens or narrows one
// should turn at least one row red. The order of components matters too: #ctx#\hidden~1 is
// protected, hidden~1\#ctx# is not, because the context reaches only what follows it.
TEST_F(ProtectedPathsTest, RulesOverNormalisedPaths) {
  struct Case {
    const wchar_t* path;
    bool expected;
  };
  const Case cases[] = {
      {L"docs\\HIDE.{0000-1111}\\a.txt", true},    // hidden folder, any letter case
      {L"docs/hide.{0000-1111}", true},            // either slash
      {L"docs\\hide.{0000-11112}\\a.txt", false},  // not the same name
      {L"a\\cage-123-box\\b", true},               // folder pattern
      {L"a\\cage--box\\b", false},                 // the pattern needs a digit
      {L"a\\cage-1x-box\\b", false},               // and only digits
      {L"a\\\x0001\x0001\x0001x..\\b", true},      // control-character name
      {L"movie.VLT", true},                        // protected extension, upper case
      {L"box.vpk0", true},
      {L"box.vpk8", true},
      {L"box.vpk9", false},                        // digits 0 to 8 only
      {L"box.vpk10", false},                       // one digit only
      {L"box.vlt.txt", false},                     // the last extension counts
      {L"folder.vlt\\file", false},                // only the last component's extension
      {L"$recycle.bin\\hide~12.{00\\file", true},  // short form below a recycle bin
      {L"hide~12.{00\\file", false},               // and nowhere else
      {L"recycled\\s-1\\hidden~1\\x", true},       // context stays set for the rest
      {L"#ctx#\\hidden~1", true},                  // a context name of the table
      {L"hidden~1\\#ctx#", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    // The loop has a single assertion, so the path is added to its message to show which row
    // failed.
    EXPECT_EQ(IsProtectedPath(NormalizePath(c.path, true)), c.expected) << WideToUtf8(c.path);
  }
}

// U+00C4 has a lower-case form but must come through unchanged, since only A to Z are folded. With
// false as the second argument the letters stay as they are and the slash is still converted.
TEST_F(ProtectedPathsTest, NormalizePathChangesOnlySlashesAndAsciiLetters) {
  EXPECT_EQ(NormalizePath(L"A/b\\C\x00C4", true), L"a\\b\\c\x00C4");
  EXPECT_EQ(NormalizePath(L"A/b\\C", false), L"A\\b\\C");
}

// The folder of the marker is compared by whole components and after normalisation:
// DOCS/BOX/sub/deep.bin lies below docs\box, docs\boxes does not. Only masked paths use up a
// number, so free.txt at index 3 takes none and the folder itself at index 4 gets 000004.
TEST_F(ProtectedPathsTest, MarkerFileProtectsItsFolderOnly) {
  AnalysisReport report = ReportWithFiles(0, {L"docs\\box\\vaultmarker1.flag", L"docs\\box\\notes.txt",
                                              L"DOCS/BOX/sub/deep.bin", L"docs\\boxes\\free.txt", L"docs\\box"});
  // A null second argument means that there is no error text to mask.
  SanitizePartitionAnalysis(&report, nullptr);
  // Masked entries are replaced in place and not removed; the indexed checks below rely on all
  // five being there.
  ASSERT_EQ(report.file_list.size(), 5u);
  EXPECT_EQ(report.file_list[0].path, L"[protected path 0:000001]");
  EXPECT_EQ(report.file_list[1].path, L"[protected path 0:000002]");
  EXPECT_EQ(report.file_list[2].path, L"[protected path 0:000003]");
  EXPECT_EQ(report.file_list[3].path, L"docs\\boxes\\free.txt");
  EXPECT_EQ(report.file_list[4].path, L"[protected path 0:000004]");  // the folder itself
  // A folder name left in this list would still show docs\box in plain text after the paths were
  // hidden.
  EXPECT_TRUE(report.protected_folders.empty());
}

// Four calls with a report leave two entries. The first two normalise to the same docs\box,
// other.flag is not the marker name, and the marker without a folder part stands for the root. The
// call with a null report must simply return.
TEST_F(ProtectedPathsTest, ScannerRegistrationIsNormalisedAndKeptOnce) {
  AnalysisReport report;
  RegisterProtectedFolder(L"Docs/Box/VAULTMARKER1.FLAG", &report);
  RegisterProtectedFolder(L"docs\\box\\vaultmarker1.flag", &report);
  RegisterProtectedFolder(L"docs\\box\\other.flag", &report);
  RegisterProtectedFolder(L"vaultmarker1.flag", &report);
  RegisterProtectedFolder(L"vaultmarker1.flag", nullptr);
  EXPECT_EQ(report.protected_folders, (std::vector<std::wstring>{L"docs\\box", L""}));
}

// Neither a.txt nor dir\b.txt matches a rule by itself; they are masked only because the root is
// registered. The device error names no path and is replaced all the same, whereas
// IssueAndIntegrityTextsAreMasked expects the same text to survive when only docs\box is
// protected.
TEST_F(ProtectedPathsTest, RootMarkerMasksEveryPathAndEveryNonEmptyDetail) {
  AnalysisReport report = ReportWithFiles(2, {L"a.txt", L"dir\\b.txt"});
  RegisterProtectedFolder(L"vaultmarker1.flag", &report);  // as the scanner does
  report.issues.push_back({IssueCode::ReadFailed, Severity::Warning, L"读取目录簇失败: 设备错误"});
  report.issues.push_back({IssueCode::Generic, Severity::Info, L""});
  SanitizePartitionAnalysis(&report, nullptr);
  EXPECT_EQ(report.file_list[0].path, L"[protected path 2:000001]");
  EXPECT_EQ(report.file_list[1].path, L"[protected path 2:000002]");
  EXPECT_EQ(report.issues[0].detail, kProtectedDiagnosticText);
  EXPECT_EQ(report.issues[1].detail, L"");
}

// One counter runs through file_list, largest_files and then the integrity lists, and a path seen
// before keeps its alias. Here file_list gives 1 to a.vlt and 2 to big.cage, largest_files reuses
// 2 and 1, over.vlt gets 3, bad.vpk3 gets 4 and the differently spelled path gets 5. Visiting the
// lists in another order would change these numbers.
TEST_F(ProtectedPathsTest, AliasesAreSharedAcrossListsAndNumberedInListOrder) {
  AnalysisReport report = ReportWithFiles(1, {L"x\\hide.{0000-1111}\\a.vlt", L"free.txt", L"big.cage"});
  report.largest_files = {File(L"big.cage"), File(L"x\\hide.{0000-1111}\\a.vlt"), File(L"free.txt")};
  report.integrity.truncated_list = {File(L"x\\hide.{0000-1111}\\a.vlt")};
  report.integrity.over_allocated_list = {File(L"over.vlt")};
  report.integrity.bad_cluster_list = {File(L"bad.vpk3")};
  report.integrity.no_eoc_list = {File(L"X/HIDE.{0000-1111}/a.vlt")};  // another key: letter case and slash kept
  report.extensions = {{L"vlt", 2, 2}};
  SanitizePartitionAnalysis(&report, nullptr);

  EXPECT_EQ(report.file_list[0].path, L"[protected path 1:000001]");
  EXPECT_EQ(report.file_list[1].path, L"free.txt");
  EXPECT_EQ(report.file_list[2].path, L"[protected path 1:000002]");
  EXPECT_EQ(report.largest_files[0].path, L"[protected path 1:000002]");
  EXPECT_EQ(report.largest_files[1].path, L"[protected path 1:000001]");
  EXPECT_EQ(report.largest_files[2].path, L"free.txt");
  EXPECT_EQ(report.integrity.truncated_list[0].path, L"[protected path 1:000001]");
  EXPECT_EQ(report.integrity.over_allocated_list[0].path, L"[protected path 1:000003]");
  EXPECT_EQ(report.integrity.bad_cluster_list[0].path, L"[protected path 1:000004]");
  EXPECT_EQ(report.integrity.no_eoc_list[0].path, L"[protected path 1:000005]");
  // Statistics are not the filter's business.
  ASSERT_EQ(report.extensions.size(), 1u);
  EXPECT_EQ(report.extensions[0].extension, L"vlt");
}

TEST_F(ProtectedPathsTest, DiagnosticTexts) {
  AnalysisReport report = ReportWithFiles(0, {L"docs\\box\\vaultmarker1.flag"});
  // The only file of the report is a marker, and that is how the masker learns that docs\box is
  // protected; no folder was registered.
  PathMasker masker(report);
  struct Case {
    const wchar_t* text;
    bool masked;
  };
  // A text is masked for one of three reasons: it names the protected folder between delimiters,
  // it contains a path that the rules protect, or it contains a diagnostic substring. The literals
  // with \xFF08 and \xFF1A are split before docs because d is a hexadecimal digit and would
  // otherwise be read as part of the escape.
  const Case cases[] = {
      {L"读取目录簇失败: docs\\box 无法读取", true},         // between delimiters
      {L"抽样读取失败: x (docs\\box)", true},                // between parentheses
      {L"文件 docs\\box\\a.txt 截断", true},                 // a path below the folder
      {L"簇 9 被 mydocs\\boxes 与 a 共享", false},           // only inside longer words
      {L"前缀\xFF08" L"docs\\box\xFF09", false},             // U+FF08 is no delimiter
      {L"结尾\xFF1A" L"docs\\box\x3002", true},              // U+FF1A and U+3002 are
      {L"LFN 校验和不匹配，回退短名: cage-77-box\\A.TXT", true},  // a protected component
      {L"目录簇重复访问: $Recycle.Bin\\HIDE~3.{00", true},   // a short form in context
      {L"目录簇重复访问: HIDE~3.{00", false},                // out of context
      {L"文件 a.VLT 截断", true},                            // a protected extension
      {L"文件 a.vlt2 截断", false},
      {L"文件 a.vpk7: 截断", true},
      {L"note: secret.{feed}ish", true},                    // a diagnostic substring, anywhere
      {L"nothing to see here.", false},
  };
  for (const Case& c : cases) {
    const std::wstring text = c.text;
    // Masking is all or nothing: the result is either the fixed notice or the input, character for
    // character.
    EXPECT_EQ(masker.MaskText(text), c.masked ? std::wstring(kProtectedDiagnosticText) : text)
        << WideToUtf8(text);
  }
  EXPECT_EQ(masker.MaskText(L""), L"");
}

TEST_F(ProtectedPathsTest, IssueAndIntegrityTextsAreMasked) {
  AnalysisReport report = ReportWithFiles(0, {L"docs\\box\\vaultmarker1.flag", L"docs\\box\\a.txt", L"b.txt"});
  report.issues = {{IssueCode::LfnChecksumMismatch, Severity::Warning, L"LFN 校验和不匹配，回退短名: docs\\box\\A.TXT"},
                   {IssueCode::ReadFailed, Severity::Warning, L"读取目录簇失败: 设备错误"}};
  // One protected path is enough to replace the whole sentence, including the harmless b.txt in
  // it. The second text names only free files and stays.
  report.integrity.cross_link_details = {L"簇 5 被 b.txt 与 docs\\box\\a.txt 共享", L"簇 6 被 b.txt 与 c.txt 共享"};
  report.integrity.directory_errors = {L"docs\\box: 损坏"};
  std::wstring error = L"docs\\box\\a.txt 读取失败";
  SanitizePartitionAnalysis(&report, &error);

  EXPECT_EQ(report.issues[0].detail, kProtectedDiagnosticText);
  // Only the detail is replaced, so the kind of issue can still be told from its code.
  EXPECT_EQ(report.issues[0].code, IssueCode::LfnChecksumMismatch);
  EXPECT_EQ(report.issues[1].detail, L"读取目录簇失败: 设备错误");
  EXPECT_EQ(report.integrity.cross_link_details[0], kProtectedDiagnosticText);
  EXPECT_EQ(report.integrity.cross_link_details[1], L"簇 6 被 b.txt 与 c.txt 共享");
  EXPECT_EQ(report.integrity.directory_errors[0], kProtectedDiagnosticText);
  EXPECT_EQ(error, kProtectedDiagnosticText);
  // Standing beside a protected path in a masked text does not make b.txt protected.
  EXPECT_EQ(report.file_list[2].path, L"b.txt");
}

// After the first pass the marker entries are aliases themselves and protected_folders is empty,
// so a second pass can no longer learn which folders were protected. It therefore has to leave
// aliases and notices exactly as they are, without numbering anything again.
TEST_F(ProtectedPathsTest, SecondPassChangesNothing) {
  PartitionAnalysisReport run;
  run.partitions.resize(2);
  run.partitions[0].analysis = ReportWithFiles(0, {L"docs\\box\\vaultmarker1.flag", L"docs\\box\\a.txt", L"b.txt"});
  run.partitions[0].analysis.issues = {{IssueCode::ReadFailed, Severity::Warning, L"x docs\\box y"}};
  run.partitions[0].error = L"docs\\box 失败";
  run.partitions[1].analysis = ReportWithFiles(1, {L"vaultmarker1.flag", L"c.txt"});
  run.partitions[1].analysis.issues = {{IssueCode::Generic, Severity::Info, L"any detail"}};
  run.partitions[1].analysis.integrity.truncated_list = {File(L"c.txt")};

  // The analyzer's pass after each partition...
  for (auto& partition : run.partitions) SanitizePartitionAnalysis(&partition.analysis, &partition.error);
  // Taken by value, because SanitizeReport edits run in place and the comparison needs the state
  // before it.
  const PartitionAnalysisReport first = run;
  EXPECT_EQ(first.partitions[0].analysis.file_list[1].path, L"[protected path 0:000002]");
  // c.txt is masked only because the marker of partition 1 lies in its root.
  EXPECT_EQ(first.partitions[1].analysis.file_list[1].path, L"[protected path 1:000002]");
  EXPECT_EQ(first.partitions[1].analysis.integrity.truncated_list[0].path, L"[protected path 1:000002]");
  EXPECT_EQ(first.partitions[1].analysis.issues[0].detail, kProtectedDiagnosticText);
  EXPECT_EQ(first.partitions[0].error, kProtectedDiagnosticText);

  // ...and the worker's pass over the whole run find aliases and change nothing.
  run.error = L"部分分区检测失败，请查看分区结果 / Some partitions failed; review partition results";
  std::wstring caller = L"调用者文本";
  // Both run-level texts have to stay readable. The root marker of partition 1, which hid a
  // harmless detail in the first pass, is already an alias and no longer has that effect.
  SanitizeReport(&run, &caller);
  for (std::size_t p = 0; p < run.partitions.size(); ++p) {
    const AnalysisReport& now = run.partitions[p].analysis;
    const AnalysisReport& before = first.partitions[p].analysis;
    // The sizes are asserted first because the loop indexes both lists with the same i.
    ASSERT_EQ(now.file_list.size(), before.file_list.size());
    for (std::size_t i = 0; i < now.file_list.size(); ++i) EXPECT_EQ(now.file_list[i].path, before.file_list[i].path);
    ASSERT_EQ(now.issues.size(), before.issues.size());
    for (std::size_t i = 0; i < now.issues.size(); ++i) EXPECT_EQ(now.issues[i].detail, before.issues[i].detail);
    EXPECT_EQ(run.partitions[p].error, first.partitions[p].error);
    EXPECT_TRUE(now.protected_folders.empty());
  }
  EXPECT_EQ(run.error, L"部分分区检测失败，请查看分区结果 / Some partitions failed; review partition results");
  EXPECT_EQ(caller, L"调用者文本");
}

// Here SanitizeReport is the first pass, so the marker path is still readable when the run-level
// texts are judged. The folder safe, known only from the partition's file list, has to be applied
// to the partition's error, the run's error and the caller's text.
TEST_F(ProtectedPathsTest, SanitizeReportMasksRunTextsWithEachPartitionsFolders) {
  PartitionAnalysisReport run;
  run.partitions.resize(1);
  run.partitions[0].analysis = ReportWithFiles(3, {L"safe\\vaultmarker1.flag"});
  run.partitions[0].error = L"safe 读取失败";
  run.error = L"失败: safe";
  std::wstring caller = L"(safe)";
  SanitizeReport(&run, &caller);
  EXPECT_EQ(run.partitions[0].analysis.file_list[0].path, L"[protected path 3:000001]");
  EXPECT_EQ(run.partitions[0].error, kProtectedDiagnosticText);
  EXPECT_EQ(run.error, kProtectedDiagnosticText);
  EXPECT_EQ(caller, kProtectedDiagnosticText);

  // Without partitions nothing protects the word safe, so the same word now passes through both
  // texts.
  PartitionAnalysisReport empty;
  empty.error = L"safe";
  caller = L"safe";
  SanitizeReport(&empty, &caller);
  EXPECT_EQ(empty.error, L"safe");
  EXPECT_EQ(caller, L"safe");
  // A null report must be accepted by both functions. No assertion follows; returning normally is
  // the check.
  SanitizeReport(nullptr, &caller);
  SanitizePartitionAnalysis(nullptr, &caller);
}

// The compiled-in lists keep the shapes the filter's rules are written for.
TEST(ProtectionMarkers, BuiltInTableHasItsShapes) {
  // This test does not use the fixture, so no synthetic table is set up for it.
  const ProtectionMarkers& m = BuiltInProtectionMarkers();
  // Tests only A to Z, the letters that NormalizePath folds; control characters and other scripts
  // pass.
  auto lower_case = [](const std::wstring& text) {
    for (wchar_t ch : text) {
      if (ch >= L'A' && ch <= L'Z') return false;
    }
    return true;
  };
  EXPECT_EQ(m.marker_file_name.size(), 17u);
  EXPECT_EQ(m.marker_file_name[12], L'.');
  ASSERT_EQ(m.protected_extensions.size(), 11u);
  // Lengths include the dot, so 5 means a dot and four characters. As 9 and 2 add up to the 11
  // entries asserted above, no other length can occur.
  int four = 0, three = 0;
  for (const auto& e : m.protected_extensions) {
    EXPECT_EQ(e[0], L'.');
    four += e.size() == 5;
    three += e.size() == 4;
  }
  EXPECT_EQ(four, 9);
  EXPECT_EQ(three, 2);
  ASSERT_EQ(m.numbered_extension_prefixes.size(), 2u);
  // A dot and three characters; the digit comes from the file name, as in .vpk3.
  for (const auto& p : m.numbered_extension_prefixes) EXPECT_EQ(p.size(), 4u);
  ASSERT_EQ(m.hidden_folder_names.size(), 4u);
  for (const auto& n : m.hidden_folder_names) EXPECT_TRUE(n.size() == 42 || n.size() == 43);
  ASSERT_EQ(m.control_character_names.size(), 3u);
  EXPECT_EQ(m.control_character_names[0].size(), 16u);
  EXPECT_EQ(m.control_character_names[1].size(), 17u);
  EXPECT_EQ(m.control_character_names[2].size(), 8u);
  ASSERT_EQ(m.hidden_folder_patterns.size(), 1u);
  EXPECT_EQ(m.hidden_folder_patterns[0].prefix.size(), 20u);
  EXPECT_EQ(m.hidden_folder_patterns[0].suffix.size(), 19u);
  ASSERT_EQ(m.short_name_patterns.size(), 2u);
  // The number of a short form stands between the two parts, as in hide~12.{00, so the prefix must
  // end with the tilde and the suffix begin with the dot.
  for (const auto& p : m.short_name_patterns) {
    EXPECT_TRUE(p.prefix.size() == 4 || p.prefix.size() == 5);
    EXPECT_EQ(p.prefix.back(), L'~');
    EXPECT_EQ(p.suffix.substr(0, 2), L".{");
    EXPECT_EQ(p.suffix.size(), 4u);
  }
  ASSERT_EQ(m.short_names.size(), 1u);
  EXPECT_EQ(m.short_names[0].size(), 8u);
  ASSERT_EQ(m.context_names.size(), 6u);
  ASSERT_EQ(m.diagnostic_substrings.size(), 3u);
  // Every hidden folder name that a pattern or substring derives from is itself recognised.
  for (const auto& n : m.hidden_folder_names) {
    // The name goes to IsProtectedComponent as it stands, without NormalizePath, so its lower case
    // is checked first.
    EXPECT_TRUE(lower_case(n));
    EXPECT_TRUE(IsProtectedComponent(n, false));
  }
  for (const auto& e : m.protected_extensions) EXPECT_TRUE(lower_case(e));
}

}  // namespace
}  // namespace qorvex
