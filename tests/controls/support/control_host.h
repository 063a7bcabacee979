// A framework window that hosts controls in tests: its controls get their
// reflected messages (owner draw, custom draw, colours) as inside the
// program's dialogs; it answers the surface-colour request with a set colour
// and records the commands it receives.
#pragma once

#include <utility>
#include <vector>

#include "controls/theme/color_role.h"
#include "controls/theme/surface_color.h"
#include "tests/support/framework_host.h"

namespace veltkit_testing {

struct Command {
  UINT id;
  UINT code;
  HWND from;
};

class ControlHost : public qorvex::testing::FrameworkHost {
 public:
  explicit ControlHost(int width = 400, int height = 300) : FrameworkHost(width, height) {}

  // The colour under the children; kNoColor leaves the request unanswered.
  COLORREF surface = Veltkit::kNoColor;
  std::vector<Command> commands;

  int CountCommands(UINT id, UINT code) const {
    int count = 0;
    for (const Command& command : commands) count += command.id == id && command.code == code ? 1 : 0;
    return count;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override {
    const UINT surface_message = Veltkit::GetSurfaceColorMessage();
    if (surface_message != 0 && message == surface_message && surface != Veltkit::kNoColor) {
      return Veltkit::EncodeSurfaceColor(surface);
    }
    if (message == WM_COMMAND) {
      commands.push_back({LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam)});
    }
    return FrameworkHost::WindowProc(message, wparam, lparam);
  }
};

}  // namespace veltkit_testing
