// The main window: one dialog (template 102) that holds the target choice,
// the options of a run, the worker thread with its hand-over, the reports and
// their export, and the owner-drawn pages built over the template at start-up.
//
// Its members are defined in the files of this folder, one concern each:
//   sorvader_dlg.cpp          construction, controls, message map, Tr
//   dlg_frame.cpp             start-up, first size, sizing, Enter/Esc, hooks, icons, end
//   dlg_busy.cpp              busy state and status line
//   dlg_targets.cpp           target list, modes, refresh, image opening
//   dlg_choose_target.cpp     the target picker button
//   dlg_tasks.cpp             starting the workers, status, Cancel
//   dlg_result_handover.cpp   a worker's result taken into the window
//   dlg_reports.cpp           the two documents, report views, issues list, reset
//   dlg_export.cpp            copy and the three exports
//   dlg_write_confirm.cpp     "Review conditions" and the confirmation dialog 103
//   dlg_texts.cpp             window texts of the template, language and theme choices
//   dlg_page_build.cpp        construction of the owner-drawn pages and their fonts
//   dlg_page_texts.cpp        texts of the pages and the page switch
//   dlg_layout.cpp            page layout, scrolling and navigation
//   dlg_cards.cpp             the result panel and the target card
//   dlg_paint.cpp             painting of the content host and the separators
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "app/common/run_operation.h"
#include "app/common/text_pair.h"
#include "app/common/ui_language.h"
#include "app/layout/content_page.h"
#include "app/layout/window_metrics.h"
#include "app/pages/disk_content_view.h"
#include "app/pages/disk_scroll_bar.h"
#include "app/pages/disk_text_view.h"
#include "app/pages/surfaces.h"
#include "app/picker/disk_target_button.h"
#include "app/promotion/disk_promotion_card.h"
#include "app/reports/report_documents.h"
#include "app/reports/report_export.h"
#include "app/reports/report_views.h"
#include "app/targets/target_list.h"
#include "app/tasks/task_engine.h"
#include "controls/button/button.h"
#include "controls/check_box/check_box.h"
#include "controls/combo/combo_box.h"
#include "controls/dialog/velt_dialog_ex.h"
#include "controls/edit/edit.h"
#include "controls/label/static.h"
#include "controls/list/list_ctrl.h"
#include "controls/navbar/nav_bar.h"
#include "controls/progress/progress.h"
#include "engine/core/records.h"
#include "framework/framework.h"
#include "report/result_rows.h"

// First sizing and report view refresh, posted by the dialog to itself
// (the workers' messages are WM_APP + 1 and + 2, app/tasks/task_records.h).
inline constexpr UINT WM_INITIAL_RESIZE = WM_APP + 3;
inline constexpr UINT WM_REFRESH_REPORT_VIEW = WM_APP + 4;

class CSorvadeDlg : public Veltkit::CVeltDialogEx {
 public:
  using Operation = RunOperation;

  explicit CSorvadeDlg(CWnd* parent = nullptr);
  ~CSorvadeDlg() override;

  // The English text when the interface language is English, else the Chinese one.
  CString Tr(LPCWSTR chinese, LPCWSTR english) const;
  CString Tr(const TextPair& text) const { return Tr(text.chinese, text.english); }
  bool UiEnglish() const { return m_uiLanguage == UiLanguage::English; }

  // Busy state and status line (dlg_busy.cpp).
  void SetBusy(bool busy);
  void SetStatusText(const CString& text);
  void UpdateIdleStatus();
  int ScaleDip(int dip) const;
  void ScrollContentTo(int offset);
  bool LoadDpiIcons();

  // Starting runs (dlg_tasks.cpp); a write verification starts only from the
  // confirmation of dlg_write_confirm.cpp.  The workers report through
  // WindowPoster (app/tasks/worker_poster.h), not through the dialog.
  void StartReadTask(Operation operation);
  void StartWriteVerification(const qorvex::CapacityTestTarget& target, const std::wstring& mountPathsText);
  // The engine the workers call: the system's (null), or one that a test
  // stands in, which must outlive every run it serves.
  void UseTaskEngine(ITaskEngine* engine) { m_taskEngine = engine; }

  // The content host's painter and its colours for the report views
  // (dlg_paint.cpp); the host calls them for its WM_PAINT and WM_CTLCOLOR*.
  void PaintContent(CDC* dc);
  bool HandleViewCtlColor(HWND control, HDC dc, HBRUSH* brush);

  // What the window shows, for whoever drives it (tests, the page builders).
  bool IsBusy() const { return m_busy; }
  bool HasResult() const { return m_hasResult; }
  bool IsWriteVerificationArmed() const { return m_writeVerificationArmed; }
  Operation GetShownOperation() const { return m_shownOperation; }
  const std::wstring& GetTextReport() const { return m_textReport; }
  const std::string& GetJsonReport() const { return m_jsonReport; }
  // The files the exports write through (the platform's unless a test puts
  // its own in place); `files` must outlive the dialog's exports.
  void UseExportFiles(qorvex::ExportFiles& files) { m_exportFiles = &files; }
  // How often the issues list was given new content and the text and JSON
  // views a text (not counting emptying them), since the window was made.
  struct ReportViewWork {
    std::uint64_t issue_list_fills = 0;
    std::uint64_t text_view_sets = 0;
    std::uint64_t json_view_sets = 0;
  };
  ReportViewWork GetReportViewWork() const { return m_reportViewWork; }
  // Whether a report view is still being given a long text (DiskTextView);
  // while held (tests), the views' fills go on only by the WM_TIMER the
  // test sends each of them.
  bool ViewsFilling() const;
  void HoldViewFills(bool hold);

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnThemeChangedHook(Veltkit::Theme theme) override;
  void OnDpiChangedHook(UINT dpi) override;

  // Handlers, in the order of the message map.
  afx_msg void OnAnalyze();
  afx_msg void OnScreenCapacity();
  afx_msg void OnCancelTask();
  afx_msg void OnRefreshDevices();
  afx_msg void OnOpenImage();
  afx_msg void OnSelectByChanged();
  afx_msg void OnTargetChanged();
  afx_msg void OnChooseTarget();
  afx_msg void OnUiLanguageChanged();
  afx_msg void OnReportLanguageChanged();
  afx_msg void OnReportTabChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnIssueInfoTip(NMHDR* header, LRESULT* result);  // dlg_issue_tips.cpp
  afx_msg void OnIssueListDispInfo(NMHDR* header, LRESULT* result);
  afx_msg void OnIssueListFindItem(NMHDR* header, LRESULT* result);
  afx_msg void OnCopyReport();
  afx_msg void OnExportTxt();
  afx_msg void OnExportJson();
  afx_msg void OnExportCsv();
  afx_msg void OnNavSelect(NMHDR* header, LRESULT* result);
  afx_msg void OnPhysicalDiskMode();
  afx_msg void OnDriveLetterMode();
  afx_msg void OnShowReportPage();
  afx_msg void OnShowSettings();
  afx_msg void OnOpenWebsite();
  afx_msg void OnStartWriteVerification();
  afx_msg void OnThemeModeChanged();
  afx_msg void OnReportView(UINT id);
  afx_msg void OnPaint();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnWorkerResult(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnWorkerStatus(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitialResize(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshReportView(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  // Progress bar: a marquee while busy without a percentage (dlg_busy.cpp).
  void SetProgressMarquee(bool on);

  // Targets (dlg_targets.cpp).
  void RefreshDevices();
  void FillTargetCombo(std::uint64_t preferred);
  std::uint64_t GetSelectedTargetData() const;
  void UpdateActionButtons();

  // Reports (dlg_reports.cpp).
  ShownResultView ShownResult() const;
  void RebuildReports();
  std::vector<qorvex::ResultRow> CollectDisplayRows() const;
  ReportView GetReportView() const;
  void ShowReportView();
  // Fills the issues list when what it shows changed.
  void RefreshIssueList();
  // The lines of `view` (Summary or Issues) in the list.
  void ShowIssueListLines(ReportView view, bool content_changed = false);
  void UpdateSummaryText();
  // The three views of long texts, indexing m_viewTextCurrent.
  enum class ReportTextView : std::size_t { Text = 0, Json = 1, Summary = 2 };
  DiskTextView& ViewWindow(ReportTextView view);
  // What the view is to show now: the text view the help text on the Help
  // page and the text report elsewhere.
  std::wstring ViewTextOf(ReportTextView view) const;
  std::wstring IndentedJsonReport() const;
  // The view's text changed: it is emptied until a layout pass shows it.
  void ViewTextChanged(ReportTextView view);
  // Gives every shown view whose text changed its text (after a layout pass).
  void FillShownViews();
  CString GetCopyText() const;
  qorvex::ReportLanguage GetReportLanguage() const;
  void EnableResultButtons(bool enable);
  // No result shown: both reports and their views empty, the result buttons off.
  void ClearShownReports();
  void ResetResults();
  void ExportReportFile(ExportKind kind);

  // Texts (dlg_texts.cpp, dlg_page_texts.cpp).
  void ApplyLanguage();
  void ApplyOwnerDrawnTexts();
  void ShowPage(ContentPage page);

  // Pages (dlg_page_build.cpp, dlg_layout.cpp, dlg_cards.cpp, dlg_paint.cpp).
  void BuildOwnerDrawnUi();
  void ApplyFonts();
  void LayoutOwnerDrawnUi();
  void PlaceControl(CWnd* control, int x, int y, int width, int height, bool visible);
  void SizeIssueColumns(const std::array<int, 3>& widths, UINT dpi);
  void UpdateResultSummary();
  void UpdateTargetCard();
  void DrawRoundedPanel(CDC* dc, const RECT* rect, COLORREF fill, COLORREF pen, int corner);
  // Takes the separators of a layout pass; where they moved, their old and
  // new places are repainted.
  void UpdateSeparators(const DialogSeparators& separators);

  // A view's text, for a view whose window may not exist yet; nothing
  // happens when the view shows that text already.
  void SetViewText(DiskTextView& view, const std::wstring& text);
  // Label 1200 + k of the pages.
  Veltkit::CVeltStatic& Label(int id);

  // Controls, in the order of their ids' roles.
  CComboBox m_selectByCombo;                 // 1002
  Veltkit::CVeltComboBox m_targetCombo;      // 1004
  DiskTargetButton m_chooseTarget;           // 1116
  Veltkit::CVeltComboBox m_uiLanguageCombo;  // 1011
  Veltkit::CVeltComboBox m_reportLanguageCombo;  // 1013
  Veltkit::CVeltEdit m_timeoutEdit;          // 1015
  Veltkit::CVeltCheckBox m_capacityCheck;    // 1016
  Veltkit::CVeltCheckBox m_integrityCheck;   // 1017
  Veltkit::CVeltCheckBox m_collectFileListCheck;  // 1018
  Veltkit::CVeltButton m_refreshButton;      // 1005
  Veltkit::CVeltButton m_openImageButton;    // 1006
  Veltkit::CVeltButton m_analyzeButton;      // 1019
  Veltkit::CVeltButton m_screenCapacityButton;  // 1030
  Veltkit::CVeltButton m_cancelButton;       // 1020
  Veltkit::CVeltProgressCtrl m_progress;     // 1021
  Veltkit::CVeltStatic m_statusText;         // 1022
  Veltkit::CVeltStatic m_imagePathText;      // 1007
  CTabCtrl m_reportTabs;                     // 1023
  DiskTextView m_textView;                   // 1024
  DiskTextView m_jsonView;                   // 1035
  DiskTextView m_summaryView;                // 1036
  std::wstring m_summaryText;  // what the summary view is to show
  // Whether each view's window shows its text; one that does not is empty.
  std::array<bool, 3> m_viewTextCurrent{true, true, true};
  std::uint64_t m_summaryIssueCount = 0;
  Veltkit::CVeltButton m_copyButton;         // 1026
  Veltkit::CVeltButton m_exportTxtButton;    // 1027
  Veltkit::CVeltButton m_exportJsonButton;   // 1028
  Veltkit::CVeltButton m_exportCsvButton;    // 1029
  Veltkit::CVeltNavBar m_navPrimary;         // 1100
  Veltkit::CVeltNavBar m_navSecondary;       // 1101
  DiskPromotionCard m_promotionCard;         // 1114
  Veltkit::CVeltButton m_brandButton;        // 1115
  Veltkit::CVeltButton m_physicalDiskModeButton;  // 1102
  Veltkit::CVeltButton m_driveLetterModeButton;   // 1103
  Veltkit::CVeltButton m_viewReportButton;   // 1104
  Veltkit::CVeltButton m_scanSettingsButton;  // 1105
  Veltkit::CVeltButton m_writeVerificationButton;  // 1106
  Veltkit::CVeltComboBox m_themeCombo;       // 1107
  Veltkit::CVeltListCtrl m_issueList;        // 1108, a virtual list
  IssueListContent m_issueListContent;       // what it shows in either view
  ReportView m_issueListView = ReportView::Summary;  // whose lines it counts
  ReportViewWork m_reportViewWork;
  Veltkit::CVeltButton m_reportViewButtons[4];  // 1110 to 1113
  DiskContentView m_contentHost;             // 1190
  static constexpr int kLabelCount = 54;
  Veltkit::CVeltStatic m_labels[kLabelCount];  // 1200 to 1253
  DiskScrollBar m_scrollBar;                 // 1109

  // State.
  ContentPage m_page = ContentPage::Analysis;
  bool m_uiBuilt = false;
  bool m_runCancelled = false;
  bool m_runFailed = false;
  bool m_writeVerificationArmed = false;
  bool m_fileListCollected = false;
  bool m_failureReport = false;
  qorvex::ResultRunFlags m_runFlags{false, true, true};
  qorvex::DiskInfo m_shownDisk;
  bool m_resultFromImage = false;
  std::wstring m_lastError;

  // Page layout (dlg_layout.cpp): DIP, then host pixels with the scroll
  // offset subtracted; an empty rectangle is not painted.
  int m_scrollOffset = 0;
  int m_contentHeight = 0;
  int m_viewHeight = 0;
  CRect m_hostRect;
  CRect m_targetCardRect;
  CRect m_targetBadgeRect;
  CRect m_analysisCardRect;
  CRect m_screeningCardRect;
  CRect m_mainPanelRect;
  CRect m_aboutCardRect;
  CRect m_logoRect;
  CRect m_footerLineRect;
  CRect m_notesCardRect;
  CRect m_writeCardRect;
  CRect m_bannerRect;
  CRect m_emptyIconRect;
  CRect m_badgeIconRect;
  DialogSeparators m_separators;  // the dialog's own lines, client pixels
  CRect m_modeGroupRect;  // the frame around the mode buttons
  BadgeTone m_resultTone = BadgeTone::Info;
  // The windows the current layout pass has placed (PlaceControl).
  std::vector<HWND> m_placedWindows;

  std::uint64_t m_runStartTick = 0;
  std::uint64_t m_elapsedMs = 0;
  CFont m_jsonFont;
  CImage m_brandImage;
  HICON m_smallIcon = nullptr;
  HICON m_bigIcon = nullptr;
  std::thread m_worker;
  ITaskEngine* m_taskEngine = nullptr;
  std::atomic<bool> m_cancel{false};
  // Set when the window is destroyed, before the worker is joined: a worker
  // whose result post was refused stops retrying then.  (m_cancel cannot
  // tell it: Cancel sets it too, and the result must still arrive.)
  std::atomic<bool> m_closing{false};
  bool m_busy = false;
  bool m_hasResult = false;
  Operation m_runningOperation = Operation::Analyze;
  Operation m_shownOperation = Operation::Analyze;
  std::uint32_t m_timeoutMs = 5000;
  qorvex::PartitionAnalysisReport m_analysisReport;
  qorvex::CapacityScreenResult m_screenResult;
  qorvex::CapacityWriteResult m_writeResult;
  qorvex::CapacityTestTarget m_writeTarget;
  std::wstring m_mountPathsText;
  std::wstring m_targetDescription;
  std::wstring m_writeUnavailableReason;
  std::wstring m_textReport;  // LF line ends
  std::string m_jsonReport;   // compact UTF-8
  qorvex::ExportFiles* m_exportFiles = &qorvex::PlatformExportFiles();
  TargetSelectMode m_selectMode = TargetSelectMode::PhysicalDisk;
  UiLanguage m_uiLanguage = UiLanguage::Chinese;
  bool m_imageMode = false;
  std::wstring m_imagePath;
  std::vector<qorvex::DiskListItem> m_disks;
  std::vector<qorvex::VolumeListItem> m_volumes;
};
