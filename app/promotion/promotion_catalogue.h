// The short catalogue of the maker's other products that the promotion card
// rotates through.  The rows are the maker's configuration data; the card
// relies only on there being four of them.
#pragma once

#include <array>

inline constexpr int kPromotionProductCount = 4;

struct PromotionProduct {
  const wchar_t* nameZh;
  const wchar_t* nameEn;
  const wchar_t* taglineZh;
  const wchar_t* taglineEn;
  const wchar_t* badgeZh;
  const wchar_t* badgeEn;
  const wchar_t* pageAddress;
  int icon;  // a VectorIcon id
};

const std::array<PromotionProduct, kPromotionProductCount>& PromotionCatalogue();
