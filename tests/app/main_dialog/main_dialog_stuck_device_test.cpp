// Cancel on a stick that stopped answering: a run held in a device read that
// only its cancel ends, or that does not end even then, with the longest read
// time-out the window allows.  Esc and the close box end it within the
// reader's drain bound, as cancelled with the usual texts, and then close
// the window.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/sorvader.h"
#include "tests/app/fake_task_engine.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"
#include "tests/support/fake_device_real_time.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempImage;
using qorvex::testing::FakeAsync;
using qorvex::testing::FakeCall;
using qorvex::testing::RealTimeDevicePlatform;

// The scripted system's stick, reached through the window's image mode: the
// target list holds the machine's own disks only, so the stand-in engine
// opens the stick for whatever image is chosen.
class StickForImageEngine : public app_testing::FakeTaskEngine {
 public:
  explicit StickForImageEngine(qorvex::IDevicePlatform& platform) : platform_(platform) {}
  std::unique_ptr<qorvex::Sorvader> OpenImage(const std::wstring&, std::wstring* error) override {
    return qorvex::Sorvader::OpenPhysicalDrive(platform_, qorvex::testing::kStickNumber, error);
  }

 private:
  qorvex::IDevicePlatform& platform_;
};

// Esc and the close box reach the dialog as the keyboard and the title bar send them.
void PressEscape(HWND dialog) { ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
void ClickCloseBox(HWND dialog) { ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

TEST(MainDialogStuckDevice, EscapeOrTheCloseBoxEndsARunHeldInADeviceRead) {
  const std::wstring analysis_cancelled = L"已取消：0 个分区完成，0 个跳过；详见分区报告";
  const std::wstring screening_cancelled = L"只读筛查已取消";
  struct Case {
    const char* name;
    int start;
    FakeAsync device;
    void (*gesture)(HWND);
    std::wstring status;
    const char* json;  // what the JSON report says of the run
  };
  const Case cases[] = {
      {"analysis, Esc, a read that only its cancel ends", IDC_ANALYZE, FakeAsync::PendingForever, PressEscape,
       analysis_cancelled, "\"cancelled\":true"},
      {"screening, close box, a read that only its cancel ends", IDC_SCREEN_CAPACITY, FakeAsync::PendingForever,
       ClickCloseBox, screening_cancelled, "\"status\":\"cancelled\""},
      {"analysis, close box, a read that does not end even then", IDC_ANALYZE, FakeAsync::PendingThroughCancel,
       ClickCloseBox, analysis_cancelled, "\"cancelled\":true"},
      {"screening, Esc, a read that does not end even then", IDC_SCREEN_CAPACITY, FakeAsync::PendingThroughCancel,
       PressEscape, screening_cancelled, "\"status\":\"cancelled\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealTimeDevicePlatform platform;
    qorvex::testing::BuildStandardSystem(platform);
    platform.rules = {qorvex::testing::PendCall(FakeCall::StartRead, c.device)};
    StickForImageEngine engine(platform);
    TempImage image(L"stuck_device.img", app_testing::Fat32Volume());
    ASSERT_TRUE(image.written);
    CSorvadeDlg dialog;
    dialog.UseTaskEngine(&engine);
    const INT_PTR result = RunMainDialog(dialog, [&](const MainDialogSession& session) {
      // Whatever fails below, the worker is let out of its read.
      qorvex::testing::ReleaseAtEnd release(platform);
      ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
      qorvex::testing::SetItemText(session.dialog(), IDC_TIMEOUT, L"600000");
      qorvex::testing::PostButtonClick(session.dialog(), c.start);
      ASSERT_TRUE(qorvex::testing::WaitFor([&] { return platform.ReadPending(); }, 30000));
      ASSERT_TRUE(session.Busy());

      // While busy the gesture only cancels: the window stays until the run has ended.
      c.gesture(session.dialog());
      ASSERT_TRUE(session.WaitIdle());
      EXPECT_TRUE(::IsWindow(session.dialog()));
      EXPECT_EQ(session.Text(IDC_STATUS), c.status);
      EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); }));
      const std::string json = session.OnUi([](CSorvadeDlg& d) { return d.GetJsonReport(); });
      EXPECT_NE(json.find(c.json), std::string::npos);
      EXPECT_EQ(json.find("\"completed\":true"), std::string::npos) << "nothing claims a completed run";

      // Idle, the same gesture closes the window.
      c.gesture(session.dialog());
      EXPECT_TRUE(session.Closed());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(platform.cancels, 1);
    EXPECT_EQ(platform.CallCount(FakeCall::StartRead), 1) << "nothing more is read after the cancel";
    EXPECT_EQ(platform.pending_destroyed, 0) << "a request was freed while it still ran";
    // A read that ends at last writes into the buffer that was kept for it.
    platform.FinishStuckRequests();
  }
}

}  // namespace
