// window_bench: how long the main window stays frozen when a damaged volume
// gives thousands of findings.  For each count it builds a FAT32 image whose
// root directory holds that many orphaned long-name entries (what a
// corrupted directory area looks like: one finding each), analyses it
// through the real window in this process, and prints the time of each step
// the user waits for: the result hand-over, the Report page, each of its four
// views, the Settings page and the interface-language switch each way.
//
//   window_bench.exe [FINDINGS...]        (default: 2000 20000)
//
// Each step is timed on the window's own thread, from the message that asks
// for it until the window has handled everything that message posted and
// has painted: the time the window does not answer.  A view given a long
// text gets the rest of it in slices after that; for such a step the
// benchmark prints too when the views were filled (from the same start) and
// the longest the window took meanwhile to answer a message posted to it
// (one every 50 ms).
// The result hand-over is the result message of the real worker, held back
// when it arrives and then sent to the window.  Not run by CTest;
// tests/bench_window/run.sh builds and runs it under Wine.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/main_dialog/sorvader_dlg.h"
#include "app/tasks/task_records.h"
#include "report/grid_rendering.h"
#include "resources/resource.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"
#include "tests/support/window_driver.h"
#include "tests/support/window_harness.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The worker's result, held back by a message hook on the window's thread
// until the benchmark hands it to the window itself.
std::atomic<LPARAM> g_heldResult{0};
HWND g_dialog = nullptr;

LRESULT CALLBACK HoldResult(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && message->hwnd == g_dialog && message->message == WM_WORKER_RESULT) {
    g_heldResult = message->lParam;
    message->message = WM_NULL;
    message->lParam = 0;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class Bench {
 public:
  static constexpr DWORD kPingIntervalMs = 50;

  Bench(CSorvadeDlg& object, HWND dialog, const qorvex::testing::UiInvoker& invoker)
      : object_(object), dialog_(dialog), invoker_(invoker) {}

  // Runs work on the window's thread however long the window is frozen.
  void OnUi(const std::function<void()>& work) const { invoker_.Run(work, INFINITE); }

  // Times `ask` (run on the window's thread) until the window is idle again,
  // then, when it left a view filling, until the views are filled.
  void Step(const char* name, const std::function<void()>& ask) const {
    LARGE_INTEGER start{};
    LARGE_INTEGER end{};
    // The slices wait until the step's own work is timed.
    OnUi([&] {
      object_.HoldViewFills(true);
      ::QueryPerformanceCounter(&start);
      ask();
      Paint();
    });
    // What the step posted runs before the end is taken; a chain of posts
    // gets a few rounds.
    bool pending = true;
    for (int round = 0; round < 8 && pending; ++round) {
      invoker_.Flush(INFINITE);
      OnUi([&] {
        Paint();
        pending = (::GetQueueStatus(QS_POSTMESSAGE) & 0xFFFF0000u) != 0;
        ::QueryPerformanceCounter(&end);
      });
    }
    bool filling = false;
    OnUi([&] {
      filling = object_.ViewsFilling();
      object_.HoldViewFills(false);
    });
    std::printf("  %-34s %9.3f s\n", name, Seconds(start, end));
    if (filling) {
      // A message posted now and then, as the user's input comes: posted
      // back to back, the pings themselves would keep the slices waiting.
      double longest_wait = 0;
      while (filling) {
        ::Sleep(kPingIntervalMs);
        LARGE_INTEGER posted{};
        LARGE_INTEGER answered{};
        ::QueryPerformanceCounter(&posted);
        invoker_.Flush(INFINITE);
        ::QueryPerformanceCounter(&answered);
        longest_wait = std::max(longest_wait, Seconds(posted, answered));
        OnUi([&] {
          filling = object_.ViewsFilling();
          if (!filling) {
            Paint();
            ::QueryPerformanceCounter(&end);
          }
        });
      }
      std::printf("  %-34s %9.3f s   (the window answered within %.3f s meanwhile)\n", "  view filled", Seconds(start, end),
                  longest_wait);
    }
    std::fflush(stdout);
  }

  // The notifications the controls send, sent to the window as they would be.
  void Command(int id, WORD code = BN_CLICKED) const {
    HWND control = qorvex::testing::FindItem(dialog_, id);
    ::SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
  }
  void Combo(int id, int entry) const {
    ::SendMessageW(qorvex::testing::FindItem(dialog_, id), CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    Command(id, CBN_SELCHANGE);
  }
  void Nav(int bar, int item) const {
    static const UINT default_action = ::RegisterWindowMessageW(L"Veltkit.NavBar.DefaultAction.v1");
    ::SendMessageW(qorvex::testing::FindItem(dialog_, bar), default_action, static_cast<WPARAM>(item), 0);
  }

 private:
  void Paint() const { ::RedrawWindow(dialog_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

  CSorvadeDlg& object_;
  HWND dialog_;
  const qorvex::testing::UiInvoker& invoker_;
};

bool Measure(std::uint32_t findings) {
  std::printf("%u findings\n", findings);
  std::fflush(stdout);
  app_testing::TempImage image(L"window_bench_" + std::to_wstring(findings) + L".img",
                               app_testing::OrphanedLongNamesVolume(findings));
  if (!image.written) {
    std::fprintf(stderr, "the image could not be written\n");
    return false;
  }
  bool done = false;
  CSorvadeDlg object;
  qorvex::testing::RunModalOnDialog(
      [&] { return object.DoModal(); },
      [&](HWND dialog, const qorvex::testing::UiInvoker& invoker) {
        const app_testing::MainDialogSession session(object, dialog, invoker);
        const Bench bench(object, dialog, invoker);
        session.Settle();
        g_dialog = dialog;
        g_heldResult = 0;
        HHOOK hook = nullptr;
        bench.OnUi([&] { hook = ::SetWindowsHookExW(WH_GETMESSAGE, &HoldResult, nullptr, ::GetCurrentThreadId()); });
        if (hook != nullptr && session.ChooseFile(IDC_OPEN_IMAGE, image.path)) {
          qorvex::testing::PostButtonClick(dialog, IDC_ANALYZE);
          if (qorvex::testing::WaitFor([] { return g_heldResult != 0; }, 10 * 60 * 1000)) {
            bench.Step("result hand-over",
                       [&] { ::SendMessageW(dialog, WM_WORKER_RESULT, 0, g_heldResult.exchange(0)); });
            const LRESULT rows = ::SendMessageW(qorvex::testing::FindItem(dialog, IDC_ISSUE_LIST), LVM_GETITEMCOUNT, 0, 0);
            std::wstring text;
            std::string json;
            bench.OnUi([&] {
              text = object.GetTextReport();
              json = qorvex::PrettyPrintJson(object.GetJsonReport());
            });
            std::printf("  (issues list: %ld rows; text report: %zu lines; indented JSON: %zu lines)\n",
                        static_cast<long>(rows), static_cast<std::size_t>(std::count(text.begin(), text.end(), L'\n')),
                        static_cast<std::size_t>(std::count(json.begin(), json.end(), '\n')));
            bench.Step("Report page (View full report)", [&] { bench.Command(IDC_VIEW_REPORT); });
            bench.Step("Issues view", [&] { bench.Command(IDC_VIEW_ISSUES); });
            bench.Step("Text report view", [&] { bench.Command(IDC_VIEW_TEXT); });
            bench.Step("JSON view", [&] { bench.Command(IDC_VIEW_JSON); });
            bench.Step("Summary view", [&] { bench.Command(IDC_VIEW_SUMMARY); });
            bench.Step("Settings page",
                       [&] { bench.Nav(IDC_NAV_SECONDARY, static_cast<int>(ContentPage::Settings)); });
            bench.Step("interface language: English", [&] { bench.Combo(IDC_UI_LANGUAGE, 1); });
            bench.Step("interface language: Chinese", [&] { bench.Combo(IDC_UI_LANGUAGE, 0); });
            done = true;
          } else {
            std::fprintf(stderr, "no result came\n");
          }
        }
        bench.OnUi([&] {
          if (hook != nullptr) ::UnhookWindowsHookEx(hook);
        });
        session.PressEscape();
      },
      30000);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::uint32_t> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
  if (counts.empty()) counts = {2000, 20000};
  bool all = true;
  for (std::uint32_t findings : counts) all = Measure(findings) && all;
  return all ? 0 : 1;
}
