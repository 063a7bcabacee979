// The entry of a write verification: everything that must hold before the
// disk is opened for writing, the run's seed, the guarded open and the passes.
#include <cstdint>
#include <cstring>

#include "engine/capacity/write_verification.h"
#include "engine/device/device_io.h"
#include "engine/device/raw_device_test_access.h"
#include "engine/sorvader.h"

namespace qorvex {

namespace {

bool Reject(CapacityWriteResult* result, CapacityWriteStatus status, const wchar_t* text, std::wstring* error) {
  result->status = status;
  result->detail = text;
  if (error) *error = result->detail;
  return false;
}

}  // namespace

bool RunWriteVerification(IDevicePlatform& platform, const CapacityTestTarget& target,
                          const CapacityWriteOptions& options, CapacityWriteResult* result, std::wstring* error) {
  if (result == nullptr) {
    if (error) *error = L"写入验证结果指针为空";
    return false;
  }
  try {
    *result = CapacityWriteResult{};
    result->declared_bytes = target.declared_bytes;
    result->status = CapacityWriteStatus::Rejected;
    if (!options.confirmed_overwrite) {
      return Reject(result, CapacityWriteStatus::Rejected, L"用户未确认整盘覆盖，未执行写入", error);
    }
    if (CancelRequested(&options)) return Reject(result, CapacityWriteStatus::Cancelled, L"验证已取消，未开始写入", error);
    if (!ValidRunParameters(target, options)) {
      return Reject(result, CapacityWriteStatus::Rejected, L"设备大小、扇区或写入参数无效，未打开写入设备", error);
    }

    // A fresh seed per run: sectors left by an earlier run never pass as this
    // run's pattern.
    std::uint8_t seed_bytes[8] = {};
    if (!platform.GenerateRandom(seed_bytes, sizeof seed_bytes)) {
      return Reject(result, CapacityWriteStatus::Rejected, L"生成本次测试随机种子失败，未执行写入", error);
    }
    std::uint64_t seed = 0;
    std::memcpy(&seed, seed_bytes, sizeof seed);

    // The device releases the volume locks and the disk when it goes out of
    // scope, after the passes.
    RawDeviceTestAccess device(platform);
    if (device.Open(target, options, &result->detail)) {
      return VerifyWriteCapacity(device, options, seed, result, error);
    }
    result->status = CancelRequested(&options) ? CapacityWriteStatus::Cancelled : CapacityWriteStatus::Rejected;
    if (error) *error = result->detail;
    return false;
  } catch (...) {
    try {
      if (result->destructive_write_started) {
        Reject(result, CapacityWriteStatus::WriteError, L"写入验证异常中止；可能已覆盖数据，不能宣称通过或未写入",
               error);
      } else {
        Reject(result, CapacityWriteStatus::Rejected, L"准备写入验证时发生异常，未开始数据写入", error);
      }
    } catch (...) {
    }
    return false;
  }
}

bool Sorvader::RunWriteVerification(const CapacityTestTarget& target, const CapacityWriteOptions& options,
                                    CapacityWriteResult* result, std::wstring* error) {
  return qorvex::RunWriteVerification(SystemDevicePlatform(), target, options, result, error);
}

}  // namespace qorvex
