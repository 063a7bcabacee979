#include "app/picker/disk_target_button.h"

#include <oleauto.h>

DiskTargetButton::DiskTargetButton() { EnableActiveAccessibility(); }

DiskTargetButton::~DiskTargetButton() = default;

HRESULT DiskTargetButton::get_accName(VARIANT child, BSTR* name) {
  if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return CWnd::get_accName(child, name);
  if (name == nullptr) return E_POINTER;
  // An empty caption gives an empty name, not a missing one.
  *name = ::SysAllocStringLen(m_caption.GetString(), static_cast<UINT>(m_caption.GetLength()));
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}
