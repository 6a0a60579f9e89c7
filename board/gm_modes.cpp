// What makes the modes differ: the difficulty rule, the Infinity progression, the arcade judge,
// the ends of a game, hearts, continues, restarts, leaving a game, and the skins.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/player_limits.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen {
namespace {
// The remainder from 0 to k - 1, also for negative counters.
int Mod(int a, int k) { return ((a % k) + k) % k; }

void Refresh(const char* key) {
    if (QV_TextGame* t = QV_Player::TextGame_script.get()) t->TextUpdate(key);
}
}  // namespace

// Levels 1 to 4 and 6 have a fixed side, 5 and 7 to 9 cycle with the move count, and every other
// level draws a side at random.
Direction_Tile QV_GameManager::DifficultySide(int level, int moveCount) {
    using D = Direction_Tile;
    switch (level) {
        case 1:
            return D::Up;
        case 2:
            return D::Down;
        case 3:
            return D::Right;
        case 4:
            return D::Left;
        case 5:
            // Even counts give Up and odd ones Down: a count of 3 leaves remainder 1, so Down.
            return Mod(moveCount, 2) == 0 ? D::Up : D::Down;
        case 6:
            return D::Right;
        case 7: {
            static constexpr D turn[] = {D::Up, D::Right, D::Down, D::Left};
            // The count picks the turn: 6 leaves remainder 2, so Down. A count of -1 gives 3, so
            // Left, and the index stays inside the table.
            return turn[Mod(moveCount, 4)];
        }
        case 8:
        case 9: {
            static constexpr D turn[] = {D::Up, D::Left, D::Down, D::Right};
            // The same cycle the other way round: a count of 5 leaves remainder 1, so Left where
            // level 7 gives Right.
            return turn[Mod(moveCount, 4)];
        }
        default: {
            static constexpr D pick[] = {D::Up, D::Right, D::Left, D::Down};
            return pick[Random::Range(0, 3)];
        }
    }
}

void QV_GameManager::LevelUp() { Player.LevelUp += 1; }

// Turns the progress counter into levels in Infinity, advances the move count in Record, then
// gives the whole board its next entry side. Arcade changes neither number but still gets a side
// from LevelNow.
void QV_GameManager::LevelInfinty() {
    if (Game_Mode == GameMode::Infinity) {
        LevelNow = Player.LevelInfinity;
        // At level 4 a counter of 1000 makes level 5 and starts again from 0.
        if (Player.LevelUp == 1000) {
            if (Player.LevelInfinity < 10) {
                Player.LevelInfinity += 1;
                LevelNow += 1;
                Player.LevelUp = 0;
                // ForgetInfinityGame sends the player back to level 1 but leaves the unlocked
                // level alone, so climbing again through known levels adds no second high score
                // entry.
                if (Player.LevelInfinityUnlock < Player.LevelInfinity) {
                    Player.LevelInfinityUnlock = Player.LevelInfinity;
                    Player.LevelHighScore.emplace_back(Player.LevelInfinity, 0);
                }
            } else {
                // Level 10 is the last. The counter steps back to 999, so the bar stays just short
                // of full and the next point brings it here again.
                Player.LevelUp -= 1;
            }
            Refresh("LevelNow");
        }
        move = Player.LevelUp;
        if (QV_MenuInGame* menu = MenuInGame_script.get())
            menu->SetFilled(static_cast<float>(Player.LevelUp) / 1000.f);
    } else if (Game_Mode == GameMode::Record) {
        move += 1;
    }
    if (!Grid_script) return;
    // Worked out once for all cells: on the random levels a call per cell could give them
    // different sides.
    Direction_Tile side = DifficultySide(LevelNow, move);
    for (const auto& t : Grid_script->Tiles)
        if (t) t->Mydir = side;
}

// Judges the board after a move. A completed task is tested before a failed one, so a last move
// that does both wins; with neither, or without a level object, play goes on.
void QV_GameManager::GG() {
    QV_Adven* adven = Adven_script.get();
    if (adven && adven->TaskComplet) {
        // One count-out a level: a second judge while it runs must not start another.
        if (!countOut_.Running()) countOut_ = StartRoutine(Win());
    } else if (adven && adven->TaskFail)
        StartRoutine(Chance());
    else
        Game_status = GameStatus::Play;
}

Routine QV_GameManager::Chance() {
    // Set before the wait, so the item buttons, which ask for Play, already refuse while the panel
    // is on its way.
    Game_status = GameStatus::Gameover;
    co_await Seconds(0);
    if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->Open("Chance");
}

// The level's result is decided when its goals are met: the moves left are already worth their
// points, so the stars, the tasks and the heart it gives back are stored before the count-out,
// which only shows them. A close or a kill during the count-out loses nothing.
void QV_GameManager::DecideWin() {
    // Once an attempt: a second judge of the same board pays nothing more.
    if (winDecided_) return;
    // Set before anything is paid; LvlBox clears it when the next attempt starts.
    winDecided_ = true;
    QV_Adven* adven = Adven_script.get();
    // The total the count-out will reach: 4200 points with 3 moves left give 4500. The product is
    // formed in 64 bits, so a large move count does not overflow it.
    const int final = AddCapped(Score, 100LL * (adven ? std::max(adven->LevelNow.Move, 0) : 0));
    int won = 0;
    // Counts the thresholds reached, at most three. With 1000, 3000 and 5000, a final score of
    // 4500 gives two stars.
    if (adven)
        for (std::size_t k = 0; k < adven->LevelNow.Stars.size() && k < 3; ++k)
            won += final >= adven->LevelNow.Stars[k].Score;
    if (QV_Tasks* tasks = Task_script.get()) {
        tasks->StarLevel(won);
        tasks->WinProgress();
    }
    GrantHearts(1, Cause::LevelWon);
    StarOpen(won, LevelNow);
}

// Needed before a level is restarted or left: a count-out still running would go on adding points,
// using up moves and finally open the win panel over whatever came next. What DecideWin has stored
// stays.
void QV_GameManager::StopWin() {
    if (countOut_.Running()) StopRoutine(countOut_);
    countOut_ = {};
}

// Pays the result out first, then plays the count-out and opens the win panel. The level and menu
// pointers are held across the waits of the loop, so both objects must live until it ends or
// StopWin stops it.
Routine QV_GameManager::Win() {
    Game_status = GameStatus::Win;
    DecideWin();
    QV_Adven* adven = Adven_script.get();
    QV_MenuInGame* menu = MenuInGame_script.get();
    Log::Message("level won: the count-out of " +
                 std::to_string(adven ? std::max(adven->LevelNow.Move, 0) : 0) + " moves begins");
    // Each pass trades one move for 100 points, so 4200 with 3 moves runs through 4300 and 4400 to
    // 4500, the total DecideWin judged. Changing the points per move means changing both places.
    while (adven && adven->LevelNow.Move > 0) {
        co_await Seconds(0.1);
        Score = AddCapped(Score, 100);
        adven->LevelNow.Move -= 1;
        Refresh("Move");
        Refresh("MyScore");
        const auto& stars = adven->LevelNow.Stars;
        if (menu) {
            for (int k = 0; k < 3 && k < static_cast<int>(stars.size()); ++k)
                menu->ShowStar(k, Score >= stars[static_cast<std::size_t>(k)].Score);
            // A zero threshold would be a division by zero. A score of 4500 against 5000 gives
            // 0.9; past the third star the value exceeds 1.
            if (stars.size() >= 3 && stars[2].Score > 0)
                menu->SetStarProgress(static_cast<float>(Score) / static_cast<float>(stars[2].Score));
        }
        co_await NextFrame();
    }
    if (adven) adven->StarComp();
    co_await Seconds(1);
    if (QV_MenuInGame* m = MenuInGame_script.get()) m->Open("Win");
}

// Shows the Hearts member, not the record's count, so a caller that changes the record must update
// Hearts first.
void QV_GameManager::ShowHearts() {
    if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->Heartss(Hearts);
}

// Hearts granted past the cap are not kept (the timer text says they are full); the shown count
// follows the record's.
void QV_GameManager::GrantHearts(int i, Cause cause) {
    // Tested before the grant changes the count: 4 + 1 is not over the cap, 5 + 1 is.
    const bool over = Player.Hearts + i > 5;
    Ledger::Grant(Player, Goods::Hearts, i, cause);
    if (over) Refresh("TimeHeart");
    Hearts = std::min(Player.Hearts, 5);
    ShowHearts();
    SaveProgress();
}

// Only checks the balance and takes nothing; the caller pays with CoinMinus. On false the shop has
// been opened and the caller must stop.
bool QV_GameManager::PayOrShop(int coins) {
    if (Player.Coin >= coins) return true;
    if (QV_MenuInGame* menu = MenuInGame_script.get()) {
        menu->OpenTwo("Shop");
        menu->ShortOfCoins(coins);
    }
    return false;
}

void QV_GameManager::HeartPlus(int i) { GrantHearts(i, Cause::HeartClock); }

void QV_GameManager::BuyHeart() {
    if (!PayOrShop(kHeartPrice)) return;
    if (!CoinMinus(kHeartPrice, Cause::Purchase)) return;
    QV_MenuInGame* menu = MenuInGame_script.get();
    // Runs before the grant, hence the + 1. The flag is true only if the record will still be
    // below one heart afterwards: a count of 0 gives false, -1 gives true.
    if (menu) menu->HeartBuy(Player.Hearts + 1 < 1);
    GrantHearts(1, Cause::Purchase);
    if (menu) menu->SoundPlay();
}

void QV_GameManager::Continue() {
    // Makes the next DelSaveBoxNum keep the stored score and coins.
    PlayerPrefs().SetInt(PrefKeys::Continue, 1);
    // The board is about to change without a move, so there must be nothing for Cancellation to
    // take back.
    Move = 0;
    if (Grid_script) Grid_script->ContinueNoMove();
    StartRoutine(Play(1));
}

void QV_GameManager::ContinueMove() {
    if (!PayOrShop(5)) return;
    QV_MenuInGame* menu = MenuInGame_script.get();
    // The level continues only once the coins have really been taken.
    if (!CoinMinus(5, Cause::Purchase)) return;
    Move = 0;
    if (Adven_script) Adven_script->Continue();
    StartRoutine(Play(1));
    if (menu) menu->Close("Chance");
}

void QV_GameManager::RestartArcade() {
    // Comes first, since a running count-out would eat into the moves and score of the level being
    // reset. NewLvlbox below spends a heart for the new attempt.
    StopWin();
    if (Adven_script) Adven_script->Reset();
    if (Timer_script) Timer_script->NewheartTimer();
    ShowHearts();
    NewLvlbox();
    if (Grid_script) Grid_script->SerTile();
}

// Resets the game under way but leaves the unlocked level and the high scores. It does not call
// SaveProgress itself; both callers do so later.
void QV_GameManager::ForgetInfinityGame() {
    Player.LevelInfinity = 1;
    Player.LevelUp = 0;
    Score = 0;
    Player.Score = 0;
    DelSaveBoxNum();
}

void QV_GameManager::Restarted() {
    if (Game_Mode == GameMode::Arcade && Player.Hearts <= 0) {
        // A new attempt costs a heart, whichever panel asks for it: with none, the heart panel.
        Game_status = GameStatus::Menu;
        Hearts = 0;
        ShowHearts();
        if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->StartRoutine(menu->OutOfHearts());
        return;
    }
    if (Game_Mode == GameMode::Arcade) {
        RestartArcade();
    } else {
        // Must come before Newbox, which reads the level and score of an Infinity game back from
        // the record.
        if (Game_Mode == GameMode::Infinity) ForgetInfinityGame();
        Refresh("LevelNow");
        if (Grid_script) Grid_script->HideTile();
        Newbox();
        if (Grid_script) Grid_script->SerTile();
        SaveProgress();
    }
    Refresh("MyScore");
}

void QV_GameManager::NewRestartLvl() {
    if (Game_Mode == GameMode::Arcade) RestartArcade();
}

void QV_GameManager::BackNotSave() {
    if (Game_Mode == GameMode::Infinity) ForgetInfinityGame();
    Score = 0;
    SaveProgress();
    Refresh("MyScore");
}

void QV_GameManager::BackSave() {
    // Before the score is cleared, because this call copies Score into the record. Outside
    // Infinity it returns at once and the score is simply dropped.
    PrevNumSave();
    Score = 0;
    if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->SaveDataCloud();
}

void QV_GameManager::BackIdslvl() {
    if (Game_Mode == GameMode::Arcade) {
        StopWin();
        if (Timer_script) Timer_script->NewheartTimer();
        // GG reads this flag, so a lost level must not leave it set for the next one.
        if (Adven_script) Adven_script->TaskFail = false;
        ShowHearts();
        if (Task_script) Task_script->NoWinProgress();
    }
    Refresh("MyScore");
}

void QV_GameManager::BackWin() {
    BackIdslvl();
    if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->UnlockLvl();
}

void QV_GameManager::Skins() {
    // The scene may list its own instead.
    if (Contollers.empty()) Contollers = LoadSkins();
}

std::vector<const AnimController*> QV_GameManager::LoadSkins() {
    // Every skin folder with a controller, in name order.
    std::vector<const AnimController*> skins;
    // Folders are numbered from 0 and the first gap ends the search: with 0, 1 and 3 present only
    // two skins load. A skin's place in the list is therefore its folder number, which is what
    // ActiveController indexes by.
    for (int i = 0;; ++i) {
        std::string name = "Skins/" + std::to_string(i) + "/controller";
        if (!Resources::Text(name)) break;
        skins.push_back(Resources::GetController(name));
    }
    return skins;
}

void QV_GameManager::NewSkinInGame() {
    const AnimController* skin = ActiveController();
    for (Obj c : gameObject().Children()) {
        if (!c || !c->GetComponent<QV_Tile>()) continue;
        Obj piece = c->Child(0);
        if (auto* p = piece ? piece->GetComponent<QV_Obj>() : nullptr) {
            p->SetController(skin);
            // Sets the level it already has, so the piece goes through SetLvl again with the new
            // controller in place.
            p->SetLvl(p->Lvl());
        }
    }
}

// ---- the board change of a continue ----------------------------------------------------------

bool QV_Tile::JK(int t) {
    // Cleared before the early return, so an empty cell or a level 14 piece never keeps an old
    // flag. The result stays in MyMerge after the call.
    MyMerge = false;
    if (!MyObj || MyObj->Lvl() >= 14) return false;
    // Offsets are column then row, covering the four side neighbours and no diagonals.
    for (auto [dc, dr] : {std::pair{0, 1}, {-1, 0}, {0, -1}, {1, 0}}) {
        QV_Tile* n = Board() ? Board()->At(Mybox.column + dc, Mybox.row + dr) : nullptr;
        if (n && n->MyObj && n->MyObj->Lvl() == t) MyMerge = true;
    }
    return MyMerge;
}

// Raises the lowest pieces to a level where at least one of them has an equal neighbour, so a
// merge is possible again. Nothing is changed until such a level is found.
void QV_Grid::ContinueNoMove() {
    // Both searches stop at level 14; with no target the board is left as it is.
    int low = 15;
    for (const auto& t : Tiles)
        if (t && t->MyObj) low = std::min(low, t->MyObj->Lvl());
    // An empty board leaves low at 15 and ends here.
    if (low > 14) return;
    std::vector<QV_Tile*> picked;
    int level = low;
    // Gathers whole levels upward until one of them alone holds three pieces. With two 1s, one 2
    // and four 3s it stops at level 3 with all seven picked, since the lower levels stay in the
    // list.
    for (;; ++level) {
        if (level > 14) return;
        std::size_t before = picked.size();
        for (const auto& t : Tiles)
            if (t && t->MyObj && t->MyObj->Lvl() == level) picked.push_back(t.get());
        if (picked.size() - before >= 3) break;
    }
    for (int target = level + 1; target <= 14; ++target) {
        bool any = false;
        // JK stands on the left of the || so that it runs for every picked piece and refreshes
        // each MyMerge; the other way round it would be skipped after the first hit.
        for (QV_Tile* t : picked) any = t->JK(target) || any;
        if (!any) continue;
        // All picked pieces rise, not just those with a partner. The partner JK found lies above
        // every picked level, so it is not among them and keeps its own.
        for (QV_Tile* t : picked) t->MyObj->SetLvl(target);
        return;
    }
}

}  // namespace fourteen
