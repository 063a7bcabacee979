/*
 * Turns a language flag or a page into wording. Constexpr tables pair a control id with its
 * Chinese and English text; OwnerDrawnTexts walks them in turn and puts in the lines that come
 * from maker_info or are computed, so its caller gets one flat list in one language. Navigation
 * items, titles and subtitles go out with both languages and leave the choice to the caller.
 * Nothing here remembers the language: after a switch the texts have to be fetched again.
 */
#include "app/pages/page_texts.h"

#include "app/common/ui_text.h"
#include "app/config/maker_info.h"
#include "controls/icons/vector_icons.h"
#include "engine/core/records.h"
#include "engine/core/text.h"

namespace {

namespace VectorIcon = Veltkit::VectorIcon;

// One row of the constexpr tables below, so its texts must be constant expressions; wording known
// only at run time is added in OwnerDrawnTexts. Nothing checks the ids: one listed twice would
// give two entries in the result.
struct LabelText {
  int id;
  TextPair text;
};

// Page buttons and check boxes; their wording replaces the template form's.
constexpr LabelText kButtonTexts[] = {
    {1102, {L"物理磁盘", L"Physical disk"}},
    {1103, {L"盘符", L"Drive letter"}},
    {1006, {L"镜像文件\u2026", L"Image file\u2026"}},
    {1005, {L"刷新设备", L"Refresh devices"}},
    {1019, {L"开始检测", L"Start analysis"}},
    {1030, {L"只读容量筛查", L"Screen capacity"}},
    {1104, {L"查看完整报告", L"View full report"}},
    {1105, {L"检测设置", L"Scan settings"}},
    {1106, {L"查看验证条件", L"Review conditions"}},
    {1018, {L"收集文件清单", L"Collect file list"}},
    {1016, {L"容量抽样", L"Capacity sampling"}},
    {1110, {L"结果概览", L"Summary"}},
    {1111, {L"问题明细", L"Issues"}},
    {1112, {L"文本报告", L"Text report"}},
    {1113, {L"JSON", L"JSON"}},
};

// The about block.
constexpr LabelText kAboutTexts[] = {
    {1217, {L"S O R V A D E R", L"S O R V A D E R"}},
    {1219, {L"Sorvader 免费版", L"Sorvader Free Edition"}},
    {1220, {L"版本 V1.0.0", L"Version V1.0.0"}},
    {1221, {L"文件系统检测 \u00B7 只读容量筛查", L"File system analysis \u00B7 Read-only capacity screening"}},
};

// The cards, notes and settings captions.
constexpr LabelText kPageLabelTexts[] = {
    {1206, {L"文件系统检测", L"File system analysis"}},
    {1207, {L"检查磁盘结构、目录与文件完整性", L"Check structures, directories and file integrity"}},
    {1208, {L"检查设备声明容量", L"Inspect declared capacity"}},
    {1209,
     {L"从设备的不同位置读取样本，检查重复数据规律和尾部可读性，识别疑似扩容设备。",
      L"Read samples at different offsets to inspect repeated content and tail readability."}},
    {1231, {L"只读模式", L"Read-only mode"}},
    {1234, {L"设备声明容量", L"Declared capacity"}},
    {1235, {L"当前卷", L"Mounted volume(s)"}},
    {1237, {L"分区类型", L"Partition style"}},
    {1239, {L"逻辑扇区", L"Logical sector"}},
    {1241, {L"检测范围", L"Analysis scope"}},
    {1242, {L"默认只读，不改动磁盘中的数据", L"Read-only; disk data stays unchanged"}},
    {1253, {L"整盘写入验证", L"Whole-disk write verification"}},
    {1247, {L"先筛查，全程只读", L"Read-only screening first"}},
    {1248, {L"覆盖整个设备，不修改分区或文件。", L"Covers the device without changing partitions or files."}},
    {1249, {L"保留证据与结论边界", L"Keep evidence and its limitations"}},
    {1250, {L"区分疑似扩容、证据不足和读取失败。", L"Separate suspicion, insufficient evidence and read errors."}},
    {1251, {L"写入验证需单独确认", L"Write verification needs consent"}},
    {1252, {L"仅疑似结果且目标符合条件时开放。", L"Available only for eligible suspicious targets."}},
    {1225, {L"外观", L"Appearance"}},
    {1226, {L"界面语言", L"Interface language"}},
    {1227, {L"单次读取超时（毫秒）", L"Read timeout (milliseconds)"}},
    {1228,
     {L"文件清单用于导出 CSV，文件较多时会增加内存占用。\n故障设备的驱动重试可能导致读取和取消延迟。",
      L"File inventories enable CSV export and increase memory usage.\nDevice-driver retries may delay reads and "
      L"cancellation."}},
    {1229, {L"", L""}},
};

// The default budgets of a screening, as the Screening page announces them.
std::wstring BudgetLine(bool english) {
  // The numbers come from default-constructed options, so the line follows a change of the
  // defaults, not the settings of a particular run.
  const qorvex::AnalyzeOptions defaults;
  // Integer division drops a part of a MiB: 1572864 bytes would read as 1, and less than 1048576
  // as 0.
  const std::wstring mib = qorvex::ToWideDecimal(defaults.read_budget_bytes / 1048576u);
  // Whole seconds, cut the same way: 90500 ms would read as 90.
  const std::wstring seconds = qorvex::ToWideDecimal(defaults.time_budget_ms / 1000u);
  if (english) {
    return L"Default read budget: " + mib + L" MiB; time budget: " + seconds +
           L" s. Faulty devices may respond late.";
  }
  return L"默认最多请求读取 " + mib + L" MiB，耗时预算 " + seconds + L" 秒。故障设备可能延迟返回。";
}

// A heading ends in one CR LF and a section in two, which leaves the blank line. A multi-line EDIT
// does not by default break a line at a bare \n, such as label 1228 above uses.
const wchar_t kHelpEnglish[] =
    L"Workflow\r\nSelect a device or image, run read-only analysis, then review/export the report. Back up "
    L"important data first.\r\n\r\nFile systems\r\nFAT32 and NTFS on MBR or unpartitioned volumes are supported. "
    L"GPT/exFAT can use independent capacity screening. No SMART diagnostics, whole-device bad-sector scan or "
    L"automatic repair is provided.\r\n\r\nCapacity results\r\nNo evidence does not prove real capacity. "
    L"Insufficient samples, read errors and cancellation are separate outcomes. A candidate repeat period is not "
    L"verified real capacity.\r\n\r\nWrite verification\r\nOnly eligible suspicious physical targets can request "
    L"confirmation. All device data is overwritten; stopping cannot undo writes. Identity, eligibility and volume "
    L"locks are revalidated before writes.\r\n\r\nImages and cancellation\r\nImages remain read-only; file "
    L"extensions do not guarantee container support. Faulty drivers may delay cancellation. The worker must "
    L"finish safely before inputs are re-enabled.";

// The same five sections in the same order as the English text. No code ties the two together, so
// a change to one has to be carried over by hand.
const wchar_t kHelpChinese[] =
    L"使用步骤\r\n选择设备或镜像 → 执行只读检测 → 查看并导出报告。重要数据请先备份。\r\n\r\n文件系统检测\r\n"
    L"支持 FAT32 与 NTFS，分析 MBR 分区或无分区表的卷。GPT、exFAT 可使用独立容量筛查，但不支持文件系统分析。"
    L"检测不包含 SMART 健康诊断、全盘坏道扫描或自动修复。\r\n\r\n如何理解容量结果\r\n未发现异常不代表容量真实。"
    L"样本不足、读取失败和取消分别报告。候选重复周期不是已验证的真实容量，不能据此计算真实剩余空间。\r\n\r\n"
    L"整盘写入验证\r\n仅在独立筛查发现疑似迹象且目标符合条件时开放。点击验证入口、核对整个物理磁盘并明确同意后，"
    L"仍会重新验证设备身份、资格与卷锁。覆盖会破坏全部原有数据；取消不能撤销已发生的覆盖。\r\n\r\n镜像与取消\r\n"
    L"镜像模式始终只读，文件扩展名不保证容器格式受支持。故障驱动可能延迟返回；取消后需等待工作线程安全结束，"
    L"界面才会恢复可用。";

}  // namespace

// The rows stand in page order across both bars, so bar 1101 starts at id 3, not 0. The icon
// number means nothing without the flag before it: the first row's 0 is a stock glyph, the other
// four are VectorIcon constants.
const std::vector<NavItemText>& NavigationItems() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // across language switches.
  static const std::vector<NavItemText> items = {
      {1100, 0, {L"磁盘检测", L"Disk analysis"}, true, 0},
      {1100, 1, {L"容量筛查", L"Capacity screening"}, false, VectorIcon::Search},
      {1100, 2, {L"检测报告", L"Report"}, false, VectorIcon::Document},
      {1101, 3, {L"设置", L"Settings"}, false, VectorIcon::Settings},
      {1101, 4, {L"帮助与说明", L"Help"}, false, VectorIcon::Help},
  };
  return items;
}

std::vector<ControlText> OwnerDrawnTexts(bool english) {
  std::vector<ControlText> texts;
  for (const LabelText& entry : kButtonTexts) texts.push_back({entry.id, entry.text.Text(english)});
  for (const LabelText& entry : kAboutTexts) texts.push_back({entry.id, entry.text.Text(english)});
  // The maker's lines are configuration data; the name is the same in both languages.
  texts.push_back({1218, maker_info::kMakerName});
  texts.push_back({1222, maker_info::kNotice.Text(english)});
  // Only the caption is translated; two spaces and the host follow it in either language, all
  // within one control text.
  texts.push_back({1115, UiText(english, L"访问官网", L"Website") + L"  " + maker_info::kWebHost});
  for (const LabelText& entry : kPageLabelTexts) texts.push_back({entry.id, entry.text.Text(english)});
  texts.push_back({1246, BudgetLine(english)});
  return texts;
}

// The texts carry no id, so position alone tells them apart: 0 follows the system, 1 is light, 2
// is dark.
std::vector<std::wstring> ThemeChoices(bool english) {
  return {UiText(english, L"跟随系统", L"Follow system"), UiText(english, L"浅色", L"Light"),
          UiText(english, L"深色", L"Dark")};
}

// Kept apart from the NavigationItems texts and free to differ: the English bar says "Report", the
// title "Analysis report". Renaming a page means changing both.
TextPair PageTitle(ContentPage page) {
  switch (page) {
    case ContentPage::Analysis: return {L"磁盘检测", L"Disk analysis"};
    case ContentPage::Screening: return {L"容量筛查", L"Capacity screening"};
    case ContentPage::Report: return {L"检测报告", L"Analysis report"};
    case ContentPage::Settings: return {L"设置", L"Settings"};
    case ContentPage::Help: return {L"帮助与说明", L"Help"};
  }
  // Reached only by a value that names no page, such as one cast from an out-of-range integer;
  // running off the end would be undefined.
  return {L"", L""};
}

TextPair PageSubtitle(ContentPage page) {
  switch (page) {
    case ContentPage::Analysis:
      return {L"检查文件系统完整性，识别可疑的存储容量。",
              L"Inspect file system integrity and suspicious storage capacity."};
    case ContentPage::Screening:
      return {L"先用只读方式检查整个设备，再评估是否需要写入验证。",
              L"Screen the entire device before considering write verification."};
    case ContentPage::Report:
      return {L"查看本次检测的问题、证据与完整报告。", L"Review findings, evidence and the complete report."};
    case ContentPage::Settings:
      return {L"设置界面外观、语言与检测参数。", L"Choose appearance, language and analysis options."};
    case ContentPage::Help:
      return {L"了解检测范围、结果含义与使用边界。", L"Understand analysis scope, results and limitations."};
  }
  return {L"", L""};
}

// Points into a static array, so the text outlives the call and must not be freed.
const wchar_t* HelpText(bool english) { return english ? kHelpEnglish : kHelpChinese; }
