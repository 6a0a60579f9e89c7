#pragma once
// The shop's data: the skin records of the price list "Price" and of the stored list "Skins", and
// the item packs sold for coins. The menu keeps the live list and sells (ui/menu_shop.cpp).
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"

namespace fourteen {

// How a skin is obtained. Stored as its number.
enum class BuyPay {
    Coin = 0,   // bought for Price coins
    Start = 1,  // owned from the start
    Score = 2,  // unlocked by a best score of at least Price
};

// One skin of the list; its index is the skin number.
struct ShopSkin {
    bool Buy = false;  // owned
    int Price = 0;
    BuyPay WhatPay = BuyPay::Coin;
};
FOURTEEN_RECORD(ShopSkin, Buy, Price, WhatPay)

// The list of every skin, as "Price" and "Skins" hold it.
struct SkinList {
    std::vector<ShopSkin> skins;
};
FOURTEEN_RECORD(SkinList, skins)

// A pack of one item sold for coins; its name is the name of its button.
struct ItemPack {
    std::string_view pack;
    std::string_view item;  // the record's item counter ("Item_UP")
    int count;
    int price;
};
inline constexpr ItemPack kItemPacks[] = {
    {"Item_Del1", "Item_Del", 1, 5},
    {"Item_Del2", "Item_Del", 21, 100},
    {"Item_Del3", "Item_Del", 111, 500},
    {"Item_Swap1", "Item_Swap", 1, 7},
    {"Item_Swap2", "Item_Swap", 15, 100},
    {"Item_Swap3", "Item_Swap", 79, 500},
    {"Item_UP1", "Item_UP", 1, 1},
    {"Item_UP2", "Item_UP", 105, 100},
    {"Item_UP3", "Item_UP", 555, 500},
    {"Item_Cancel1", "Item_Cancel", 1, 3},
    {"Item_Cancel2", "Item_Cancel", 35, 100},
    {"Item_Cancel3", "Item_Cancel", 185, 500},
};
// The pack of that name, or null.
const ItemPack* FindItemPack(std::string_view pack);

// Copies the owned flags of a stored list onto the price list: only the entries both hold; skins
// beyond the stored list keep the flag of the price list.
void CopyOwned(const SkinList& stored, SkinList& price);
// What a damaged stored list (cut short, a character lost) still says: the owned flags it holds, in
// order, taken into `price`; returns how many were read.
std::size_t SalvageOwned(std::string_view damaged, SkinList& price);
// Skins owned from the start are owned.
void MarkStartSkins(SkinList& list);

}  // namespace fourteen
