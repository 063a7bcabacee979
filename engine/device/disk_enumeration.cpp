// The physical drives of the target list.  Each drive is opened for a moment
// with a short time-out; one that does not open (no rights, no medium, no
// such drive) is left out without a word.
#include "engine/device/enumeration.h"
#include "engine/io/raw_device_reader.h"
#include "engine/sorvader.h"

namespace qorvex {

bool Sorvader::EnumerateDisks(std::vector<DiskListItem>* disks, std::wstring* error) {
  const DiskOpener open_disk = [](std::uint32_t disk_number, DiskInfo* info) {
    RawDeviceReader reader;
    if (!reader.Open(disk_number, kEnumerationReadTimeoutMs, nullptr)) return false;
    *info = reader.Info();
    return true;
  };
  return EnumerateDisksFrom(open_disk, disks, error);
}

}  // namespace qorvex
