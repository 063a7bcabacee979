// Runs a drawing test once with GDI+ and once with the GDI fallback.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "controls/system/system_facts.h"

namespace veltkit_testing {

class BothDrawingPaths : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    Veltkit::internal::SystemFacts facts = Veltkit::internal::TestSystemFacts();
    facts.gdiplus_unavailable = !GetParam();
    scoped_ = std::make_unique<Veltkit::internal::ScopedSystemFacts>(facts);
  }
  void TearDown() override { scoped_.reset(); }
  bool gdiplus() const { return GetParam(); }

 private:
  std::unique_ptr<Veltkit::internal::ScopedSystemFacts> scoped_;
};

inline std::string PathName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gdiplus" : "Gdi"; }

}  // namespace veltkit_testing
