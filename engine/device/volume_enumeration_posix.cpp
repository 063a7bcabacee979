// Native build: there are no drive letters, so the list is always empty.
#include "engine/device/enumeration.h"
#include "engine/sorvader.h"

namespace qorvex {
namespace {

class NoVolumes : public IVolumeSource {
 public:
  std::wstring LogicalDriveStrings() override { return {}; }
  std::uint32_t DriveType(const std::wstring&) override { return 0; }
  void VolumeInformation(const std::wstring&, std::wstring*, std::wstring*) override {}
  std::uint64_t TotalBytes(const std::wstring&) override { return 0; }
  bool VolumeExtents(wchar_t, VolumeDiskExtents*) override { return false; }
  bool PartitionTable(std::uint32_t, std::vector<PartitionEntry>*) override { return false; }
};

}  // namespace

bool Sorvader::EnumerateVolumes(std::vector<VolumeListItem>* volumes, std::wstring* error) {
  NoVolumes source;
  return EnumerateVolumesFrom(source, volumes, error);
}

}  // namespace qorvex
