// The maker's details shown by the main window: its name and notice line in
// the about block, the web host on the brand button and the page it opens,
// and the four products of the promotion card.  Configuration data: neutral
// placeholders on reserved example domains until a real maker fills them in.
#pragma once

#include <array>
#include <cstdint>

#include "app/common/text_pair.h"

namespace maker_info {

// Label 1218, the same in both languages.
inline constexpr const wchar_t* kMakerName = L"Example Storage Tools";
// Label 1222.
inline constexpr TextPair kNotice{L"示例数据：制造商信息可在配置中替换。",
                                  L"Sample data: the maker's details are placeholders."};
// Shown on the brand button 1115 after "访问官网" / "Website" and two blanks.
inline constexpr const wchar_t* kWebHost = L"www.example.com";
// Opened by the brand button.
inline constexpr const wchar_t* kWebAddress = L"https://www.example.com/";

}  // namespace maker_info

// One product of the promotion card.
struct PromotionProduct {
  const wchar_t* nameZh;
  const wchar_t* nameEn;
  const wchar_t* taglineZh;
  const wchar_t* taglineEn;
  const wchar_t* badgeZh;
  const wchar_t* badgeEn;
  const wchar_t* pageAddress;
  std::int32_t icon;  // a Veltkit::VectorIcon id
};

// The card relies on there being exactly four rows (four dots, rotation modulo 4).
const std::array<PromotionProduct, 4>& PromotionProducts();
