#include "engine/capacity/write_verification.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <map>
#include <vector>

#include "engine/capacity/write_limits.h"
#include "engine/device/device_io.h"

namespace qorvex {

namespace {

// The pattern words are stored in memory order; both builds are little-endian,
// which is the order the medium format fixes.
static_assert(std::endian::native == std::endian::little);

// The SplitMix64 output function, without its state increment.
std::uint64_t Mix(std::uint64_t z) {
  z ^= z >> 30;
  z *= 0xBF58476D1CE4E5B9ull;
  z ^= z >> 27;
  z *= 0x94D049BB133111EBull;
  z ^= z >> 31;
  return z;
}

// One sector of the pattern: its own address in clear, then words that depend
// on their absolute address and on the run's seed.
void FillPattern(std::uint64_t* words, std::uint64_t sector_bytes, std::uint64_t sector_offset, std::uint64_t seed) {
  words[0] = sector_offset;
  const std::uint64_t count = sector_bytes / 8;
  for (std::uint64_t i = 1; i < count; ++i) words[i] = Mix(seed ^ (sector_offset + 8 * i));
}

bool SetWriteOutcome(CapacityWriteResult* result, CapacityWriteStatus status, const std::wstring& text,
                     std::wstring* error) {
  result->status = status;
  result->detail = text;
  if (error) *error = text;
  return false;
}

void ReportWriteProgress(const CapacityWriteOptions& options, CapacityWritePhase phase, std::uint64_t done,
                         std::uint64_t total) {
  if (options.progress) options.progress(CapacityWriteProgress{phase, done, total});
}

// A failed request ends as Cancelled when the cancel flag explains it.
CapacityWriteStatus FailureStatus(const CapacityWriteOptions& options, CapacityWriteStatus otherwise) {
  return CancelRequested(&options) ? CapacityWriteStatus::Cancelled : otherwise;
}

// What the readback buffer holds before each read.  A valid sector begins
// with its own address, a multiple of the sector size, which this word never
// is: a read that reports success but delivers nothing can then neither
// match the expected pattern nor pass for another address's.
constexpr std::uint64_t kUndeliveredWord = ~std::uint64_t{0};

bool RunPasses(ICapacityTestDevice& device, const CapacityWriteOptions& options, std::uint64_t seed,
               CapacityWriteResult* result, std::wstring* error) {
  using Status = CapacityWriteStatus;
  *result = CapacityWriteResult{};
  const std::uint64_t size = device.Size();
  result->declared_bytes = size;
  if (!options.confirmed_overwrite) return SetWriteOutcome(result, Status::Rejected, L"未确认整盘覆盖，未执行写入", error);
  if (CancelRequested(&options)) return SetWriteOutcome(result, Status::Cancelled, L"写入验证已取消，未开始写入", error);
  const std::uint32_t sector = device.SectorSize();
  if (!ValidDeviceParameters(size, sector, options)) {
    return SetWriteOutcome(result, Status::Rejected, L"设备容量、扇区或写入参数无效，未开始写入", error);
  }

  const std::uint64_t block = options.block_bytes;
  const std::uint64_t sector_words = sector / 8;
  std::vector<std::uint64_t> written(block / 8, 0);   // A: the request buffer
  std::vector<std::uint64_t> expected(block / 8, 0);  // B: the expected block
  std::vector<std::uint64_t> other(sector_words, 0);  // C: another address's sector

  ReportWriteProgress(options, CapacityWritePhase::Writing, 0, size);
  for (std::uint64_t position = 0; position < size;) {
    if (CancelRequested(&options)) {
      return SetWriteOutcome(result, Status::Cancelled, L"写入已停止；已覆盖数据无法撤销，验证未完成", error);
    }
    const std::uint64_t length = std::min(block, size - position);
    for (std::uint64_t k = 0; k < length / sector; ++k) {
      FillPattern(written.data() + k * sector_words, sector, position + k * sector, seed);
    }
    result->destructive_write_started = true;
    std::wstring device_error;
    if (!device.Write(position, written.data(), length, &device_error)) {
      result->first_error_offset = position;
      return SetWriteOutcome(result, FailureStatus(options, Status::WriteError),
                             L"写入未完成；已经覆盖的数据无法撤销。" + device_error, error);
    }
    position += length;
    result->written_bytes = position;
    ReportWriteProgress(options, CapacityWritePhase::Writing, position, size);
  }

  if (CancelRequested(&options)) {
    return SetWriteOutcome(result, Status::Cancelled, L"写入后已取消，尚未验证；原数据已覆盖", error);
  }
  std::wstring flush_error;
  if (!device.Flush(&flush_error)) {
    return SetWriteOutcome(result, FailureStatus(options, Status::WriteError),
                           L"设备缓存刷新失败，不能宣称已验证。" + flush_error, error);
  }

  ReportWriteProgress(options, CapacityWritePhase::Verifying, 0, size);
  std::map<std::int64_t, std::uint64_t> displacements;
  for (std::uint64_t position = 0;;) {
    if (position >= size) {
      result->status = Status::Passed;
      result->detail = L"本轮整盘写入及完整回读均通过；不代表长期可靠性保证";
      return true;
    }
    if (CancelRequested(&options)) {
      return SetWriteOutcome(result, Status::Cancelled, L"回读验证已取消；整盘原数据已覆盖，不能判定通过", error);
    }
    const std::uint64_t length = std::min(block, size - position);
    // Left alone, the buffer would still hold valid pattern from the last
    // write or read.
    std::fill_n(written.begin(), length / 8, kUndeliveredWord);
    std::wstring device_error;
    if (!device.Read(position, written.data(), length, &device_error)) {
      result->first_error_offset = position;
      return SetWriteOutcome(result, FailureStatus(options, Status::ReadError),
                             L"回读未完成，不能判定扩容或验证通过。" + device_error, error);
    }

    // Every sector of the block is compared, also after a mismatch, so that
    // the good sectors count and the aliasing evidence of the block is whole.
    bool mismatch = false;
    for (std::uint64_t k = 0; k < length / sector; ++k) {
      const std::uint64_t address = position + k * sector;
      const std::uint64_t* got = written.data() + k * sector_words;
      std::uint64_t* want = expected.data() + k * sector_words;
      FillPattern(want, sector, address, seed);
      if (std::memcmp(got, want, sector) == 0) {
        result->verified_bytes += sector;
        continue;
      }
      mismatch = true;
      if (result->first_error_offset == kNoOffset) result->first_error_offset = address;
      const std::uint64_t claimed = got[0];
      if (claimed != address && claimed < size && claimed % sector == 0) {
        FillPattern(other.data(), sector, claimed, seed);
        if (std::memcmp(got, other.data(), sector) == 0) {
          const auto displacement = static_cast<std::int64_t>(claimed - address);
          if (++displacements[displacement] >= 2) result->aliased_from_offset = claimed;
        }
      }
    }
    position += length;
    ReportWriteProgress(options, CapacityWritePhase::Verifying, position, size);
    if (CancelRequested(&options)) {
      return SetWriteOutcome(result, Status::Cancelled, L"回读验证已取消；结果不完整，原数据已覆盖", error);
    }
    if (mismatch) {
      if (result->aliased_from_offset != kNoOffset) {
        return SetWriteOutcome(result, Status::CapacityAliasing,
                               L"多处读到其他地址的本次有效测试标记，确认地址映射异常或回绕", error);
      }
      return SetWriteOutcome(result, Status::DataMismatch, L"写入与回读不一致；可能为介质故障，不能直接认定扩容",
                             error);
    }
  }
}

}  // namespace

bool ValidRunParameters(const CapacityTestTarget& target, const CapacityWriteOptions& options) {
  // The physical size is judged when the device is opened, against what the
  // device says then.
  return WithinWriteLimits({target.declared_bytes, target.logical_sector_size, target.logical_sector_size,
                            options.block_bytes, options.io_timeout_ms});
}

bool ValidDeviceParameters(std::uint64_t size, std::uint32_t sector_size, const CapacityWriteOptions& options) {
  return WithinWriteLimits({size, sector_size, sector_size, options.block_bytes, std::nullopt}) &&
         options.io_timeout_ms != 0;
}

bool VerifyWriteCapacity(ICapacityTestDevice& device, const CapacityWriteOptions& options, std::uint64_t seed,
                         CapacityWriteResult* result, std::wstring* error) {
  if (result == nullptr) {
    if (error) *error = L"写入验证结果指针为空";
    return false;
  }
  // Whatever escapes may have happened after the first write: neither texts
  // claim that the disk is untouched.
  try {
    return RunPasses(device, options, seed, result, error);
  } catch (const std::exception&) {
    try {
      SetWriteOutcome(result, CapacityWriteStatus::WriteError, L"验证异常中止；可能已经覆盖数据，不能判定通过", error);
    } catch (...) {
    }
  } catch (...) {
    try {
      SetWriteOutcome(result, CapacityWriteStatus::WriteError, L"验证回调异常中止；可能已经覆盖数据，不能判定通过",
                      error);
    } catch (...) {
    }
  }
  return false;
}

}  // namespace qorvex
