/*
 * Runs one arcade level on a working copy of its table entry, so play leaves the loaded table
 * alone. Selecting or resetting makes a fresh copy; merges and collections then pass through
 * ADvenP, and their undos through ADvenM. Both recompute the stars from the game manager's score,
 * so the score has to be current before they are called. Menu, labels and game manager are looked
 * up at each use and may be absent.
 */
#include "progression/qv_adven.h"

#include <algorithm>

#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "engine/log.h"
#include "progression/data_table.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen {
namespace {
void Refresh(const char* key) {
    if (QV_TextGame* t = QV_Player::TextGame_script.get()) t->TextUpdate(key);
}
constexpr int kContinueMoves = 25;
}  // namespace

void QV_Adven::Register() { Adven_script = Ref<QV_Adven>(this); }

void QV_Adven::Start() { LoadTable(); }

// Reads into a local table, so a failed or empty read leaves ADven as it was. True means at least
// one level, which the clamp in TargetLevelNow and front() in BoardOfEntryZero need.
bool QV_Adven::LoadTable() {
    CreatAdven table;
    if (!LoadDataTable("Adven", table)) return false;
    if (table.levels.empty()) {
        Log::Error("Adven: the table holds no level");
        return false;
    }
    ADven = std::move(table);
    return true;
}

QV_Adven::Level QV_Adven::WorkingCopy(const Level& entry) {
    Level copy;
    copy.GridType = entry.GridType;
    copy.MaxMove = entry.MaxMove;
    // The moves come from MaxMove, so copying a half-played level also restarts it: MaxMove 20
    // with Move 3 gives 20 again.
    copy.Move = entry.MaxMove;
    for (const TaskAD& t : entry.Tasks)
        copy.Tasks.push_back({t.typeADven, t.target_ADven, t.Target, false, 0});
    copy.Type_Tiles = entry.Type_Tiles;
    for (const Star& s : entry.Stars) copy.Stars.push_back({s.Score, false});
    return copy;
}

void QV_Adven::TargetLevelNow(int i) {
    if (ADven.levels.empty() && !LoadTable()) return;
    const int k = std::clamp(i, 0, static_cast<int>(ADven.levels.size()) - 1);
    if (GameManager_script) GameManager_script->LevelNow = k;
    LevelNow = WorkingCopy(ADven.levels[static_cast<std::size_t>(k)]);
    if (k != 0) Reset();
}

void QV_Adven::Reset() {
    QV_GameManager* gm = GameManager_script.get();
    if (gm) gm->Score = 0;
    const int k = gm ? gm->LevelNow : 0;
    // A level number outside the table restarts the copy already in play from its own targets and
    // MaxMove.
    if (k >= 0 && k < static_cast<int>(ADven.levels.size()))
        LevelNow = WorkingCopy(ADven.levels[static_cast<std::size_t>(k)]);
    else
        LevelNow = WorkingCopy(LevelNow);
    StarProgressFill(TopScore());
    TaskFail = false;
    TaskComplet = false;
    Refresh("Move");
    Refresh("LevelTask");
}

void QV_Adven::BoardOfEntryZero() {
    if (ADven.levels.empty() && !LoadTable()) return;
    LevelNow = WorkingCopy(ADven.levels.front());
}

Target_ADven QV_Adven::Num(int i) {
    // Level 0, a cell without a piece, becomes -1 and not 0, because 0 is All and would advance
    // the goals for any level.
    return i >= 1 && i <= 14 ? static_cast<Target_ADven>(i) : static_cast<Target_ADven>(-1);
}

int QV_Adven::TopScore() const { return LevelNow.Stars.size() >= 3 ? LevelNow.Stars[2].Score : 0; }

int QV_Adven::StarsWon() const {
    int won = 0;
    for (std::size_t k = 0; k < LevelNow.Stars.size() && k < 3; ++k) won += LevelNow.Stars[k].starm;
    return won;
}

void QV_Adven::MergeTarget(QV_Tile& tile) {
    const int n = tile.MyObj ? tile.MyObj->Lvl() : 0;
    // Two passes: a merge to level 5 advances the Lvl_5 goals and then the All goals by one each.
    ADvenP(TypeADven::Merge, Num(n), 1);
    ADvenP(TypeADven::Merge, Target_ADven::All, 1);
    LevelNow.Move -= 1;
    const QV_GameManager* gm = GameManager_script.get();
    // Level 0 (the board of the other modes) never runs out.
    if (LevelNow.Move == 0 && gm && gm->LevelNow >= 1) TaskFail = true;
    Refresh("Move");
}

void QV_Adven::SborTargetLvl(QV_Tile& tile) {
    // Collect goals count by level only: a collect goal for any level never advances.
    ADvenP(TypeADven::Sbor, Num(tile.MyObj ? tile.MyObj->Lvl() : 0), 1);
}

void QV_Adven::ADvenP(TypeADven typeADven, Target_ADven target_ADven, int Plusprogress) {
    int completed = 0;
    for (TaskAD& goal : LevelNow.Tasks) {
        // Completed goals are skipped here but still counted below, so one pass covers the whole
        // level. A goal of 3 at progress 2 reaches 3 on a match and closes.
        if (!goal.Completed && goal.typeADven == typeADven) {
            if (goal.target_ADven == target_ADven) goal.Progress += Plusprogress;
            if (goal.Progress >= goal.Target) {
                goal.Progress = goal.Target;
                goal.Completed = true;
            }
        }
        completed += goal.Completed;
    }
    StarComp();
    // Without goals this compares 0 with 0, so the first event completes the level.
    TaskComplet = completed == static_cast<int>(LevelNow.Tasks.size());
    Refresh("LevelTask");
    StarProgressFill(TopScore());
}

void QV_Adven::MergeCancel(int i) {
    ADvenM(TypeADven::Merge, Num(i), 1);
    ADvenM(TypeADven::Merge, Target_ADven::All, 1);
    LevelNow.Move += 1;
    Refresh("Move");
}

void QV_Adven::SborCancel(int i) { ADvenM(TypeADven::Sbor, Num(i), 1); }

void QV_Adven::ADvenM(TypeADven typeADven, Target_ADven target_ADven, int Minusprogress) {
    // Undo reopens a goal but leaves both flags as they are.
    for (TaskAD& goal : LevelNow.Tasks)
        if (goal.typeADven == typeADven && goal.target_ADven == target_ADven) {
            goal.Completed = false;
            goal.Progress -= Minusprogress;
        }
    StarComp();
    StarProgressFill(TopScore());
    Refresh("LevelTask");
}

void QV_Adven::Continue() {
    LevelNow.Move += kContinueMoves;
    TaskFail = false;
    Refresh("Move");
}

void QV_Adven::StarComp() {
    const int score = GameManager_script ? GameManager_script->Score : 0;
    // Set from the score each time, so a star goes out again if the score has dropped below it.
    for (Star& s : LevelNow.Stars) s.starm = score >= s.Score;
}

// The arcade score bar: the score toward the top star, and the stars already reached.
void QV_Adven::StarProgressFill(int targetscore) {
    QV_MenuInGame* menu = MenuInGame_script.get();
    if (!menu) return;
    const int score = GameManager_script ? GameManager_script->Score : 0;
    // A top score of 0 leaves the bar alone and avoids a division by zero; 150 of 600 fills it to
    // 0.25.
    if (targetscore > 0) menu->SetStarProgress(static_cast<float>(score) / static_cast<float>(targetscore));
    for (int k = 0; k < 3 && k < static_cast<int>(LevelNow.Stars.size()); ++k)
        menu->ShowStar(k, LevelNow.Stars[static_cast<std::size_t>(k)].starm);
}

Type_Tiles QV_Adven::WhyType(const std::string& i) const {
    const auto& cells = LevelNow.Type_Tiles;
    const auto it =
        std::find_if(cells.begin(), cells.end(), [&](const Type_Tiles& t) { return t.name == i; });
    return it != cells.end() ? *it : Type_Tiles{};
}

}  // namespace fourteen
