// The write confirmation's target description, its texts, whether the offer
// still stands, and the arithmetic of its layout.
#include <gtest/gtest.h>

#include "app/confirm/write_confirm.h"
#include "app/tasks/task_checks.h"
#include "tests/app/sample_target.h"

namespace {

using qorvex::CapacityScreenStatus;

TEST(WholeDiskTargetText, English) {
  // The mount path text is appended unchanged, with its own line breaks and indentation, while the
  // volume paths are written one per line from the target. The full text is compared because this
  // is what the user reads before agreeing to the overwrite.
  EXPECT_EQ(FormatWholeDiskTargetText(app_testing::SampleUsbTarget(3), true, L"\\\\?\\Volume{a}\\\n    E:\\\n"),
            L"WHOLE physical disk: 3\n"
            L"Model: Example Stick\n"
            L"Serial: 0003\n"
            L"Declared capacity: 64023257088 bytes (59.626 GiB)\n"
            L"Device identity: USBSTOR\\DISK&VEN_EXAMPLE&PROD_STICK\\0003\n"
            L"Device path: \\\\?\\usbstor#disk&ven_example&prod_stick#0003#{53f56307-b6bf-11d0-94f2-00a0c91efb8b}\n\n"
            L"ALL affected volumes:\n"
            L"\\\\?\\Volume{a}\\\n"
            L"\\\\?\\Volume{b}\\\n"
            L"\nMount paths reported during screening:\n"
            L"\\\\?\\Volume{a}\\\n    E:\\\n");
}

TEST(WholeDiskTargetText, ChineseWithoutSerialVolumesOrMountPaths) {
  qorvex::CapacityTestTarget target = app_testing::SampleUsbTarget(3);
  target.serial.clear();
  target.volume_paths.clear();
  // An empty field is replaced by words instead of leaving a blank: the missing serial is stated,
  // and an empty volume list says that the device is overwritten all the same. Empty mount paths
  // are different: their heading disappears as well, so the text ends after the volume line.
  EXPECT_EQ(FormatWholeDiskTargetText(target, false, L""),
            L"整个物理磁盘: 3\n"
            L"型号: Example Stick\n"
            L"序列号: 设备未提供\n"
            L"声明容量: 64023257088 字节 (59.626 GiB)\n"
            L"设备身份: USBSTOR\\DISK&VEN_EXAMPLE&PROD_STICK\\0003\n"
            L"设备路径: \\\\?\\usbstor#disk&ven_example&prod_stick#0003#{53f56307-b6bf-11d0-94f2-00a0c91efb8b}\n\n"
            L"全部受影响的卷:\n"
            L"（没有卷；仍将覆盖整个设备。）\n");
  const std::wstring english = FormatWholeDiskTargetText(target, true, L"");
  EXPECT_NE(english.find(L"Serial: not reported\n"), std::wstring::npos);
  EXPECT_NE(english.find(L"(No volumes; the whole device is still overwritten.)\n"), std::wstring::npos);
}

// A screening that meets the offer's conditions, so that a refusal below comes from what the test
// changed.
qorvex::CapacityScreenResult Suspected() {
  qorvex::CapacityScreenResult screening;
  screening.status = CapacityScreenStatus::Suspected;
  screening.completed = true;
  return screening;
}

TEST(WriteOffer, StandsOnlyWhileNothingChanged) {
  // The three fields not set here, busy, image_mode and run_cancelled, must default to false, or
  // the first check would fail.
  WriteOfferState ready;
  ready.has_result = true;
  ready.armed = true;
  ready.shown_operation = RunOperation::ScreenCapacity;
  EXPECT_TRUE(CanReviewWriteVerification(ready, Suspected()));
  const struct {
    const char* name;
    void (*change)(WriteOfferState&);
  } stale[] = {
      {"busy", [](WriteOfferState& s) { s.busy = true; }},
      {"no result", [](WriteOfferState& s) { s.has_result = false; }},
      {"offer used or never armed", [](WriteOfferState& s) { s.armed = false; }},
      {"another result shown", [](WriteOfferState& s) { s.shown_operation = RunOperation::Analyze; }},
      {"an image chosen since", [](WriteOfferState& s) { s.image_mode = true; }},
      {"cancelled run", [](WriteOfferState& s) { s.run_cancelled = true; }},
  };
  for (const auto& c : stale) {
    // A fresh copy for each row; changes that piled up would hide a condition that is not checked.
    WriteOfferState state = ready;
    c.change(state);
    EXPECT_FALSE(CanReviewWriteVerification(state, Suspected())) << c.name;
  }
  // The other half of the decision: the window's state is still good, but the screening itself no
  // longer supports the offer.
  qorvex::CapacityScreenResult inconclusive = Suspected();
  inconclusive.status = CapacityScreenStatus::Inconclusive;
  EXPECT_FALSE(CanReviewWriteVerification(ready, inconclusive));
}

TEST(ConfirmTexts, BothLanguages) {
  EXPECT_STREQ(write_confirm_texts::kCaption.english, L"Confirm whole-disk write verification");
  EXPECT_STREQ(write_confirm_texts::kStart.chinese, L"开始整盘覆盖验证");
  // Pick takes true for English and false for Chinese.
  EXPECT_STREQ(write_confirm_texts::kSkip.Pick(false), L"暂不测试");
  EXPECT_STREQ(write_confirm_texts::kSkip.Pick(true), L"Skip");
}

// In the first case 1024 - 32 = 992 and 600 - 32 = 568, which leaves 16 pixels on each side. In
// the second the size 810 x 530 is kept and its old position ignored: left is (1920 - 810) / 2 =
// 555, top is 40 + (1160 - 530) / 2 = 355. The work area's own top of 40 must be added, or the
// window would sit too high.
TEST(ConfirmLayout, FitsIntoTheWorkAreaCentred) {
  // Larger than the work area: shrunk to it less 32 pixels and centred.
  EXPECT_EQ(FitConfirmWindowToWorkArea(CRect(0, 0, 1200, 900), CRect(0, 0, 1024, 600)), CRect(16, 16, 1008, 584));
  // Smaller: kept, centred.
  EXPECT_EQ(FitConfirmWindowToWorkArea(CRect(500, 500, 1310, 1030), CRect(0, 40, 1920, 1200)),
            CRect(555, 355, 1365, 885));
}

TEST(ConfirmLayout, TheTargetViewTakesTheRemainingHeight) {
  ConfirmLayoutInput input;
  input.client = CRect(0, 0, 810, 530);
  input.margin = 15;
  input.gap = 10;
  input.start_button = CSize(219, 29);
  input.skip_button = CSize(135, 29);
  input.intro_height = 40;
  input.consent_height = 30;
  input.warning_height = 60;
  const ConfirmLayout layout = LayoutConfirmControls(input);
  // The full width less both margins: 810 - 15 = 795 on the right, and 15 + 40 = 55 at the bottom.
  EXPECT_EQ(layout.intro, CRect(15, 15, 795, 55));
  // Buttons at the bottom right: B = 530 - 29 - 15 = 486.
  EXPECT_EQ(layout.skip, CRect(660, 486, 795, 515));
  // Placed from the right: Skip starts at 795 - 135 = 660, one gap before it is 650, and 650 - 219
  // = 431.
  EXPECT_EQ(layout.start, CRect(431, 486, 650, 515));
  // O = B - K - P - 3G = 486 - 30 - 60 - 30 = 366.
  EXPECT_EQ(layout.warning, CRect(15, 366, 795, 436));
  // One gap above the buttons: 486 - 10 = 476, less the height 30 is 446. The warning ends another
  // gap higher at 436 and is 70 high, its given 60 plus the third gap of the formula.
  EXPECT_EQ(layout.consent, CRect(15, 446, 795, 476));
  // Gets what is left between the intro and the warning, less a gap at both ends: 55 + 10 = 65 to
  // 366 - 10 = 356.
  EXPECT_EQ(layout.target, CRect(15, 65, 795, 356));

  // With a height of 200 the buttons start at 156 and the warning at 36, so the view would run
  // from 65 to 26. The minimum replaces that negative height.
  input.client = CRect(0, 0, 810, 200);
  EXPECT_EQ(LayoutConfirmControls(input).target.Height(), 24) << "never less than 24 pixels";
}

}  // namespace
