#include "tests/support/window_harness.h"

#include <cstring>

#include <gtest/gtest.h>

namespace qorvex::testing {

namespace {

void AppendWords(std::vector<WORD>& out, const std::wstring& text) {
  for (wchar_t ch : text) out.push_back(static_cast<WORD>(ch));
  out.push_back(0);
}

// The low word goes first, as a DWORD lies in memory: 0x00010002 is stored as 0x0002, 0x0001.
void AppendDword(std::vector<WORD>& out, DWORD value) {
  out.push_back(LOWORD(value));
  out.push_back(HIWORD(value));
}

// The vector counts 16-bit words, so an odd size is off a DWORD boundary: 13 words are 26 bytes,
// and one zero word makes 28.
void AlignDword(std::vector<WORD>& out) {
  if (out.size() % 2 != 0) out.push_back(0);
}

}  // namespace

// DS_SETFONT is forced because Get always writes the font fields, which a dialog parser expects
// only with that style.
DialogTemplate::DialogTemplate(DWORD style, int width, int height, const std::wstring& title, const std::wstring& font,
                               WORD pointSize)
    : style_(style | DS_SETFONT), width_(width), height_(height), title_(title), font_(font), pointSize_(pointSize) {}

DialogTemplate& DialogTemplate::Add(WORD predefinedClass, const std::wstring& text, DWORD id, DWORD style, int x, int y,
                                    int width, int height, DWORD exStyle) {
  items_.push_back(Item{predefinedClass, L"", text, id, style, exStyle, x, y, width, height});
  return *this;
}

DialogTemplate& DialogTemplate::Add(const std::wstring& className, const std::wstring& text, DWORD id, DWORD style,
                                    int x, int y, int width, int height, DWORD exStyle) {
  items_.push_back(Item{0, className, text, id, style, exStyle, x, y, width, height});
  return *this;
}

// Rebuilds the whole template into built_ on each call, so a pointer from an earlier call must not
// be used after the next one. The order and width of every field are fixed by the DLGTEMPLATEEX
// layout; a word too many or too few shifts everything after it.
LPCDLGTEMPLATEW DialogTemplate::Get() {
  std::vector<WORD>& out = built_;
  out.clear();
  out.push_back(1);       // dlgVer
  out.push_back(0xFFFF);  // signature: extended template
  AppendDword(out, 0);    // helpID
  AppendDword(out, 0);    // exStyle
  AppendDword(out, style_);
  // Has to equal the number of items the loop below writes, since the dialog manager reads exactly
  // that many.
  out.push_back(static_cast<WORD>(items_.size()));
  out.push_back(0);  // x
  out.push_back(0);  // y
  out.push_back(static_cast<WORD>(width_));
  out.push_back(static_cast<WORD>(height_));
  out.push_back(0);  // no menu
  out.push_back(0);  // the dialog class
  AppendWords(out, title_);
  out.push_back(pointSize_);
  out.push_back(FW_NORMAL);
  out.push_back(0x0100);  // italic 0, charset DEFAULT_CHARSET (1)
  AppendWords(out, font_);
  for (const Item& item : items_) {
    // Each item must start on a DWORD boundary, and the strings before it can end on an odd word.
    AlignDword(out);
    AppendDword(out, 0);  // helpID
    AppendDword(out, item.exStyle);
    // WS_CHILD is added here, but WS_VISIBLE is not: a caller has to pass it for a control that
    // should show.
    AppendDword(out, item.style | WS_CHILD);
    out.push_back(static_cast<WORD>(item.x));
    out.push_back(static_cast<WORD>(item.y));
    out.push_back(static_cast<WORD>(item.width));
    out.push_back(static_cast<WORD>(item.height));
    AppendDword(out, item.id);
    // The marker 0xFFFF says that a class ordinal follows; without it the field is read as a
    // zero-terminated class name. A zero predefinedClass selects the name.
    if (item.predefinedClass != 0) {
      out.push_back(0xFFFF);
      out.push_back(item.predefinedClass);
    } else {
      AppendWords(out, item.className);
    }
    AppendWords(out, item.text);
    out.push_back(0);  // no creation data
  }
  return reinterpret_cast<LPCDLGTEMPLATEW>(out.data());
}

void PumpPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Pumps before testing, so even a zero timeout handles the pending messages and checks once. The
// 10 ms limit on the wait lets it notice a condition that another thread changes without sending a
// message.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    PumpPending();
    if (condition()) return true;
    if (::GetTickCount64() >= deadline) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool WaitsForPaint(HWND window) {
  if (::GetUpdateRect(window, nullptr, FALSE)) return true;
  bool waiting = false;
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM context) -> BOOL {
        if (!::IsWindowVisible(child) || !::GetUpdateRect(child, nullptr, FALSE)) return TRUE;
        *reinterpret_cast<bool*>(context) = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&waiting));
  return waiting;
}

bool PumpUntilPainted(HWND window) {
  return PumpUntil([&] { return ::IsWindow(window) && !WaitsForPaint(window); });
}

void PostKey(HWND target, UINT virtualKey) {
  // The lParam carries a repeat count of 1 and the scan code from bit 16 up. For Enter, scan code
  // 0x1C, key down is 0x001C0001; key up adds the previous-state and transition bits and gives
  // 0xC01C0001.
  const UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  ::PostMessageW(target, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
  ::PostMessageW(target, WM_KEYUP, virtualKey, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

void PostClick(HWND target, POINT client) {
  // Client coordinates take 16 bits each, y in the high word: (10, 20) becomes 0x0014000A.
  const LPARAM where = MAKELPARAM(client.x, client.y);
  ::PostMessageW(target, WM_MOUSEMOVE, 0, where);
  ::PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, where);
  ::PostMessageW(target, WM_LBUTTONUP, 0, where);
}

namespace {

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* HostClass() {
  // The static initializer registers the class on first use only; later windows reuse the name.
  static const wchar_t* name = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"SorvaderTestHost";
    ::RegisterClassW(&wc);
    return L"SorvaderTestHost";
  }();
  return name;
}

}  // namespace

HostWindow::HostWindow(int clientWidth, int clientHeight, DWORD style) {
  // The rectangle starts as the wanted client area and grows by the frame, so left and top usually
  // turn negative. With 8 pixels at the sides and bottom and 31 on top, 400x300 becomes (-8, -31,
  // 408, 308), a window of 416x339.
  RECT frame{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&frame, style, FALSE, 0);
  hwnd_ = ::CreateWindowExW(0, HostClass(), L"Test host", style, 40, 40, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // Lets the messages queued by creation and showing run before a test uses the window.
  PumpPending();
}

HostWindow::~HostWindow() {
  // The test may have destroyed the window already, for example by closing it.
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  PumpPending();
}

COLORREF Capture::At(int x, int y) const {
  // An empty capture has zero width and height, so every position counts as outside and pixels is
  // not touched.
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  // Rows follow each other without gaps: in a capture 4 pixels wide, (1, 2) is element 2 * 4 + 1 =
  // 9.
  const std::uint32_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  // Red and blue trade places: the stored 0x00112233 comes back as the COLORREF 0x00332211.
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

namespace {

// Paints into a top-down 32-bit DIB section of the given size and reads it back.
Capture CaptureInto(int width, int height, const std::function<void(HDC)>& paint) {
  Capture capture;
  // A window without area gives an empty capture, which callers can test with empty().
  if (width <= 0 || height <= 0) return capture;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for a top-down bitmap, so the first row in memory is the top one, as
  // Capture promises.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ::ReleaseDC(nullptr, screen);
  if (memory == nullptr || bitmap == nullptr) {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (memory != nullptr) ::DeleteDC(memory);
    return capture;
  }
  HGDIOBJ previous = ::SelectObject(memory, bitmap);
  // GDI may batch drawing calls; the flush after the callback makes them reach the bitmap before
  // its memory is read directly.
  paint(memory);
  ::GdiFlush();
  capture.width = width;
  capture.height = height;
  capture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // 32-bit rows are already DWORD aligned and have no padding, so the whole picture can be copied
  // at once.
  std::memcpy(capture.pixels.data(), bits, capture.pixels.size() * sizeof(std::uint32_t));
  // The fourth byte carries no colour in a BI_RGB bitmap; clearing it keeps pixel comparisons to
  // the colour alone.
  for (auto& pixel : capture.pixels) pixel &= 0x00FFFFFF;
  ::SelectObject(memory, previous);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return capture;
}

}  // namespace

namespace {

POINT ClientOrigin(HWND window) {
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  return origin;
}

// A memory DC with a 32-bit bitmap of its own, for one window's picture.
class Canvas {
public:
  Canvas(int width, int height) {
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    // A window with no area still gets a 1x1 bitmap, so the canvas has something to select.
    bitmap_ = ::CreateCompatibleBitmap(screen, width > 0 ? width : 1, height > 0 ? height : 1);
    ::ReleaseDC(nullptr, screen);
    // The DC's original bitmap is kept because the destructor must select it back before deleting
    // ours: a bitmap still selected into a DC cannot be deleted.
    previous_ = ::SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    ::SelectObject(dc_, previous_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }

private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// Prints a window's client area and then its visible children (from the
// bottom of the Z order up, each with its frame) into target at (x, y).
// Every window prints into a canvas of its own with the origin at its own
// corner: the system's controls clip to their client rectangle in device
// coordinates, and Wine's WM_PRINT does not print children at all.
void PrintClientInto(HWND window, HDC target, int x, int y) {
  RECT client{};
  ::GetClientRect(window, &client);
  Canvas canvas(client.right, client.bottom);
  ::SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_ERASEBKGND | PRF_CLIENT);
  const POINT origin = ClientOrigin(window);
  std::vector<HWND> children;
  // GW_CHILD gives the top of the Z order. The list is therefore walked backwards below, so that
  // higher siblings are copied over lower ones.
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    HWND child = *it;
    if (!::IsWindowVisible(child)) continue;
    RECT frame{};
    ::GetWindowRect(child, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // This canvas covers the child's whole frame. The non-client part is printed first, then the
    // client area is laid over it.
    Canvas childCanvas(width, height);
    ::SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(childCanvas.dc()), PRF_NONCLIENT);
    // The client offset within the frame is a difference of screen positions: a frame at 100 whose
    // client area starts at 102 gives x = 2. The recursive call prints the grandchildren on the
    // way.
    const POINT childClient = ClientOrigin(child);
    PrintClientInto(child, childCanvas.dc(), childClient.x - frame.left, childClient.y - frame.top);
    ::BitBlt(canvas.dc(), frame.left - origin.x, frame.top - origin.y, width, height, childCanvas.dc(), 0, 0, SRCCOPY);
  }
  ::BitBlt(target, x, y, client.right, client.bottom, canvas.dc(), 0, 0, SRCCOPY);
}

}  // namespace

Capture CaptureClient(HWND window) {
  RECT client{};
  if (window == nullptr || !::GetClientRect(window, &client)) return Capture{};
  // A client rectangle starts at (0, 0), so right and bottom are its width and height.
  return CaptureInto(client.right, client.bottom, [&](HDC dc) { PrintClientInto(window, dc, 0, 0); });
}

Capture CaptureVisible(HWND window) {
  if (window == nullptr) return Capture{};
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return CaptureShown(window);
}

Capture CaptureShown(HWND window) {
  RECT client{};
  if (window == nullptr || !::GetClientRect(window, &client)) return Capture{};
  return CaptureInto(client.right, client.bottom, [&](HDC dc) {
    HDC source = ::GetDC(window);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
    ::ReleaseDC(window, source);
  });
}

Capture CaptureWindow(HWND window) {
  RECT frame{};
  if (window == nullptr || !::GetWindowRect(window, &frame)) return Capture{};
  return CaptureInto(frame.right - frame.left, frame.bottom - frame.top, [&](HDC dc) { ::PrintWindow(window, dc, 0); });
}

bool SaveBitmap(const Capture& capture, const std::wstring& path) {
  if (capture.empty()) return false;
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and become 16.
  const int stride = ((capture.width * 3 + 3) / 4) * 4;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = capture.width;
  // A positive height means bottom-up rows, which is why the loop below writes the capture's top
  // row last.
  header.biHeight = capture.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biSizeImage = static_cast<DWORD>(stride * capture.height);
  file.bfType = 0x4D42;
  // The pixel data follows the two headers directly: 14 + 40 = 54 bytes.
  file.bfOffBits = sizeof(file) + sizeof(header);
  file.bfSize = file.bfOffBits + header.biSizeImage;
  std::vector<BYTE> rows(header.biSizeImage, 0);
  for (int y = 0; y < capture.height; ++y) {
    BYTE* row = rows.data() + static_cast<size_t>(capture.height - 1 - y) * static_cast<size_t>(stride);
    for (int x = 0; x < capture.width; ++x) {
      const std::uint32_t pixel = capture.pixels[static_cast<size_t>(y) * capture.width + x];
      // BMP stores blue, green, red; the capture holds blue in its lowest byte.
      row[x * 3 + 0] = static_cast<BYTE>(pixel & 0xFF);
      row[x * 3 + 1] = static_cast<BYTE>((pixel >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<BYTE>((pixel >> 16) & 0xFF);
    }
  }
  HANDLE out = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // The first write that fails skips the rest and makes the result false; the file created above
  // stays on disk.
  bool ok = ::WriteFile(out, &file, sizeof(file), &written, nullptr) && ::WriteFile(out, &header, sizeof(header), &written, nullptr) &&
            ::WriteFile(out, rows.data(), static_cast<DWORD>(rows.size()), &written, nullptr);
  ::CloseHandle(out);
  return ok;
}

namespace {

const UINT kRunMessage = WM_APP + 0x3A1;
const UINT kFlushMessage = WM_APP + 0x3A2;

// Runs on the thread that made the window, which is what moves the driver's work to the UI thread.
// For kRunMessage lParam points to the caller's function; for kFlushMessage it is the event to
// set.
LRESULT CALLBACK InvokerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunMessage) {
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    return 0;
  }
  if (message == kFlushMessage) {
    ::SetEvent(reinterpret_cast<HANDLE>(lParam));
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

UiInvoker::UiInvoker() : thread_(::GetCurrentThreadId()) {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &InvokerProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SorvaderTestInvoker";
    return ::RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  // Requests go to a window and not to the thread, because a modal loop dispatches window messages
  // to their procedure while bare thread messages are lost there.
  window_ = ::CreateWindowExW(0, L"SorvaderTestInvoker", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
}

// A window can be destroyed only by the thread that created it, so the invoker has to end on the
// thread where it was made.
UiInvoker::~UiInvoker() {
  if (window_ != nullptr) ::DestroyWindow(window_);
}

void UiInvoker::Run(const std::function<void()>& work, DWORD timeoutMs) const {
  if (::GetCurrentThreadId() == thread_) {
    work();
    return;
  }
  // A sent message is handled whenever the UI thread pumps, also inside a
  // modal loop; the time-out keeps a stuck UI thread from hanging the test.
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(window_, kRunMessage, 0, reinterpret_cast<LPARAM>(&work), SMTO_NORMAL, timeoutMs, &ignored);
}

bool UiInvoker::Flush(DWORD timeoutMs) const {
  // Waiting here would block the very thread that has to set the event, so it returns at once,
  // without pumping.
  if (::GetCurrentThreadId() == thread_) return true;
  HANDLE handled = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (handled == nullptr) return false;
  // Posted behind everything already in the UI thread's queue, so handled after it.
  if (!::PostMessageW(window_, kFlushMessage, 0, reinterpret_cast<LPARAM>(handled))) {
    ::CloseHandle(handled);
    return false;
  }
  // A stuck UI thread keeps the event: the message may still arrive and set it.
  if (::WaitForSingleObject(handled, timeoutMs) != WAIT_OBJECT_0) return false;
  ::CloseHandle(handled);
  return true;
}

HWND WaitForTopWindow(DWORD threadId, const std::wstring& className, DWORD timeoutMs, HWND other) {
  // Carries the search through the callback's LPARAM, since only a lambda without captures
  // converts to the callback type.
  struct Search {
    const std::wstring* className;
    HWND other;
    HWND found;
  } search{&className, other, nullptr};
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    ::EnumThreadWindows(
        threadId,
        [](HWND window, LPARAM context) -> BOOL {
          auto* s = reinterpret_cast<Search*>(context);
          wchar_t name[64] = {};
          ::GetClassNameW(window, name, 64);
          if (window != s->other && *s->className == name && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
            s->found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    // The deadline is tested after a search, so a zero timeout still looks once.
    if (search.found != nullptr || ::GetTickCount64() >= deadline) return search.found;
    ::Sleep(20);
  }
}

INT_PTR RunModalWithDriver(const std::function<INT_PTR()>& modal, const std::function<void(const UiInvoker&)>& script,
                           DWORD timeoutMs) {
  UiInvoker invoker;
  const DWORD uiThread = ::GetCurrentThreadId();
  HANDLE modalDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Written by the driver and read by the loop on the UI thread, hence atomic.
  std::atomic<bool> driverDone{false};
  std::thread driver([&] {
    script(invoker);
    // The script should have closed the dialog; if it did not, end the loop.
    if (::WaitForSingleObject(modalDone, timeoutMs) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the modal dialog did not close; ended through WM_QUIT";
      ::PostThreadMessageW(uiThread, WM_QUIT, 0, 0);
    }
    // Set before the WM_NULL is posted: the message only wakes the waiting loop, which then finds
    // the flag.
    driverDone = true;
    ::PostThreadMessageW(uiThread, WM_NULL, 0, 0);
  });
  // The dialog's own loop serves the driver's Run and Flush calls meanwhile. If the dialog closes
  // early, the pumping loop below takes over; joining right away would leave a driver that waits
  // in Run without an answer.
  const INT_PTR result = modal();
  ::SetEvent(modalDone);
  // Serve what the script still asks of the UI thread until it is done.
  while (!driverDone) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    PumpPending();
  }
  // The driver uses this function's locals by reference, so it has to finish before the event is
  // closed and they go out of scope.
  driver.join();
  ::CloseHandle(modalDone);
  // Clears leftovers such as the WM_NULL or a late WM_QUIT, so that the next loop on this thread
  // does not meet them.
  PumpPending();
  return result;
}

INT_PTR RunModalOnDialog(const std::function<INT_PTR()>& modal,
                         const std::function<void(HWND dialog, const UiInvoker& invoker)>& script, DWORD waitMs) {
  return RunModalWithDriver(modal, [&](const UiInvoker& invoker) {
    HWND dialog = WaitForTopWindow(invoker.ui_thread(), L"#32770", waitMs);
    if (dialog == nullptr) {
      ADD_FAILURE() << "no dialog came up";
      return;
    }
    // What the dialog's start-up posted to itself (its first sizing, a
    // deferred redraw) is done before the script touches it.
    SettleUi(invoker);
    script(dialog, invoker);
  });
}

bool SettleUi(const UiInvoker& invoker) {
  const ULONGLONG deadline = ::GetTickCount64() + kPatienceMs;
  for (;;) {
    // What was posted before, then a look at the queue from inside it: a
    // handler may have posted more, input may have come, a window may wait
    // for its paint.  Timers are left out: one that repeats is always due.
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline || !invoker.Flush(static_cast<DWORD>(deadline - now))) break;
    bool pending = true;
    invoker.Run([&] { pending = HIWORD(::GetQueueStatus(QS_POSTMESSAGE | QS_INPUT | QS_PAINT)) != 0; });
    if (!pending) return true;
  }
  ADD_FAILURE() << "the UI thread did not settle";
  return false;
}

INT_PTR RunModalAndAnswer(const std::function<INT_PTR()>& modal, UINT command, DWORD waitMs) {
  // The command fills the low word and leaves the notification code 0, which equals BN_CLICKED.
  // Posting lets the driver go on to wait for the dialog to close.
  return RunModalOnDialog(
      modal, [&](HWND dialog, const UiInvoker&) { ::PostMessageW(dialog, WM_COMMAND, command, 0); }, waitMs);
}

INT_PTR RunModalAndPressKey(const std::function<INT_PTR()>& modal, int controlId, UINT virtualKey, DWORD waitMs) {
  // The keys pass through the modal loop, so the dialog's keyboard handling sees them. GetDlgItem
  // finds direct children of the dialog only.
  return RunModalOnDialog(
      modal, [&](HWND dialog, const UiInvoker&) { PostKey(::GetDlgItem(dialog, controlId), virtualKey); }, waitMs);
}

}  // namespace qorvex::testing
