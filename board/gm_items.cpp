// The item buttons of the screen "Game" (undo, delete, swap, level-up), the booster bought on the
// arcade level panel, and the developer's way onto an arcade test level.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen {
namespace {
// Spends the player's items on the current board. Undo, delete, swap and level-up need the status
// Play and an item in stock, and open the shop otherwise. Each then moves Game_status on and
// leaves the board change to the status machine or the grid, and takes the item before saving and
// refreshing the item text, so both see the reduced stock. The arcade booster draws on the same
// Item_UP stock as level-up, but reaches the grid after a wait.
void Refresh(const char* key) {
    if (QV_TextGame* t = QV_Player::TextGame_script.get()) t->TextUpdate(key);
}
void ItemSound() {
    if (QV_MenuInGame* m = QV_Player::MenuInGame_script.get()) m->SoundPlay();
}
void OpenShop() {
    if (QV_MenuInGame* m = QV_Player::MenuInGame_script.get()) m->Open("Shop");
}
void Shade(int onOff) {
    if (QV_MenuInGame* m = QV_Player::MenuInGame_script.get()) m->Shadows(onOff == 1);
}
const char* BoosterName(int i) {
    static constexpr const char* names[] = {"LevelUp", "Plus", "Merger", "Random"};
    return i >= 0 && i < 4 ? names[i] : "";
}
}  // namespace

void QV_GameManager::Cancellation() {
    if (Game_status != GameStatus::Play || Player.Item_Cancel < 1) {
        OpenShop();
    } else if (Move >= 1) {
        Score = PrevScore;
        // The Infinity progress counter: only Infinity merges raise it, and it never drops below 0.
        if (Game_Mode == GameMode::Infinity && Player.LevelUp > 0) Player.LevelUp -= 1;
        if (Task_script) Task_script->ItemUsed(Target_Task::Item_Cancel);
        Game_status = GameStatus::Cancel;
        if (Game_Mode == GameMode::Infinity) Score = Player.Score;
        Ledger::Spend(Player, Goods::Item_Cancel, 1, Cause::ItemUse);
        Move = 0;
        SaveProgress();
        Refresh("Item_");
        ItemSound();
    }
    Refresh("MyScore");
}

void QV_GameManager::DelNum() {
    if (Game_status != GameStatus::Play || Player.Item_Del < 1) return OpenShop();
    QV_Tile::LetGoHeldPress();
    Shade(1);  // also disables the shop button while the item is armed
    if (Task_script) Task_script->ItemUsed(Target_Task::Item_Del);
    Game_status = GameStatus::DelNum;
    Ledger::Spend(Player, Goods::Item_Del, 1, Cause::ItemUse);
    SaveProgress();
    if (Grid_script) Grid_script->ItemActiv();
    Refresh("Item_");
    ItemSound();
    if (Game_Mode == GameMode::Infinity) Player.LevelUp += 1;
}

void QV_GameManager::SwipeNum() {
    if (Game_status == GameStatus::Play && Player.Item_Swap >= 1) {
        QV_Tile::LetGoHeldPress();
        Shade(1);
        if (Task_script) Task_script->ItemUsed(Target_Task::Item_Swap);
        Game_status = GameStatus::Swap;
        if (Grid_script) Grid_script->ItemActiv();
        Ledger::Spend(Player, Goods::Item_Swap, 1, Cause::ItemUse);
        SaveProgress();
        Refresh("Item_");
        ItemSound();
    } else {
        OpenShop();
    }
    Refresh("MyScore");
}

void QV_GameManager::UPNum() {
    QV_Grid* g = Grid_script.get();
    if (Game_status != GameStatus::Play || Player.Item_UP < 1 || !g) {
        OpenShop();
    } else {
        QV_Tile::LetGoHeldPress();  // before the ones are counted: a held preview shows a merged level
        int ones = 0;
        for (const auto& t : g->Tiles) ones += t && t->MyObj && t->MyObj->Lvl() == 1;
        if (ones >= 1) {
            const int moves = Move;
            Game_status = GameStatus::Pausa;
            Move = 0;
            g->StartRoutine(g->UpNum());
            Ledger::Spend(Player, Goods::Item_UP, 1, Cause::ItemUse);
            SaveProgress();
            Refresh("Item_");
            // With no level to raise to, the routine has already handed the item back and resumed play.
            if (Game_status == GameStatus::Pausa)
                ItemSound();
            else
                Move = moves;
        }
    }
    Refresh("MyScore");
}

void QV_GameManager::ITFalse() {
    if (QV_Grid* g = Grid_script.get()) {
        for (const auto& t : g->Tiles)
            if (t) t->it = false;
        g->SetItemChosen(false);
    }
    Shade(0);
}

void QV_GameManager::Boost() {
    if (Player.Item_UP < 1) return;
    ItemSound();
    BoosterActiv = true;
    StartRoutine(Booster());
    Ledger::Spend(Player, Goods::Item_UP, 1, Cause::ItemUse);
}

Routine QV_GameManager::Booster() {
    const int i = Random::Range(0, 3);
    Log::Message("booster " + std::to_string(i) + ": " + BoosterName(i));
    if (QV_MenuInGame* m = QV_Player::MenuInGame_script.get()) m->StartRoutine(m->BlackingBooster(i));
    const QV_MenuInGame* shown = MenuInGame_script.get();
    const bool onBoard = shown && shown->ShownScreen() == "Game";
    co_await Seconds(4);
    // It lands on the board as the player left it: a panel opened meanwhile (the pause) is waited
    // out, and a level left meanwhile or lost takes none.
    auto free = [] {
        const QV_MenuInGame* m = MenuInGame_script.get();
        return !Engine::Current().transitions().UnderWay() && (!m || !m->PanelOverBoard());
    };
    if (!free()) co_await Until(free);
    const QV_MenuInGame* m = MenuInGame_script.get();
    if (onBoard && (!m || m->ShownScreen() != "Game")) co_return;
    if (Game_status != GameStatus::Play && Game_status != GameStatus::Pausa) co_return;
    QV_Tile::LetGoHeldPress();
    if (Grid_script) Grid_script->Booster(i);
}

void QV_GameManager::ArcadeTestLevel(int level) {
    QV_Adven* adven = Adven_script.get();
    QV_Grid* g = Grid_script.get();
    if (!adven || !g) return;
    adven->TargetLevelNow(level);
    // Set before the board is built, because Svea reads the stored Infinity snapshot while the
    // mode is Infinity.
    Game_Mode = GameMode::Arcade;
    NewLvlbox();  // hides the old board first
    g->SerTile();
    StartRoutine(Play(1));
}

}  // namespace fourteen
