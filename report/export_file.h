// The files of the exports (text report, JSON report, CSV inventory).
//
// An export never writes into the file the user chose: it writes a new
// temporary file beside it and moves that over the target only after every
// byte was written and the file was flushed and closed.  A full disk or a
// removed stick therefore leaves the old file as it was; the temporary file
// is removed again.  The file operations sit behind ExportFiles, so that a
// test can put a device in place that fails half-way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qorvex {

// One file being written.
class ExportSink {
 public:
  virtual ~ExportSink() = default;
  // False when not every byte was taken.
  virtual bool Write(std::string_view bytes) = 0;
  // Flushes the file to its device and closes it; false when the device may
  // not hold every byte.  Called at most once; a sink destroyed without it
  // closes its file all the same.
  virtual bool Close() = 0;
};

class ExportFiles {
 public:
  virtual ~ExportFiles() = default;
  // Creates the file, which must not exist yet; null when it cannot.
  virtual std::unique_ptr<ExportSink> CreateNew(const std::wstring& path) = 0;
  // Moves `from` over `to` (replacing `to` if it exists) and returns once the
  // move is on the device.
  virtual bool Replace(const std::wstring& from, const std::wstring& to) = 0;
  virtual bool Remove(const std::wstring& path) = 0;
};

// The platform's files: CreateFileW, FlushFileBuffers and MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH on Windows; open,
// fsync and rename in the native build, which never replaces anything but a
// regular file.
ExportFiles& PlatformExportFiles();

// The step at which an export stopped.
enum class ExportStep : std::uint8_t {
  Done = 0,
  Create = 1,   // no temporary file could be created beside the target
  Write = 2,    // a write, the flush or the close failed
  Replace = 3,  // the finished temporary file could not be moved over the target
};

struct ExportOutcome {
  ExportStep step = ExportStep::Done;
  // The temporary file that is still there because it could not be removed;
  // empty when none is left.
  std::wstring left_temporary;
  bool ok() const { return step == ExportStep::Done; }
};

// The temporary file's name for attempt `attempt` (1, 2, ...): in the
// target's folder, named after the target.
std::wstring ExportTemporaryPath(const std::wstring& target, std::uint32_t attempt);

// Writes the export: `write` puts every byte into the sink of a temporary
// file beside `target`; when it and the close succeed, the temporary file
// replaces the target.  On any failure the target is left as it was and the
// temporary file is removed.
ExportOutcome WriteExportFile(ExportFiles& files, const std::wstring& target,
                              const std::function<bool(ExportSink&)>& write);

// The line a failure message ends with: what became of the target and of the
// temporary file (Chinese, like every detail of a failed export).
std::wstring ExportAftermathText(const ExportOutcome& outcome);

}  // namespace qorvex
