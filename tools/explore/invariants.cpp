#include "tools/explore/invariants.h"

#include <algorithm>
#include <array>
#include <map>

#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "core/pref_keys.h"
#include "core/qv_player.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "progression/qv_adven.h"
#include "services/advert_service.h"
#include "tutorial/qv_tutorial.h"
#include "ui/qv_menu_in_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace {
constexpr double kDeadEnd = 30;          // seconds of game time with nothing that leads on
constexpr int kObjectsAllowance = 1500;  // beyond its start: a board of cells and pieces, pop-ups, tiles

bool Settling(GameStatus s) {
    return s != GameStatus::Menu && s != GameStatus::Play && s != GameStatus::Pausa &&
           s != GameStatus::Gameover && s != GameStatus::Restart;
}

// Some button a tap could press now.
bool AnyButtonLive(const GameObject& o) {
    if (!o.ActiveSelf()) return false;
    if (auto* b = o.GetComponent<Button>(); b && b->interactable && b->enabled) return true;
    for (Obj c : o.Children())
        if (const GameObject* g = c.get(); g && AnyButtonLive(*g)) return true;
    return false;
}

std::array<int, 7> Counts(const Holdings& h) {
    return {h.Coin, h.Hearts, h.Item_Del, h.Item_Swap, h.Item_UP, h.Item_Cancel, h.Keys};
}

int Slot(Goods g) {
    switch (g) {
        case Goods::Coin:
            return 0;
        case Goods::Hearts:
            return 1;
        case Goods::Item_Del:
            return 2;
        case Goods::Item_Swap:
            return 3;
        case Goods::Item_UP:
            return 4;
        case Goods::Item_Cancel:
            return 5;
        case Goods::Keys:
            return 6;
        default:
            return -1;
    }
}

void CountNames(const GameObject& o, std::map<std::string, int>& n) {
    ++n[o.name];
    for (Obj c : o.Children())
        if (const GameObject* g = c.get()) CountNames(*g, n);
}

std::map<std::string, int> Names(Engine& engine) {
    std::map<std::string, int> n;
    for (Obj r : engine.world().Roots())
        if (r) CountNames(*r, n);
    return n;
}

// The name whose objects grew most since the scene's start, and by how many.
std::string MostGrown(Engine& engine, const std::map<std::string, int>& before) {
    std::string name;
    int most = 0;
    for (const auto& [k, v] : Names(engine)) {
        auto b = before.find(k);
        const int grown = v - (b == before.end() ? 0 : b->second);
        if (grown > most) most = grown, name = k;
    }
    return "\"" + name + "\" +" + std::to_string(most);
}

constexpr const char* kSlotNames[] = {"coins",          "hearts",     "delete items", "swap items",
                                      "level-up items", "undo items", "keys"};
}  // namespace

void InterfaceInvariants::Restarted() { *this = InterfaceInvariants{}; }

std::string InterfaceInvariants::Check(Engine& engine) {
    const double now = engine.world().Total();
    if (scene_ != engine.ActiveSceneIndex()) {
        scene_ = engine.ActiveSceneIndex();
        baseObjects_ = -1;
        sceneSince_ = now;
        lastLeadOn_ = now;
        started_ = false;
    }
    if (std::string e = CheckDeadEnd(engine); !e.empty()) return e;
    if (std::string e = CheckObjects(engine); !e.empty()) return e;
    // The scene's start loads the record and writes a first start's defaults: no grants.
    if (scene_ != 1 || now - sceneSince_ < 1 || !QV_Player::MenuInGame_script ||
        !QV_Player::GameManager_script)
        return {};
    if (std::string e = CheckMenu(engine); !e.empty()) return e;
    if (std::string e = CheckBoard(); !e.empty()) return e;
    return CheckHoldings();
}

// At most one screen takes input; the board only with no panel or change over it; the stored
// Infinity game changes only while an Infinity board is played.
std::string InterfaceInvariants::CheckMenu(Engine& engine) {
    const QV_MenuInGame& menu = *QV_Player::MenuInGame_script;
    const QV_GameManager& gm = *QV_Player::GameManager_script;
    const bool under = engine.transitions().UnderWay();
    int shown = 0;
    std::string screens;
    for (std::string_view s : UiNames::kScreens)
        if (Obj o = menu.FindObj(s); o && o->ActiveSelf()) ++shown, screens += " " + std::string(s);
    if (!under && shown > 1) return "two screens take input:" + screens;
    const bool game = menu.ShownScreen() == UiNames::Game;
    if (gm.Game_status == GameStatus::Play && (under || !game || menu.PanelOverBoard()))
        return std::string("the board plays with ") +
               (under   ? "a transition"
                : !game ? "another screen"
                        : "a panel") +
               " over it";
    // The mode a board was entered in stays its mode while it is shown.
    if (!game) boardMode_ = -1;
    if (game && boardMode_ < 0) boardMode_ = static_cast<int>(gm.Game_Mode);
    if (game && boardMode_ != static_cast<int>(gm.Game_Mode))
        return "the mode changed under the shown board (from " + std::to_string(boardMode_) + " to " +
               std::to_string(static_cast<int>(gm.Game_Mode)) + ")";
    const std::string stored = engine.prefs().GetString(PrefKeys::SaveGrid);
    // (The first board ever built writes an empty game when none is stored: that changes no game.)
    if (started_ && stored != storedBoard_ && !storedBoard_.empty() && gm.Game_Mode != GameMode::Infinity)
        return "the stored Infinity game was written outside Infinity play (mode " +
               std::to_string(static_cast<int>(gm.Game_Mode)) + ", status " +
               std::to_string(static_cast<int>(gm.Game_status)) + ", screen " + menu.ShownScreen() + ")";
    storedBoard_ = stored;
    return {};
}

// Moves never below zero; the score rises only by merges and the count-out of a won level.
std::string InterfaceInvariants::CheckBoard() {
    const QV_GameManager& gm = *QV_Player::GameManager_script;
    const QV_Adven* adven = QV_Player::Adven_script.get();
    const int moves = adven ? adven->LevelNow.Move : 0;
    if (gm.Game_Mode == GameMode::Arcade && moves < 0) return "moves below zero: " + std::to_string(moves);
    if (started_ && gm.Score > score_) {
        const bool countOut = gm.Game_status == GameStatus::Win && moves < moves_;
        const bool merging = Settling(gm.Game_status) || gm.Game_status == GameStatus::Play;
        // An Infinity board built from the store takes the stored game's score.
        const bool restored = gm.Game_Mode == GameMode::Infinity && gm.Score == QV_Player::Player.Score;
        if (!countOut && !merging && !restored)
            return "the score rose from " + std::to_string(score_) + " to " + std::to_string(gm.Score) +
                   " in status " + std::to_string(static_cast<int>(gm.Game_status)) + " on " +
                   (QV_Player::MenuInGame_script ? QV_Player::MenuInGame_script->ShownScreen() : "");
    }
    score_ = gm.Score;
    moves_ = moves;
    return {};
}

// Every change of coins, hearts, items and keys is a grant or spend of the ledger, and a level
// pays its win once for each start.
std::string InterfaceInvariants::CheckHoldings() {
    const Holdings now = HoldingsOf(QV_Player::Player);
    const auto& history = Ledger::History();
    if (!started_) {
        holdings_ = now;
        ledgerSeen_ = history.size();
        started_ = true;
        return {};
    }
    std::array<int, 7> noted{};
    for (std::size_t k = ledgerSeen_; k < history.size(); ++k) {
        const LedgerEntry& e = history[k];
        if (const int s = Slot(e.goods); s >= 0) noted[static_cast<std::size_t>(s)] += e.change;
        if (e.cause == Cause::LevelStart && e.goods == Goods::Hearts) ++levelStarts_;
        if (e.cause == Cause::LevelWon && e.goods == Goods::Hearts) ++levelWins_;
    }
    ledgerSeen_ = history.size();
    const auto before = Counts(holdings_), after = Counts(now);
    holdings_ = now;
    for (std::size_t s = 0; s < before.size(); ++s)
        if (after[s] - before[s] != noted[s])
            return std::string(kSlotNames[s]) + " changed by " + std::to_string(after[s] - before[s]) +
                   " with " + std::to_string(noted[s]) + " in the ledger";
    if (levelWins_ > levelStarts_ + 1)
        return "a won level paid its heart " + std::to_string(levelWins_) + " times for " +
               std::to_string(levelStarts_) + " starts";
    return {};
}

// Some input leads on within a while: a button to press, a board to play, a transition or a video
// that runs by itself.
std::string InterfaceInvariants::CheckDeadEnd(Engine& engine) {
    const double now = engine.world().Total();
    if (now - lastLeadOn_ < 1) return {};  // looked at once a second
    bool leads = engine.transitions().UnderWay() || Adverts().Showing();
    if (const QV_GameManager* gm = QV_Player::GameManager_script.get(); gm && scene_ == 1)
        leads = leads || gm->Game_status == GameStatus::Play || Settling(gm->Game_status);
    if (scene_ == 0) leads = leads || QV_Tutorial::Game_status == GameStatus::Play;
    for (Obj r : engine.world().Roots())
        if (!leads && r) leads = AnyButtonLive(*r);
    if (leads) {
        lastLeadOn_ = now;
        return {};
    }
    if (now - lastLeadOn_ > kDeadEnd)
        return "a dead end: nothing to press, no board in play and nothing moving for " +
               std::to_string(static_cast<int>(kDeadEnd)) + " s";
    return {};
}

// The scene's objects stay within a bound of what it started with.
std::string InterfaceInvariants::CheckObjects(Engine& engine) {
    const int n = engine.world().ObjectCount();
    if (baseObjects_ < 0) {
        if (engine.world().Total() - sceneSince_ > 1) baseObjects_ = n, baseNames_ = Names(engine);
        return {};
    }
    if (n > baseObjects_ + kObjectsAllowance)
        return "the scene holds " + std::to_string(n) + " objects, " + std::to_string(baseObjects_) +
               " at its start; the most grown: " + MostGrown(engine, baseNames_);
    if (const QV_Grid* g = QV_Player::Grid_script.get(); g && scene_ == 1 && g->Tiles.size() > 49)
        return "the board has " + std::to_string(g->Tiles.size()) + " cells";
    return {};
}

}  // namespace fourteen
