// Scans generated FAT32 images and prints files per second and MB/s, beside
// the same figures for `fsck.fat -n` on the same image.
//
//   fat32_scan_bench [--dir DIR] [--keep] [--shared]
//
// The tree image holds 200,000 files (0 to 8 KiB) under 2,200 directories
// with long names, on a sparse 1.6 GiB volume of 4 KiB clusters; the large-FAT
// image 1,000 files on a sparse 30 GiB volume whose two FATs take 32 MiB each.  With
// --shared a second image is scanned whose 50,000 files all run into one
// chain of 100,000 clusters: cross-links that a scanner walking each chain
// would pay for once per file.  Each image is dropped from the page cache
// before each timed run.  Both MB/s figures count the bytes the scanner read
// (boot sectors, both FATs, directory clusters and data samples): the
// metadata either program has to read.  Peak memory is what the scan added to
// the resident size at its high-water mark (reset after the image was built),
// beside the peak resident size of the fsck.fat process; the longest single
// read shows the size of the pieces the FATs are read in.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/text.h"
#include "engine/fat32/fat32_scanner.h"
#include "engine/io/file_reader.h"
#include "engine/mbr/boot_structures.h"
#include "tests/support/fat32_builder.h"

namespace {

using qorvex::testing::Fat32Builder;
using Clock = std::chrono::steady_clock;

struct Generated {
  std::uint64_t files = 0;
  std::uint64_t directories = 0;
};

// A reader that counts what the scanner asks for.
class CountingReader : public qorvex::IRandomReader {
 public:
  explicit CountingReader(qorvex::IRandomReader& inner) : inner_(inner) {}
  std::uint64_t Size() const override { return inner_.Size(); }
  std::uint32_t SectorSize() const override { return inner_.SectorSize(); }
  std::wstring Path() const override { return inner_.Path(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override {
    bytes_ += length;
    longest_ = std::max(longest_, length);
    return inner_.ReadAt(offset, buffer, length, error);
  }
  std::uint64_t bytes() const { return bytes_; }
  std::uint64_t longest() const { return longest_; }

 private:
  qorvex::IRandomReader& inner_;
  std::uint64_t bytes_ = 0;
  std::uint64_t longest_ = 0;
};

// A figure of /proc/self/status in KiB: "VmRSS:" (resident now) or "VmHWM:"
// (the resident high-water mark).
std::uint64_t StatusKib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoull(line.substr(field.size()));
  }
  return 0;
}

// Resets the high-water mark to the present size, so that the memory the
// image builder left resident does not count.

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Measured {
  double seconds = 0;
  std::uint64_t files = 0;
  std::uint64_t bytes_read = 0;
  std::uint64_t longest_read = 0;
  std::uint64_t peak_kib = 0;
};

std::wstring NumberedName(const wchar_t* prefix, unsigned number, const wchar_t* suffix) {
  return prefix + qorvex::ToWideDecimal(number) + suffix;
}

Generated BuildTree(const std::string& path) {
  qorvex::testing::Fat32Geometry geometry;
  geometry.sectors_per_cluster = 8;
  geometry.cluster_count = 400000;
  Fat32Builder b(geometry);
  Generated g;
  for (unsigned top = 0; top < 200; ++top) {
    const std::uint32_t top_dir = b.AddDirectory(Fat32Builder::kRoot, NumberedName(L"Top level folder ", top, L""));
    ++g.directories;
    for (unsigned sub = 0; sub < 10; ++sub) {
      const std::uint32_t dir = b.AddDirectory(top_dir, NumberedName(L"Sub folder ", sub, L""));
      ++g.directories;
      for (unsigned file = 0; file < 100; ++file) {
        const unsigned n = (top * 10 + sub) * 100 + file;
        b.AddFile(dir, NumberedName(L"Document number ", n, L".dat"), (n * 2654435761u) % 8192);
        ++g.files;
      }
    }
  }
  if (!b.WriteImageFile(path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return g;
}

Generated BuildShared(const std::string& path) {
  qorvex::testing::Fat32Geometry geometry;
  geometry.cluster_count = 200000;
  Fat32Builder b(geometry);
  Generated g;
  const std::uint32_t shared = b.AllocateChain(100000);
  for (unsigned d = 0; d < 50; ++d) {
    const std::uint32_t dir = b.AddDirectory(Fat32Builder::kRoot, NumberedName(L"D", d, L""));
    ++g.directories;
    for (unsigned file = 0; file < 1000; ++file) {
      b.AddEntry(dir, {L"", qorvex::WideToUtf8(NumberedName(L"F", file, L"")) + std::string(8, ' '), 0x20, 0, shared,
                       4096});
      ++g.files;
    }
  }
  if (!b.WriteImageFile(path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return g;
}

// A volume of 8 million clusters (two FATs of 32 MiB) holding a few files:
// the FATs dominate what is read and kept.
Generated BuildLargeFat(const std::string& path) {
  qorvex::testing::Fat32Geometry geometry;
  geometry.sectors_per_cluster = 8;
  geometry.cluster_count = 8000000;
  Fat32Builder b(geometry);
  Generated g;
  for (unsigned dir = 0; dir < 10; ++dir) {
    const std::uint32_t folder = b.AddDirectory(Fat32Builder::kRoot, NumberedName(L"Folder ", dir, L""));
    ++g.directories;
    for (unsigned file = 0; file < 100; ++file) {
      b.AddFile(folder, NumberedName(L"File ", file, L".bin"), 40000);
      ++g.files;
    }
  }
  if (!b.WriteImageFile(path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return g;
}

void DropFromCache(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

Measured MeasureScan(const std::string& path) {
  Measured measured;
  DropFromCache(path);
  ResetPeakResident();
  const std::uint64_t resident_before = StatusKib("VmRSS:");
  const auto start = Clock::now();
  qorvex::FileReader image;
  std::wstring error;
  if (!image.Open(qorvex::Utf8ToWide(path), &error)) {
    std::fprintf(stderr, "%s\n", qorvex::WideToUtf8(error).c_str());
    return measured;
  }
  CountingReader reader(image);
  std::vector<std::uint8_t> boot(512);
  qorvex::Fat32Volume volume;
  qorvex::AnalysisReport report;
  qorvex::AnalyzeOptions options;
  options.capacity_screening = false;  // its cost is bounded by its own budgets
  const bool ok = reader.ReadAt(0, boot.data(), boot.size(), &error) &&
                  qorvex::ParseFat32(reader, boot, 0, &volume, &report.issues, &error) &&
                  qorvex::ReadFatTables(reader, &volume, options.max_fat_bytes, &report.issues, &error) &&
                  qorvex::ScanFat32(reader, volume, options, &report, &error);
  measured.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // What the scan itself added at its peak: the FATs, the chain summary and
  // the tables of the checks.
  const std::uint64_t peak = StatusKib("VmHWM:");
  measured.peak_kib = peak > resident_before ? peak - resident_before : 0;
  if (!ok) std::fprintf(stderr, "scan failed: %s\n", qorvex::WideToUtf8(error).c_str());
  measured.files = report.file_count;
  measured.bytes_read = reader.bytes();
  measured.longest_read = reader.longest();
  std::printf("  (scanner: %llu files, %llu directories, %llu cross-linked clusters)\n",
              static_cast<unsigned long long>(report.file_count), static_cast<unsigned long long>(report.dir_count),
              static_cast<unsigned long long>(report.integrity.cross_links));
  return measured;
}

// Seconds of `fsck.fat -n`, -1 when it is not installed; its peak resident
// size in KiB into `peak_kib`.
double FsckSeconds(const std::string& path, std::uint64_t* peak_kib) {
  DropFromCache(path);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("fsck.fat", "fsck.fat", "-n", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  *peak_kib = static_cast<std::uint64_t>(usage.ru_maxrss);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Run(const char* title, const std::string& path, const Generated& g) {
  std::printf("%s: %llu files, %llu directories\n", title, static_cast<unsigned long long>(g.files),
              static_cast<unsigned long long>(g.directories));
  const Measured scan = MeasureScan(path);
  std::uint64_t fsck_peak_kib = 0;
  const double fsck = FsckSeconds(path, &fsck_peak_kib);
  std::printf("  %-14s %10s %14s %10s %12s\n", "", "seconds", "files/s", "MB/s", "peak MiB");
  const double mb = scan.bytes_read / 1e6;
  std::printf("  %-14s %10.3f %14.0f %10.1f %12.1f   (%.1f MB read, longest read %.1f MiB)\n", "ScanFat32",
              scan.seconds, scan.files / scan.seconds, mb / scan.seconds, scan.peak_kib / 1024.0, mb,
              scan.longest_read / 1048576.0);
  if (fsck < 0) {
    std::printf("  fsck.fat -n    not found\n");
  } else {
    std::printf("  %-14s %10.3f %14.0f %10.1f %12.1f\n", "fsck.fat -n", fsck, g.files / fsck, mb / fsck,
                fsck_peak_kib / 1024.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = std::filesystem::temp_directory_path().string();
  bool keep = false, shared = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) dir = argv[++i];
    else if (!std::strcmp(argv[i], "--keep")) keep = true;
    else if (!std::strcmp(argv[i], "--shared")) shared = true;
  }
  const std::string tree = dir + "/fat32_bench_tree.img";
  Run("tree", tree, BuildTree(tree));
  if (!keep) std::filesystem::remove(tree);
  const std::string large = dir + "/fat32_bench_large_fat.img";
  Run("large FAT", large, BuildLargeFat(large));
  if (!keep) std::filesystem::remove(large);
  if (shared) {
    const std::string path = dir + "/fat32_bench_shared.img";
    Run("shared chain", path, BuildShared(path));
    if (!keep) std::filesystem::remove(path);
  }
  return 0;
}
