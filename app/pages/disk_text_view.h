// A multi-line read-only EDIT with the library's edit surface: the text and
// JSON report views, the summary view of the main window and the target text
// of the write confirmation.  The owner creates or binds the window, sets the
// surface's variant, attaches it and answers WM_CTLCOLOREDIT and
// WM_CTLCOLORSTATIC through the surface's HandleCtlColor; the view itself
// has no message map.
#pragma once

#include "controls/edit/edit_surface.h"
#include "framework/framework.h"

class DiskTextView : public CEdit {
 public:
  DiskTextView() : m_surface(Veltkit::EditSurfaceMode::MultiLine) {}
  // The surface (a member) is destroyed, and so detached, before the EDIT part.
  ~DiskTextView() override = default;

  Veltkit::CVeltEditSurface& surface() { return m_surface; }

 private:
  Veltkit::CVeltEditSurface m_surface;
};
