// The shop: its pages and tabs, the item packs sold for coins, and the skins with their owned flags,
// bought with coins, unlocked by a best score or owned from the start.
//
// Both shop panels ("Shop" on the board, "2Shop" in the main menu) carry the same pages under the
// same names, so every page and tab step acts on all objects of a name, not on the first.
#include "board/qv_game_manager.h"
#include "core/kept_aside.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/shop_data.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
void Reskin() {
    if (QV_GameManager* gm = QV_Player::GameManager_script.get()) gm->NewSkinInGame();
}

void SetInteractable(Obj button, bool on) {
    if (auto* b = button ? button->GetComponent<Button>() : nullptr) b->interactable = on;
}

// "Items_Panel" -> "Items_Bttn".
std::string TabOf(const std::string& page) {
    const std::string suffix(N::ShopPageSuffix);
    if (page.size() < suffix.size() || page.compare(page.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    return page.substr(0, page.size() - suffix.size()) + std::string(N::ShopTabSuffix);
}
}  // namespace

// ---- loading and storing ------------------------------------------------------------------------

void QV_MenuInGame::LoadPrice() {
    SkinsNum = {};
    if (const auto text = Resources::Text("Price")) {
        if (Result<SkinList> price = FromJson<SkinList>(*text); price.ok())
            SkinsNum = price.value();
        else
            Log::Error("shop: the price list cannot be read: " + price.error());
    } else {
        Log::Error("shop: no price list");
    }
    if (!PlayerPrefs().GetString(PrefKeys::Skins).empty()) LoadSkins();
    MarkStartSkins(SkinsNum);
}

// Only the owned flags come back from the stored list.
void QV_MenuInGame::LoadSkins() {
    const std::string text = PlayerPrefs().GetString(PrefKeys::Skins);
    Result<SkinList> stored = FromJson<SkinList>(text);
    if (!stored.ok()) {
        // Kept as it was, and the owned flags it still holds are taken: a bought skin stays bought.
        const std::size_t read = SalvageOwned(text, SkinsNum);
        fourteen::KeepAside(PrefKeys::SkinsUnreadable, text, "shop: the stored skin list",
                            "it cannot be read (" + stored.error() + "); the owned flags of " +
                                std::to_string(read) + " skins are taken from it");
        return;
    }
    CopyOwned(stored.value(), SkinsNum);
}

void QV_MenuInGame::LoadSprite() {
    Contollers.clear();
    for (const std::string& name : Resources::List(N::GoalPictures, ".svg"))
        if (const Sprite* s = Resources::GetSprite(std::string(N::GoalPictures) + "/" + name))
            Contollers.push_back(s);
    if (Contollers.empty()) Log::Warning("shop: no goal pictures in " + std::string(N::GoalPictures));
}

void QV_MenuInGame::SaveSkins() { PlayerPrefs().SetString(PrefKeys::Skins, ToJson(SkinsNum)); }

// ---- pages --------------------------------------------------------------------------------------

void QV_MenuInGame::OpenShopPanel(const std::string& i) {
    SoundPlay();
    CloseShopPanel();
    const std::string page = i + std::string(N::ShopPageSuffix), tab = i + std::string(N::ShopTabSuffix);
    bool found = false;
    for (Obj p : shopPanels)
        if (p && p->name == page) {
            p->SetActive(true);
            found = true;
        }
    if (!found) Log::Error("shop: no page named '" + page + "'");
    for (Obj b : buttons)
        if (b && b->name == tab) SetInteractable(b, false);
    Skini();
    Refresh("SkinU");
}

void QV_MenuInGame::CloseShopPanel() {
    for (Obj p : shopPanels) {
        if (!p) continue;
        p->SetActive(false);
        const std::string tab = TabOf(p->name);
        for (Obj b : buttons)
            if (b && b->name == tab) SetInteractable(b, true);
        if (Obj first = p->Child(0)) first->localPosition = {};  // opens at its start
    }
}

// The tab of a shown page stays disabled when all buttons come back after a transition.
void QV_MenuInGame::ShopTabsFollowPages() {
    for (Obj p : shopPanels) {
        if (!p || !p->ActiveSelf()) continue;
        const std::string tab = TabOf(p->name);
        for (Obj b : buttons)
            if (b && b->name == tab) SetInteractable(b, false);
    }
}

// ---- item packs ---------------------------------------------------------------------------------

void QV_MenuInGame::BuyItem(const std::string& i) {
    if (const ItemPack* pack = FindItemPack(i))
        Buying(std::string(pack->item), pack->count, pack->price);
    else
        Log::Error("shop: no item pack named '" + i + "'");
    Refresh("Item_");
}

void QV_MenuInGame::Buying(const std::string& nameit, int kol, int Price) {
    if (Player.Coin < Price) {
        OpenShopPanel("Coins");
        ShortOfCoins(Price);
        return;
    }
    // The price and the goods are stored together, in the same frame.
    if (!CoinMinus(Price, Cause::Purchase)) return;
    ItemPlus(nameit, kol, Cause::Purchase);
    SoundPlay();
}

// ---- skins --------------------------------------------------------------------------------------

void QV_MenuInGame::UseBuySkin(int i) {
    if (i < 0 || i >= static_cast<int>(SkinsNum.skins.size())) {
        Log::Error("shop: no skin " + std::to_string(i));
        return;
    }
    ShopSkin& s = SkinsNum.skins[static_cast<std::size_t>(i)];
    if (s.Buy) {
        Player.SkinActiv = i;
        Reskin();
        SaveProgress();
        SoundPlay();
    } else {
        if (s.WhatPay == BuyPay::Score) {
            SoundPlay();
            if (Player.HighScore >= s.Price) {
                Player.SkinActiv = i;
                Ledger::Grant(Player, Goods::Skin, 1, Cause::Purchase, i);
                s.Buy = true;
                SaveSkins();
                Reskin();
            } else if (QV_TextGame* t = TextGame_script.get()) {
                Notice(t->NoticeLine(1, std::to_string(s.Price)));
            }
        } else if (s.WhatPay == BuyPay::Coin) {
            if (Player.Coin < s.Price || !CoinMinus(s.Price, Cause::Purchase)) {
                OpenShopPanel("Coins");
                ShortOfCoins(s.Price);
            } else {
                Player.SkinActiv = i;
                Ledger::Grant(Player, Goods::Skin, 1, Cause::Purchase, i);
                s.Buy = true;
                SaveSkins();
                Reskin();
                SoundPlay();
            }
        }
        SaveProgress();
    }
    Skini();
    Refresh("SkinU");
}

// Every entry of every skins page: row r (from 1) at position p shows skin 3 (r - 1) + p.
void QV_MenuInGame::Skini() {
    const std::string page = std::string(N::SkinsPage) + std::string(N::ShopPageSuffix);
    for (Obj p : shopPanels) {
        if (!p || p->name != page) continue;
        Obj content = p->Child(0);
        if (!content) continue;
        for (int r = 1; r < content->ChildCount(); ++r) {
            Obj row = content->Child(r);
            for (int pos = 0; row && pos < row->ChildCount() && pos < 3; ++pos) {
                const int n = 3 * (r - 1) + pos;
                if (n >= static_cast<int>(SkinsNum.skins.size())) break;
                Dki(row->Child(pos), n == Player.SkinActiv, SkinsNum.skins[static_cast<std::size_t>(n)].Buy);
            }
        }
    }
}

// An entry's in-use mark is its first child's second child; its second child holds the not-owned
// part first and the owned part second.
void QV_MenuInGame::Dki(Obj entry, bool activ, bool buy) {
    if (!entry) return;
    if (Obj look = entry->Child(0))
        if (Obj mark = look->Child(1)) mark->SetActive(activ);
    if (Obj state = entry->Child(1)) {
        if (Obj notOwned = state->Child(0)) notOwned->SetActive(!buy);
        if (Obj owned = state->Child(1)) owned->SetActive(buy);
    }
}

}  // namespace fourteen
