#include "report/export_file.h"

#include "engine/core/text.h"

namespace qorvex {
namespace {

// Names already taken by other files (or left by an export that was killed)
// are skipped; past this many, something else stops every creation.
constexpr std::uint32_t kTemporaryAttempts = 32;

}  // namespace

std::wstring ExportTemporaryPath(const std::wstring& target, std::uint32_t attempt) {
  return target + L"." + ToWideDecimal(attempt) + L".tmp";
}

ExportOutcome WriteExportFile(ExportFiles& files, const std::wstring& target,
                              const std::function<bool(ExportSink&)>& write) {
  ExportOutcome outcome;
  std::unique_ptr<ExportSink> sink;
  std::wstring temporary;
  for (std::uint32_t attempt = 1; attempt <= kTemporaryAttempts && !sink; ++attempt) {
    temporary = ExportTemporaryPath(target, attempt);
    sink = files.CreateNew(temporary);
  }
  if (!sink) {
    outcome.step = ExportStep::Create;
    return outcome;
  }
  const bool written = write(*sink);
  // Closed also after a failed write: the file must be closed to be removed.
  const bool closed = sink->Close();
  sink.reset();
  if (written && closed && files.Replace(temporary, target)) return outcome;
  outcome.step = written && closed ? ExportStep::Replace : ExportStep::Write;
  if (!files.Remove(temporary)) outcome.left_temporary = temporary;
  return outcome;
}

std::wstring ExportAftermathText(const ExportOutcome& outcome) {
  if (outcome.ok()) return std::wstring();
  if (!outcome.left_temporary.empty()) return L"目标文件未改动；临时文件未能删除: " + outcome.left_temporary;
  if (outcome.step == ExportStep::Create) return L"目标文件未改动。";
  return L"目标文件未改动，临时文件已删除。";
}

}  // namespace qorvex
