// The engine object: owns the open reader of one physical disk or image and
// runs the read-only operations on it; its static members give access to the
// operations that need no open reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/records.h"

namespace qorvex {

class IDevicePlatform;

// Each member is defined in the file its comment line names.
class Sorvader {
 public:
  // engine/analyzer/sorvader.cpp
  ~Sorvader();
  Sorvader(const Sorvader&) = delete;
  Sorvader& operator=(const Sorvader&) = delete;

  // Opening (analyzer).
  // engine/analyzer/sorvader.cpp
  static std::unique_ptr<Sorvader> OpenPhysicalDrive(std::uint32_t disk_number, std::wstring* error);
  // The same on a given device platform (a test's scripted one).
  // engine/analyzer/sorvader.cpp
  static std::unique_ptr<Sorvader> OpenPhysicalDrive(IDevicePlatform& platform, std::uint32_t disk_number,
                                                     std::wstring* error);
  // engine/analyzer/sorvader.cpp
  static std::unique_ptr<Sorvader> OpenImage(const std::wstring& path, std::wstring* error);

  // Target lists (enumeration).
  // engine/device/disk_enumeration.cpp
  static bool EnumerateDisks(std::vector<DiskListItem>* disks, std::wstring* error);
  // engine/device/volume_enumeration_win32.cpp (volume_enumeration_posix.cpp in the native build)
  static bool EnumerateVolumes(std::vector<VolumeListItem>* volumes, std::wstring* error);

  // Identity snapshot of a physical disk and the destructive write verification.
  // engine/device/identity_snapshot.cpp
  static bool InspectDisk(std::uint32_t disk_number, CapacityTestTarget* target, std::wstring* error);
  // engine/capacity/write_verification_entry.cpp
  static bool RunWriteVerification(const CapacityTestTarget& target, const CapacityWriteOptions& options,
                                   CapacityWriteResult* result, std::wstring* error);

  // engine/analyzer/sorvader.cpp
  bool ListPartitions(std::vector<PartitionEntry>* partitions, std::wstring* error);
  // engine/analyzer/sorvader.cpp
  bool AnalyzePartitions(const AnalyzeOptions& options, const VolumeListItem* volume, PartitionAnalysisReport* report,
                         std::wstring* error);
  // engine/analyzer/sorvader.cpp
  bool CheckCapacity(const AnalyzeOptions& options, CapacityScreenResult* result, std::vector<Issue>* issues,
                     std::wstring* error);

  // engine/analyzer/sorvader.cpp
  struct Impl;

 private:
  // engine/analyzer/sorvader.cpp
  explicit Sorvader(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace qorvex
