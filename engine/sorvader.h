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

class Sorvader {
 public:
  ~Sorvader();
  Sorvader(const Sorvader&) = delete;
  Sorvader& operator=(const Sorvader&) = delete;

  // Opening (analyzer).
  static std::unique_ptr<Sorvader> OpenPhysicalDrive(std::uint32_t disk_number, std::wstring* error);
  static std::unique_ptr<Sorvader> OpenImage(const std::wstring& path, std::wstring* error);

  // Target lists (enumeration).
  static bool EnumerateDisks(std::vector<DiskListItem>* disks, std::wstring* error);
  static bool EnumerateVolumes(std::vector<VolumeListItem>* volumes, std::wstring* error);

  // Identity snapshot of a physical disk and the destructive write verification.
  static bool InspectDisk(std::uint32_t disk_number, CapacityTestTarget* target, std::wstring* error);
  static bool RunWriteVerification(const CapacityTestTarget& target, const CapacityWriteOptions& options,
                                   CapacityWriteResult* result, std::wstring* error);

  bool ListPartitions(std::vector<PartitionEntry>* partitions, std::wstring* error);
  bool AnalyzePartitions(const AnalyzeOptions& options, const VolumeListItem* volume, PartitionAnalysisReport* report,
                         std::wstring* error);
  bool CheckCapacity(const AnalyzeOptions& options, CapacityScreenResult* result, std::vector<Issue>* issues,
                     std::wstring* error);

  struct Impl;

 private:
  explicit Sorvader(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace qorvex
