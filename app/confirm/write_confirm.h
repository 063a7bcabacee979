// The write confirmation (dialog 103) as plain data: the description of the
// whole disk that would be overwritten, the dialog's texts in both languages,
// whether the offer still stands, and the arithmetic of its layout.
#pragma once

#include <string>

#include "app/common/text_pair.h"
#include "app/tasks/task_records.h"
#include "engine/core/records.h"
#include "framework/core/types.h"

// The target description with LF line ends, numbers in plain decimal:
//   WHOLE physical disk: 3
//   Model: ...
//   Serial: ... (or "not reported")
//   Declared capacity: 64023257088 bytes (59.626 GiB)
//   Device identity: ...
//   Device path: ...
//
//   ALL affected volumes:
//   ... (or the no-volumes line)
// then, with a non-empty mount-path text, the mount paths seen at screening.
std::wstring FormatWholeDiskTargetText(const qorvex::CapacityTestTarget& target, bool english,
                                       const std::wstring& mount_paths);

namespace write_confirm_texts {

// The template holds the English texts; the Chinese ones replace them.
inline constexpr TextPair kCaption{L"确认整盘写入验证", L"Confirm whole-disk write verification"};
inline constexpr TextPair kIntro{L"只读筛查发现疑似扩容迹象。是否对以下整个磁盘进行写入验证？请核对所有目标信息。",
                                 L"Read-only screening found suspicious capacity. Verify the complete target below:"};
inline constexpr TextPair kWarning{
    L"此操作会覆盖整个磁盘的全部分区和文件，不限于当前选中的分区。请先备份全部数据。完成或取消测试均不能恢复已覆盖的数据，"
    L"测试后需要重新分区或格式化才能使用。",
    L"This overwrites ALL partitions and files on the WHOLE disk. Back up all data first. Stopping the test cannot "
    L"restore overwritten data. Repartitioning or formatting is required afterward."};
inline constexpr TextPair kConsent{L"我已完成数据备份，并同意覆盖此整个磁盘上的全部数据。",
                                   L"I have backed up the data and agree to overwrite this whole disk."};
inline constexpr TextPair kStart{L"开始整盘覆盖验证", L"Start whole-disk overwrite"};
inline constexpr TextPair kSkip{L"暂不测试", L"Skip"};

}  // namespace write_confirm_texts

// What "Review conditions" needs from the main window's state.
struct WriteOfferState {
  bool busy = false;
  bool has_result = false;
  bool armed = false;  // m_writeVerificationArmed
  RunOperation shown_operation = RunOperation::Analyze;
  bool image_mode = false;    // the window's current image mode
  bool run_cancelled = false;
};

// The offer still stands: idle, a result shown, armed, a screening, and the
// screening still eligible with the window's current image mode (an image
// chosen since the screening withdraws it).
bool CanReviewWriteVerification(const WriteOfferState& state, const qorvex::CapacityScreenResult& screening);

// The dialog's window fitted into a monitor's work area: each side at most the
// work area's minus 32 pixels, centred in it.
CRect FitConfirmWindowToWorkArea(const CRect& window, const CRect& work_area);

// The inputs of the dialog's control layout, in pixels.
struct ConfirmLayoutInput {
  CRect client;
  int margin = 0;       // 10 horizontal dialog units
  int gap = 0;          // 6 vertical dialog units
  CSize start_button;   // 146 x 18 dialog units
  CSize skip_button;    // 90 x 18 dialog units
  int intro_height = 0;    // measured text height plus the gap
  int consent_height = 0;  // measured text height plus the gap
  int warning_height = 0;  // the information bar's preferred height
};

struct ConfirmLayout {
  CRect intro, target, warning, consent, start, skip;
};

// The target view takes all the height the fixed parts leave, never less
// than 24 pixels.
ConfirmLayout LayoutConfirmControls(const ConfirmLayoutInput& input);
