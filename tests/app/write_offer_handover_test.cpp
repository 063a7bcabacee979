// The window's own decision, when a screening's result is handed over,
// whether "Review conditions" may open the whole-disk write confirmation:
// only a complete, suspected screening of a disk whose identity held, that
// succeeded and that nobody cancelled; and the offer goes away as soon as the
// target changes or another run starts.  The records are made up (a disk
// that does not exist); no test here gets as far as a write run.
#include <gtest/gtest.h>

#include <string>

#include "app/tasks/task_records.h"
#include "app/tasks/task_texts.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"
#include "tests/app/worker_records.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempImage;
using qorvex::CapacityScreenStatus;

constexpr std::uint32_t kMissingDisk = 97;

// A screening of the made-up disk that offers the write verification.
WorkerResult* EligibleScreening() { return app_testing::SuspectedScreeningRecord(kMissingDisk); }

void Post(const MainDialogSession& session, WorkerResult* record) {
  ASSERT_TRUE(::PostMessageW(session.dialog(), WM_WORKER_RESULT, 0, reinterpret_cast<LPARAM>(record)));
  session.Settle();
}

bool Armed(const MainDialogSession& session) {
  return session.OnUi([](CSorvadeDlg& d) { return d.IsWriteVerificationArmed(); });
}

// Whether "Review conditions" opens the confirmation; an opened one is
// closed again with Skip, which changes nothing.  The click has been handled
// once the UI thread settles (the confirmation is made before its modal
// loop runs), so a short wait tells that none came.
bool ReviewOpensTheConfirmation(const MainDialogSession& session, bool expected) {
  session.Click(IDC_WRITE_VERIFICATION);
  HWND confirm = qorvex::testing::WaitForPopupTitled(session.ui_thread(), session.dialog(), L"确认整盘写入验证",
                                                     expected ? 10000 : 400);
  if (confirm == nullptr) return false;
  ::PostMessageW(confirm, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(qorvex::testing::WaitUntilClosed(confirm));
  session.Settle();
  EXPECT_FALSE(session.Busy()) << "Skip starts nothing";
  return true;
}

TEST(WriteOfferHandover, OnlyAnEligibleScreeningOffersTheWriteTest) {
  const struct {
    const char* name;
    void (*change)(WorkerResult&);
  } refused[] = {
      {"the engine reported a failure", [](WorkerResult& r) { r.success = false; }},
      {"the worker saw the cancel flag", [](WorkerResult& r) { r.cancelled = true; }},
      {"the identity changed during the screening",
       [](WorkerResult& r) {
         r.identity_revalidated = false;
         r.target = qorvex::CapacityTestTarget();
         r.notice = task_texts::kDeviceChanged.chinese;
       }},
      {"the screening did not complete", [](WorkerResult& r) { r.screening.completed = false; }},
      {"no evidence", [](WorkerResult& r) { r.screening.status = CapacityScreenStatus::NoEvidence; }},
      {"inconclusive", [](WorkerResult& r) { r.screening.status = CapacityScreenStatus::Inconclusive; }},
      {"an image", [](WorkerResult& r) { r.is_image = true; }},
  };
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    for (const auto& c : refused) {
      SCOPED_TRACE(c.name);
      // Each refused result follows one that did offer the test: the new
      // result decides alone.
      Post(session, EligibleScreening());
      ASSERT_TRUE(Armed(session));
      WorkerResult* record = EligibleScreening();
      c.change(*record);
      Post(session, record);
      EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); }));
      EXPECT_FALSE(Armed(session));
      EXPECT_FALSE(ReviewOpensTheConfirmation(session, false));
    }
    // The reason the test is not offered is part of the text report.
    const std::wstring text = session.OnUi([](CSorvadeDlg& d) { return d.GetTextReport(); });
    EXPECT_EQ(text.find(L"整盘写入验证不可用: "), std::wstring::npos) << "an image gives no reason";
    WorkerResult* changed = EligibleScreening();
    refused[2].change(*changed);
    Post(session, changed);
    EXPECT_NE(session.OnUi([](CSorvadeDlg& d) { return d.GetTextReport(); })
                  .find(std::wstring(L"整盘写入验证不可用: ") + task_texts::kDeviceChanged.chinese + L"\n"),
              std::wstring::npos);

    // And the eligible one does offer it, again and again until it is used.
    Post(session, EligibleScreening());
    EXPECT_TRUE(ReviewOpensTheConfirmation(session, true));
    EXPECT_TRUE(ReviewOpensTheConfirmation(session, true));
    session.PressEscape();
  });
}

TEST(WriteOfferHandover, ACancelPressedBeforeTheResultIsTakenInWithdrawsTheOffer) {
  TempImage image(L"offer_cancel.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    // In one step on the UI thread: a run starts, Cancel is pressed, and a
    // result that the worker read as not cancelled arrives.
    const bool armed = session.OnUi([](CSorvadeDlg& d) {
      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SCREEN_CAPACITY, BN_CLICKED), 0);
      EXPECT_TRUE(d.IsBusy());
      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CANCEL_TASK, BN_CLICKED), 0);
      d.SendMessage(WM_WORKER_RESULT, 0, reinterpret_cast<LPARAM>(EligibleScreening()));
      EXPECT_FALSE(d.IsBusy());
      return d.IsWriteVerificationArmed();
    });
    EXPECT_FALSE(armed);
    // The real worker's own record follows as a stray one; nothing is offered.
    session.Settle();
    EXPECT_FALSE(Armed(session));
    EXPECT_FALSE(ReviewOpensTheConfirmation(session, false));
    session.PressEscape();
  });
}

TEST(WriteOfferHandover, AnotherTargetOrAnotherRunWithdrawsTheOffer) {
  TempImage image(L"offer_withdrawn.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    // An image chosen after the screening.
    Post(session, EligibleScreening());
    ASSERT_TRUE(Armed(session));
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    EXPECT_FALSE(Armed(session));
    EXPECT_FALSE(ReviewOpensTheConfirmation(session, false));

    // A new run: the offer is gone from its start on, not only when its result comes.
    Post(session, EligibleScreening());
    ASSERT_TRUE(Armed(session));
    const bool armed_while_running = session.OnUi([](CSorvadeDlg& d) {
      d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ANALYZE, BN_CLICKED), 0);
      EXPECT_TRUE(d.IsBusy());
      return d.IsWriteVerificationArmed();
    });
    EXPECT_FALSE(armed_while_running);
    ASSERT_TRUE(session.WaitIdle());
    EXPECT_FALSE(Armed(session));
    EXPECT_FALSE(ReviewOpensTheConfirmation(session, false));
    session.PressEscape();
  });
}

}  // namespace
