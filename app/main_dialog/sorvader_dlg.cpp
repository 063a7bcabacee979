// The main dialog's construction, its template controls and its message map.
#include "app/main_dialog/sorvader_dlg.h"

#include "app/tasks/task_records.h"
#include "controls/system/dpi.h"
#include "resources/resource.h"

namespace {

// Builds the frame options as a value before any window exists, so only fixed settings belong here
// and nothing that depends on a handle or a DPI. Both themes share one border colour, while
// background and text come as a light and dark pair.
Veltkit::DialogOptions MainDialogOptions() {
  Veltkit::DialogOptions options;
  options.roundedCorners = true;
  // No system backdrop: the pages paint their own layered surfaces.
  options.backdrop = false;
  options.backdropType = 2;
  options.cornerPreference = 2;
  options.darkTitleBar = true;
  options.themeMode = Veltkit::ThemeMode::Inherit;
  options.transparentBackground = false;
  options.customFrame = true;
  options.titleBarHeight = 40;
  options.lightBackground = RGB(0xF3, 0xF3, 0xF3);
  options.darkBackground = RGB(0x20, 0x20, 0x20);
  options.lightText = RGB(0x20, 0x20, 0x20);
  options.darkText = RGB(0xF2, 0xF2, 0xF2);
  options.captionButtonsFollowStyle = true;
  // The page layout places every control at the window's DPI itself.
  options.rescaleOnDpiChange = false;
  options.notifyDpiChangedAfterParent = false;
  options.lightBorder = Veltkit::kStrokeBorder;
  options.darkBorder = Veltkit::kStrokeBorder;
  // The content host sends its children's surface colour requests on to this dialog, so the dialog
  // must be set to answer them.
  options.answerSurfaceColor = true;
  options.minTrackWidth = 900;
  options.minTrackHeight = 600;
  return options;
}

}  // namespace

// The options are applied in the body because the base has to be constructed first. No window or
// control exists yet, so work that needs a handle belongs in OnInitDialog.
CSorvadeDlg::CSorvadeDlg(CWnd* parent) : Veltkit::CVeltDialogEx(IDD_MAIN_DIALOG, parent) {
  ApplyOptions(MainDialogOptions());
}

// The dialog owns both icons and destroys those that were loaded; null means none was. Members are
// destroyed after this body, so the flags and reports still exist while a worker is being joined.
CSorvadeDlg::~CSorvadeDlg() {
  if (m_smallIcon != nullptr) ::DestroyIcon(m_smallIcon);
  if (m_bigIcon != nullptr) ::DestroyIcon(m_bigIcon);
  // OnDestroy has joined the worker; a dialog whose window never came up
  // never started one.  Joining here keeps the thread object from ending the
  // process should that ever not hold.
  if (m_worker.joinable()) {
    // Both flags must be set before the join. m_cancel asks the run to stop, and m_closing stops a
    // worker that keeps retrying a refused result post; with m_cancel alone the join could wait on
    // those retries.
    m_cancel.exchange(true);
    m_closing.exchange(true);
    m_worker.join();
  }
}

// The first pass attaches each member to the template control with that id; later passes find the
// window attached and leave it alone. Only controls of the dialog template belong here, since
// DDX_Control fails on an id that has no window yet. Controls that the page builder creates are
// therefore absent from the list.
void CSorvadeDlg::DoDataExchange(CDataExchange* exchange) {
  CVeltDialogEx::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_SELECT_BY, m_selectByCombo);
  DDX_Control(exchange, IDC_TARGET, m_targetCombo);
  DDX_Control(exchange, IDC_UI_LANGUAGE, m_uiLanguageCombo);
  DDX_Control(exchange, IDC_REPORT_LANGUAGE, m_reportLanguageCombo);
  DDX_Control(exchange, IDC_TIMEOUT, m_timeoutEdit);
  DDX_Control(exchange, IDC_CAPACITY_CHECK, m_capacityCheck);
  DDX_Control(exchange, IDC_INTEGRITY_CHECK, m_integrityCheck);
  DDX_Control(exchange, IDC_COLLECT_FILE_LIST, m_collectFileListCheck);
  DDX_Control(exchange, IDC_REFRESH, m_refreshButton);
  DDX_Control(exchange, IDC_OPEN_IMAGE, m_openImageButton);
  DDX_Control(exchange, IDC_ANALYZE, m_analyzeButton);
  DDX_Control(exchange, IDC_SCREEN_CAPACITY, m_screenCapacityButton);
  DDX_Control(exchange, IDC_CANCEL_TASK, m_cancelButton);
  DDX_Control(exchange, IDC_PROGRESS, m_progress);
  DDX_Control(exchange, IDC_STATUS, m_statusText);
  DDX_Control(exchange, IDC_IMAGE_PATH, m_imagePathText);
  DDX_Control(exchange, IDC_REPORT_TABS, m_reportTabs);
  DDX_Control(exchange, IDC_TEXT_REPORT, m_textView);
  DDX_Control(exchange, IDC_COPY, m_copyButton);
  DDX_Control(exchange, IDC_EXPORT_TXT, m_exportTxtButton);
  DDX_Control(exchange, IDC_EXPORT_JSON, m_exportJsonButton);
  DDX_Control(exchange, IDC_EXPORT_CSV, m_exportCsvButton);
}

// clang-format off
BEGIN_MESSAGE_MAP(CSorvadeDlg, Veltkit::CVeltDialogEx)
  ON_BN_CLICKED(IDC_ANALYZE, OnAnalyze)
  ON_BN_CLICKED(IDC_SCREEN_CAPACITY, OnScreenCapacity)
  ON_BN_CLICKED(IDC_CANCEL_TASK, OnCancelTask)
  ON_BN_CLICKED(IDC_REFRESH, OnRefreshDevices)
  ON_BN_CLICKED(IDC_OPEN_IMAGE, OnOpenImage)
  ON_CBN_SELCHANGE(IDC_SELECT_BY, OnSelectByChanged)
  ON_CBN_SELCHANGE(IDC_TARGET, OnTargetChanged)
  ON_BN_CLICKED(IDC_CHOOSE_TARGET, OnChooseTarget)
  ON_CBN_SELCHANGE(IDC_UI_LANGUAGE, OnUiLanguageChanged)
  ON_CBN_SELCHANGE(IDC_REPORT_LANGUAGE, OnReportLanguageChanged)
  ON_NOTIFY(TCN_SELCHANGE, IDC_REPORT_TABS, OnReportTabChanged)
  ON_NOTIFY(LVN_GETINFOTIPW, IDC_ISSUE_LIST, OnIssueInfoTip)
  ON_NOTIFY(LVN_GETDISPINFOW, IDC_ISSUE_LIST, OnIssueListDispInfo)
  ON_NOTIFY(LVN_ODFINDITEMW, IDC_ISSUE_LIST, OnIssueListFindItem)
  ON_BN_CLICKED(IDC_COPY, OnCopyReport)
  ON_BN_CLICKED(IDC_EXPORT_TXT, OnExportTxt)
  ON_BN_CLICKED(IDC_EXPORT_JSON, OnExportJson)
  ON_BN_CLICKED(IDC_EXPORT_CSV, OnExportCsv)
  ON_NOTIFY(Veltkit::NavBarSelChange, IDC_NAV_PRIMARY, OnNavSelect)
  ON_NOTIFY(Veltkit::NavBarSelChange, IDC_NAV_SECONDARY, OnNavSelect)
  ON_BN_CLICKED(IDC_MODE_PHYSICAL_DISK, OnPhysicalDiskMode)
  ON_BN_CLICKED(IDC_MODE_DRIVE_LETTER, OnDriveLetterMode)
  ON_BN_CLICKED(IDC_VIEW_REPORT, OnShowReportPage)
  ON_BN_CLICKED(IDC_SCAN_SETTINGS, OnShowSettings)
  ON_BN_CLICKED(IDC_BRAND, OnOpenWebsite)
  ON_BN_CLICKED(IDC_WRITE_VERIFICATION, OnStartWriteVerification)
  ON_CBN_SELCHANGE(IDC_THEME_MODE, OnThemeModeChanged)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_VIEW_SUMMARY, IDC_VIEW_JSON, OnReportView)
  ON_WM_PAINT()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_WORKER_RESULT, OnWorkerResult)
  ON_MESSAGE(WM_WORKER_STATUS, OnWorkerStatus)
  ON_MESSAGE(WM_INITIAL_RESIZE, OnInitialResize)
  ON_MESSAGE(WM_REFRESH_REPORT_VIEW, OnRefreshReportView)
END_MESSAGE_MAP()
// clang-format on

CString CSorvadeDlg::Tr(LPCWSTR chinese, LPCWSTR english) const {
  // Returns a copy, so the result stays valid after the arguments are gone. The choice follows the
  // interface language alone; the report language is a separate setting.
  return CString(m_uiLanguage == UiLanguage::English ? english : chinese);
}

// Reads the DPI through the window handle, so call it once the window exists. At 144 DPI, 40 DIP
// become 60 pixels.
int CSorvadeDlg::ScaleDip(int dip) const { return Veltkit::ScaleForWindow(dip, m_hWnd); }

// The id is turned into an array index by subtracting the first label id: 1205 gives m_labels[5].
// There is no range check, so the id must lie within 1200 to 1253.
Veltkit::CVeltStatic& CSorvadeDlg::Label(int id) { return m_labels[id - IDC_LABEL_FIRST]; }

void CSorvadeDlg::SetViewText(DiskTextView& view, const std::wstring& text) {
  // Emptying a view costs it nothing; a text costs a pass over its lines,
  // however many slices it comes in.
  if (!view.ShowText(text) || text.empty()) return;
  if (&view == &m_textView) ++m_reportViewWork.text_view_sets;
  if (&view == &m_jsonView) ++m_reportViewWork.json_view_sets;
}
