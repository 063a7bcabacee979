// The texts of starting, running, cancelling and ending a task, in both
// interface languages.  The worker bodies pick theirs by the run's `english`;
// the window picks the others by its interface language.
#pragma once

#include "app/common/text_pair.h"

namespace task_texts {

// Starting a read task (message boxes of the checks, then the busy status).
inline constexpr TextPair kNoticeCaption{L"提示", L"Notice"};
inline constexpr TextPair kSelectTarget{L"请先选择磁盘或盘符", L"Select a disk or drive"};
inline constexpr TextPair kInvalidOptionCaption{L"参数错误", L"Invalid option"};
inline constexpr TextPair kTimeoutRange{L"超时必须是 100 到 600000 毫秒", L"Timeout must be between 100 and 600000 ms"};
inline constexpr TextPair kErrorCaption{L"错误", L"Error"};
inline constexpr TextPair kVolumeMappingInvalid{L"盘符映射失效", L"Volume mapping is invalid"};
inline constexpr TextPair kImageTargetPrefix{L"镜像: ", L"Image: "};
inline constexpr TextPair kScreeningBusy{L"只读容量筛查中...", L"Read-only capacity screening..."};
inline constexpr TextPair kAnalysisBusy{L"分析中...", L"Analyzing..."};
inline constexpr TextPair kReadWorkerNotStarted{L"无法创建检测线程，未开始检测。",
                                                L"Cannot start the worker; no analysis started."};

// Starting a write task.
inline constexpr TextPair kWritePreparing{L"准备整盘写入验证...", L"Preparing whole-disk write verification..."};
inline constexpr TextPair kWriteWorkerNotStarted{L"无法创建验证线程，未开始写入", L"Cannot start worker; no writes started"};

// The read worker's own texts.
inline constexpr TextPair kVolumeMappingChanged{L"盘符映射已变化或不支持此卷，请刷新设备列表。",
                                                L"The volume mapping changed or is unsupported. Refresh devices."};
inline constexpr TextPair kDeviceChanged{L"筛查期间设备发生变化，请刷新设备并重新筛查。",
                                         L"The device changed during screening. Refresh and screen again."};
inline constexpr TextPair kReadExceptionPrefix{L"筛查异常: ", L"Screening failed: "};
inline constexpr TextPair kReadUnexpectedException{L"筛查发生未预期的异常。", L"Screening failed unexpectedly."};

// The write worker's own texts.
inline constexpr TextPair kWriteExceptionPrefix{L"验证异常: ", L"Verification failed: "};
inline constexpr TextPair kWriteUnexpectedException{L"验证发生未预期的异常。", L"Verification failed unexpectedly."};

// Cancel and the end of a run.
inline constexpr TextPair kStoppingWrite{L"正在停止验证；已覆盖的数据无法恢复...",
                                         L"Stopping verification; overwritten data cannot be restored..."};
inline constexpr TextPair kCancelling{L"正在取消...", L"Cancelling..."};
inline constexpr TextPair kCancelled{L"已取消", L"Cancelled"};
// Also what the window shows for a result-less record.
inline constexpr TextPair kAnalysisFailed{L"分析失败", L"Analysis failed"};

// The idle status line without a result.
inline constexpr TextPair kReady{L"就绪", L"Ready"};

}  // namespace task_texts
