// The engine object: opening a physical disk or an image, and the read-only
// operations on the reader it owns.
#include "engine/sorvader.h"

#include "engine/analyzer/analyzer.h"
#include "engine/io/file_reader.h"
#include "engine/io/raw_device_reader.h"

namespace qorvex {

namespace {

// The analysis replaces it with the time-out of its options before it reads.
constexpr std::uint32_t kOpenReadTimeoutMs = 5000;

}  // namespace

// Sole owner of the reader: both open paths store a reader here only after its Open succeeded, and
// destroying Impl destroys the reader with it.
struct Sorvader::Impl {
  std::unique_ptr<IRandomReader> reader;
};

namespace {

// Takes the reader by value, so the caller must move it in and is left with an empty pointer.
std::unique_ptr<Sorvader::Impl> ImplOver(std::unique_ptr<IRandomReader> reader) {
  auto impl = std::make_unique<Sorvader::Impl>();
  impl->reader = std::move(reader);
  return impl;
}

}  // namespace

Sorvader::Sorvader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here, where Impl is a complete type; std::unique_ptr cannot delete an incomplete one.
Sorvader::~Sorvader() = default;

std::unique_ptr<Sorvader> Sorvader::OpenPhysicalDrive(std::uint32_t disk_number, std::wstring* error) {
  // Delegates to the overload below, so both share one open and failure path.
  return OpenPhysicalDrive(SystemDevicePlatform(), disk_number, error);
}

std::unique_ptr<Sorvader> Sorvader::OpenPhysicalDrive(IDevicePlatform& platform, std::uint32_t disk_number,
                                                      std::wstring* error) {
  auto reader = std::make_unique<RawDeviceReader>(platform);
  // On failure the local pointer destroys the reader and the caller gets null; any error text
  // comes from Open itself.
  if (!reader->Open(disk_number, kOpenReadTimeoutMs, error)) return nullptr;
  return std::unique_ptr<Sorvader>(new Sorvader(ImplOver(std::move(reader))));
}

std::unique_ptr<Sorvader> Sorvader::OpenImage(const std::wstring& path, std::wstring* error) {
  auto reader = std::make_unique<FileReader>();
  // Same failure rule as for a disk, but an image takes no read time-out.
  if (!reader->Open(path, error)) return nullptr;
  return std::unique_ptr<Sorvader>(new Sorvader(ImplOver(std::move(reader))));
}

bool Sorvader::ListPartitions(std::vector<PartitionEntry>* partitions, std::wstring* error) {
  // Tests impl_ before following it, so an object without one passes a null reader on instead of
  // dereferencing null.
  return ListPartitionsOn(impl_ ? impl_->reader.get() : nullptr, partitions, error);
}

bool Sorvader::AnalyzePartitions(const AnalyzeOptions& options, const VolumeListItem* volume,
                                 PartitionAnalysisReport* report, std::wstring* error) {
  return AnalyzePartitionsOn(impl_ ? impl_->reader.get() : nullptr, options, volume, report, error);
}

bool Sorvader::CheckCapacity(const AnalyzeOptions& options, CapacityScreenResult* result, std::vector<Issue>* issues,
                             std::wstring* error) {
  return CheckCapacityOn(impl_ ? impl_->reader.get() : nullptr, options, result, issues, error);
}

}  // namespace qorvex
