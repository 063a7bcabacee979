/*
 * Forwards the engine calls to the static members of Sorvader, passing arguments, results and
 * error texts through unchanged. The object holds no state, so a worker can make one on its stack
 * for a single run. The mount-path text is the exception: it comes from a free function, fed with
 * the system's volume lister.
 */
#include "app/tasks/task_engine.h"

#include "app/tasks/mount_paths.h"

using qorvex::Sorvader;

bool SystemTaskEngine::InspectDisk(std::uint32_t disk_number, qorvex::CapacityTestTarget* target,
                                   std::wstring* error) {
  return Sorvader::InspectDisk(disk_number, target, error);
}

std::unique_ptr<Sorvader> SystemTaskEngine::OpenPhysicalDrive(std::uint32_t disk_number, std::wstring* error) {
  return Sorvader::OpenPhysicalDrive(disk_number, error);
}

std::unique_ptr<Sorvader> SystemTaskEngine::OpenImage(const std::wstring& path, std::wstring* error) {
  return Sorvader::OpenImage(path, error);
}

bool SystemTaskEngine::EnumerateVolumes(std::vector<qorvex::VolumeListItem>* volumes, std::wstring* error) {
  return Sorvader::EnumerateVolumes(volumes, error);
}

bool SystemTaskEngine::RunWriteVerification(const qorvex::CapacityTestTarget& target,
                                            const qorvex::CapacityWriteOptions& options,
                                            qorvex::CapacityWriteResult* result, std::wstring* error) {
  return Sorvader::RunWriteVerification(target, options, result, error);
}

std::wstring SystemTaskEngine::FormatMountPaths(const qorvex::CapacityTestTarget& target) {
  // The leading :: is needed: inside the class the plain name finds this one-argument member and
  // hides the free function.
  return ::FormatMountPaths(target, ListVolumeMountPoints);
}
