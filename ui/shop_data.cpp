/*
 * Finds item packs by exact name and carries the owned flags of skins from a stored list, whole or
 * damaged, onto a price list, matching skins by index alone.
 */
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

std::size_t SalvageOwned(std::string_view damaged, SkinList& price) {
    constexpr std::string_view kKey = "\"Buy\"";
    std::size_t k = 0;
    // The k-th flag found goes to skin k. With {"Buy":true},{"Buy":fal the second value is cut
    // short, so the loop stops, returns 1 and leaves skin 1 as it was.
    for (std::size_t at = damaged.find(kKey); at != damaged.npos && k < price.skins.size();
         at = damaged.find(kKey, at + 1)) {
        std::size_t i = at + kKey.size();
        while (i < damaged.size() && (damaged[i] == ' ' || damaged[i] == ':')) ++i;
        const std::string_view rest = damaged.substr(i);
        if (!rest.starts_with("true") && !rest.starts_with("false")) break;  // no flag of ours: stop
        price.skins[k++].Buy = rest.starts_with("true");
    }
    return k;
}

// Only sets flags and never clears one, so running it after a copy gives back start skins stored
// as not owned.
void MarkStartSkins(SkinList& list) {
    for (ShopSkin& s : list.skins)
        if (s.WhatPay == BuyPay::Start) s.Buy = true;
}

}  // namespace fourteen
