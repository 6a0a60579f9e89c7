// The shop: its price list and skins as shipped, and the owned flags carried over from the stored list.
#include <gtest/gtest.h>

#include <set>

#include "engine/json_record.h"
#include "engine/resources.h"
#include "ui/qv_text_game.h"
#include "ui/shop_data.h"

namespace fourteen {
namespace {

SkinList ShippedPrice() {
    const auto text = Resources::Text("Price");
    EXPECT_TRUE(text) << "data/Price.json";
    Result<SkinList> read = FromJson<SkinList>(text.value_or(""));
    EXPECT_TRUE(read.ok()) << read.error();
    return read.ok() ? read.value() : SkinList{};
}

TEST(ShopData, EverySkinOfThePriceListHasItsLooksNameAndPreview) {
    const SkinList price = ShippedPrice();
    ASSERT_GE(price.skins.size(), 8u);
    std::set<BuyPay> kinds;
    for (std::size_t k = 0; k < price.skins.size(); ++k) {
        const ShopSkin& s = price.skins[k];
        kinds.insert(s.WhatPay);
        EXPECT_FALSE(s.Buy) << "ownership comes from the kind and the stored list, skin " << k;
        if (s.WhatPay != BuyPay::Start) {
            EXPECT_GT(s.Price, 0) << "skin " << k;
        }
        const std::string dir = "Skins/" + std::to_string(k) + "/";
        const AnimController* c = Resources::GetController(dir + "controller");
        ASSERT_TRUE(c) << dir;
        for (int lv = 1; lv <= 15; ++lv) EXPECT_TRUE(c->Find("Lvl" + std::to_string(lv))) << dir << lv;
        for (const char* face : {"Smile", "Glad", "Happy", "Sad", "Heartsore", "LvNum"})
            EXPECT_TRUE(c->Find(face)) << dir << face;
        EXPECT_TRUE(Resources::GetSprite(dir + "Preview")) << dir;
    }
    EXPECT_EQ(kinds, (std::set{BuyPay::Coin, BuyPay::Start, BuyPay::Score}));
    EXPECT_FALSE(Resources::Text("Skins/" + std::to_string(price.skins.size()) + "/controller"))
        << "a skin folder the shop does not sell";
    EXPECT_EQ(price.skins[3].WhatPay, BuyPay::Start) << "every scene starts with skin 3, so it is owned";
    for (const char* lang : {"En-en", "Ru-ru"}) {
        const auto file = FromJson<QV_TextGame::Create>(*Resources::Text(lang));
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.value().ShopText.SkinName.size(), price.skins.size()) << lang;
    }
}

TEST(ShopData, OnlyEntriesInBothListsTakeTheStoredOwnedFlag) {
    auto list = [](std::initializer_list<bool> owned) {
        SkinList l;
        for (bool b : owned) l.skins.push_back({b, 10, BuyPay::Coin});
        return l;
    };
    auto flags = [](const SkinList& l) {
        std::vector<bool> out;
        for (const ShopSkin& s : l.skins) out.push_back(s.Buy);
        return out;
    };
    SkinList price = list({false, false, true, false});
    CopyOwned(list({true, false}), price);  // stored before two skins were added
    EXPECT_EQ(flags(price), (std::vector{true, false, true, false}))
        << "skins beyond it keep the price list's";
    price = list({false, false});
    CopyOwned(list({false, true, true, true}), price);  // stored by a version with more skins
    EXPECT_EQ(flags(price), (std::vector{false, true})) << "extra stored entries are ignored";
    EXPECT_EQ(price.skins.size(), 2u);

    SkinList mixed = list({false, false, false});
    mixed.skins[1].WhatPay = BuyPay::Start;
    MarkStartSkins(mixed);
    EXPECT_EQ(flags(mixed), (std::vector{false, true, false}));
}

TEST(ShopData, ItemPacksByName) {
    for (const ItemPack& p : kItemPacks) {
        EXPECT_EQ(FindItemPack(p.pack), &p);
        EXPECT_EQ(p.pack.substr(0, p.item.size()), p.item) << "a pack is named after its item";
    }
    const ItemPack* up1 = FindItemPack("Item_UP1");
    ASSERT_TRUE(up1);
    EXPECT_EQ(up1->count, 1);
    EXPECT_EQ(up1->price, 1);
    EXPECT_EQ(FindItemPack("Item_Swap2")->count, 15);
    for (const char* unknown : {"", "Item_UP", "Item_UP4", "item_up1"})
        EXPECT_FALSE(FindItemPack(unknown)) << unknown;
}

}  // namespace
}  // namespace fourteen
