/*
 * Forwards a read only if it lies wholly inside the partition window.
 */
#include "engine/io/partition_reader.h"

namespace qorvex {

bool PartitionReader::ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) {
  // Testing `offset <= end_` first keeps the subtraction from wrapping, and no sum can overflow.
  if (offset >= start_ && offset <= end_ && end_ - offset >= length) {
    return inner_.ReadAt(offset, buffer, length, error);
  }
  if (error) *error = L"读取范围超出当前分区 / Read outside partition";
  return false;
}

}  // namespace qorvex
