// What a screen reader hears for the picker button: its caption as the
// accessible name, read through the system's accessibility entry point.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>

#include "app/picker/disk_target_button.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/framework_host.h"

namespace {

const IID kAccessibleIid = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

VARIANT Child(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

class TargetButtonAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(button_.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 46, 46}, &host_, 1116));
    qorvex::testing::PumpPending();
  }
  void TearDown() override {
    if (accessible_ != nullptr) accessible_->Release();
  }
  IAccessible* Accessible() {
    if (accessible_ == nullptr) {
      void* object = nullptr;
      EXPECT_EQ(AccessibleObjectFromWindow(button_.m_hWnd, static_cast<DWORD>(OBJID_CLIENT), kAccessibleIid, &object),
                S_OK);
      accessible_ = static_cast<IAccessible*>(object);
    }
    return accessible_;
  }
  // The name as a screen reader reads it; "<failed>" when it is not served.
  std::wstring Name() {
    IAccessible* accessible = Accessible();
    if (accessible == nullptr) return L"<failed>";
    BSTR name = nullptr;
    const HRESULT result = accessible->get_accName(Child(CHILDID_SELF), &name);
    if (result != S_OK || name == nullptr) return L"<failed>";
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
  }

  veltkit_testing::ThemeScope theme_{Veltkit::ThemeMode::Light};
  qorvex::testing::FrameworkHost host_{200, 100};
  DiskTargetButton button_;
  IAccessible* accessible_ = nullptr;
};

TEST_F(TargetButtonAccessibility, TheCaptionIsTheAccessibleName) {
  EXPECT_EQ(Name(), L"");  // no caption yet: an empty name
  button_.SetAccessibleName(L"更换检测目标");
  EXPECT_EQ(Name(), L"更换检测目标");
  button_.SetAccessibleName(L"Choose analysis target");
  EXPECT_EQ(Name(), L"Choose analysis target");
  // The other properties stay the system's own.
  VARIANT role;
  VariantInit(&role);
  EXPECT_EQ(Accessible()->get_accRole(Child(CHILDID_SELF), &role), S_OK);
}

TEST_F(TargetButtonAccessibility, NullOutputAndOtherChildren) {
  button_.SetAccessibleName(L"Choose analysis target");
  EXPECT_EQ(button_.get_accName(Child(CHILDID_SELF), nullptr), E_POINTER);
  // A child id the button does not have is the standard object's to refuse.
  BSTR name = nullptr;
  EXPECT_NE(button_.get_accName(Child(3), &name), S_OK);
  if (name != nullptr) SysFreeString(name);
}

}  // namespace
