// The promotion card and the target picker on their own, for a person to
// look at (scripts/screenshot); built with the tests, not part of the program.
//   app_demo card [light|dark] [english] [144] [hover]
//     three cards: the sidebar widths of the main window (164 and 134 DIP)
//     and a wider one, the last paused; hover rests the pointer on a button
//     of the first card so that its tooltip shows.
//   app_demo picker [light|dark] [english] [144] [drive] [many] [none]
//     the picker over sample disks (drive: the drive letters instead; many:
//     nine disks, so that it scrolls; none: no targets at all).
#include "framework/framework.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/picker/disk_target_dialog.h"
#include "app/promotion/disk_promotion_card.h"
#include "controls/dialog/velt_dialog_ex.h"
#include "controls/system/dpi.h"
#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"
#include "tests/app/sample_target.h"
#include "tests/support/window_harness.h"

namespace {

// The C runtime's own split of the command line.
std::vector<std::wstring> Arguments() { return std::vector<std::wstring>(__wargv + 1, __wargv + __argc); }

bool Has(const std::vector<std::wstring>& arguments, const wchar_t* word) {
  for (const std::wstring& argument : arguments) {
    if (argument == word) return true;
  }
  return false;
}

using app_testing::SampleDisk;
using app_testing::SampleVolume;

std::vector<TargetListItem> SampleItems(bool drive_letters, bool many, bool none, bool english) {
  if (none) return {};
  std::vector<qorvex::DiskListItem> disks = {
      SampleDisk(0, L"Samsung SSD 980 PRO 1TB", 1000204886016ull, false),
      SampleDisk(1, L"WDC WD40EZAZ-00SF3B0", 4000787030016ull, false),
      SampleDisk(3, L"SanDisk Cruzer Blade USB Device", 15728640000ull, true),
  };
  std::vector<qorvex::VolumeListItem> volumes = {
      SampleVolume(L'C', 0, L"Windows", L"NTFS", 999653638144ull, false),
      SampleVolume(L'D', 1, L"Archive", L"NTFS", 4000650883072ull, false),
      SampleVolume(L'E', 3, L"", L"FAT32", 15724707840ull, true),
  };
  if (many) {
    for (std::uint32_t number = 4; number < 10; ++number) {
      disks.push_back(SampleDisk(number, L"Generic Flash Disk USB Device", 0, true));
    }
  }
  return BuildTargetItems(disks, volumes, drive_letters, L'C', english);
}

// A plain themed window with promotion cards where the main window keeps
// one: on the window background, below the navigation.
class CardWindow : public Veltkit::CVeltDialogEx {
 public:
  CardWindow(LPCDLGTEMPLATEW dialog_template, bool english, bool hover) : english_(english), hover_(hover) {
    InitModalIndirect(dialog_template);
    Veltkit::DialogOptions options;
    options.themeMode = Veltkit::ThemeMode::Inherit;
    options.backdrop = false;
    options.customFrame = true;
    options.titleBarHeight = 40;
    options.answerSurfaceColor = true;
    ApplyOptions(options);
  }

 protected:
  BOOL OnInitDialog() override {
    CVeltDialogEx::OnInitDialog();
    const int widths[] = {164, 134, 280};
    const auto scale = [this](int dips) { return Veltkit::ScaleForWindow(dips, m_hWnd); };
    int x = 16;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
      const RECT rect{scale(x), scale(56), scale(x + widths[i]), scale(56 + 236)};
      cards_[i].Create(rect, this, 1114 + static_cast<UINT>(i));
      cards_[i].SetLanguage(english_);
      cards_[i].ShowProduct(static_cast<int>(i));
      cards_[i].ShowWindow(SW_SHOW);
      x += widths[i] + 24;
    }
    SetWindowPos(nullptr, 0, 0, scale(x - 8), scale(56 + 236 + 24), SWP_NOMOVE | SWP_NOZORDER);
    // The last card paused, as a press of its pause button leaves it.
    cards_[2].SendMessage(WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), 0);
    if (hover_) SetTimer(kHoverTimer, 800);
    return TRUE;
  }

  afx_msg void OnTimer(UINT_PTR id) {
    if (id != kHoverTimer) return;
    KillTimer(id);
    HWND next = ::GetDlgItem(cards_[0].m_hWnd, 3);
    RECT rect{};
    ::GetWindowRect(next, &rect);
    ::SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT_PTR kHoverTimer = 7;
  std::array<DiskPromotionCard, 3> cards_;
  bool english_;
  bool hover_;
};

BEGIN_MESSAGE_MAP(CardWindow, Veltkit::CVeltDialogEx)
  ON_WM_TIMER()
END_MESSAGE_MAP()

class DemoApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    const std::vector<std::wstring> arguments = Arguments();
    const bool english = Has(arguments, L"english");
    Veltkit::internal::TestSystemFacts().dpi = Has(arguments, L"144") ? 144u : 96u;
    Veltkit::CThemeManager::Instance().SetThemeMode(Has(arguments, L"dark") ? Veltkit::ThemeMode::Dark
                                                                             : Veltkit::ThemeMode::Light);
    if (Has(arguments, L"picker")) {
      std::vector<TargetListItem> items =
          SampleItems(Has(arguments, L"drive"), Has(arguments, L"many"), Has(arguments, L"none"), english);
      std::optional<std::uint64_t> preselected;
      if (!items.empty()) preselected = items.front().id;
      DiskTargetDialog picker(std::move(items), preselected, english, nullptr);
      picker.DoModal();
      return FALSE;
    }
    qorvex::testing::DialogTemplate made(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_CENTER, 440, 230,
                                         L"Promotion card", L"Segoe UI", 9);
    CardWindow window(made.Get(), english, Has(arguments, L"hover"));
    window.DoModal();
    return FALSE;
  }
};

DemoApp the_app;

}  // namespace
