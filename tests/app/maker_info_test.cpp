// The maker's configuration data: placeholders on reserved example domains,
// and exactly four complete promotion rows.
#include <gtest/gtest.h>

#include <string>

#include "app/config/maker_info.h"
#include "controls/icons/vector_icons.h"

namespace {

bool OnExampleDomain(const std::wstring& address) {
  for (const wchar_t* domain : {L"example.com/", L"example.org/", L"example.net/"}) {
    if (address.find(std::wstring(L"https://www.") + domain) == 0) return true;
  }
  return false;
}

TEST(MakerInfo, PlaceholdersOnReservedDomains) {
  EXPECT_TRUE(OnExampleDomain(maker_info::kWebAddress));
  // The displayed host has to be a substring of the full address, so changing one constant without
  // the other fails here.
  EXPECT_NE(std::wstring(maker_info::kWebAddress).find(maker_info::kWebHost), std::wstring::npos);
  EXPECT_FALSE(std::wstring(maker_info::kMakerName).empty());
  EXPECT_FALSE(std::wstring(maker_info::kNotice.chinese).empty());
  EXPECT_FALSE(std::wstring(maker_info::kNotice.english).empty());
}

TEST(MakerInfo, FourCompletePromotionRows) {
  const auto& products = PromotionProducts();
  // Fatal, so a wrong row count ends the test before the rows are looked at.
  ASSERT_EQ(products.size(), 4u);
  for (const PromotionProduct& product : products) {
    for (const wchar_t* text : {product.nameZh, product.nameEn, product.taglineZh, product.taglineEn, product.badgeZh,
                                product.badgeEn}) {
      EXPECT_FALSE(std::wstring(text).empty());
    }
    EXPECT_TRUE(OnExampleDomain(product.pageAddress)) << product.nameEn;
    EXPECT_GE(product.icon, 0);
    // The icon is held as a number, so both ends are checked: 0 is allowed, Count itself is one
    // past the last icon.
    EXPECT_LT(product.icon, Veltkit::VectorIcon::Count);
  }
}

}  // namespace
