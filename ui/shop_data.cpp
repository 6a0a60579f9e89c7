#include "ui/shop_data.h"

#include <algorithm>

namespace fourteen {

const ItemPack* FindItemPack(std::string_view pack) {
    for (const ItemPack& p : kItemPacks)
        if (p.pack == pack) return &p;
    return nullptr;
}

void CopyOwned(const SkinList& stored, SkinList& price) {
    const std::size_t both = std::min(stored.skins.size(), price.skins.size());
    for (std::size_t k = 0; k < both; ++k) price.skins[k].Buy = stored.skins[k].Buy;
}

void MarkStartSkins(SkinList& list) {
    for (ShopSkin& s : list.skins)
        if (s.WhatPay == BuyPay::Start) s.Buy = true;
}

}  // namespace fourteen
