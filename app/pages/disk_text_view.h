// A multi-line read-only EDIT with the library's edit surface: the text and
// JSON report views, the summary view of the main window and the target text
// of the write confirmation.  The owner creates or binds the window, sets the
// surface's variant, attaches it and answers WM_CTLCOLOREDIT and
// WM_CTLCOLORSTATIC through the surface's HandleCtlColor.
//
// ShowText gives the view a text that may be long: a short one goes in at
// once; a long one gets its first screens at once and the rest appended at
// its end in slices on the view's own timer (text_fill.h), which comes after
// the user's input and the paints in the queue, so that the window answers
// meanwhile.  The user's selection and scroll position stay where they are
// while the text grows.  Any other text for the view (ShowText, WM_SETTEXT)
// ends a fill that is still going; so does the window's end.
#pragma once

#include <cstddef>
#include <string>

#include "app/pages/text_fill.h"
#include "controls/edit/edit_surface.h"
#include "framework/framework.h"

class DiskTextView : public CEdit {
 public:
  DiskTextView() : m_surface(Veltkit::EditSurfaceMode::MultiLine) {}
  // The surface (a member) is destroyed, and so detached, before the EDIT part.
  ~DiskTextView() override = default;

  Veltkit::CVeltEditSurface& surface() { return m_surface; }

  // Gives the view `text` (CR LF line ends).  False when the view shows or
  // is filling that very text already, which then goes on unchanged.
  bool ShowText(const std::wstring& text);
  // A long text is still being appended.
  bool filling() const { return m_filling; }

  // For tests: while held, the view sets no timer, and a fill goes on by one
  // slice per WM_TIMER with kFillTimer that the test sends it.
  void HoldFill(bool hold);
  static constexpr UINT_PTR kFillTimer = 0x7346;

 protected:
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Appends the next slice of a fill, keeping what the user set meanwhile.
  void AppendSlice();
  void StopFill();
  void ArmTimer();

  Veltkit::CVeltEditSurface m_surface;
  std::wstring m_fillText;  // the whole text of a fill
  std::size_t m_filled = 0;  // the characters of it the EDIT holds
  TextSlicePace m_pace;
  bool m_filling = false;
  bool m_held = false;
  // The view itself is giving the EDIT its text.
  bool m_ownText = false;
};
