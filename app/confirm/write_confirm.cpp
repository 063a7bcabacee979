/*
 * Turns the facts of a write confirmation into text, a yes-or-no answer and rectangles, without
 * touching a window. The functions share no state: the caller passes in the target, the window's
 * flags or the measured sizes and applies what comes back. The layout works from both ends, with
 * the intro hung from the top, the buttons, consent and warning stacked up from the bottom, and
 * the target view taking what remains.
 */
#include "app/confirm/write_confirm.h"

#include <algorithm>

#include "app/targets/target_list.h"
#include "app/tasks/task_checks.h"
#include "engine/core/text.h"

namespace {

constexpr int kMinTargetViewHeight = 24;
constexpr int kWorkAreaInset = 32;

}  // namespace

std::wstring FormatWholeDiskTargetText(const qorvex::CapacityTestTarget& target, bool english,
                                       const std::wstring& mount_paths) {
  using qorvex::ToWideDecimal;
  std::wstring text;
  text += english ? L"WHOLE physical disk: " : L"整个物理磁盘: ";
  text += ToWideDecimal(target.disk_number) + L"\n";
  text += (english ? L"Model: " : L"型号: ") + target.model + L"\n";
  text += english ? L"Serial: " : L"序列号: ";
  // A missing serial is spelled out, so that the line is not left blank; model, identity and path
  // are printed as they come.
  text += target.serial.empty() ? (english ? L"not reported" : L"设备未提供") : target.serial;
  text += L"\n";
  text += english ? L"Declared capacity: " : L"声明容量: ";
  text += ToWideDecimal(target.declared_bytes);
  text += english ? L" bytes (" : L" 字节 (";
  text += FormatGiB(target.declared_bytes).str() + L")\n";
  text += (english ? L"Device identity: " : L"设备身份: ") + target.device_instance_id + L"\n";
  text += (english ? L"Device path: " : L"设备路径: ") + target.device_path + L"\n\n";
  text += english ? L"ALL affected volumes:\n" : L"全部受影响的卷:\n";
  if (target.volume_paths.empty()) {
    // An empty list must not read as nothing at stake, so this line says the overwrite covers the
    // device even without volumes.
    text += english ? L"(No volumes; the whole device is still overwritten.)\n" : L"（没有卷；仍将覆盖整个设备。）\n";
  } else {
    for (const std::wstring& volume : target.volume_paths) text += volume + L"\n";
  }
  if (!mount_paths.empty()) {
    text += english ? L"\nMount paths reported during screening:\n" : L"\n筛查时查询到的挂载路径:\n";
    // Appended as it stands, so the caller's text has to bring its own line ends.
    text += mount_paths;
  }
  return text;
}

bool CanReviewWriteVerification(const WriteOfferState& state, const qorvex::CapacityScreenResult& screening) {
  if (state.busy || !state.has_result) return false;
  // The screening is examined last: while another operation's result is shown, its eligibility is
  // not even asked.
  return state.armed && state.shown_operation == RunOperation::ScreenCapacity &&
         IsWriteVerificationEligible(screening, state.image_mode, state.run_cancelled, state.armed);
}

// Just the size of the window counts; its old position is dropped. A window 1000 wide on a work
// area from 0 to 800 becomes 768 wide with its left edge at 16.
CRect FitConfirmWindowToWorkArea(const CRect& window, const CRect& work_area) {
  const int width = std::min(window.Width(), work_area.Width() - kWorkAreaInset);
  const int height = std::min(window.Height(), work_area.Height() - kWorkAreaInset);
  const int left = work_area.left + (work_area.Width() - width) / 2;
  const int top = work_area.top + (work_area.Height() - height) / 2;
  return CRect(left, top, left + width, top + height);
}

ConfirmLayout LayoutConfirmControls(const ConfirmLayoutInput& input) {
  const CRect& c = input.client;
  const int m = input.margin;
  const int g = input.gap;
  const int left = c.left + m;
  const int width = c.Width() - 2 * m;
  const int button_top = c.bottom - input.start_button.cy - m;
  // Three gaps are taken here: one goes into the warning's own height, one separates it from the
  // consent line, and one separates that line from the buttons.
  const int warning_top = button_top - input.consent_height - input.warning_height - 3 * g;

  ConfirmLayout layout;
  const int intro_top = c.top + m;
  layout.intro = CRect(left, intro_top, left + width, intro_top + input.intro_height);
  const int target_top = intro_top + input.intro_height + g;
  const int target_height = std::max(kMinTargetViewHeight, warning_top - target_top - g);
  layout.target = CRect(left, target_top, left + width, target_top + target_height);
  layout.warning = CRect(left, warning_top, left + width, warning_top + input.warning_height + g);
  const int consent_top = button_top - input.consent_height - g;
  layout.consent = CRect(left, consent_top, left + width, consent_top + input.consent_height);
  const int skip_left = c.right - input.skip_button.cx - m;
  layout.skip = CRect(skip_left, button_top, skip_left + input.skip_button.cx, button_top + input.skip_button.cy);
  const int start_left = c.right - input.skip_button.cx - input.start_button.cx - g - m;
  layout.start =
      CRect(start_left, button_top, start_left + input.start_button.cx, button_top + input.start_button.cy);
  return layout;
}
