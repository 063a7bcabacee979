// Prints what the read-only screening costs and concludes, in two tables.
//
//   screening_bench [--dir DIR] [--keep] [--no-images]
//
// The market table: simulated drives held in memory (content computed on
// each read), declaring 16 GB to 16 TB in decimal and binary units, genuine
// or wrapping at 2 GiB to 256 GiB of real cells, those cells full of data or
// only their first tenth written.  For each: the verdict, the candidate, the
// samples, the bytes read and the time of one screening with the default
// options.  A fake's verdict should come from a few MiB; a genuine drive
// never costs more than half the byte budget, whatever its size.
//
// The image table: large sparse images read through the file reader, with
// written islands of pseudo-random data where the screening samples (found
// by a first run over the blank image), so they take a few MiB of disk.  The
// islands are flushed and dropped from the page cache before the timed run,
// so that the wall time includes reading them from the disk.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/capacity/screening.h"
#include "engine/core/text.h"
#include "engine/io/file_reader.h"
#include "tests/engine/capacity/simulated_device.h"

namespace {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = 1024 * KiB;
constexpr std::uint64_t GiB = 1024 * MiB;
constexpr std::uint64_t TiB = 1024 * GiB;

std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

struct Island {
  std::uint64_t offset;
  std::uint64_t length;
};

struct Image {
  const char* name;
  std::uint64_t size;
  std::uint64_t period;  // content repeats every `period` bytes; 0: never
};

qorvex::CapacityScreenResult Screen(const std::filesystem::path& path, std::int64_t* wall_ms) {
  qorvex::CapacityScreenResult result;
  qorvex::FileReader reader;
  std::wstring error;
  if (!reader.Open(qorvex::Utf8ToWide(path.string()), &error)) {
    std::fprintf(stderr, "%s: %s\n", path.string().c_str(), qorvex::WideToUtf8(error).c_str());
    return result;
  }
  std::vector<qorvex::Issue> issues;
  const auto started = std::chrono::steady_clock::now();
  qorvex::TestCapacity(reader, {0, reader.Size(), 0}, qorvex::AnalyzeOptions{}, &result, &issues, &error);
  const auto wall = std::chrono::steady_clock::now() - started;
  if (wall_ms) *wall_ms = std::chrono::duration_cast<std::chrono::milliseconds>(wall).count();
  return result;
}

// An island of one sample block at every sampled offset and, at each period
// start, room for the four confirmation pairs (1 MiB apart).
std::vector<Island> IslandsAt(const qorvex::CapacityScreenResult& plan, std::uint64_t period) {
  std::vector<Island> islands;
  for (const qorvex::CapacitySample& sample : plan.samples) {
    const bool period_start = period != 0 && sample.offset % period == 0;
    islands.push_back({sample.offset, period_start ? 4 * MiB : 64 * KiB});
  }
  return islands;
}

bool CreateSparse(const std::filesystem::path& path, std::uint64_t size) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  {
    std::ofstream create(path, std::ios::binary);
    if (!create) return false;
  }
  std::filesystem::resize_file(path, size, ec);  // holes read as zeros and take no disk
  return !ec;
}

bool WriteIslands(const std::filesystem::path& path, const Image& image, const std::vector<Island>& islands) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  std::vector<char> bytes;
  for (const Island& island : islands) {
    bytes.resize(island.length);
    for (std::uint64_t i = 0; i < island.length; i += 8) {
      const std::uint64_t position = island.offset + i;
      const std::uint64_t content = image.period ? position % image.period : position;
      const std::uint64_t word = SplitMix64(content);
      std::memcpy(bytes.data() + i, &word, 8);
    }
    out.seekp(static_cast<std::streamoff>(island.offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  out.close();
  if (!out) return false;
  // Flushed and out of the page cache: the timed run reads from the disk.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  ::fsync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
  return true;
}

const char* StatusName(qorvex::CapacityScreenStatus status) {
  switch (status) {
    case qorvex::CapacityScreenStatus::NotRun: return "not_run";
    case qorvex::CapacityScreenStatus::NoEvidence: return "no_evidence";
    case qorvex::CapacityScreenStatus::Suspected: return "suspected";
    case qorvex::CapacityScreenStatus::Inconclusive: return "inconclusive";
    case qorvex::CapacityScreenStatus::ReadError: return "read_error";
    case qorvex::CapacityScreenStatus::Cancelled: return "cancelled";
  }
  return "?";
}

std::string SizeName(std::uint64_t bytes) {
  if (bytes == 0) return "-";
  if (bytes % TiB == 0) return std::to_string(bytes / TiB) + " TiB";
  if (bytes % GiB == 0) return std::to_string(bytes / GiB) + " GiB";
  if (bytes % 1000000000000ull == 0) return std::to_string(bytes / 1000000000000ull) + " TB";
  if (bytes % 1000000000ull == 0) return std::to_string(bytes / 1000000000ull) + " GB";
  if (bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
  return std::to_string(bytes);
}

struct Timed {
  qorvex::CapacityScreenResult result;
  double ms = 0;
};

Timed ScreenSimulated(std::uint64_t declared, std::uint64_t wrap, std::uint64_t written) {
  qorvex::testing::SimulatedDevice device(declared, 512, qorvex::testing::RepeatingNoise(wrap, declared ^ wrap, written));
  Timed timed;
  std::vector<qorvex::Issue> issues;
  std::wstring error;
  const auto started = std::chrono::steady_clock::now();
  qorvex::TestCapacity(device, {0, declared, 0}, qorvex::AnalyzeOptions{}, &timed.result, &issues, &error);
  timed.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return timed;
}

struct Totals {
  std::vector<std::uint64_t> bytes;
  std::vector<double> ms;
  int misjudged = 0;
  void Add(const Timed& timed, bool right) {
    bytes.push_back(timed.result.bytes_read);
    ms.push_back(timed.ms);
    misjudged += right ? 0 : 1;
  }
  void Print(const char* what) {
    if (bytes.empty()) return;
    std::sort(bytes.begin(), bytes.end());
    std::sort(ms.begin(), ms.end());
    std::printf("%-22s %4zu screenings, %d misjudged; bytes read median %.2f MiB, max %.2f MiB; "
                "time median %.2f ms, max %.2f ms\n",
                what, bytes.size(), misjudged, bytes[bytes.size() / 2] / double(MiB), bytes.back() / double(MiB),
                ms[ms.size() / 2], ms.back());
  }
};

// Returns the number of misjudged drives: a fake not suspected at its own
// wrap, or a genuine drive suspected.
int MarketTable() {
  std::printf("%-10s %-8s | %-11s %9s %7s %10s %9s | %-11s %9s %10s %9s\n", "declared", "real", "verdict",
              "estimated", "samples", "bytes_read", "ms", "10% verdict", "estimated", "bytes_read", "ms");
  Totals fakes, tenths, genuine;
  for (const std::uint64_t declared : qorvex::testing::MarketDeclaredSizes()) {
    std::vector<std::uint64_t> wraps = {0};
    for (const std::uint64_t wrap : qorvex::testing::RealWraps()) {
      if (wrap < declared) wraps.push_back(wrap);
    }
    for (const std::uint64_t wrap : wraps) {
      const Timed full = ScreenSimulated(declared, wrap, ~std::uint64_t{0});
      const bool suspected = full.result.status == qorvex::CapacityScreenStatus::Suspected;
      std::printf("%-10s %-8s | %-11s %9s %7zu %10llu %9.2f |", SizeName(declared).c_str(), SizeName(wrap).c_str(),
                  StatusName(full.result.status), SizeName(full.result.estimated_real_bytes).c_str(),
                  full.result.samples.size(), static_cast<unsigned long long>(full.result.bytes_read), full.ms);
      if (wrap == 0) {
        genuine.Add(full, !suspected);
        std::printf("\n");
        continue;
      }
      fakes.Add(full, suspected && full.result.estimated_real_bytes == wrap);
      const Timed tenth = ScreenSimulated(declared, wrap, wrap / 10);
      tenths.Add(tenth, tenth.result.status == qorvex::CapacityScreenStatus::Suspected &&
                            tenth.result.estimated_real_bytes == wrap);
      std::printf(" %-11s %9s %10llu %9.2f\n", StatusName(tenth.result.status),
                  SizeName(tenth.result.estimated_real_bytes).c_str(),
                  static_cast<unsigned long long>(tenth.result.bytes_read), tenth.ms);
    }
  }
  std::printf("\n");
  fakes.Print("fakes, full:");
  tenths.Print("fakes, a tenth written:");
  genuine.Print("genuine:");
  std::printf("\n");
  return fakes.misjudged + tenths.misjudged + genuine.misjudged;
}

int ImageTable(const std::filesystem::path& dir, bool keep) {
  const std::vector<Image> images = {
      {"64GiB-repeating-16GiB", 64 * GiB, 16 * GiB},
      {"1TiB-genuine", 1 * TiB, 0},
      {"1TiB-repeating-256GiB", 1 * TiB, 256 * GiB},
  };

  const qorvex::AnalyzeOptions options;
  std::printf("%-24s %14s %-13s %14s %7s %11s %12s %12s %9s\n", "image", "declared", "verdict", "estimated",
              "samples", "informative", "bytes_read", "budget", "wall_ms");
  int status = 0;
  for (const Image& image : images) {
    const std::filesystem::path path = dir / (std::string("sorvader_bench_") + image.name + ".img");
    if (!CreateSparse(path, image.size) || !WriteIslands(path, image, IslandsAt(Screen(path, nullptr), image.period))) {
      std::fprintf(stderr, "%s: cannot write the sparse image\n", path.string().c_str());
      return 1;
    }
    std::int64_t wall_ms = 0;
    const qorvex::CapacityScreenResult result = Screen(path, &wall_ms);

    std::printf("%-24s %14llu %-13s %14llu %7zu %11llu %12llu %12llu %9lld\n", image.name,
                static_cast<unsigned long long>(result.declared_bytes), StatusName(result.status),
                static_cast<unsigned long long>(result.estimated_real_bytes), result.samples.size(),
                static_cast<unsigned long long>(result.informative_samples),
                static_cast<unsigned long long>(result.bytes_read),
                static_cast<unsigned long long>(options.read_budget_bytes), static_cast<long long>(wall_ms));
    if (result.bytes_read > options.read_budget_bytes) {
      std::fprintf(stderr, "%s: read %llu bytes, over the budget\n", image.name,
                   static_cast<unsigned long long>(result.bytes_read));
      status = 1;
    }
    if (!keep) {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  bool keep = false;
  bool images = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--keep") {
      keep = true;
    } else if (arg == "--no-images") {
      images = false;
    } else {
      std::fprintf(stderr, "usage: screening_bench [--dir DIR] [--keep] [--no-images]\n");
      return 2;
    }
  }
  const int misjudged = MarketTable();
  if (misjudged != 0) std::fprintf(stderr, "%d simulated drives misjudged\n", misjudged);
  const int status = images ? ImageTable(dir, keep) : 0;
  return misjudged != 0 ? 1 : status;
}
