// Export files on a device that fills up: each file takes `capacity` bytes
// and refuses the rest, as a full disk or a stick pulled out half-way does.
// The bytes that fit really reach the platform's file; the flush, the
// replacement and the removal can be made to fail too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "report/export_file.h"

namespace qorvex::testing {

class FillingExportFiles : public ExportFiles {
 public:
  explicit FillingExportFiles(std::uint64_t capacity) : capacity(capacity) {}

  std::unique_ptr<ExportSink> CreateNew(const std::wstring& path) override {
    std::unique_ptr<ExportSink> file = PlatformExportFiles().CreateNew(path);
    if (!file) return nullptr;
    created.push_back(path);
    return std::make_unique<Sink>(std::move(file), *this);
  }
  bool Replace(const std::wstring& from, const std::wstring& to) override {
    return !refuse_replace && PlatformExportFiles().Replace(from, to);
  }
  bool Remove(const std::wstring& path) override { return !refuse_remove && PlatformExportFiles().Remove(path); }

  std::uint64_t capacity;
  bool fail_close = false;
  bool refuse_replace = false;
  bool refuse_remove = false;
  std::vector<std::wstring> created;  // every file created, in order

 private:
  class Sink : public ExportSink {
   public:
    Sink(std::unique_ptr<ExportSink> file, FillingExportFiles& device) : file_(std::move(file)), device_(device) {}
    bool Write(std::string_view bytes) override {
      const std::uint64_t room = device_.capacity - std::min(device_.capacity, taken_);
      const std::size_t fits = static_cast<std::size_t>(std::min<std::uint64_t>(room, bytes.size()));
      if (fits > 0 && !file_->Write(bytes.substr(0, fits))) return false;
      taken_ += fits;
      return fits == bytes.size();
    }
    bool Close() override { return file_->Close() && !device_.fail_close; }

   private:
    std::unique_ptr<ExportSink> file_;
    FillingExportFiles& device_;
    std::uint64_t taken_ = 0;
  };
};

// The paths of the files beside `target` whose names begin with the
// target's name and a dot: the temporary files an export left behind.
inline std::vector<std::wstring> FilesBesideNamedAfter(const std::wstring& target) {
  const std::filesystem::path path(target);
  const std::wstring prefix = path.filename().wstring() + L".";
  std::vector<std::wstring> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
    if (entry.path().filename().wstring().rfind(prefix, 0) == 0) found.push_back(entry.path().wstring());
  }
  return found;
}

}  // namespace qorvex::testing
