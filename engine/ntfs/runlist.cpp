/*
 * Decodes packed mapping pairs into runs and serves byte reads through them. DecodeRunlist keeps a
 * running VCN and LCN, since a pair stores a length and a signed step from the last allocated run.
 * ReadFromRuns splits a request into parts that each stay inside one run, zero-fills the sparse
 * ones and sends the others to the reader at absolute offsets. Both stop at the first failure and
 * leave earlier output in place.
 */
#include "engine/ntfs/runlist.h"

#include <algorithm>
#include <cstring>

#include "engine/core/bytes.h"
#include "engine/core/text.h"

namespace qorvex {
namespace {

// Starts at the highest byte, as the value is little-endian: 34 12 gives 0x1234. More than 8 bytes
// would shift the top ones out.
std::uint64_t ReadUnsigned(const std::uint8_t* bytes, unsigned size) {
  std::uint64_t value = 0;
  for (unsigned i = size; i > 0; --i) value = (value << 8) | bytes[i - 1];
  return value;
}

// A little-endian two's-complement value of 1 to 8 bytes, sign-extended.
std::int64_t ReadSigned(const std::uint8_t* bytes, unsigned size) {
  std::uint64_t value = ReadUnsigned(bytes, size);
  // The single byte 0xF0 becomes -16. Size 8 is excluded because it needs no extension and a shift
  // by 64 is undefined.
  if (size < 8 && (bytes[size - 1] & 0x80) != 0) value |= ~0ull << (8 * size);
  return static_cast<std::int64_t>(value);
}

// The run that maps `vcn`, trying the one found last time first: streams are
// mostly read front to back.
const DataRun* FindRun(std::span<const DataRun> runs, std::uint64_t vcn, std::size_t* hint) {
  // Subtracting after the first test cannot wrap, whereas run.vcn + run.length could.
  const auto covers = [vcn](const DataRun& run) { return run.vcn <= vcn && vcn - run.vcn < run.length; };
  if (*hint < runs.size() && covers(runs[*hint])) return &runs[*hint];
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (covers(runs[i])) {
      *hint = i;
      return &runs[i];
    }
  }
  return nullptr;
}

bool Uncovered(std::uint64_t position, std::wstring* error) {
  if (error) *error = L"NTFS runlist 未覆盖偏移 " + ToWideDecimal(position);
  return false;
}

}  // namespace

bool DecodeRunlist(const std::uint8_t* bytes, std::size_t length, std::vector<DataRun>* runs,
                   std::uint64_t starting_vcn, std::uint64_t cluster_limit) {
  if (!runs) return false;
  if (!bytes) return length == 0;
  std::uint64_t vcn = starting_vcn;
  std::int64_t lcn = 0;
  std::size_t pos = 0;
  while (pos < length) {
    const std::uint8_t header = bytes[pos];
    // A zero header ends the list early; running out of bytes exactly after a pair is accepted as
    // well.
    if (header == 0) return true;
    // The low half of the header is the size of the length field, the high half that of the offset
    // field: 0x21 means one length byte, then two offset bytes.
    const unsigned length_size = header & 0x0F;
    const unsigned offset_size = header >> 4;
    if (length_size == 0 || length_size > 8 || offset_size > 8) return false;
    // The loop condition keeps this subtraction from wrapping; both fields must fit in what
    // follows the header.
    if (length - pos - 1 < static_cast<std::size_t>(length_size) + offset_size) return false;
    const std::uint64_t run_length = ReadUnsigned(bytes + pos + 1, length_size);
    if (run_length == 0) return false;
    std::uint64_t next_vcn = 0;
    if (!CheckedAdd(vcn, run_length, &next_vcn)) return false;

    DataRun run;
    run.vcn = vcn;
    run.length = run_length;
    // A sparse run leaves `lcn` alone, so the next step still counts from the last allocated run.
    if (offset_size == 0) {
      run.sparse = true;
    } else {
      const std::int64_t delta = ReadSigned(bytes + pos + 1 + length_size, offset_size);
      // Steps may go backwards: after LCN 100, a step of -16 gives 84.
      if (__builtin_add_overflow(lcn, delta, &lcn) || lcn < 0) return false;
      run.lcn = static_cast<std::uint64_t>(lcn);
      std::uint64_t end = 0;
      if (!CheckedAdd(run.lcn, run_length, &end) || end > cluster_limit) return false;
    }
    runs->push_back(run);
    vcn = next_vcn;
    pos += 1 + length_size + offset_size;
  }
  return true;
}

bool ReadFromRuns(IRandomReader& reader, std::span<const DataRun> runs, std::uint64_t partition_start,
                  std::uint64_t cluster_bytes, std::uint64_t stream_offset, void* buffer, std::uint64_t length,
                  std::wstring* error, std::uint64_t max_read_clusters) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  // Zero is raised to one, since a read of no clusters would never advance the loop.
  const std::uint64_t clusters_per_read = std::max<std::uint64_t>(max_read_clusters, 1);
  std::size_t hint = 0;
  std::uint64_t done = 0;
  while (done < length) {
    std::uint64_t position = 0;
    if (!CheckedAdd(stream_offset, done, &position) || cluster_bytes == 0) return Uncovered(position, error);
    const std::uint64_t vcn = position / cluster_bytes;
    const std::uint64_t in_cluster = position % cluster_bytes;
    const DataRun* run = FindRun(runs, vcn, &hint);
    if (!run) return Uncovered(position, error);

    // Up to the end of the run and of this read's clusters, and of the request.
    const std::uint64_t clusters = std::min(run->length - (vcn - run->vcn), clusters_per_read);
    std::uint64_t reach = 0;
    // Saturating is enough here, because the request length then sets the size of the part.
    if (!CheckedMul(clusters, cluster_bytes, &reach)) reach = UINT64_MAX;
    // With 4096-byte clusters, one cluster per read and a request for 10000 bytes at 5000, the
    // parts are 3192, 4096 and 2712 bytes: only the first starts inside a cluster.
    const std::uint64_t part = std::min(reach - in_cluster, length - done);

    if (run->sparse) {
      std::memset(out + done, 0, part);
    } else {
      std::uint64_t cluster = 0;
      std::uint64_t offset = 0;
      // LCNs count from the start of the partition, so partition_start is added once the cluster
      // number has become bytes. Each step is checked, as a wrapped offset would read the wrong
      // place.
      if (!CheckedAdd(run->lcn, vcn - run->vcn, &cluster) || !CheckedMul(cluster, cluster_bytes, &offset) ||
          !CheckedAdd(offset, partition_start, &offset) || !CheckedAdd(offset, in_cluster, &offset)) {
        if (error) *error = L"NTFS runlist 簇号溢出，偏移 " + ToWideDecimal(position);
        return false;
      }
      if (!reader.ReadAt(offset, out + done, part, error)) return false;
    }
    done += part;
  }
  return true;
}

}  // namespace qorvex
