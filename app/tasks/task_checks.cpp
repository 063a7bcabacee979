/*
 * Decides from the arguments alone, keeping no state between calls: one function turns the
 * time-out text into a number, one weighs a screening's outcome, and one compares two device
 * identities field by field.
 */
#include "app/tasks/task_checks.h"

#include <cerrno>
#include <cwchar>

std::optional<std::uint32_t> ParseTimeoutMs(const std::wstring& text) {
  if (text.empty()) return std::nullopt;
  const wchar_t* begin = text.c_str();
  wchar_t* end = nullptr;
  // wcstol never clears errno, so an ERANGE left by an earlier call would reject a good number.
  errno = 0;
  const long value = std::wcstol(begin, &end, 10);
  // An embedded NUL ends wcstol early: the field must be consumed to its real end.
  if (end == begin || end != begin + text.size() || errno == ERANGE) return std::nullopt;
  // Tested while still signed, before the cast: "-5" and "99" are refused, "100" and "600000"
  // pass.
  if (value < static_cast<long>(kMinTimeoutMs) || value > static_cast<long>(kMaxTimeoutMs)) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

bool IsWriteVerificationEligible(const qorvex::CapacityScreenResult& screening, bool is_image, bool cancelled,
                                 bool identity_revalidated) {
  return screening.completed && screening.status == qorvex::CapacityScreenStatus::Suspected && !is_image &&
         !cancelled && identity_revalidated;
}

bool IsSameTestTarget(const qorvex::CapacityTestTarget& a, const qorvex::CapacityTestTarget& b) {
  return a.disk_number == b.disk_number && a.device_path == b.device_path &&
         a.device_instance_id == b.device_instance_id && a.arrival_time == b.arrival_time && a.model == b.model &&
         a.serial == b.serial && a.declared_bytes == b.declared_bytes &&
         a.logical_sector_size == b.logical_sector_size && a.physical_sector_size == b.physical_sector_size &&
         a.volume_paths == b.volume_paths;
}
