// The write pass and the readback pass against simulated drives: honest ones,
// fakes that map addresses onto less storage, failing and cancelled ones.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/capacity/write_verification.h"
#include "engine/core/text.h"

namespace qorvex {
namespace {

// 64-bit constants keep products such as 64 * kKiB in the type of the offsets, which the braced
// address list further down needs in order to deduce one type.
constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * 1024;

// An independent SplitMix64 finaliser, to check the pattern on the medium.
std::uint64_t ReferenceMix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

enum class Op { Write, Read, Flush };

// One entry of the drive's log. A flush has no range and is logged with offset and length 0.
struct Request {
  Op op;
  std::uint64_t offset;
  std::uint64_t length;
};

// A drive that declares `declared` bytes and keeps its sectors wherever `map`
// puts them: an address maps to an offset of the storage, or to nothing (the
// sector stores nothing and reads as zeros).
class SimulatedDrive : public ICapacityTestDevice {
 public:
  using Map = std::function<std::optional<std::uint64_t>(std::uint64_t address)>;
  // Runs before each request; false fails it with the text set.
  using Hook = std::function<bool(Op op, std::uint64_t offset, std::wstring* text)>;

  // Storage starts filled with 0xC3, so a sector that was never written reads neither as zeros nor
  // as a valid pattern. The map must keep a whole sector within storage_bytes; nothing checks it.
  SimulatedDrive(std::uint64_t declared, std::uint32_t sector, std::uint64_t storage_bytes, Map map)
      : declared_(declared), sector_(sector), storage_(storage_bytes, 0xC3), map_(std::move(map)) {}

  // Stores each address at the same offset, with as much storage as it declares.
  static SimulatedDrive Honest(std::uint64_t size, std::uint32_t sector = 512) {
    return SimulatedDrive(size, sector, size, [](std::uint64_t a) { return std::optional<std::uint64_t>(a); });
  }

  std::uint64_t Size() const override { return declared_; }
  std::uint32_t SectorSize() const override { return sector_; }

  // Places the data sector by sector, so a single request can be split by the map, and a later
  // address that maps to the same place replaces the earlier one. The length must be whole
  // sectors, because each step copies a full one.
  bool Write(std::uint64_t offset, const void* buffer, std::uint64_t length, std::wstring* error) override {
    // Logged before the hook decides, so a refused request is in the log too. Tests rely on this
    // to see which request came last.
    requests.push_back({Op::Write, offset, length});
    if (!Allowed(Op::Write, offset, error)) return false;
    if (ignore_writes) return true;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    for (std::uint64_t done = 0; done < length; done += sector_) {
      // A sector that maps to nothing is dropped while the request still succeeds, as on a drive
      // that hides its missing storage.
      if (const auto where = map_(offset + done)) std::memcpy(storage_.data() + *where, bytes + done, sector_);
    }
    return true;
  }

  bool Read(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override {
    requests.push_back({Op::Read, offset, length});
    if (!Allowed(Op::Read, offset, error)) return false;
    // Returns before the buffer is touched, so the caller keeps whatever it had there, and on_read
    // does not run.
    if (hollow_reads) return true;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (std::uint64_t done = 0; done < length; done += sector_) {
      const auto where = map_(offset + done);
      if (where) {
        std::memcpy(bytes + done, storage_.data() + *where, sector_);
      } else {
        // Zeros are written out because the caller's buffer may still hold earlier data.
        std::memset(bytes + done, 0, sector_);
      }
    }
    // Runs on the assembled data, so a test can damage what is delivered while the stored sectors
    // stay right.
    if (on_read) on_read(offset, bytes, length);
    return true;
  }

  bool Flush(std::wstring* error) override {
    requests.push_back({Op::Flush, 0, 0});
    return Allowed(Op::Flush, 0, error);
  }

  // Takes an offset into the storage, not a drive address. The two agree on an honest drive only.
  std::uint64_t Word(std::uint64_t storage_offset) const {
    std::uint64_t word = 0;
    std::memcpy(&word, storage_.data() + storage_offset, 8);
    return word;
  }
  // Counts attempts, including those the hook refused.
  int Count(Op op) const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [op](const Request& r) { return r.op == op; }));
  }

  // Left empty, it lets requests through. A test can also use it to raise a cancel flag at a
  // chosen request without failing it.
  Hook hook;
  std::function<void(std::uint64_t offset, std::uint8_t* bytes, std::uint64_t length)> on_read;
  bool ignore_writes = false;  // writes succeed and store nothing
  bool hollow_reads = false;   // reads succeed and leave the buffer as it was
  std::vector<Request> requests;

 private:
  // The one gate for writes, reads and flushes. The hook's text reaches the caller only on
  // failure, and only if the caller passed a string.
  bool Allowed(Op op, std::uint64_t offset, std::wstring* error) {
    if (!hook) return true;
    std::wstring text;
    if (hook(op, offset, &text)) return true;
    if (error) *error = text;
    return false;
  }

  std::uint64_t declared_;
  std::uint32_t sector_;
  // Sized apart from declared_, which is what lets a drive claim more than it keeps.
  std::vector<std::uint8_t> storage_;
  Map map_;
};

// Options that pass the parameter checks when the block suits the drive. A null cancel pointer
// means the run cannot be cancelled.
CapacityWriteOptions Options(std::uint64_t block, std::atomic<bool>* cancel = nullptr) {
  CapacityWriteOptions options;
  options.confirmed_overwrite = true;
  options.block_bytes = block;
  options.io_timeout_ms = 5000;
  options.cancel = cancel;
  return options;
}

// The phase has to be compared as well: both passes report 0 and the full size, so the byte counts
// alone cannot tell them apart.
bool SameProgress(const CapacityWriteProgress& a, const CapacityWriteProgress& b) {
  return a.phase == b.phase && a.done_bytes == b.done_bytes && a.total_bytes == b.total_bytes;
}

TEST(WriteVerification, PatternOnTheMediumMatchesItsDefinition) {
  SimulatedDrive drive = SimulatedDrive::Honest(64 * kKiB);
  CapacityWriteResult result;
  ASSERT_TRUE(VerifyWriteCapacity(drive, Options(16 * kKiB), 0, &result, nullptr));
  // The published vectors for seed 0 at address 0.
  EXPECT_EQ(drive.Word(0), 0u);
  // With seed 0 this word is the mix of its address, 8. Literal values catch a slip that the
  // engine and ReferenceMix might share.
  EXPECT_EQ(drive.Word(8), 0xD56B1FBB9CEBA9E8ull);
  EXPECT_EQ(drive.Word(16), 0xD9844BCECCA4A8BDull);

  const std::uint64_t seed = 0x0123456789ABCDEFull;
  // Runs again on the same drive, so the words checked below must have replaced those of seed 0.
  ASSERT_TRUE(VerifyWriteCapacity(drive, Options(16 * kKiB), seed, &result, nullptr));
  // The first sector, one inside the first block, and the last sector at 65024. Words 1 and 2
  // follow the address word, and word 63, at byte 504, is the last of a 512-byte sector.
  for (std::uint64_t address : {std::uint64_t{0}, std::uint64_t{4096}, 64 * kKiB - 512}) {
    EXPECT_EQ(drive.Word(address), address);
    for (std::uint64_t word : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{63}}) {
      // The seed is combined with the address of the word, not of the sector, so words within a
      // sector differ from one another.
      EXPECT_EQ(drive.Word(address + 8 * word), ReferenceMix(seed ^ (address + 8 * word)))
          << "address " << address << " word " << word;
    }
  }
}

TEST(WriteVerification, HonestDriveWithAShortLastBlockPasses) {
  const std::uint64_t block = 64 * kKiB;
  // 199168 bytes: three requests of 65536 and a last one of 2560, which must be neither padded nor
  // left out.
  const std::uint64_t size = 3 * block + 5 * 512;
  SimulatedDrive drive = SimulatedDrive::Honest(size);
  std::vector<CapacityWriteProgress> progress;
  CapacityWriteOptions options = Options(block);
  options.progress = [&](const CapacityWriteProgress& p) { progress.push_back(p); };
  CapacityWriteResult result;
  std::wstring error = L"untouched";
  ASSERT_TRUE(VerifyWriteCapacity(drive, options, 77, &result, &error));

  EXPECT_EQ(result.status, CapacityWriteStatus::Passed);
  EXPECT_EQ(result.detail, L"本轮整盘写入及完整回读均通过；不代表长期可靠性保证");
  EXPECT_EQ(error, L"untouched");
  EXPECT_EQ(result.declared_bytes, size);
  EXPECT_EQ(result.written_bytes, size);
  EXPECT_EQ(result.verified_bytes, size);
  // Offset 0 is a real place for an error, so "none" needs a value of its own.
  EXPECT_EQ(result.first_error_offset, kNoOffset);
  EXPECT_EQ(result.aliased_from_offset, kNoOffset);
  EXPECT_TRUE(result.destructive_write_started);

  using P = CapacityWritePhase;
  // Each pass reports once at 0 and once after each of its four blocks, and the last report is the
  // exact size, not a multiple of the block. The total stays the size of one pass and does not
  // double.
  const std::vector<CapacityWriteProgress> expected = {
      {P::Writing, 0, size},       {P::Writing, block, size},       {P::Writing, 2 * block, size},
      {P::Writing, 3 * block, size}, {P::Writing, size, size},        {P::Verifying, 0, size},
      {P::Verifying, block, size}, {P::Verifying, 2 * block, size}, {P::Verifying, 3 * block, size},
      {P::Verifying, size, size}};
  ASSERT_EQ(progress.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(SameProgress(progress[i], expected[i])) << i;

  // Writes, one flush, reads; the last request of each pass has the rest.
  ASSERT_EQ(drive.requests.size(), 9u);
  // Requests 0 to 3 are the writes, 4 is the flush and 5 to 8 are the reads. The flush has to sit
  // between the passes, so that data is pushed out before it is read back.
  EXPECT_EQ(drive.requests[3].op, Op::Write);
  EXPECT_EQ(drive.requests[3].length, 5 * 512u);
  EXPECT_EQ(drive.requests[4].op, Op::Flush);
  EXPECT_EQ(drive.requests[8].op, Op::Read);
  EXPECT_EQ(drive.requests[8].offset, 3 * block);
  EXPECT_EQ(drive.requests[8].length, 5 * 512u);
}

TEST(WriteVerification, DriveOfExactlyOneBlockPasses) {
  SimulatedDrive drive = SimulatedDrive::Honest(64 * kKiB, 4096);
  std::vector<CapacityWriteProgress> progress;
  CapacityWriteOptions options = Options(64 * kKiB);
  options.progress = [&](const CapacityWriteProgress& p) { progress.push_back(p); };
  CapacityWriteResult result;
  ASSERT_TRUE(VerifyWriteCapacity(drive, options, 5, &result, nullptr));
  // Two reports for each pass: at 0 and at the full size.
  ASSERT_EQ(progress.size(), 4u);
  EXPECT_TRUE(SameProgress(progress.back(), {CapacityWritePhase::Verifying, 64 * kKiB, 64 * kKiB}));
  // When the size is an exact multiple of the block, no empty request may follow the last full
  // one.
  EXPECT_EQ(drive.Count(Op::Write), 1);
  EXPECT_EQ(drive.Count(Op::Read), 1);
}

// One drive and the outcome expected of it. The drive is built by a function because its storage
// and log change during a run, so each case needs its own.
struct DriveCase {
  const char* name;
  std::function<SimulatedDrive()> make;
  std::uint64_t block;
  CapacityWriteStatus status;
  std::uint64_t first_error;
  std::uint64_t verified;
  std::uint64_t aliased_from;
};

TEST(WriteVerification, SimulatedDrives) {
  const std::uint64_t half = 512 * kKiB;
  const std::uint64_t wrap = 2930 * 512;  // 1500160 bytes: not a power of two, not whole blocks
  const std::uint64_t zeros_from = 300 * 512;  // inside the third block of 64 KiB
  // 102400, in the second block. The source, 358400, lies in the sixth, so it is written later and
  // its pattern is what remains in the target sector.
  const std::uint64_t aliased_target = 200 * 512;
  const std::uint64_t aliased_source = 700 * 512;
  const std::uint64_t block = 64 * kKiB;

  // Verified bytes count the sectors that matched up to the end of the block where the readback
  // stopped. With one aliased sector in the second block that is 2 * 65536 - 512 = 130560. The
  // address in aliased_from is set only when many sectors agree on the displacement, and it is
  // then the one found in the last sector of that block.
  const std::vector<DriveCase> cases = {
      {"honest", [] { return SimulatedDrive::Honest(2 * kMiB); }, block, CapacityWriteStatus::Passed, kNoOffset,
       2 * kMiB, kNoOffset},
      {"honest, 4096-byte sectors", [] { return SimulatedDrive::Honest(2 * kMiB, 4096); }, 128 * kKiB,
       CapacityWriteStatus::Passed, kNoOffset, 2 * kMiB, kNoOffset},
      // Declares 2H, stores H: the upper half overwrites the lower half.
      {"upper half onto lower half",
       [=] {
         // Address 524288 lands on 0 and is written later, so the first block reads back the
         // pattern of the upper half. Its last sector, 65024, reports 589312.
         return SimulatedDrive(2 * half, 512, half, [=](std::uint64_t a) { return std::optional<std::uint64_t>(a % half); });
       },
       block, CapacityWriteStatus::CapacityAliasing, 0, 0, half + block - 512},
      {"upper half onto lower half, 4096-byte sectors",
       [] {
         // The same shape with larger sectors: the first block ends at 131072, so its last sector
         // reports 1048576 + 131072 - 4096 = 1175552.
         return SimulatedDrive(2 * kMiB, 4096, kMiB, [](std::uint64_t a) { return std::optional<std::uint64_t>(a % kMiB); });
       },
       128 * kKiB, CapacityWriteStatus::CapacityAliasing, 0, 0, kMiB + 128 * kKiB - 4096},
      {"wraps modulo N",
       [=] {
         // The wrap falls inside a request: of the block at 1441792, 114 sectors fit below 1500160
         // and the other 14 land at the start of the storage. Addresses up to 2097152 reach past
         // the wrap by 596992 bytes, so the first block is wholly replaced.
         return SimulatedDrive(2 * kMiB, 512, wrap, [=](std::uint64_t a) { return std::optional<std::uint64_t>(a % wrap); });
       },
       block, CapacityWriteStatus::CapacityAliasing, 0, 0, wrap + block - 512},
      {"zeros from Z",
       [=] {
         return SimulatedDrive(2 * kMiB, 512, 2 * kMiB, [=](std::uint64_t a) {
           // A sector of zeros has 0 in its address word, but the rest does not fit the pattern of
           // address 0. It must count as plain damage, not as a sign of aliasing.
           return a < zeros_from ? std::optional<std::uint64_t>(a) : std::nullopt;
         });
       },
       block, CapacityWriteStatus::DataMismatch, zeros_from, zeros_from, kNoOffset},
      // One sector that holds another address's valid pattern proves nothing.
      {"one aliased sector",
       [=] {
         return SimulatedDrive(2 * kMiB, 512, 2 * kMiB, [=](std::uint64_t a) {
           // Source and target share one place. The source still reads back correctly there, so
           // only the target mismatches.
           return std::optional<std::uint64_t>(a == aliased_source ? aliased_target : a);
         });
       },
       block, CapacityWriteStatus::DataMismatch, aliased_target, 2 * block - 512, kNoOffset},
  };
  for (const DriveCase& c : cases) {
    SimulatedDrive drive = c.make();
    CapacityWriteResult result;
    std::wstring error;
    const bool passed = VerifyWriteCapacity(drive, Options(c.block), 0xFEEDFACECAFEBEEFull, &result, &error);
    EXPECT_EQ(passed, c.status == CapacityWriteStatus::Passed) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name << ": " << WideToUtf8(result.detail);
    EXPECT_EQ(result.declared_bytes, drive.Size()) << c.name;
    // These drives accept the whole write pass, so the written count is the full size even for the
    // fakes.
    EXPECT_EQ(result.written_bytes, drive.Size()) << c.name;
    EXPECT_EQ(result.first_error_offset, c.first_error) << c.name;
    EXPECT_EQ(result.verified_bytes, c.verified) << c.name;
    EXPECT_EQ(result.aliased_from_offset, c.aliased_from) << c.name;
    EXPECT_TRUE(result.destructive_write_started) << c.name;
    if (c.status == CapacityWriteStatus::CapacityAliasing) {
      EXPECT_EQ(result.detail, L"多处读到其他地址的本次有效测试标记，确认地址映射异常或回绕") << c.name;
    }
    if (c.status == CapacityWriteStatus::DataMismatch) {
      EXPECT_EQ(result.detail, L"写入与回读不一致；可能为介质故障，不能直接认定扩容") << c.name;
    }
    if (!passed) {
      EXPECT_EQ(error, result.detail) << c.name;
    }
    // The readback stops at the end of the first block with a mismatch.
    if (c.first_error != kNoOffset) {
      EXPECT_EQ(drive.requests.back().op, Op::Read) << c.name;
      // Integer division rounds the error down to the start of its block: 102400 / 65536 * 65536 =
      // 65536. No later block may be requested.
      EXPECT_EQ(drive.requests.back().offset, c.first_error / c.block * c.block) << c.name;
    }
  }
}

TEST(WriteVerification, RightAddressWithWrongContentIsAPlainMismatch) {
  SimulatedDrive drive = SimulatedDrive::Honest(2 * kMiB);
  // 512000, in the eighth block, which spans 458752 to 524287.
  const std::uint64_t flipped = 1000 * 512;
  drive.on_read = [&](std::uint64_t offset, std::uint8_t* bytes, std::uint64_t length) {
    // Flips one bit in word 5 and leaves the address word as it was, so the sector still names its
    // own address. Since the words after it are checked too, this counts as a mismatch, and it
    // gives no displacement to report.
    if (flipped >= offset && flipped < offset + length) bytes[flipped - offset + 8 * 5] ^= 0x10;
  };
  CapacityWriteResult result;
  EXPECT_FALSE(VerifyWriteCapacity(drive, Options(64 * kKiB), 9, &result, nullptr));
  EXPECT_EQ(result.status, CapacityWriteStatus::DataMismatch);
  EXPECT_EQ(result.first_error_offset, flipped);
  EXPECT_EQ(result.verified_bytes, 8 * 64 * kKiB - 512) << "blocks 0 to 7 minus the flipped sector";
  EXPECT_EQ(result.aliased_from_offset, kNoOffset);
}

TEST(WriteVerification, LeftoversOfAnEarlierRunNeverPass) {
  SimulatedDrive drive = SimulatedDrive::Honest(1 * kMiB);
  CapacityWriteResult result;
  ASSERT_TRUE(VerifyWriteCapacity(drive, Options(64 * kKiB), 1111, &result, nullptr));
  // The drive now silently drops writes: only the first run's sectors remain.
  drive.ignore_writes = true;
  // The old sectors carry the right addresses, but their other words were mixed with seed 1111. An
  // address check alone would let them pass.
  EXPECT_FALSE(VerifyWriteCapacity(drive, Options(64 * kKiB), 2222, &result, nullptr));
  EXPECT_EQ(result.status, CapacityWriteStatus::DataMismatch);
  EXPECT_EQ(result.first_error_offset, 0u);
  EXPECT_EQ(result.verified_bytes, 0u);
  EXPECT_EQ(result.aliased_from_offset, kNoOffset) << "an old pattern is not this run's pattern";
  // Only a repeated seed would be fooled, which is why every run draws a new one.
  EXPECT_TRUE(VerifyWriteCapacity(drive, Options(64 * kKiB), 1111, &result, nullptr));
}

// A read that reports success without delivering data leaves the buffer as
// the program left it, which must never pass for the pattern: not the block
// just written (the whole disk, when it is one block), nor the last block of
// a larger disk (another address's valid pattern at one displacement).
TEST(WriteVerification, ReadsThatDeliverNothingNeverPass) {
  struct Case {
    const char* name;
    std::uint64_t size;
    std::uint32_t sector;
    std::uint64_t block;
    bool ignore_writes;
  };
  // The cases with stored writes have correct data on the drive, so their failure can only come
  // from what the read left in the buffer. The short last block leaves a final write smaller than
  // the buffer, and the first read then covers a full block.
  const Case cases[] = {
      {"one block, writes dropped", 64 * kKiB, 512, 64 * kKiB, true},
      {"one block, writes stored", 64 * kKiB, 512, 64 * kKiB, false},
      {"one block of 4096-byte sectors", 128 * kKiB, 4096, 128 * kKiB, true},
      {"sixteen blocks", 1 * kMiB, 512, 64 * kKiB, false},
      {"a short last block", 1 * kMiB + 3 * 512, 512, 64 * kKiB, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDrive drive = SimulatedDrive::Honest(c.size, c.sector);
    drive.ignore_writes = c.ignore_writes;
    drive.hollow_reads = true;
    CapacityWriteResult result;
    std::wstring error;
    EXPECT_FALSE(VerifyWriteCapacity(drive, Options(c.block), 0x5EED, &result, &error));
    EXPECT_EQ(result.status, CapacityWriteStatus::DataMismatch);
    EXPECT_EQ(error, L"写入与回读不一致；可能为介质故障，不能直接认定扩容");
    EXPECT_EQ(result.first_error_offset, 0u);
    EXPECT_EQ(result.verified_bytes, 0u);
    EXPECT_EQ(result.aliased_from_offset, kNoOffset);
    // Dropped writes still count as written, because the figure follows what the drive reported
    // and not what it kept.
    EXPECT_EQ(result.written_bytes, c.size);
    // The first read already fails the check, so a second one would show that the run went on past
    // a mismatch.
    EXPECT_EQ(drive.Count(Op::Read), 1);
  }
}

// One request made to fail, and the state the run must end in. The cancel field separates a device
// error from an operation cut short by the user.
struct FailureCase {
  const char* name;
  Op op;
  int request;   // the failing request among those of its kind (0-based)
  bool cancel;   // the cancel flag is set when it fails
  CapacityWriteStatus status;
  std::wstring detail;
  std::uint64_t first_error;
  std::uint64_t written;
  std::uint64_t verified;
};

TEST(WriteVerification, FailingRequests) {
  const std::uint64_t block = 64 * kKiB;
  const std::uint64_t size = 1 * kMiB;
  // The counts hold completed blocks only: a failure of write 2 leaves 131072 bytes written and
  // puts the error at 131072. Read 3 fails at 196608 with the same amount verified. A failed flush
  // belongs to no address, so it has no error offset although the full size was written. The flag
  // changes the status but not the text, which joins the sentence of the stage and the drive's own
  // words.
  const std::vector<FailureCase> cases = {
      {"write fails at block 2", Op::Write, 2, false, CapacityWriteStatus::WriteError,
       L"写入未完成；已经覆盖的数据无法撤销。设备故障", 2 * block, 2 * block, 0},
      {"write cancelled at block 2", Op::Write, 2, true, CapacityWriteStatus::Cancelled,
       L"写入未完成；已经覆盖的数据无法撤销。设备故障", 2 * block, 2 * block, 0},
      {"flush fails", Op::Flush, 0, false, CapacityWriteStatus::WriteError, L"设备缓存刷新失败，不能宣称已验证。设备故障",
       kNoOffset, size, 0},
      {"flush cancelled", Op::Flush, 0, true, CapacityWriteStatus::Cancelled,
       L"设备缓存刷新失败，不能宣称已验证。设备故障", kNoOffset, size, 0},
      {"read fails at block 3", Op::Read, 3, false, CapacityWriteStatus::ReadError,
       L"回读未完成，不能判定扩容或验证通过。设备故障", 3 * block, size, 3 * block},
      {"read cancelled at block 3", Op::Read, 3, true, CapacityWriteStatus::Cancelled,
       L"回读未完成，不能判定扩容或验证通过。设备故障", 3 * block, size, 3 * block},
  };
  for (const FailureCase& c : cases) {
    SimulatedDrive drive = SimulatedDrive::Honest(size);
    std::atomic<bool> cancel{false};
    int seen = 0;
    drive.hook = [&](Op op, std::uint64_t, std::wstring* text) {
      // The counter moves only for the chosen kind, since the first test ends the expression for
      // other requests. Writes therefore do not shift the index of a read.
      if (op != c.op || seen++ != c.request) return true;
      // Raised before the failure is returned, so the run finds the flag set when it decides
      // between Cancelled and an error.
      if (c.cancel) cancel = true;
      *text = L"设备故障";
      return false;
    };
    CapacityWriteResult result;
    std::wstring error;
    EXPECT_FALSE(VerifyWriteCapacity(drive, Options(block, &cancel), 3, &result, &error)) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.detail, c.detail) << c.name;
    EXPECT_EQ(error, c.detail) << c.name;
    EXPECT_EQ(result.first_error_offset, c.first_error) << c.name;
    EXPECT_EQ(result.written_bytes, c.written) << c.name;
    EXPECT_EQ(result.verified_bytes, c.verified) << c.name;
    EXPECT_EQ(result.aliased_from_offset, kNoOffset) << c.name;
    EXPECT_TRUE(result.destructive_write_started) << c.name;
    EXPECT_EQ(drive.requests.back().op, c.op) << c.name << ": nothing is retried or issued after a failure";
  }
}

// One moment at which the flag goes up while the requests themselves succeed. This differs from
// FailureCase, where the request fails as well.
struct CancelCase {
  const char* name;
  // Raises the flag: before the run, at a request, or at a progress report.
  bool before = false;
  // Used together with the request index below, which counts from 0 among requests of this kind.
  // Left empty, the index means nothing.
  std::optional<Op> at_request;
  int request = 0;
  std::optional<CapacityWriteProgress> at_progress;
  std::wstring detail;
  bool started;
  std::uint64_t written;
  std::uint64_t verified;
};

TEST(WriteVerification, CancelAtEachStage) {
  const std::uint64_t block = 64 * kKiB;
  const std::uint64_t size = 1 * kMiB;
  using P = CapacityWritePhase;
  // The request during which the flag goes up still completes and is counted: a cancel at write 1
  // gives two blocks, 131072 bytes, and at read 1 the same amount verified. Write 15 is the last
  // of sixteen, so the full size is written and the text says so. A different text at each stage
  // tells the user whether the old data is gone.
  const std::vector<CancelCase> cases = {
      {"before the run", true, std::nullopt, 0, std::nullopt, L"写入验证已取消，未开始写入", false, 0, 0},
      {"during the write pass", false, Op::Write, 1, std::nullopt, L"写入已停止；已覆盖数据无法撤销，验证未完成", true,
       2 * block, 0},
      {"during the last write", false, Op::Write, 15, std::nullopt, L"写入后已取消，尚未验证；原数据已覆盖", true, size,
       0},
      {"as the readback begins", false, std::nullopt, 0, CapacityWriteProgress{P::Verifying, 0, size},
       L"回读验证已取消；整盘原数据已覆盖，不能判定通过", true, size, 0},
      {"during the readback", false, Op::Read, 1, std::nullopt, L"回读验证已取消；结果不完整，原数据已覆盖", true, size,
       2 * block},
  };
  for (const CancelCase& c : cases) {
    SimulatedDrive drive = SimulatedDrive::Honest(size);
    std::atomic<bool> cancel{c.before};
    int seen = 0;
    drive.hook = [&](Op op, std::uint64_t, std::wstring*) {
      // The flag goes up once, when the counter meets the index, and the request is then allowed
      // through.
      if (c.at_request && op == *c.at_request && seen++ == c.request) cancel = true;
      return true;
    };
    CapacityWriteOptions options = Options(block, &cancel);
    options.progress = [&](const CapacityWriteProgress& p) {
      // Matching the phase picks the report at the start of the readback, not the one at the start
      // of the write pass.
      if (c.at_progress && SameProgress(p, *c.at_progress)) cancel = true;
    };
    CapacityWriteResult result;
    std::wstring error;
    EXPECT_FALSE(VerifyWriteCapacity(drive, options, 3, &result, &error)) << c.name;
    EXPECT_EQ(result.status, CapacityWriteStatus::Cancelled) << c.name;
    EXPECT_EQ(result.detail, c.detail) << c.name;
    EXPECT_EQ(error, c.detail) << c.name;
    EXPECT_EQ(result.destructive_write_started, c.started) << c.name;
    EXPECT_EQ(result.written_bytes, c.written) << c.name;
    EXPECT_EQ(result.verified_bytes, c.verified) << c.name;
    // A cancel is not a finding about the drive, so no error address may be given.
    EXPECT_EQ(result.first_error_offset, kNoOffset) << c.name;
  }
}

TEST(WriteVerification, CancelBeforeTheRunTouchesNothing) {
  SimulatedDrive drive = SimulatedDrive::Honest(kMiB);
  std::atomic<bool> cancel{true};
  CapacityWriteResult result;
  EXPECT_FALSE(VerifyWriteCapacity(drive, Options(64 * kKiB, &cancel), 1, &result, nullptr));
  // Not even a read or flush is sent; the status alone would not show that.
  EXPECT_TRUE(drive.requests.empty());
}

TEST(WriteVerification, ThrowingProgressCallbackEndsAsWriteError) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::wstring detail;
  };
  // The integer does not derive from std::exception and needs a catch-all handler. The two kinds
  // end with different texts but the same status.
  const std::vector<Case> cases = {
      {"not a standard exception", [] { throw 42; }, L"验证回调异常中止；可能已经覆盖数据，不能判定通过"},
      {"a standard exception", [] { throw std::runtime_error("progress"); },
       L"验证异常中止；可能已经覆盖数据，不能判定通过"},
  };
  for (const Case& c : cases) {
    SimulatedDrive drive = SimulatedDrive::Honest(kMiB);
    CapacityWriteOptions options = Options(64 * kKiB);
    options.progress = [&](const CapacityWriteProgress& p) {
      // First true in the write pass, after two blocks of 65536. The throw therefore comes when
      // data is already overwritten, and the result has to say so.
      if (p.done_bytes == 128 * kKiB) c.raise();
    };
    CapacityWriteResult result;
    std::wstring error;
    // The exception must stay inside the call; if it came out, the test would end here instead of
    // reaching the checks below.
    EXPECT_FALSE(VerifyWriteCapacity(drive, options, 1, &result, &error)) << c.name;
    EXPECT_EQ(result.status, CapacityWriteStatus::WriteError) << c.name;
    EXPECT_EQ(result.detail, c.detail) << c.name;
    EXPECT_EQ(error, c.detail) << c.name;
    EXPECT_TRUE(result.destructive_write_started) << c.name;
  }
}

TEST(WriteVerification, RefusedBeforeAnyWrite) {
  struct Case {
    const char* name;
    std::uint64_t size;
    std::uint32_t sector;
    std::function<void(CapacityWriteOptions&)> change;
    std::wstring detail;
    CapacityWriteStatus status = CapacityWriteStatus::Rejected;
  };
  const std::wstring invalid = L"设备容量、扇区或写入参数无效，未开始写入";
  // For cases where the size or sector given to the drive is already the reason for the refusal.
  const auto none = [](CapacityWriteOptions&) {};
  // The inputs are chosen so that one rule fails at a time. With 768-byte sectors, size and block
  // are both whole sectors, so only the sector size itself can be refused. The block of 16 MiB +
  // 512 is a whole number of sectors and smaller than the drive, which leaves the upper limit.
  const std::vector<Case> cases = {
      {"no consent", kMiB, 512, [](CapacityWriteOptions& o) { o.confirmed_overwrite = false; },
       L"未确认整盘覆盖，未执行写入"},
      {"sector 256", kMiB, 256, none, invalid},
      {"sector 768", 768 * 1024, 768, [](CapacityWriteOptions& o) { o.block_bytes = 768 * 64; }, invalid},
      {"sector 131072", kMiB, 131072, [](CapacityWriteOptions& o) { o.block_bytes = 131072; }, invalid},
      {"size 0", 0, 512, none, invalid},
      {"size not whole sectors", kMiB + 100, 512, none, invalid},
      {"block below a sector", kMiB, 4096, [](CapacityWriteOptions& o) { o.block_bytes = 2048; }, invalid},
      {"block above 16 MiB", 32 * kMiB, 512, [](CapacityWriteOptions& o) { o.block_bytes = 16 * kMiB + 512; }, invalid},
      {"block not whole sectors", kMiB, 512, [](CapacityWriteOptions& o) { o.block_bytes = 1000; }, invalid},
      {"no time limit", kMiB, 512, [](CapacityWriteOptions& o) { o.io_timeout_ms = 0; }, invalid},
  };
  for (const Case& c : cases) {
    // Has no storage at all, because a refused run must not reach it. A request would still show
    // in the log.
    SimulatedDrive drive(c.size, c.sector, 0, [](std::uint64_t) { return std::nullopt; });
    CapacityWriteOptions options = Options(64 * kKiB);
    c.change(options);
    CapacityWriteResult result;
    result.written_bytes = 99;  // reset by the run
    std::wstring error;
    EXPECT_FALSE(VerifyWriteCapacity(drive, options, 1, &result, &error)) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.detail, c.detail) << c.name;
    EXPECT_EQ(error, c.detail) << c.name;
    // Filled in even when the size itself is what gets refused, as with 0.
    EXPECT_EQ(result.declared_bytes, c.size) << c.name;
    EXPECT_EQ(result.written_bytes, 0u) << c.name;
    EXPECT_FALSE(result.destructive_write_started) << c.name;
    EXPECT_EQ(result.first_error_offset, kNoOffset) << c.name;
    EXPECT_TRUE(drive.requests.empty()) << c.name;
  }
}

TEST(WriteVerification, LargestBlockIsAccepted) {
  SimulatedDrive drive = SimulatedDrive::Honest(kMiB);
  CapacityWriteResult result;
  // The upper limit includes 16 MiB itself, while the table above shows 512 bytes more refused. A
  // block larger than the drive is cut to its size, so the 1 MiB goes out in a single write.
  EXPECT_TRUE(VerifyWriteCapacity(drive, Options(16 * kMiB), 1, &result, nullptr));
  EXPECT_EQ(drive.Count(Op::Write), 1);
}

TEST(WriteVerification, NullResult) {
  SimulatedDrive drive = SimulatedDrive::Honest(kMiB);
  std::wstring error;
  // Consent and parameters are in order here, so the missing result is the only reason to refuse,
  // and it must stop the run before the drive sees a request.
  EXPECT_FALSE(VerifyWriteCapacity(drive, Options(64 * kKiB), 1, nullptr, &error));
  EXPECT_EQ(error, L"写入验证结果指针为空");
  EXPECT_TRUE(drive.requests.empty());
}

}  // namespace
}  // namespace qorvex
