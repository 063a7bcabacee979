// The engine entries and system queries a worker calls.  The program uses SystemTaskEngine (the
// static members of qorvex::Sorvader, on the system's devices); a test can
// stand in its own disks, volume lists and identity snapshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/records.h"
#include "engine/sorvader.h"

class ITaskEngine {
 public:
  virtual ~ITaskEngine() = default;
  virtual bool InspectDisk(std::uint32_t disk_number, qorvex::CapacityTestTarget* target, std::wstring* error) = 0;
  virtual std::unique_ptr<qorvex::Sorvader> OpenPhysicalDrive(std::uint32_t disk_number, std::wstring* error) = 0;
  virtual std::unique_ptr<qorvex::Sorvader> OpenImage(const std::wstring& path, std::wstring* error) = 0;
  virtual bool EnumerateVolumes(std::vector<qorvex::VolumeListItem>* volumes, std::wstring* error) = 0;
  virtual bool RunWriteVerification(const qorvex::CapacityTestTarget& target,
                                    const qorvex::CapacityWriteOptions& options, qorvex::CapacityWriteResult* result,
                                    std::wstring* error) = 0;
  // The mount-path text of a target's volumes (mount_paths.h).
  virtual std::wstring FormatMountPaths(const qorvex::CapacityTestTarget& target) = 0;
};

class SystemTaskEngine final : public ITaskEngine {
 public:
  bool InspectDisk(std::uint32_t disk_number, qorvex::CapacityTestTarget* target, std::wstring* error) override;
  std::unique_ptr<qorvex::Sorvader> OpenPhysicalDrive(std::uint32_t disk_number, std::wstring* error) override;
  std::unique_ptr<qorvex::Sorvader> OpenImage(const std::wstring& path, std::wstring* error) override;
  bool EnumerateVolumes(std::vector<qorvex::VolumeListItem>* volumes, std::wstring* error) override;
  bool RunWriteVerification(const qorvex::CapacityTestTarget& target, const qorvex::CapacityWriteOptions& options,
                            qorvex::CapacityWriteResult* result, std::wstring* error) override;
  std::wstring FormatMountPaths(const qorvex::CapacityTestTarget& target) override;
};
