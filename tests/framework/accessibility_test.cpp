/*
 * Checks that a window answers accessibility queries through its own overrides once
 * EnableActiveAccessibility has been called, and not before. Both tests create a window, ask the
 * system for its client object and call the IAccessible they get back. The first test also follows
 * that object past an exception and past the end of the window.
 */
#include <gtest/gtest.h>

#include "framework/framework.h"

namespace {

// The object is requested under this id and then cast to IAccessible, so the two belong together.
const IID kAccessibleIid = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

class AccessibleProbe : public CWnd {
public:
  HRESULT get_accName(VARIANT child, BSTR* name) override {
    if (name == nullptr) return E_POINTER;
    // Answers only for the window itself; other children go to the base class.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
      *name = ::SysAllocString(L"Probe name");
      return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    return CWnd::get_accName(child, name);
  }
  HRESULT get_accDescription(VARIANT, BSTR*) override { AfxThrowMemoryException(); }
};

VARIANT Self() {
  VARIANT child;
  ::VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = CHILDID_SELF;
  return child;
}

TEST(ActiveAccessibility, WindowObjectAnswersThroughWmGetObject) {
  AccessibleProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), L"window text", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 80, 40,
                             nullptr, nullptr));
  probe.EnableActiveAccessibility();
  void* object = nullptr;
  ASSERT_EQ(::AccessibleObjectFromWindow(probe.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), kAccessibleIid, &object), S_OK);
  auto* accessible = static_cast<IAccessible*>(object);

  BSTR name = nullptr;
  ASSERT_EQ(accessible->get_accName(Self(), &name), S_OK);
  EXPECT_STREQ(name, L"Probe name");
  ::SysFreeString(name);

  // Operations not overridden answer as the system's object for the window does.
  VARIANT role;
  ::VariantInit(&role);
  ASSERT_EQ(accessible->get_accRole(Self(), &role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);

  // An exception inside an operation becomes an error code, never crosses COM.
  BSTR description = nullptr;
  EXPECT_EQ(accessible->get_accDescription(Self(), &description), E_OUTOFMEMORY);

  probe.DestroyWindow();
  BSTR late = nullptr;
  // The caller still holds a reference, so the object has to outlive its window and refuse calls
  // until Release.
  EXPECT_EQ(accessible->get_accName(Self(), &late), RPC_E_DISCONNECTED) << "the window is gone";
  accessible->Release();
}

TEST(ActiveAccessibility, OffUntilEnabled) {
  AccessibleProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), L"plain", WS_OVERLAPPED, 0, 0, 80, 40, nullptr, nullptr));
  void* object = nullptr;
  ASSERT_EQ(::AccessibleObjectFromWindow(probe.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), kAccessibleIid, &object), S_OK);
  auto* accessible = static_cast<IAccessible*>(object);
  BSTR name = nullptr;
  // The system's own object may fail or give some other name, so only the probe's name is ruled
  // out.
  if (SUCCEEDED(accessible->get_accName(Self(), &name)) && name != nullptr) {
    EXPECT_STRNE(name, L"Probe name");
    ::SysFreeString(name);
  }
  accessible->Release();
}

}  // namespace
