#include "tools/bot/bot.h"

#include <algorithm>
#include <sstream>

#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/screen_dump.h"
#include "engine/ui.h"
#include "progression/qv_adven.h"
#include "services/advert_service.h"
#include "ui/qv_menu_in_game.h"
#include "ui/ui_action.h"

namespace fourteen {
namespace {
constexpr float kShadowFull = 0.9f;               // an armed item takes taps once the shadow stands here
constexpr int kPanelFrames = 180;                 // the end panels open within this many frames
constexpr int kRefusalsAllowed = 3;               // taps in a row on mergeable pieces that start nothing
constexpr std::string_view kContinueVideo = "2";  // the video reward that continues a lost board

const char* StatusName(GameStatus s) {
    static constexpr const char* names[] = {
        "Menu",       "Play",   "Pausa",         "Restart",    "Gameover",     "generalmerge",
        "Nostandart", "Save",   "proverkamerge", "provermove", "ProverkaDrop", "Drop",
        "NewN",       "DelNum", "Swap",          "Win",        "Cancel"};
    const auto i = static_cast<std::size_t>(s);
    return i < std::size(names) ? names[i] : "?";
}

QV_MenuInGame* Menu() { return QV_Player::MenuInGame_script.get(); }

bool PanelOpen(const char* name) {
    QV_MenuInGame* m = Menu();
    return m && m->PanelShown(name);
}

// The open goals of the arcade level in play and its moves left.
bot::LevelNeeds NeedsOf(const QV_Adven& adven) {
    bot::LevelNeeds n;
    for (const QV_Adven::TaskAD& t : adven.LevelNow.Tasks) {
        const int level = static_cast<int>(t.target_ADven);
        if (t.Completed || level < 0 || level > 14) continue;
        (t.typeADven == TypeADven::Merge ? n.merges : n.collect)[level] += std::max(0, t.Target - t.Progress);
    }
    n.movesLeft = adven.LevelNow.Move;
    return n;
}

int PieceCount(const bot::BoardModel& b, int level = 0) {
    return static_cast<int>(std::count_if(b.levels.begin(), b.levels.end(),
                                          [&](int l) { return level == 0 ? l >= 1 : l == level; }));
}
}  // namespace

Bot::Bot(Engine& engine, BotConfig config)
    : engine_(engine),
      config_(config),
      dice_(config.seed ^ 0x5DEECE66Dull),
      level_(config.level),
      errands_(engine) {}

std::string Bot::Summary() const {
    std::ostringstream s;
    s << "moves " << stats_.moves << ", score " << stats_.bestScore << ", max level " << stats_.maxLevel
      << ", games " << stats_.games << ", frames " << stats_.frames << " (merges " << stats_.merges
      << ", undos " << stats_.undos << ", deletes " << stats_.deletes << ", swaps " << stats_.swaps
      << ", level-ups " << stats_.levelUps << ", boosters " << stats_.boosters << ", continues "
      << stats_.continues << ", restarts " << stats_.restarts << ", wins " << stats_.wins << ", losses "
      << stats_.losses << ", longest move " << stats_.longestMove << " frames)";
    return s.str();
}

void Bot::Enter(Phase p) {
    phase_ = p;
    phaseFrames_ = 0;
    if (p == Phase::Idle) thinkLeft_ = config_.thinkSeconds;
}

void Bot::Fault(const std::string& what) {
    faults_.push_back("frame " + std::to_string(stats_.frames) + ": " + what);
    Log::Warning("bot: " + what);
}

void Bot::BeforeFrame() {
    ++stats_.frames;
    QV_GameManager* gm = QV_Player::GameManager_script.get();
    QV_Grid* grid = QV_Player::Grid_script.get();
    if (release_) {
        engine_.PointerEvent(RawPointer::Kind::Release, *release_);
        release_.reset();
        const bool chosen = expectChange_;  // a merge or an item button, not a cell an item asked for
        expectChange_ = false;
        if (chosen && gm && gm->Game_status == GameStatus::Play) {
            // A merge tap counts toward a fault; an item button that does nothing is left alone.
            if (pendingItem_)
                disabledItems_ |= 1u << static_cast<int>(*pendingItem_);
            else if (++refusedTaps_ > kRefusalsAllowed)
                Fault("taps on mergeable pieces start no merge (" + std::to_string(refusedTaps_) +
                      " in a row)");
            pendingItem_.reset();
            return Enter(Phase::Idle);
        }
        if (chosen) Count();
        return Enter(afterRelease_);
    }
    if (errands_.Busy()) {
        errands_.BeforeFrame();
        // Back to the board: through the menus after a trip to them, else on the board as it is.
        if (!errands_.Busy()) Enter(offBoard_ ? Phase::Starting : Phase::Settling);
        return;
    }
    // A video takes the whole screen: the bot watches it to its end, and no phase runs out meanwhile.
    if (Adverts().Showing()) return;
    ++phaseFrames_;
    if (!gm && phase_ == Phase::Starting) return PassTitle();
    if (!gm || !grid) return;
    switch (phase_) {
        case Phase::Starting:
            // A stored board without a merge opens its end panels at once.
            if (gm->Game_status == GameStatus::Play)
                StartMode();
            else if (gm->Game_status == GameStatus::Gameover &&
                     (PanelOpen("Chance") || PanelOpen("NoChance")))
                Enter(Phase::Ending);
            else
                ThroughTheMenus();
            break;
        case Phase::Idle:
            OnIdle(*gm, *grid);
            break;
        case Phase::Settling:
            OnSettling(*gm);
            break;
        case Phase::Armed:
            OnArmed(*gm, *grid);
            break;
        case Phase::Ending:
            OnEnding(*gm);
            break;
        case Phase::Winning:
            OnWinning(*gm);
            break;
        case Phase::Release:
            break;
    }
}

// A returning player's game opens on the title: on to the main menu and into an Infinity game.
void Bot::ThroughTheMenus() {
    QV_MenuInGame* m = Menu();
    if (!m) return;
    const std::string screen = m->ShownScreen();
    const char* next = screen == "Load" ? "Close=Load" : screen == "MainMenu" ? "Open=RecordGame" : nullptr;
    Obj b = next ? m->FindBttn(next) : Obj{};
    auto* button = b ? b->GetComponent<Button>() : nullptr;
    if (button && button->interactable && b->ActiveInHierarchy()) {
        afterRelease_ = Phase::Starting;
        Press(b);
    }
}

// The first board is the Infinity one the game enters (by itself at the first start, or through
// the menus); the other modes start on it.
void Bot::StartMode() {
    QV_GameManager& gm = *QV_Player::GameManager_script;
    countMove_ = false;
    if (config_.mode == GameMode::Record) {
        gm.Game_status = GameStatus::Pausa;  // as while a menu is over the board
        gm.Game_Mode = GameMode::Record;
        gm.Restarted();
        gm.StartRoutine(gm.Play(1));
    } else if (config_.mode == GameMode::Arcade) {
        return NextArcadeLevel(gm, level_);
    }
    Enter(Phase::Settling);
}

void Bot::NextArcadeLevel(QV_GameManager& gm, int level) {
    QV_Adven* adven = QV_Player::Adven_script.get();
    if (adven && adven->ADven.levels.empty()) adven->LoadTable();
    // Arcade levels are 1 and up (entry 0 is the board of the other modes); past the last, level 1.
    const int count = adven ? static_cast<int>(adven->ADven.levels.size()) - 1 : 0;
    level_ = count > 0 ? 1 + ((level - 1) % count + count) % count : level;
    // No taps on the old board; an end panel closing over a paused game resumes it, where over a
    // lost one it would leave for the level list.
    gm.Game_status = GameStatus::Pausa;
    if (QV_MenuInGame* m = Menu()) {
        // Past the end panels at once, as the level tool does: none of their buttons' ways on.
        for (const char* p : {"Chance", "NoChance", "GameOver", "Win"})
            if (PanelOpen(p)) m->CloseANIM(p);
        m->Darken(m->Black, false);
        m->Chance = m->Chance2 = false;
        m->statusMain = QV_MenuInGame::StatusMain::Close;
    }
    gm.ArcadeTestLevel(level_);
    movesOnLevel_ = 0;
    continued_ = false;
    boosterOnBoard_ = false;
    if (dice_.Unit() < config_.boosterChance && QV_Player::Player.Item_UP >= 1) {
        gm.Boost();
        boosterOnBoard_ = true;
        boosterDue_ = engine_.world().Total() + 4.5;  // it acts 4 s after it is bought
        ++stats_.boosters;
    }
    countMove_ = false;
    Enter(Phase::Settling);
}

void Bot::OnIdle(QV_GameManager& gm, QV_Grid& grid) {
    if (gm.Game_status != GameStatus::Play) return Enter(Phase::Settling);
    if (engine_.world().Total() < boosterDue_) return;  // a bought booster is about to change the board
    // The darkening of a panel just closed still lies over the board (and takes its taps).
    if (QV_MenuInGame* m = Menu(); m && m->Black && m->Black->ActiveSelf()) return;
    if (thinkLeft_ > 0) {
        thinkLeft_ -= engine_.world().Delta();
        return;
    }
    if (config_.errandChance > 0 && dice_.Unit() < config_.errandChance) {
        // The way out of a game leads to the main menu from Infinity boards only.
        const bool toMenu = gm.Game_Mode == GameMode::Infinity;
        const int kinds = static_cast<int>(std::size(kErrands)) - (toMenu ? 0 : 1);
        const Errand errand =
            config_.errand ? *config_.errand : kErrands[static_cast<std::size_t>(dice_.Below(kinds))];
        if (errand != Errand::MenuRewards || toMenu) {
            offBoard_ = errand == Errand::MenuRewards;
            if (errand == Errand::Restart) continued_ = false;
            return errands_.Begin(errand, dice_.Below(100), gm.Game_Mode == GameMode::Arcade);
        }
    }
    if (gm.Game_Mode == GameMode::Arcade && config_.arcadeMoves > 0 && movesOnLevel_ >= config_.arcadeMoves) {
        ++stats_.games;
        return NextArcadeLevel(gm, level_ + 1);
    }
    if (PlaysForGoals(gm)) {
        if (config_.itemChance > 0 && TryGoalItem(grid)) return;
    } else if (dice_.Unit() < config_.itemChance && TryItem(gm, grid)) {
        return;
    }
    Merge(grid);
}

bool Bot::PlaysForGoals(const QV_GameManager& gm) const {
    const QV_Adven* adven = QV_Player::Adven_script.get();
    return config_.profile == BotProfile::Goals && gm.Game_Mode == GameMode::Arcade && adven &&
           !adven->LevelNow.Tasks.empty();
}

// A level out of moves is continued when it is nearly won: a step or two, or a fifth of it, to go.
bool Bot::NearlyWon() const {
    const QV_Adven* adven = QV_Player::Adven_script.get();
    if (!adven) return false;
    int total = 0;
    for (const QV_Adven::TaskAD& t : adven->LevelNow.Tasks) total += t.Target;
    return NeedsOf(*adven).NearlyMet(total);
}

// With fewer moves left than goal steps, a swap that makes a goal's piece at once is worth its item.
bool Bot::TryGoalItem(QV_Grid& grid) {
    const bot::LevelNeeds needs = NeedsOf(*QV_Player::Adven_script);
    if (!needs.ShortOfMoves()) return false;
    if (QV_Player::Player.Item_Swap < 1 || (disabledItems_ & (1u << static_cast<int>(Item::Swap))))
        return false;
    bot::BoardModel board = bot::BoardModel::FromGrid(grid);
    bot::Cell a, z;
    if (!bot::BestSwap(board, a, z)) return false;
    const int la = board.Level(a.column, a.row), lz = board.Level(z.column, z.row);
    board.Set(a.column, a.row, lz);
    board.Set(z.column, z.row, la);
    const int made =
        std::max(bot::MergeLevel(board, a.column, a.row), bot::MergeLevel(board, z.column, z.row));
    if (needs.merges[made] <= 0 && needs.merges[0] <= 0) return false;
    Obj button = ActionButton("ItemSwap");
    if (!button || !Press(button)) {
        disabledItems_ |= 1u << static_cast<int>(Item::Swap);
        return false;
    }
    pendingItem_ = Item::Swap;
    swapTaps_ = 0;
    expectChange_ = true;
    countMove_ = true;
    afterRelease_ = Phase::Armed;
    return true;
}

void Bot::Merge(QV_Grid& grid) {
    // The game's own answer decides what can merge; the planner only orders the candidates.
    const bot::BoardModel board = bot::BoardModel::FromGrid(grid);
    std::vector<bot::Cell> candidates;
    for (const auto& t : grid.Tiles)
        if (t && t->MyMerge && t->MyObj) candidates.push_back({t->Mybox.column, t->Mybox.row});
    if (candidates.empty()) return Fault("the board is in Play with no mergeable piece");
    bot::Cell pick = candidates[static_cast<std::size_t>(dice_.Below(static_cast<int>(candidates.size())))];
    if (dice_.Unit() >= config_.wanderChance) {
        const QV_GameManager* gm = QV_Player::GameManager_script.get();
        const std::vector<bot::Choice> ranked =
            gm && PlaysForGoals(*gm) ? bot::RankForGoals(board, NeedsOf(*QV_Player::Adven_script))
                                     : bot::RankMerges(board);
        for (const bot::Choice& c : ranked)
            if (std::any_of(candidates.begin(), candidates.end(), [&](const bot::Cell& k) {
                    return k.column == c.cell.column && k.row == c.cell.row;
                })) {
                pick = c.cell;
                break;
            }
    }
    if (!PressCell(grid, pick)) return Fault("no screen position for a mergeable cell");
    pendingItem_.reset();
    expectChange_ = true;
    countMove_ = true;
    afterRelease_ = Phase::Settling;
}

bool Bot::TryItem(QV_GameManager& gm, QV_Grid& grid) {
    const bot::BoardModel board = bot::BoardModel::FromGrid(grid);
    const Player_Save& p = QV_Player::Player;
    struct Option {
        Item item;
        const char* call;
        bool ready;
    } options[] = {
        {Item::Undo, "ItemCancel", gm.Move >= 1 && p.Item_Cancel >= 1},
        {Item::Delete, "ItemDel", p.Item_Del >= 1 && PieceCount(board) >= 1},
        {Item::Swap, "ItemSwap", p.Item_Swap >= 1 && PieceCount(board) >= 2},
        {Item::LevelUp, "ItemUP", p.Item_UP >= 1 && PieceCount(board, 1) >= 1},
    };
    std::vector<const Option*> ready;
    for (const Option& o : options)
        if (o.ready && !(disabledItems_ & (1u << static_cast<int>(o.item)))) ready.push_back(&o);
    if (ready.empty()) return false;
    const Option& o = *ready[static_cast<std::size_t>(dice_.Below(static_cast<int>(ready.size())))];
    Obj button = ActionButton(o.call);
    if (!button || !Press(button)) {
        // A scene without this button: play on without the item.
        disabledItems_ |= 1u << static_cast<int>(o.item);
        return false;
    }
    pendingItem_ = o.item;
    swapTaps_ = 0;
    expectChange_ = true;
    countMove_ = true;
    afterRelease_ = o.item == Item::Delete || o.item == Item::Swap ? Phase::Armed : Phase::Settling;
    return true;
}

// A tap that took: a merge, or an item's button.
void Bot::Count() {
    refusedTaps_ = 0;
    if (!pendingItem_) {
        ++stats_.merges;
        return;
    }
    switch (*pendingItem_) {
        case Item::Undo:
            ++stats_.undos;
            break;
        case Item::Delete:
            ++stats_.deletes;
            break;
        case Item::Swap:
            ++stats_.swaps;
            break;
        case Item::LevelUp:
            ++stats_.levelUps;
            break;
    }
    pendingItem_.reset();
}

void Bot::OnArmed(QV_GameManager& gm, QV_Grid& grid) {
    const GameStatus s = gm.Game_status;
    if (s != GameStatus::DelNum && s != GameStatus::Swap) return Enter(Phase::Settling);
    QV_MenuInGame* menu = Menu();
    if (!menu || menu->ShadowAlpha() != kShadowFull) {
        if (phaseFrames_ == kPanelFrames) Fault("the board shadow of an armed item does not settle");
        return;
    }
    const bot::BoardModel board = bot::BoardModel::FromGrid(grid);
    bot::Cell target;
    if (s == GameStatus::DelNum) {
        if (!bot::BestDelete(board, target))
            return Fault("the delete item is armed on a board without pieces");
        afterRelease_ = Phase::Settling;
    } else if (swapTaps_ == 0) {
        if (!bot::BestSwap(board, swapFirst_, swapSecond_)) {
            // Nothing to gain: exchange two different pieces anyway, as the item is spent.
            std::vector<bot::Cell> pieces;
            for (int r = 1; r <= board.height; ++r)
                for (int c = 1; c <= board.width; ++c)
                    if (board.Level(c, r) >= 1) pieces.push_back({c, r});
            if (pieces.size() < 2)
                return Fault("the swap item is armed on a board with fewer than two pieces");
            const int a = dice_.Below(static_cast<int>(pieces.size()));
            const int b =
                (a + 1 + dice_.Below(static_cast<int>(pieces.size()) - 1)) % static_cast<int>(pieces.size());
            swapFirst_ = pieces[static_cast<std::size_t>(a)];
            swapSecond_ = pieces[static_cast<std::size_t>(b)];
        }
        target = swapFirst_;
        afterRelease_ = Phase::Armed;
    } else if (swapTaps_ == 1) {
        target = swapSecond_;
        afterRelease_ = Phase::Settling;
    } else {
        return Enter(Phase::Settling);
    }
    if (!PressCell(grid, target)) return Fault("no screen position for the cell an item chose");
    ++swapTaps_;
}

void Bot::OnSettling(QV_GameManager& gm) {
    switch (gm.Game_status) {
        case GameStatus::Play:
            return Settled(gm);
        case GameStatus::Gameover:
            if (PanelOpen("Chance") || PanelOpen("NoChance")) return Enter(Phase::Ending);
            break;
        case GameStatus::Win:
            return Enter(Phase::Winning);
        default:
            break;
    }
    if (phaseFrames_ == config_.settleFrames)
        Fault(std::string("a move has not settled after ") + std::to_string(phaseFrames_) +
              " frames (status " + StatusName(gm.Game_status) + ")");
}

void Bot::Settled(QV_GameManager& gm) {
    if (countMove_) {
        ++stats_.moves;
        ++movesOnLevel_;
        stats_.longestMove = std::max(stats_.longestMove, phaseFrames_);
    }
    countMove_ = false;
    stats_.bestScore = std::max(stats_.bestScore, gm.Score);
    if (QV_Grid* grid = QV_Player::Grid_script.get())
        for (const auto& t : grid->Tiles)
            if (t && t->MyObj) stats_.maxLevel = std::max(stats_.maxLevel, t->MyObj->Lvl());
    Enter(Phase::Idle);
}

void Bot::OnEnding(QV_GameManager& gm) {
    if (gm.Game_status != GameStatus::Gameover) return Enter(Phase::Settling);
    stats_.bestScore = std::max(stats_.bestScore, gm.Score);
    countMove_ = false;
    afterRelease_ = Phase::Settling;
    if (phaseFrames_ == 1 && PanelOpen("Chance")) ++stats_.losses;
    // As a player, the bot waits for the panel to take presses.
    if (!DeclineButton() && !ActionButton("Restarted") && !ActionButton("BackIdslvl")) {
        if (phaseFrames_ == kPanelFrames) Fault("the end of the game offers no button");
        return;
    }
    // The continue of a level out of moves, 25 more, costs 5 coins (without them its button opens
    // the shop); a board without a merge is continued by a video, while one is ready.
    const bool arcade = gm.Game_Mode == GameMode::Arcade;
    Obj go = ActionButton("ContinueMove");
    if (go && QV_Player::Player.Coin < 5) go = {};
    if (!go) go = ActionButton("RRRR", kContinueVideo);
    const bool worth = !PlaysForGoals(gm) || NearlyWon();
    if (!continued_ && config_.continues && worth && go && Press(go)) {
        continued_ = true;
        ++stats_.continues;
        return;
    }
    if (arcade) {
        // A level is tried twice (or for its share of moves), then the next one has its turn.
        ++stats_.games;
        if (config_.arcadeMoves > 0 || attempts_ >= 1) {
            attempts_ = 0;
            return NextArcadeLevel(gm, level_ + 1);
        }
        ++attempts_;
        ++stats_.restarts;
        return NextArcadeLevel(gm, level_);
    }
    // Without the continue on offer, the offer is declined first; the restart is on the next panel.
    if (Obj decline = DeclineButton(); decline && !ActionButton("Restarted")) {
        Press(decline);
        return;
    }
    Obj again = ActionButton("Restarted");
    if (!again || !Press(again)) {
        if (phaseFrames_ == kPanelFrames) Fault("the panel \"Chance\" offers no way to restart");
        return;
    }
    ++attempts_;
    ++stats_.restarts;
    ++stats_.games;
    continued_ = false;
    boosterOnBoard_ = false;
    movesOnLevel_ = 0;
}

void Bot::OnWinning(QV_GameManager& gm) {
    // The win panel pauses the board when it opens.
    if (gm.Game_status != GameStatus::Win && !PanelOpen("Win")) return Enter(Phase::Settling);
    // The win routine counts the moves left into the score, then waits a second for its panel.
    QV_Adven* adven = QV_Player::Adven_script.get();
    if (adven && adven->LevelNow.Move != 0) {
        winWait_ = 0;
        return;
    }
    if (++winWait_ < 90) return;
    winWait_ = 0;
    ++stats_.wins;
    ++stats_.games;
    stats_.bestScore = std::max(stats_.bestScore, gm.Score);
    attempts_ = 0;
    NextArcadeLevel(gm, level_ + 1);
}

// The first scene: the bot goes straight to the game through the title's button, as a player may.
void Bot::PassTitle() {
    Obj play = ReadyButton(engine_, "Open=Game");
    if (!play) return;
    afterRelease_ = Phase::Starting;
    Press(play);
}

bool Bot::Press(Obj target) {
    if (target->IsUI()) engine_.Layout();  // a button's centre comes from the layout pass
    const auto at = engine_.ScreenCenter(target);
    if (!at) return false;
    engine_.PointerEvent(RawPointer::Kind::Move, *at);
    engine_.PointerEvent(RawPointer::Kind::Press, *at);
    release_ = *at;
    phase_ = Phase::Release;
    return true;
}

bool Bot::PressCell(const QV_Grid& grid, bot::Cell c) {
    QV_Tile* t = grid.At(c.column, c.row);
    return t && Press(t->object());
}

// The shown button that declines the continue offer.
Obj Bot::DeclineButton() const {
    QV_MenuInGame* m = Menu();
    Obj b = m ? m->FindBttn("GameOver") : Obj{};
    auto* button = b ? b->GetComponent<Button>() : nullptr;
    return button && button->interactable && b->ActiveInHierarchy() ? b : Obj{};
}

// The active, interactable button whose action has this name (and argument, when one is given).
Obj Bot::ActionButton(const std::string& call, std::string_view arg) const {
    Obj found;
    engine_.world().ForEachObject(
        [&](GameObject& g) {
            if (found) return;
            auto* a = g.GetComponent<UiAction>();
            auto* b = g.GetComponent<Button>();
            if (a && b && a->call == call && (arg.empty() || a->arg == arg) && b->interactable &&
                g.ActiveInHierarchy())
                found = g.self();
        },
        false);
    return found;
}

}  // namespace fourteen
