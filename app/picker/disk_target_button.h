// The main window's picker button (control 1116): a library button whose
// face shows only a chevron, so screen readers get its name from a caption
// of its own rather than from the (empty) window text.
#pragma once

#include "controls/button/button.h"
#include "framework/framework.h"

class DiskTargetButton : public Veltkit::CVeltButton {
 public:
  // Serves the accessible name from the start (the framework's active
  // accessibility is off for a window until asked for).
  DiskTargetButton();
  ~DiskTargetButton() override;

  void SetAccessibleName(LPCWSTR caption) { m_caption = caption != nullptr ? caption : L""; }
  const CString& accessible_name() const { return m_caption; }

  // The caption for the button itself; its children (none) are the system's.
  HRESULT get_accName(VARIANT child, BSTR* name) override;

 private:
  CString m_caption;
};
