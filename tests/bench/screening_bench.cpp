// Screens large sparse images and prints what the screening cost: the
// verdict, the samples, the bytes read against the budget and the wall time.
// The point is that the cost is bounded by the budgets whatever the declared
// size: a 1 TiB range must not cost more reads than a 64 GiB one.
//
//   screening_bench [--dir DIR] [--keep]
//
// The images are sparse files with written islands of pseudo-random data
// where the screening samples (found by a first run over the blank image),
// so they take a few MiB of disk.  The 64 GiB image repeats every 16 GiB, as
// a "64 GB" stick built on 16 GB of flash reads.  The islands are flushed
// and dropped from the page cache before the timed run, so that the wall
// time includes reading them from the disk.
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

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--keep") {
      keep = true;
    } else {
      std::fprintf(stderr, "usage: screening_bench [--dir DIR] [--keep]\n");
      return 2;
    }
  }

  const std::vector<Image> images = {
      {"64GiB-repeating-16GiB", 64 * GiB, 16 * GiB},
      {"1TiB-genuine", 1 * TiB, 0},
      // Over 1 TiB the plan's stride is about 2.004 GiB, not a whole number
      // of GiB, so no two samples lie 256 GiB apart and this period goes
      // unseen: the screening reports no evidence, which is all a read-only
      // screen can promise.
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
