// Times the NTFS scanner on an image and The Sleuth Kit's `fls -r` on the
// same image, and prints both side by side.
//   bench_ntfs IMAGE [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "engine/core/text.h"
#include "engine/io/file_reader.h"
#include "engine/ntfs/ntfs_scanner.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock seconds since start. The steady clock never steps back, so a change of the system
// time can't distort a run.
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_ntfs IMAGE [RUNS]\n");
    return 2;
  }
  const std::string image = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

  qorvex::AnalyzeOptions options;
  options.capacity_screening = false;
  options.sample_file_data = false;
  // Larger than a real run takes, so the first run's time replaces it.
  double best = 1e30;
  qorvex::AnalysisReport report;
  for (int run = 0; run < runs; ++run) {
    // Each run opens the image afresh, and before the clock starts, so opening is not part of the
    // time.
    qorvex::FileReader reader;
    std::wstring error;
    if (!reader.Open(qorvex::Utf8ToWide(image), &error)) {
      std::fprintf(stderr, "cannot open %s: %s\n", image.c_str(), qorvex::WideToUtf8(error).c_str());
      return 1;
    }
    qorvex::PartitionEntry partition;
    // The image is scanned as one partition that spans the whole file.
    partition.size_bytes = reader.Size();
    // Drops the previous run's results. The report of the last run is the one printed below.
    report = qorvex::AnalysisReport{};
    const auto start = Clock::now();
    if (!qorvex::ScanNtfs(reader, partition, options, &report, &error)) {
      std::fprintf(stderr, "scan failed: %s\n", qorvex::WideToUtf8(error).c_str());
      return 1;
    }
    best = std::min(best, Seconds(start));
  }
  const auto& ntfs = std::get<qorvex::NtfsInfo>(report.fs_details);
  // Decimal megabytes: 100000 records of 1024 bytes give 102.4. The cast comes first so that the
  // product is computed in floating point and can't overflow an integer.
  const double mft_mb = static_cast<double>(ntfs.mft_record_count) * ntfs.mft_record_size / 1e6;

  double fls_best = 1e30;
  const std::string command = "fls -r -p '" + image + "' >/dev/null 2>&1";
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    // A non-zero status, which the shell also returns when it can't find fls, leaves -1 as the
    // mark for no result. The time includes starting the shell and fls.
    if (std::system(command.c_str()) != 0) {
      fls_best = -1;
      break;
    }
    fls_best = std::min(fls_best, Seconds(start));
  }

  std::printf("image: %s\n", image.c_str());
  std::printf("MFT records: %u (%u in use), MFT %.1f MB, files %llu, directories %llu\n", ntfs.mft_record_count,
              ntfs.in_use_records, mft_mb, static_cast<unsigned long long>(report.file_count),
              static_cast<unsigned long long>(report.dir_count));
  std::printf("%-12s %10s %14s %10s\n", "", "seconds", "records/s", "MFT MB/s");
  std::printf("%-12s %10.3f %14.0f %10.1f\n", "ScanNtfs", best, ntfs.mft_record_count / best, mft_mb / best);
  if (fls_best > 0) {
    std::printf("%-12s %10.3f %14.0f %10.1f\n", "fls -r -p", fls_best, ntfs.mft_record_count / fls_best,
                mft_mb / fls_best);
  } else {
    std::printf("fls -r -p    (not available)\n");
  }
  std::printf("best of %d runs each; the image is in the page cache after the first run.\n", runs);
  return 0;
}
