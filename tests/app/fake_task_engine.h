// An engine stand-in for the worker bodies: a "physical disk" that is an
// image file opened by the real engine, identity snapshots and volume lists
// chosen by the test, a write verification the test scripts, a step of the
// test's own before each open.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/tasks/task_engine.h"

namespace app_testing {

class FakeTaskEngine : public ITaskEngine {
 public:
  bool InspectDisk(std::uint32_t disk_number, qorvex::CapacityTestTarget* target, std::wstring* error) override {
    inspected_disks.push_back(disk_number);
    const std::size_t call = inspections++;
    if (call < snapshots.size() && snapshots[call]) {
      *target = *snapshots[call];
      return true;
    }
    *error = inspection_error;
    return false;
  }
  std::unique_ptr<qorvex::Sorvader> OpenPhysicalDrive(std::uint32_t, std::wstring* error) override {
    if (before_open) before_open();
    if (throw_on_open) throw std::runtime_error(throw_on_open);
    return qorvex::Sorvader::OpenImage(disk_image, error);
  }
  std::unique_ptr<qorvex::Sorvader> OpenImage(const std::wstring& path, std::wstring* error) override {
    if (before_open) before_open();
    if (throw_on_open) throw std::runtime_error(throw_on_open);
    return qorvex::Sorvader::OpenImage(path, error);
  }
  bool EnumerateVolumes(std::vector<qorvex::VolumeListItem>* list, std::wstring* error) override {
    *list = volumes;
    if (!volumes_ok) *error = L"enumeration failed";
    return volumes_ok;
  }
  bool RunWriteVerification(const qorvex::CapacityTestTarget& target, const qorvex::CapacityWriteOptions& options,
                            qorvex::CapacityWriteResult* result, std::wstring* error) override {
    return write(target, options, result, error);
  }
  std::wstring FormatMountPaths(const qorvex::CapacityTestTarget& target) override {
    return target.volume_paths.empty() ? std::wstring() : target.volume_paths[0] + L"\n    E:\\\n";
  }

  // Snapshot i answers the i-th inspection; an empty one fails it.
  std::vector<std::optional<qorvex::CapacityTestTarget>> snapshots;
  std::wstring inspection_error = L"写入验证仅允许 USB 磁盘";
  std::wstring disk_image;  // what OpenPhysicalDrive opens
  const char* throw_on_open = nullptr;
  // Runs on the worker before each open (a test holds the run there).
  std::function<void()> before_open;
  std::vector<qorvex::VolumeListItem> volumes;
  bool volumes_ok = true;
  std::function<bool(const qorvex::CapacityTestTarget&, const qorvex::CapacityWriteOptions&,
                     qorvex::CapacityWriteResult*, std::wstring*)>
      write = [](const qorvex::CapacityTestTarget&, const qorvex::CapacityWriteOptions&, qorvex::CapacityWriteResult*,
                 std::wstring*) { return false; };
  std::size_t inspections = 0;
  std::vector<std::uint32_t> inspected_disks;
};

}  // namespace app_testing
