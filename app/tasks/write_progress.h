// The write verification's progress as the window shows it: at most one
// status per 100 ms, plus one at every phase change and at the end of each
// phase, with a percentage of 0 to 50 while writing and 50 to 100 while
// verifying.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/tasks/task_records.h"
#include "engine/core/records.h"

// 50 x (verifying) + the integer part of 50 x min(1, done / total); a total
// of 0 counts as no progress within the phase.
std::int32_t WriteProgressPercent(const qorvex::CapacityWriteProgress& progress);

// "整盘覆盖写入: 1048576 / 2097152 字节" / "Overwriting whole disk: 1048576 / 2097152 bytes",
// "回读校验: ..." / "Verifying: ...".
std::wstring WriteProgressText(const qorvex::CapacityWriteProgress& progress, bool english);

// The throttle of one write run.
class WriteProgressThrottle {
 public:
  static constexpr std::uint64_t kIntervalMs = 100;

  explicit WriteProgressThrottle(bool english) : english_(english) {}

  // The status to post for this progress report at time `now_ms`, or nothing.
  // The first report of a run always posts.
  std::optional<StatusUpdate> Next(const qorvex::CapacityWriteProgress& progress, std::uint64_t now_ms);

 private:
  bool english_;
  bool first_ = true;
  std::uint64_t last_tick_ = 0;
  qorvex::CapacityWritePhase last_phase_ = qorvex::CapacityWritePhase::Writing;
};
