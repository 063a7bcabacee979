// Helpers for tests that open real windows (Windows build, under Wine on a
// virtual display): dialog templates built in memory, a message pump, input
// sent as posted messages, a driver thread beside a modal dialog, and window
// contents captured into memory to read pixels.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qorvex::testing {

// The one bound of every wait of the window tests: far longer than anything
// takes on a machine loaded to twice its cores, so that only a real fault (a
// window that never comes, a thread that hangs) reaches it.
inline constexpr DWORD kPatienceMs = 60000;

// An extended dialog template (DLGTEMPLATEEX) built in memory.
class DialogTemplate {
public:
  // Predefined control classes, as template items name them.
  static constexpr WORD kButton = 0x0080;
  static constexpr WORD kEdit = 0x0081;
  static constexpr WORD kStatic = 0x0082;
  static constexpr WORD kListBox = 0x0083;
  static constexpr WORD kScrollBar = 0x0084;
  static constexpr WORD kComboBox = 0x0085;

  // Sizes are dialog units; the font is set (DS_SETFONT is added).
  DialogTemplate(DWORD style, int width, int height, const std::wstring& title = L"Test",
                 const std::wstring& font = L"Tahoma", WORD pointSize = 9);
  DialogTemplate& Add(WORD predefinedClass, const std::wstring& text, DWORD id, DWORD style, int x, int y, int width,
                      int height, DWORD exStyle = 0);
  DialogTemplate& Add(const std::wstring& className, const std::wstring& text, DWORD id, DWORD style, int x, int y,
                      int width, int height, DWORD exStyle = 0);
  // The template; valid while this object lives and no item is added.
  LPCDLGTEMPLATEW Get();

private:
  struct Item {
    WORD predefinedClass;
    std::wstring className;
    std::wstring text;
    DWORD id, style, exStyle;
    int x, y, width, height;
  };
  DWORD style_;
  int width_, height_;
  std::wstring title_, font_;
  WORD pointSize_;
  std::vector<Item> items_;
  std::vector<WORD> built_;
};

// Dispatches every pending message of this thread; returns when the queue is
// empty.  A stray WM_QUIT is taken out of the queue.
void PumpPending();
// Pumps until condition() holds or timeoutMs passed; returns condition().
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = kPatienceMs);
// Whether `window` or a visible window inside it still waits for its paint
// (has an update region).  Any thread's or process's windows.
bool WaitsForPaint(HWND window);
// Pumps until `window` and every window inside it have painted what they
// were asked to (no update region left): what the screen shows is theirs.
bool PumpUntilPainted(HWND window);

// Input as the window would receive it from the queue.
void PostKey(HWND target, UINT virtualKey);
void PostClick(HWND target, POINT client);

// A plain top-level window of a class of its own, for hosting controls.
class HostWindow {
public:
  explicit HostWindow(int clientWidth = 400, int clientHeight = 300, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  HWND hwnd() const { return hwnd_; }

private:
  HWND hwnd_ = nullptr;
};

// Pixels of a window, 0x00RRGGBB, top row first.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  bool empty() const { return pixels.empty(); }
  // The pixel as a COLORREF (0x00BBGGRR), or CLR_INVALID outside.
  COLORREF At(int x, int y) const;
};

// The client area as the window and its children print themselves into a
// memory bitmap (WM_PRINT / WM_PRINTCLIENT), independent of what is on screen.
Capture CaptureClient(HWND window);
// The client area as it stands on the window's surface after a repaint
// (for windows that paint only in WM_PAINT).
Capture CaptureVisible(HWND window);
// The client area as it stands on the window's surface now, without a
// repaint first: what the last paints left there, stale pixels included.
Capture CaptureShown(HWND window);
// The whole window through PrintWindow.
Capture CaptureWindow(HWND window);
// Saves a capture as a 24-bit BMP (for a person to look at a failure).
bool SaveBitmap(const Capture& capture, const std::wstring& path);

// Runs functions on the UI thread (the thread that made it) for a driver
// thread, through a message-only window; Run waits for the function.
class UiInvoker {
public:
  UiInvoker();
  ~UiInvoker();
  UiInvoker(const UiInvoker&) = delete;
  UiInvoker& operator=(const UiInvoker&) = delete;
  // A UI thread busy for longer than timeoutMs is left to finish `work` on
  // its own, which must then outlive the call.
  void Run(const std::function<void()>& work, DWORD timeoutMs = kPatienceMs) const;
  // Waits until the UI thread has handled what was posted to it before this
  // call (Run's sent message would overtake it); false after timeoutMs.
  bool Flush(DWORD timeoutMs = kPatienceMs) const;
  DWORD ui_thread() const { return thread_; }

private:
  HWND window_ = nullptr;
  DWORD thread_ = 0;
};

// The first visible, enabled top-level window of the thread whose class is
// className (for example L"#32770", a dialog) and which is not `other`;
// waits up to timeoutMs.  Null when none came.
HWND WaitForTopWindow(DWORD threadId, const std::wstring& className, DWORD timeoutMs = kPatienceMs,
                      HWND other = nullptr);

// Runs modal() (a DoModal) on this thread while script(invoker) runs on a
// driver thread.  When the dialog is still open timeoutMs after the script
// returned, the test fails and the UI thread is told to quit its loop, so
// that the test never hangs.  Returns what modal() returned.
INT_PTR RunModalWithDriver(const std::function<INT_PTR()>& modal, const std::function<void(const UiInvoker&)>& script,
                           DWORD timeoutMs = kPatienceMs);

// Runs modal() while script(dialog, invoker) runs on a driver thread once a
// dialog of this thread is up and has settled (a dialog that never comes up
// fails the test).
INT_PTR RunModalOnDialog(const std::function<INT_PTR()>& modal,
                         const std::function<void(HWND dialog, const UiInvoker& invoker)>& script,
                         DWORD waitMs = kPatienceMs);
// On the driver side: waits until the UI thread has nothing left to do but
// wait for a timer: everything posted to it handled (also what its handlers
// posted in turn), no input queued and every window painted.  A UI thread
// that never gets there fails the test.
bool SettleUi(const UiInvoker& invoker);

// Runs modal() and, once a dialog of this thread is up, posts it WM_COMMAND
// with `command` (IDOK, IDCANCEL...).  A dialog that never comes up fails the test.
INT_PTR RunModalAndAnswer(const std::function<INT_PTR()>& modal, UINT command, DWORD waitMs = kPatienceMs);
// The same, posting a key press to the dialog's control `controlId` instead.
INT_PTR RunModalAndPressKey(const std::function<INT_PTR()>& modal, int controlId, UINT virtualKey,
                            DWORD waitMs = kPatienceMs);

}  // namespace qorvex::testing
