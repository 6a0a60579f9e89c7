// The shop: its price list and skins as shipped, the owned flags carried over from the stored list,
// and the shop of the real scene played through the pointer: packs, skins, tabs and the way from an
// empty item to the shop and back onto the board.
#include <gtest/gtest.h>

#include <set>

#include "board/qv_obj.h"
#include "engine/animator.h"
#include "engine/json_record.h"
#include "engine/resources.h"
#include "menu_fixture.h"
#include "ui/qv_text_game.h"
#include "ui/shop_data.h"

namespace fourteen {
namespace {

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. On
// a missing or unreadable file it records the failure and returns an empty list, so callers must
// check the size before indexing.
SkinList ShippedPrice() {
    const auto text = Resources::Text("Price");
    EXPECT_TRUE(text) << "data/Price.json";
    Result<SkinList> read = FromJson<SkinList>(text.value_or(""));
    EXPECT_TRUE(read.ok()) << read.error();
    return read.ok() ? read.value() : SkinList{};
}

TEST(ShopData, EverySkinOfThePriceListHasItsLooksNameAndPreview) {
    // A skin has no identifier but its position: entry k belongs to the folder Skins/k and to the
    // k-th name in each language. Reordering the price list would therefore give skins the wrong
    // looks and names.
    const SkinList price = ShippedPrice();
    ASSERT_GE(price.skins.size(), 8u);
    std::set<BuyPay> kinds;
    for (std::size_t k = 0; k < price.skins.size(); ++k) {
        const ShopSkin& s = price.skins[k];
        kinds.insert(s.WhatPay);
        EXPECT_FALSE(s.Buy) << "ownership comes from the kind and the stored list, skin " << k;
        // Skins owned from the start are never paid for, so their price is left unchecked.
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
    // The folders are numbered from 0, so the one named after the list's size would be the first
    // without an entry: with eight skins, Skins/8.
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
    // Builds a list of coin skins at price 10 that differ in their flags only, so that the
    // expectations can be written as plain rows of flags.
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
    // Two stored flags meet four skins: the first two entries take true and false, the last two
    // keep the true and false they had.
    CopyOwned(list({true, false}), price);  // stored before two skins were added
    EXPECT_EQ(flags(price), (std::vector{true, false, true, false}))
        << "skins beyond it keep the price list's";
    price = list({false, false});
    CopyOwned(list({false, true, true, true}), price);  // stored by a version with more skins
    EXPECT_EQ(flags(price), (std::vector{false, true})) << "extra stored entries are ignored";
    EXPECT_EQ(price.skins.size(), 2u);

    SkinList mixed = list({false, false, false});
    // Only the middle entry is of the Start kind, so only its flag may turn on. Coin skins must be
    // left as they are.
    mixed.skins[1].WhatPay = BuyPay::Start;
    MarkStartSkins(mixed);
    EXPECT_EQ(flags(mixed), (std::vector{false, true, false}));
}

TEST(ShopData, ADamagedStoredListStillGivesItsOwnedFlags) {
    SkinList price;
    for (int i = 0; i < 4; ++i) price.skins.push_back({false, 10, BuyPay::Coin});
    SkinList owned = price;
    for (ShopSkin& s : owned.skins) s.Buy = true;
    const std::string text = ToJson(owned);
    // Without its last three characters the text is no longer complete JSON, yet all four flags
    // stand before the cut. The result is the number of flags read.
    EXPECT_EQ(SalvageOwned(text.substr(0, text.size() - 3), price), 4u) << "one character cut and more";
    for (const ShopSkin& s : price.skins) EXPECT_TRUE(s.Buy);
    // Entry 0 takes the complete false, so the count is 1. Entry 1 stays true from the call
    // before, which shows that a flag cut short leaves the list untouched.
    EXPECT_EQ(SalvageOwned(R"({"skins":[{"Buy":false},{"Buy":tr)", price), 1u)
        << "a flag cut in two is not one";
    EXPECT_FALSE(price.skins[0].Buy);
    EXPECT_TRUE(price.skins[1].Buy);
}

TEST(ShopData, ItemPacksByName) {
    for (const ItemPack& p : kItemPacks) {
        // Compares addresses: the lookup must return the table's own entry. A second pack under
        // the same name would fail here too, since the search could return only one of them.
        EXPECT_EQ(FindItemPack(p.pack), &p);
        EXPECT_EQ(p.pack.substr(0, p.item.size()), p.item) << "a pack is named after its item";
    }
    const ItemPack* up1 = FindItemPack("Item_UP1");
    ASSERT_TRUE(up1);
    EXPECT_EQ(up1->count, 1);
    EXPECT_EQ(up1->price, 1);
    EXPECT_EQ(FindItemPack("Item_Swap2")->count, 15);
    // The lookup is exact: an item's name without a number, a number that is not sold and another
    // letter case all find nothing.
    for (const char* unknown : {"", "Item_UP", "Item_UP4", "item_up1"})
        EXPECT_FALSE(FindItemPack(unknown)) << unknown;
}

}  // namespace

namespace testing_menu {
namespace {

// Both are positions in the shipped price list. The test that depends on their kinds asserts those
// first, so a changed list fails there with a clear cause.
constexpr int kScoreSkin = 2;  // unlocked by a best score of 5000
constexpr int kCoinSkin = 1;   // bought for 300 coins

// Plays the shop mostly through taps. It reads the player and the skins in two ways, live from
// memory and parsed back from the preferences, so that a test can tell a purchase that was made
// from one that was also saved.
class Shop : public MenuTest {
  protected:
    // A reference to the live record, so tests can set coins and scores through it. Such a change
    // stays in memory until the game next saves.
    Player_Save& P() { return QV_Player::Player; }
    const ShopSkin& Skin(int n) { return menu->SkinsNum.skins.at(static_cast<std::size_t>(n)); }
    // Parses the stored text anew at each call. A damaged record is reported as a failure and
    // replaced by a default one, so the caller's comparisons still run.
    Player_Save Stored() {
        Result<Player_Save> r = FromJson<Player_Save>(engine->prefs().GetString(PrefKeys::Player));
        EXPECT_TRUE(r.ok());
        return r.ok() ? r.value() : Player_Save{};
    }
    SkinList StoredSkins() {
        Result<SkinList> r = FromJson<SkinList>(engine->prefs().GetString(PrefKeys::Skins));
        EXPECT_TRUE(r.ok());
        return r.ok() ? r.value() : SkinList{};
    }
    // The notice's line while it is shown, else nothing.
    std::string Notice() {
        Obj line = FindShown(*engine, std::string(UiNames::NoticeLine));
        auto* text = line ? line->GetComponent<Text>() : nullptr;
        return text ? text->text : std::string();
    }
    // The page of that name is shown in the open shop.
    bool PageShown(const std::string& page) { return static_cast<bool>(FindShown(*engine, page + "_Panel")); }
    bool Interactable(Obj b) { return b->GetComponent<Button>()->interactable; }
    // From the title into the main menu's shop, its window open.
    void OpenMenuShop() {
        // The main menu's shop is the panel "2Shop"; the one on the board is "Shop". An ASSERT in
        // a helper leaves only that helper, so after a failure here the calling test still goes
        // on.
        ToMainMenu();
        Tap("Open=2Shop");
        Step(12);
        ASSERT_TRUE(menu->PanelShown("2Shop"));
    }
    void OpenSkins() {
        OpenMenuShop();
        Tap("Skins_Bttn");
        ASSERT_TRUE(PageShown("Skins"));
    }
    // The sprite every piece on the board shows comes from this skin's folder.
    void ExpectBoardIn(int skin) {
        int pieces = 0;
        for (const auto& t : QV_Player::Grid_script->Tiles) {
            if (!t || !t->MyObj) continue;
            ++pieces;
            const Sprite* s = t->MyObj->gameObject().GetComponent<Animator>()->CurrentSprite();
            ASSERT_TRUE(s);
            // The slash after the number matters: without it skin 1 would also accept the sprites
            // of a skin 10.
            EXPECT_EQ(s->name.rfind("Skins/" + std::to_string(skin) + "/", 0), 0u) << s->name;
        }
        // A board without pieces would pass the loop unchecked, so at least one is required.
        EXPECT_GT(pieces, 0);
    }
};

// The goal pictures: a plain one first, then the piece of each level, found by its number and "o"
// at the lowest index from the second on (level 1 before 11, which contains it too).
TEST_F(Shop, EveryLevelHasItsGoalPicture) {
    Load();
    // One plain picture at index 0 and one for each of the fourteen levels.
    ASSERT_EQ(menu->Contollers.size(), 15u);
    EXPECT_EQ(menu->Contollers[0]->name, std::string(UiNames::GoalPictures) + "/Goal");
    for (int lv = 1; lv <= 14; ++lv) {
        const std::string key = std::to_string(lv) + "o";
        // Runs off the end when nothing matches, which the assertion below catches before the
        // index is used. Level 1 looks for "1o", found in both "Piece01o" and "Piece11o"; the
        // lower index wins.
        std::size_t k = 1;
        while (k < menu->Contollers.size() && menu->Contollers[k]->name.find(key) == std::string::npos) ++k;
        ASSERT_LT(k, menu->Contollers.size()) << lv;
        char want[32];
        std::snprintf(want, sizeof want, "Image/0/Piece%02do", lv);
        EXPECT_EQ(menu->Contollers[k]->name, want);
    }
}

TEST_F(Shop, APackIsBoughtWithEnoughCoinsAndOpensTheCoinsPageWithout) {
    const struct {
        const char* pack;
        int coins;
        int coinsAfter;
        // A pointer to the counter that the pack fills, so that one loop can check four different
        // items.
        int Player_Save::*item;
        int gained;
    } cases[] = {
        {"Item_UP1", 1, 0, &Player_Save::Item_UP, 1},        // exactly the price
        {"Item_Swap2", 99, 99, &Player_Save::Item_Swap, 0},  // one coin short
        {"Item_Cancel3", 500, 0, &Player_Save::Item_Cancel, 185},
        {"Item_Del2", 250, 150, &Player_Save::Item_Del, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        Load();
        OpenMenuShop();
        P().Coin = c.coins;
        const int before = P().*c.item;
        ASSERT_TRUE(PageShown("Items"));
        Tap(c.pack);
        // The row with gained 0 is the refused one: Item_Swap2 costs 100, so 99 coins stay
        // untouched and the notice asks for 1 more. Item_Del2 also costs 100 and takes 250 down to
        // 150.
        EXPECT_EQ(P().Coin, c.coinsAfter);
        EXPECT_EQ(P().*c.item, before + c.gained);
        EXPECT_EQ(PageShown("Coins"), c.gained == 0) << "short of coins, the coins page opens";
        EXPECT_EQ(PageShown("Items"), c.gained != 0);
        // ... and says why, with the coins missing.
        EXPECT_EQ(Notice(), c.gained == 0 ? "Not enough coins: 1 more needed." : "");
        if (c.gained) {
            EXPECT_EQ(Stored().Coin, c.coinsAfter) << "the purchase is stored";
            EXPECT_EQ(Stored().*c.item, before + c.gained);
        }
        // Each case starts from a fresh scene and record, so that coins, items and the page left
        // open by one purchase cannot reach the next.
        TearDown();
        SetUp();
    }
}

TEST_F(Shop, TheOpenTabCannotBePressedAndTheOthersCan) {
    Load();
    OpenMenuShop();
    auto expectTabs = [&](const std::string& open) {
        // Checks every tab in both shops at once: the open page's tab is locked in each, the
        // others are free, and exactly the open page is shown.
        for (std::string_view page : UiNames::kShopPages) {
            const std::string tab = std::string(page) + "_Bttn";
            int found = 0;
            for (Obj b : menu->buttons)
                if (b->name == tab) {
                    ++found;
                    EXPECT_EQ(Interactable(b), page != open) << tab << " with " << open << " open";
                }
            EXPECT_EQ(found, 2) << "one in each shop: " << tab;
            EXPECT_EQ(PageShown(std::string(page)), page == open);
        }
    };
    expectTabs("Items");  // the window has opened and every other button came back
    Tap("Coins_Bttn");
    expectTabs("Coins");
    Tap("Skins_Bttn");
    expectTabs("Skins");
    Tap("Items_Bttn");
    expectTabs("Items");
}

// Coins short for a heart (or a continue) open the board's shop on its coins page.
TEST_F(Shop, CoinsShortElsewhereOpenTheCoinsPage) {
    Load();
    ToInfinityBoard();
    // A heart costs 5 coins: with 4 the notice asks for 1 more, and the refused purchase must
    // leave the 4 coins alone.
    P().Coin = 4;
    gm->BuyHeart();
    Step(12);
    ASSERT_TRUE(menu->PanelShown("Shop"));
    EXPECT_TRUE(PageShown("Coins"));
    EXPECT_FALSE(PageShown("Items"));
    EXPECT_EQ(P().Coin, 4);
    EXPECT_TRUE(FindShown(*engine, std::string(UiNames::CoinVideoBttn))) << "with the coin video at hand";
    EXPECT_EQ(Notice(), "Not enough coins: 1 more needed.");
    Wait(4);
    EXPECT_EQ(Notice(), "") << "the notice goes by itself";
}

TEST_F(Shop, ChoosingAnOwnedSkinAgainStoresItAndReskinsTheBoard) {
    Load();
    ToInfinityBoard();
    ASSERT_TRUE(Skin(0).Buy) << "the numbered skin is owned from the start";
    P().SkinActiv = 0;  // already active, but not stored yet
    // Makes sure that the check after the choice can fail: if 0 were already stored, it would
    // prove nothing.
    ASSERT_NE(Stored().SkinActiv, 0);
    // The skin is already active in memory, so a shortcut for "nothing changed" in UseBuySkin()
    // would skip both the saving and the repainting that are checked next.
    menu->UseBuySkin(0);
    EXPECT_EQ(P().SkinActiv, 0);
    EXPECT_EQ(Stored().SkinActiv, 0) << "the record is stored";
    ExpectBoardIn(0);
    menu->UseBuySkin(3);
    EXPECT_EQ(Stored().SkinActiv, 3);
    ExpectBoardIn(3);
}

TEST_F(Shop, AScoreSkinUnlocksAtItsBestScoreAndACoinSkinAtItsPrice) {
    Load();
    ASSERT_EQ(Skin(kScoreSkin).WhatPay, BuyPay::Score);
    ASSERT_EQ(Skin(kScoreSkin).Price, 5000);
    ASSERT_EQ(Skin(kCoinSkin).WhatPay, BuyPay::Coin);
    const int price = Skin(kCoinSkin).Price;
    OpenSkins();
    P().HighScore = 4999;
    // One point short of the price. The score is set while the page is open, so the decision has
    // to be made from the live record at the moment of the tap.
    Tap("Skin" + std::to_string(kScoreSkin));
    EXPECT_FALSE(Skin(kScoreSkin).Buy);
    EXPECT_EQ(P().SkinActiv, 3);
    EXPECT_TRUE(PageShown("Skins")) << "a score skin never sends to the coins page";
    EXPECT_EQ(Notice(), "This look unlocks with a best score of 5000.") << "but says why it stays locked";
    P().HighScore = 5000;
    Tap("Skin" + std::to_string(kScoreSkin));
    EXPECT_TRUE(Skin(kScoreSkin).Buy);
    EXPECT_EQ(P().SkinActiv, kScoreSkin);
    EXPECT_TRUE(StoredSkins().skins.at(kScoreSkin).Buy) << "the skin list is stored";
    EXPECT_EQ(Stored().SkinActiv, kScoreSkin);

    // The same boundary for coins: one short changes neither flag, coins nor active skin, and this
    // time the shop moves on to the coins page.
    P().Coin = price - 1;
    Tap("Skin" + std::to_string(kCoinSkin));
    EXPECT_FALSE(Skin(kCoinSkin).Buy);
    EXPECT_EQ(P().Coin, price - 1);
    EXPECT_EQ(P().SkinActiv, kScoreSkin);
    ASSERT_TRUE(PageShown("Coins"));
    EXPECT_EQ(Notice(), "Not enough coins: 1 more needed.");
    // The same words in Russian after a language switch.
    QV_Player::TextGame_script->SwitchLanguage();
    // The refused purchase left the coins page open, so the skins page must be opened again before
    // a skin can be tapped. The same holds after the second refusal.
    Tap("Skins_Bttn");
    Tap("Skin" + std::to_string(kCoinSkin));
    EXPECT_EQ(Notice(), "Не хватает монет: нужно ещё 1.");
    QV_Player::TextGame_script->SwitchLanguage();
    Tap("Skins_Bttn");
    P().Coin = price;
    Tap("Skin" + std::to_string(kCoinSkin));
    EXPECT_TRUE(Skin(kCoinSkin).Buy);
    EXPECT_EQ(P().Coin, 0);
    EXPECT_EQ(Stored().Coin, 0);
    EXPECT_EQ(P().SkinActiv, kCoinSkin);
    EXPECT_TRUE(StoredSkins().skins.at(kCoinSkin).Buy);
    // Exactly the price again, so that a second charge would show as 0 coins.
    P().Coin = price;
    Tap("Skin" + std::to_string(kCoinSkin));
    EXPECT_EQ(P().Coin, price) << "an owned skin is never paid for again";
}

// Each entry shows the in-use mark on the active skin only, and its owned or its price part.
TEST_F(Shop, SkinEntriesShowWhatIsInUseOwnedAndForSale) {
    Load();
    // Above the 5000 that the score skin asks for, so a tap unlocks it and the list holds owned,
    // active and unowned skins side by side.
    P().HighScore = 6000;
    OpenSkins();
    Tap("Skin" + std::to_string(kScoreSkin));
    ASSERT_EQ(P().SkinActiv, kScoreSkin);
    QV_TextGame* text = QV_Player::TextGame_script.get();
    const auto& words = text->Laya.ShopText;
    for (int n = 0; n < static_cast<int>(menu->SkinsNum.skins.size()); ++n) {
        SCOPED_TRACE("skin " + std::to_string(n));
        const std::string name = "Skin" + std::to_string(n);
        Obj entry = FindShown(*engine, name);
        ASSERT_TRUE(entry);
        const bool owned = Skin(n).Buy;
        // Skins 0 and 3 are owned from the start and skin 2 was just unlocked by score, so every
        // other entry must still be for sale.
        EXPECT_EQ(owned, n == 0 || n == 3 || n == kScoreSkin);
        // The parts are reached by position, so the order of an entry's children is part of what
        // is tested: the mark is the second child of the first part, and the not-owned and owned
        // parts are the two children of the second.
        EXPECT_EQ(entry->Child(0)->Child(1)->ActiveSelf(), n == kScoreSkin) << "in-use mark";
        EXPECT_EQ(entry->Child(1)->Child(0)->ActiveSelf(), !owned) << "not-owned part";
        EXPECT_EQ(entry->Child(1)->Child(1)->ActiveSelf(), owned) << "owned part";
        if (owned) {
            Obj label = FindShown(*engine, "SkinU" + std::to_string(n) + "_Text");
            ASSERT_TRUE(label);
            // The field names read the other way round from what one might expect: Use labels the
            // active skin and Used an owned one that is not active.
            EXPECT_EQ(label->GetComponent<Text>()->text, n == kScoreSkin ? words.Use : words.Used);
        }
    }
}

TEST_F(Shop, EveryStartTakesSkinThreeAndKeepsWhatWasBought) {
    Load();
    P().Coin = 1000;
    menu->UseBuySkin(kCoinSkin);
    ASSERT_EQ(Stored().SkinActiv, kCoinSkin);
    // Loading the scene replaces the menu object, so the fixture's pointer has to be fetched again
    // after a few frames. Skin() reads through it and would otherwise reach into the old scene.
    engine->LoadScene(1);
    Step(3);
    menu = QV_Player::MenuInGame_script.get();
    ASSERT_TRUE(menu);
    EXPECT_EQ(P().SkinActiv, 3) << "the chosen skin is not kept over a restart";
    EXPECT_TRUE(Skin(kCoinSkin).Buy) << "but it stays owned";
    EXPECT_EQ(P().Coin, 1000 - 300);
}

TEST_F(Shop, AStoredSkinListOfAnyLengthOnlyLendsItsOwnedFlags) {
    // Read from the shipped file, independently of the scene, so that the expected flags and
    // prices do not come from the list under test.
    const SkinList price = [] {
        auto text = Resources::Text("Price");
        return FromJson<SkinList>(text.value_or("")).value();
    }();
    const std::size_t skins = price.skins.size();
    // A shorter list, a longer one and one that does not parse. The stored prices and kinds differ
    // from the shipped ones on purpose, to show that nothing but the flag is taken over.
    const struct {
        std::string stored;
        std::vector<int> owned;  // besides those owned from the start
    } cases[] = {
        {R"({"skins":[{"Buy":false,"Price":0,"WhatPay":1},{"Buy":true,"Price":300,"WhatPay":0}]})", {1}},
        {ToJson(SkinList{std::vector<ShopSkin>(skins + 4, ShopSkin{true, 1, BuyPay::Coin})}),
         [&] {
             std::vector<int> all;
             for (std::size_t k = 0; k < skins; ++k) all.push_back(static_cast<int>(k));
             return all;
         }()},
        {"{\"skins\": [not json", {}},  // kept aside: the price list's flags stand
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Must be stored before Load(), because the scene reads the key as it starts.
        engine->prefs().SetString(PrefKeys::Skins, c.stored);
        Load();
        ASSERT_EQ(menu->SkinsNum.skins.size(), skins) << "the price list says how many skins exist";
        for (std::size_t k = 0; k < skins; ++k) {
            // A Start skin counts as owned whatever was stored, so the false in the first case has
            // no effect on such an entry.
            const bool expected =
                price.skins[k].WhatPay == BuyPay::Start ||
                std::find(c.owned.begin(), c.owned.end(), static_cast<int>(k)) != c.owned.end();
            EXPECT_EQ(Skin(static_cast<int>(k)).Buy, expected) << "skin " << k;
            EXPECT_EQ(Skin(static_cast<int>(k)).Price, price.skins[k].Price) << "only the flag is read back";
        }
        // Whatever length or damage the stored text had, it has been replaced by a list as long as
        // the shop's.
        EXPECT_EQ(StoredSkins().skins.size(), skins) << "stored again as the live list";
        TearDown();
        SetUp();
    }
}

// Out of level-up items on the board: the item opens the shop, a pack is bought, and the item works.
TEST_F(Shop, AnEmptyItemLeadsToTheShopAndThePackBoughtThereIsUsedOnTheBoard) {
    Load();
    ToInfinityBoard();
    QV_Grid* grid = QV_Player::Grid_script.get();
    // Counts the level-1 pieces. Empty cells and cells without a piece are passed over by the
    // short-circuit, and each match adds 1.
    auto ones = [&] {
        int n = 0;
        for (const auto& t : grid->Tiles) n += t && t->MyObj && t->MyObj->Lvl() == 1;
        return n;
    };
    ASSERT_GT(ones(), 0) << "a fresh board has level-1 pieces";
    // No item left but coins enough for the smallest pack, which costs 1, so the tap on the item
    // must lead to the shop and the purchase must leave 2 coins.
    P().Item_UP = 0;
    P().Coin = 3;
    Tap("Bttn_UP");
    Step(12);
    ASSERT_TRUE(menu->PanelShown("Shop"));
    EXPECT_TRUE(PageShown("Items"));
    EXPECT_EQ(gm->Game_status, GameStatus::Pausa);
    Tap("Item_UP1");
    EXPECT_EQ(P().Item_UP, 1);
    EXPECT_EQ(P().Coin, 2);
    Obj count = FindShown(*engine, "Item_UP_Text");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->GetComponent<Text>()->text, "1") << "the count on the page follows";
    Wait(3);  // the pack's pop-up goes by; its layer takes the taps meanwhile
    Tap("Close=Shop");
    // Waits for both the closed window and the running game, as they need not come in the same
    // frame. The loop gives up quietly after 200 frames, so the assertions below tell whether it
    // succeeded.
    for (int f = 0; f < 200 && (menu->PanelShown("Shop") || gm->Game_status != GameStatus::Play); ++f)
        Step(1);
    ASSERT_FALSE(menu->PanelShown("Shop"));
    ASSERT_EQ(gm->Game_status, GameStatus::Play);
    for (int f = 0; f < 60 && menu->Black->ActiveInHierarchy(); ++f) Step(1);  // the darkening fades out
    Tap("Bttn_UP");
    // Gives the raising up to 300 frames to return the game to play before counting. The one item
    // bought must then be used up, and the shop must not have opened again.
    for (int f = 0; f < 300 && gm->Game_status != GameStatus::Play; ++f) Step(1);
    EXPECT_EQ(P().Item_UP, 0);
    EXPECT_EQ(ones(), 0) << "every level-1 piece was raised";
    EXPECT_FALSE(menu->PanelShown("Shop"));
}

}  // namespace
}  // namespace testing_menu
}  // namespace fourteen
