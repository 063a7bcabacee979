// Reader over a disk-image file, read as a flat byte stream from offset 0.
#pragma once

#include "engine/io/image_file.h"
#include "engine/io/random_reader.h"

namespace qorvex {

class FileReader : public IRandomReader {
 public:
  FileReader() = default;

  bool Open(const std::wstring& path, std::wstring* error);

  std::uint64_t Size() const override { return size_; }
  std::uint32_t SectorSize() const override { return 512; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override;
  std::wstring Path() const override { return path_; }

  const DiskInfo& Info() const { return info_; }

 private:
  ImageFile file_;
  std::uint64_t size_ = 0;
  std::wstring path_;
  DiskInfo info_;
};

}  // namespace qorvex
