/*
 * Turns the engine's raw byte counts into the status records the window shows. The throttle first
 * decides whether a report is due, and only then are its text and percentage built.
 */
#include "app/tasks/write_progress.h"

#include "engine/core/text.h"

using qorvex::CapacityWritePhase;

std::int32_t WriteProgressPercent(const qorvex::CapacityWriteProgress& progress) {
  const std::int32_t base = progress.phase == CapacityWritePhase::Verifying ? 50 : 0;
  if (progress.total_bytes == 0) return base;
  if (progress.done_bytes >= progress.total_bytes) return base + 50;
  // done < total: the quotient stays below 1; long double keeps the integer
  // part exact for any 64-bit count.
  const long double share = static_cast<long double>(progress.done_bytes) / progress.total_bytes;
  // The cast drops the fraction: 1048576 of 2097152 bytes gives 25 while writing and 75 while
  // verifying.
  return base + static_cast<std::int32_t>(50.0L * share);
}

std::wstring WriteProgressText(const qorvex::CapacityWriteProgress& progress, bool english) {
  const bool verifying = progress.phase == CapacityWritePhase::Verifying;
  std::wstring text = english ? (verifying ? L"Verifying: " : L"Overwriting whole disk: ")
                              : (verifying ? L"回读校验: " : L"整盘覆盖写入: ");
  text += qorvex::ToWideDecimal(progress.done_bytes);
  text += L" / ";
  text += qorvex::ToWideDecimal(progress.total_bytes);
  text += english ? L" bytes" : L" 字节";
  return text;
}

std::optional<StatusUpdate> WriteProgressThrottle::Next(const qorvex::CapacityWriteProgress& progress,
                                                        std::uint64_t now_ms) {
  // After a post at 1000 ms, a report at 1099 is dropped and one at 1100 goes out. A phase change
  // or a full count goes out at once.
  const bool due = first_ || progress.phase != last_phase_ || progress.done_bytes >= progress.total_bytes ||
                   now_ms - last_tick_ >= kIntervalMs;
  if (!due) return std::nullopt;
  first_ = false;
  // Only a posted report moves the clock; if dropped ones did too, a fast stream of reports could
  // hold back the next post for good.
  last_tick_ = now_ms;
  last_phase_ = progress.phase;
  return StatusUpdate{WriteProgressText(progress, english_), WriteProgressPercent(progress)};
}
