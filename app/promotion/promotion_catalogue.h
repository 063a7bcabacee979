// The short catalogue of the maker's other products that the promotion card
// rotates through: the maker's configuration rows (app/config/maker_info.h).
// The card relies only on there being four of them.
#pragma once

#include <array>

#include "app/config/maker_info.h"

inline constexpr int kPromotionProductCount = 4;

inline const std::array<PromotionProduct, kPromotionProductCount>& PromotionCatalogue() { return PromotionProducts(); }
