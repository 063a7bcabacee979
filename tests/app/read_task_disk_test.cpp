// The read worker's decisions around a physical disk, with the engine's
// device calls stood in: identity snapshots before and after a suspected
// screening, the drive-letter re-validation, failures and exceptions.
#include <gtest/gtest.h>

#include <atomic>

#include "app/tasks/read_task_setup.h"
#include "app/tasks/task_checks.h"
#include "app/tasks/task_texts.h"
#include "app/tasks/worker_tasks.h"
#include "engine/core/text.h"
#include "tests/app/fake_poster.h"
#include "tests/app/fake_task_engine.h"
#include "tests/app/sample_target.h"
#include "tests/app/test_images.h"

namespace {

using app_testing::FakePoster;
using app_testing::FakeTaskEngine;
using qorvex::CapacityScreenStatus;
using qorvex::CapacityTestTarget;

// The fixture is rebuilt for each test, so the snapshots, the posted results and the cancel flag
// start afresh. DiskTask points engine_ at the image file and prepares the parameters; Run passes
// them to RunReadTask with the fake poster and engine, and the test then reads what was posted.
class ReadTaskDisk : public ::testing::Test {
 protected:
  // The "disk": 16 MiB whose halves repeat, so that its screening is Suspected.
  void SetUp() override { ASSERT_TRUE(disk_.written); }

  // Writes the image path into engine_, so a test that replaces engine_ has to do so before it
  // calls DiskTask, or the new engine is left without a disk. The returned options point to
  // cancel_, which therefore has to outlive the run.
  ReadTaskParams DiskTask(RunOperation operation) {
    engine_.disk_image = disk_.path;
    ReadTaskParams params;
    ReadTaskChoices choices;
    choices.operation = operation;
    choices.cancel = &cancel_;
    params.options = BuildReadTaskOptions(choices);
    params.disk_number = 5;
    params.target_description = L"Disk 5: Example Stick  0.016 GiB [removable]";
    // With an empty disk list only the number and the device path can be filled in. A product,
    // serial or size found in the result later must therefore come from the snapshot.
    params.disk = ShownDiskForPhysicalDisk(5, {});
    params.operation = operation;
    params.english = true;
    return params;
  }

  // Expects exactly one posted result, so a test that runs twice has to clear poster_.results in
  // between. The reference belongs to the poster, so it should be read before that clearing.
  const WorkerResult& Run(ReadTaskParams params) {
    RunReadTask(params, poster_, engine_);
    EXPECT_EQ(poster_.results.size(), 1u);
    // Static, so that the returned reference stays valid when nothing was posted; the test then
    // goes on with an empty result instead of following a null pointer.
    static const WorkerResult none;
    return poster_.Result() ? *poster_.Result() : none;
  }

  app_testing::TempImage disk_{L"disk.img", app_testing::RepeatingHalves()};
  std::atomic<bool> cancel_{false};
  FakePoster poster_;
  FakeTaskEngine engine_;
};

TEST_F(ReadTaskDisk, ASuspectedDiskWhoseIdentityHeldIsOfferedTheWriteVerification) {
  // One snapshot for the inspection before the screening and one for the inspection after it. They
  // are equal, which is what lets the identity count as held.
  engine_.snapshots = {app_testing::SampleUsbTarget(5), app_testing::SampleUsbTarget(5)};
  const WorkerResult& result = Run(DiskTask(RunOperation::ScreenCapacity));
  ASSERT_TRUE(result.success) << qorvex::WideToUtf8(result.error);
  EXPECT_EQ(result.screening.status, CapacityScreenStatus::Suspected);
  EXPECT_TRUE(result.identity_revalidated);
  EXPECT_TRUE(IsSameTestTarget(result.target, app_testing::SampleUsbTarget(5)));
  // The sample target also has a Volume{b}, but a volume without a listed mount point gets no line
  // in this text.
  EXPECT_EQ(result.mount_paths_text, L"\\\\?\\Volume{a}\\\n    E:\\\n");
  EXPECT_TRUE(result.notice.empty());
  EXPECT_EQ(engine_.inspected_disks, (std::vector<std::uint32_t>{5, 5}));
  // The snapshot describes the disk.
  EXPECT_EQ(result.disk.product, L"Example Stick");
  EXPECT_EQ(result.disk.serial, L"0005");
  // The size the snapshot declares, about 64 GB, and not the 16 MiB of the image that was read.
  EXPECT_EQ(result.disk.size_bytes, 64023257088ull);
  EXPECT_EQ(result.disk.device_path, L"\\\\.\\PhysicalDrive5");
  EXPECT_TRUE(IsWriteVerificationEligible(result.screening, result.is_image, result.cancelled,
                                          result.identity_revalidated));
}

TEST_F(ReadTaskDisk, ADeviceThatChangedDuringTheScreeningIsNotOffered) {
  CapacityTestTarget replugged = app_testing::SampleUsbTarget(5);
  // The arrival time is the only difference, so model, serial and paths still agree. The
  // comparison has to include it to notice a stick that was pulled out and plugged in again while
  // the screening ran.
  replugged.arrival_time += 1;
  engine_.snapshots = {app_testing::SampleUsbTarget(5), replugged};
  const WorkerResult& result = Run(DiskTask(RunOperation::ScreenCapacity));
  ASSERT_TRUE(result.success);
  EXPECT_FALSE(result.identity_revalidated);
  EXPECT_EQ(result.notice, task_texts::kDeviceChanged.english);
  // The target stays empty rather than holding either snapshot, so nothing later can start from a
  // device whose identity did not hold.
  EXPECT_TRUE(result.target.device_path.empty());
  EXPECT_FALSE(IsWriteVerificationEligible(result.screening, false, false, result.identity_revalidated));
}

TEST_F(ReadTaskDisk, AFailedSnapshotDoesNotStopTheScreeningAndBecomesTheReason) {
  // An empty optional makes the fake inspection fail. The screening reads the disk independently
  // of it and still reaches its verdict; only the write offer is lost.
  engine_.snapshots = {std::nullopt};
  const WorkerResult& result = Run(DiskTask(RunOperation::ScreenCapacity));
  ASSERT_TRUE(result.success);
  EXPECT_EQ(result.screening.status, CapacityScreenStatus::Suspected);
  // The notice is Chinese although DiskTask asks for English: the reason is passed on as it came.
  EXPECT_EQ(result.notice, L"写入验证仅允许 USB 磁盘");
  EXPECT_FALSE(result.identity_revalidated);
  EXPECT_EQ(engine_.inspections, 1u) << "no second snapshot without a first";
}

TEST_F(ReadTaskDisk, NoReinspectionAfterCancel) {
  engine_.snapshots = {app_testing::SampleUsbTarget(5), app_testing::SampleUsbTarget(5)};
  // Cancel once the screening has begun; the engine may still reach a verdict.
  poster_.on_status = [this](const StatusUpdate&) { cancel_ = true; };
  const WorkerResult& result = Run(DiskTask(RunOperation::ScreenCapacity));
  EXPECT_TRUE(result.cancelled);
  EXPECT_FALSE(result.identity_revalidated);
  // Only the inspection before the screening took place. The second queued snapshot matches and
  // would have confirmed the identity, so it is the cancel that withholds the offer.
  EXPECT_EQ(engine_.inspections, 1u);
}

// An entry for E: on disk 5, the disk number DiskTask uses, so the cases differ only in offset and
// extents. The offset is in bytes: 2048 * 512 is 1,048,576.
qorvex::VolumeListItem Letter(std::uint64_t offset, bool multi_extent = false) {
  qorvex::VolumeListItem volume;
  volume.letter = L'E';
  volume.disk_number = 5;
  volume.starting_offset = offset;
  volume.file_system = L"FAT32";
  volume.multi_extent = multi_extent;
  return volume;
}

TEST_F(ReadTaskDisk, ADriveLetterIsRevalidatedBeforeItsAnalysis) {
  const std::wstring changed = task_texts::kVolumeMappingChanged.english;
  // In each case "now" is the volume list the engine returns during the run and "selected" is the
  // entry the user picked earlier. The analysis may go ahead only if the enumeration worked, the
  // offsets agree and neither entry is multi-extent. The third case lists a matching volume on
  // purpose: a failed enumeration counts as a change whatever it returned.
  const struct {
    const char* name;
    std::vector<qorvex::VolumeListItem> now;
    bool enumeration_ok;
    qorvex::VolumeListItem selected;
    bool mapped;
  } cases[] = {
      {"moved to another offset", {Letter(2048 * 512)}, true, Letter(4096 * 512), false},
      {"gone", {}, true, Letter(2048 * 512), false},
      {"enumeration failed", {Letter(2048 * 512)}, false, Letter(2048 * 512), false},
      {"now spans two extents", {Letter(2048 * 512, true)}, true, Letter(2048 * 512), false},
      {"was multi-extent", {Letter(2048 * 512)}, true, Letter(2048 * 512, true), false},
      {"unchanged", {Letter(2048 * 512)}, true, Letter(2048 * 512), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The new engine comes first because DiskTask below sets the image path on it. The results are
    // cleared because Run expects exactly one.
    engine_ = FakeTaskEngine();
    poster_.results.clear();
    engine_.volumes = c.now;
    engine_.volumes_ok = c.enumeration_ok;
    ReadTaskParams params = DiskTask(RunOperation::Analyze);
    params.drive_letter_mode = true;
    params.volume = c.selected;
    const WorkerResult& result = Run(params);
    // The report is marked as one for a selected volume in the refused cases too, so it is not
    // taken for a report on the whole disk.
    EXPECT_TRUE(result.partition_report.selected_volume);
    if (c.mapped) {
      // Only the mapping text is ruled out here. Whether the analysis of this image succeeds is
      // left open, since the case is about getting past the re-validation.
      EXPECT_NE(result.error, changed) << "the analysis ran";
    } else {
      EXPECT_FALSE(result.success);
      EXPECT_EQ(result.error, changed);
      EXPECT_TRUE(result.partition_report.partitions.empty());
    }
  }
}

TEST_F(ReadTaskDisk, ExceptionsBecomeTheRunsErrorText) {
  engine_.throw_on_open = "device gone";
  ReadTaskParams params = DiskTask(RunOperation::Analyze);
  const WorkerResult& english = Run(params);
  EXPECT_FALSE(english.success);
  // The prefix follows the interface language while the exception's own text is appended
  // unchanged, as the Chinese run below shows with the same "device gone".
  EXPECT_EQ(english.error, L"Screening failed: device gone");

  poster_.results.clear();
  params.english = false;
  const WorkerResult& chinese = Run(params);
  EXPECT_EQ(chinese.error, L"筛查异常: device gone");
}

// An engine whose snapshot throws something that is no standard exception.
class ThrowingEngine : public FakeTaskEngine {
 public:
  // An int does not derive from std::exception, so a handler for standard exceptions misses it and
  // only a catch-all can turn it into a result.
  bool InspectDisk(std::uint32_t, qorvex::CapacityTestTarget*, std::wstring*) override { throw 7; }
};

TEST_F(ReadTaskDisk, AnUnknownExceptionStillEndsInAResult) {
  // DiskTask sets the disk image on engine_, not on this local engine. The run does not need one,
  // because the throw from the snapshot decides its outcome.
  ThrowingEngine engine;
  ReadTaskParams params = DiskTask(RunOperation::ScreenCapacity);
  RunReadTask(params, poster_, engine);
  ASSERT_NE(poster_.Result(), nullptr);
  EXPECT_FALSE(poster_.Result()->success);
  // No detail follows the sentence, as a thrown int has no message to append.
  EXPECT_EQ(poster_.Result()->error, L"Screening failed unexpectedly.");
}

TEST_F(ReadTaskDisk, TheResultIsPostedEvenWhenTheWindowRefusesAtFirst) {
  engine_.snapshots = {app_testing::SampleUsbTarget(5), app_testing::SampleUsbTarget(5)};
  poster_.refuse_results = 2;
  const WorkerResult& result = Run(DiskTask(RunOperation::ScreenCapacity));
  EXPECT_TRUE(result.success);
  // Two refused attempts and the accepted one make three. Run has already checked that a single
  // result was recorded, so the retries do not deliver it twice.
  EXPECT_EQ(poster_.result_attempts, 3);
}

}  // namespace
