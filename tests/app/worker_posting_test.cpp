// Posting a worker's records: retries of a refused result, the result-less
// record, the real window poster with the drain at the window's end, and the
// one worker thread object.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "app/tasks/worker_poster.h"
#include "app/tasks/worker_thread.h"
#include "tests/app/fake_poster.h"

namespace {

using app_testing::FakePoster;

TEST(ResultPosting, ARefusedPostIsRetriedUntilTheWindowTakesIt) {
  FakePoster poster;
  // Three refusals and then success make four attempts with a wait after each refusal. The error
  // text read at the end shows that the record survived the refused attempts.
  poster.refuse_results = 3;
  auto result = std::make_unique<WorkerResult>();
  result->error = L"x";
  EXPECT_TRUE(PostWorkerResult(poster, std::move(result)));
  EXPECT_EQ(poster.result_attempts, 4);
  EXPECT_EQ(poster.waits, 3);
  ASSERT_NE(poster.Result(), nullptr);
  EXPECT_EQ(poster.Result()->error, L"x");
}

TEST(ResultPosting, RetriesStopWhenTheWindowIsClosing) {
  FakePoster poster;
  poster.refuse_results = 1000;
  poster.close_after_waits = 5;
  EXPECT_FALSE(PostWorkerResult(poster, std::make_unique<WorkerResult>()));
  // The first attempt plus one after each of five waits: the closing state ends the retries after
  // a refusal, so the window gets one more try after the fifth wait.
  EXPECT_EQ(poster.result_attempts, 6);
  EXPECT_TRUE(poster.results.empty());
}

TEST(ResultPosting, AResultLessRecordIsPostedLikeAnyOther) {
  FakePoster poster;
  poster.refuse_results = 1;
  EXPECT_TRUE(PostWorkerResult(poster, nullptr));
  // The count is checked first because a null pointer alone would not show that a record arrived.
  ASSERT_EQ(poster.results_received, 1);
  EXPECT_EQ(poster.Result(), nullptr);
}

// A message-only window whose queue the test reads.
class WindowPosterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // HWND_MESSAGE gives a window that is never shown but still receives posted messages. They
    // land in the queue of the creating thread, so the test can read them itself without a message
    // loop.
    window_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    // Drained before the window goes: the messages carry owning pointers, and once the window is
    // destroyed nobody could take the records out and free them.
    DrainWorkerMessages(window_);
    ::DestroyWindow(window_);
  }
  HWND window_ = nullptr;
};

TEST_F(WindowPosterTest, RecordsTravelInPostedMessagesAndTheDrainFreesThem) {
  std::atomic<bool> closing{false};
  // The poster gets the flag's address, so the flag is declared first and outlives it.
  WindowPoster poster(window_, &closing);
  PostWorkerStatus(poster, L"检测分区", -1);
  PostWorkerStatus(poster, L"50%", 50);
  auto result = std::make_unique<WorkerResult>();
  result->operation = RunOperation::ScreenCapacity;
  ASSERT_TRUE(PostWorkerResult(poster, std::move(result)));

  // Statuses first, then the result: the queue keeps the worker's order.
  MSG message;
  ASSERT_TRUE(::PeekMessageW(&message, window_, WM_WORKER_STATUS, WM_WORKER_STATUS, PM_REMOVE));
  // Whoever removes the message owns the record. Wrapping it at once frees it even if a later
  // check ends the test.
  std::unique_ptr<StatusUpdate> first(reinterpret_cast<StatusUpdate*>(message.lParam));
  EXPECT_EQ(message.wParam, 0u);
  EXPECT_EQ(first->text, L"检测分区");
  EXPECT_EQ(first->percent, -1);
  ASSERT_TRUE(::PeekMessageW(&message, window_, WM_WORKER_RESULT, WM_WORKER_RESULT, PM_REMOVE));
  std::unique_ptr<WorkerResult> received(reinterpret_cast<WorkerResult*>(message.lParam));
  EXPECT_EQ(received->operation, RunOperation::ScreenCapacity);

  // What is still queued at the window's end is removed and freed.
  ASSERT_TRUE(PostWorkerResult(poster, nullptr));
  ASSERT_TRUE(PostWorkerResult(poster, std::make_unique<WorkerResult>()));
  // Three are left: the "50%" status that was never read, the result-less record and the last
  // result. The null one counts as a message though it has nothing to free.
  EXPECT_EQ(DrainWorkerMessages(window_), 3);
  EXPECT_FALSE(::PeekMessageW(&message, window_, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowPosterTest, ClosingFlagOrAVanishedWindowEndsTheRetries) {
  std::atomic<bool> closing{false};
  WindowPoster poster(window_, &closing);
  EXPECT_FALSE(poster.WindowClosing());
  closing = true;
  EXPECT_TRUE(poster.WindowClosing());
  // A handle value meant to belong to no window, with no closing flag: the answer has to come from
  // the window itself. Without that check the post below would be refused and retried for ever.
  WindowPoster gone(reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x7ff0)), nullptr);
  EXPECT_TRUE(gone.WindowClosing());
  EXPECT_FALSE(PostWorkerResult(gone, std::make_unique<WorkerResult>()));
}

TEST(WorkerThread, ARunningWorkerIsJoinedBeforeTheNextStarts) {
  std::thread worker;
  std::atomic<int> finished{0};
  // The sleep makes an overlap visible. In the right order the value goes from 0 to 1 and then to
  // 1 * 10 + 2 = 12; if the second run did not wait, it would compute 2 from 0 and the first would
  // then overwrite it with 1.
  ASSERT_TRUE(StartWorkerThread(worker, [&finished] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = 1;
  }));
  ASSERT_TRUE(StartWorkerThread(worker, [&finished] { finished = finished * 10 + 2; }));
  // Also needed for the locals: the worker holds a reference to the counter and must have ended
  // before the test returns.
  EXPECT_TRUE(JoinWorkerThread(worker));
  EXPECT_EQ(finished.load(), 12) << "the second run started only after the first had ended";
  EXPECT_FALSE(worker.joinable());
  EXPECT_TRUE(JoinWorkerThread(worker)) << "nothing to join";
}

}  // namespace
