// The NTFS fixture images of tests/fixtures/make_ntfs.sh and what The Sleuth
// Kit and ntfsinfo said of them, and an image held in memory whose MFT
// records a test can patch.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ntfs/ntfs_boot.h"
#include "engine/ntfs/runlist.h"

namespace qorvex::testing {

// One line of `fls -r -p -l`.
struct FlsEntry {
  std::string type;       // "r/r", "d/d", ...
  bool deleted = false;   // marked "*"
  std::uint32_t record = 0;
  std::string attribute;  // "128-2"; empty for virtual entries
  std::wstring path;      // with "\" between components
  std::uint64_t size = 0;
  bool IsStream() const { return path.find(L':') != std::wstring::npos; }
};

std::vector<FlsEntry> LoadFls(const std::wstring& image);
// Record number to the link count istat shows.
std::map<std::uint32_t, std::uint32_t> LoadLinks(const std::wstring& image);
// Record number to "Resident" or "Non-Resident" for records with an attribute list.
std::map<std::uint32_t, std::string> LoadAttributeLists(const std::wstring& image);
// The allocated clusters of a non-resident unnamed $DATA as istat lists them.
struct DataClusters {
  std::uint64_t first = 0;  // 0 when none is allocated
  std::uint64_t count = 0;
};
std::map<std::uint32_t, DataClusters> LoadDataClusters(const std::wstring& image);
// The whole text of a fixture file, empty when missing.
std::string LoadFixtureText(const std::wstring& name);
// The rest of the first line that starts (after blanks) with `label`.
std::string FieldAfter(const std::string& text, const std::string& label);

class NtfsImage {
 public:
  // Loads a fixture image and decodes its boot sector and $MFT runs.
  bool Load(const std::wstring& image);

  std::vector<std::uint8_t>& Bytes() { return bytes_; }
  const NtfsBootInfo& Boot() const { return boot_; }

  std::uint64_t RecordOffset(std::uint32_t record) const;
  std::uint64_t MirrorOffset(std::uint32_t record) const;
  // A record with the update sequence undone, ready to edit.
  std::vector<std::uint8_t> Record(std::uint32_t record) const;
  // Writes an edited record back with its update sequence redone, into the
  // MFT and, for records 0 to 3, into $MFTMirr as well when `mirror` is set.
  void PutRecord(std::uint32_t record, std::vector<std::uint8_t> bytes, bool mirror = true);
  // Offset of the first attribute of `type` (and `name`) in an undone record;
  // npos when there is none.
  static std::size_t FindAttribute(const std::vector<std::uint8_t>& record, std::uint32_t type,
                                   const std::wstring& name = L"");

 private:
  std::vector<std::uint8_t> bytes_;
  NtfsBootInfo boot_;
  std::vector<DataRun> mft_runs_;
};

}  // namespace qorvex::testing
