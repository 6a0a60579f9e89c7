#include "progression/qv_adven.h"

#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "engine/log.h"
#include "engine/resources.h"

#include <algorithm>

namespace fourteen {

void QV_Adven::Register() { Adven_script = Ref<QV_Adven>(this); }

Type_Tiles QV_Adven::WhyType(const std::string& i) const {
    const auto& cells = LevelNow.Type_Tiles;
    const auto it =
        std::find_if(cells.begin(), cells.end(), [&](const Type_Tiles& t) { return t.name == i; });
    return it != cells.end() ? *it : Type_Tiles{};
}

void QV_Adven::MergeTarget(QV_Tile&) { ++mergeTargetCalls; }

// The goal counting, continues and the level table come with the arcade levels; these keep the
// working copy consistent meanwhile.
void QV_Adven::Reset() {
    TaskFail = TaskComplet = false;
    LevelNow.Move = LevelNow.MaxMove;
    for (auto& t : LevelNow.Tasks) t.Completed = false, t.Progress = 0;
    for (auto& s : LevelNow.Stars) s.starm = false;
}

void QV_Adven::Continue() {
    TaskFail = false;
    LevelNow.Move += 25;
}

void QV_Adven::StarComp() {
    int score = GameManager_script ? GameManager_script->Score : 0;
    for (auto& s : LevelNow.Stars) s.starm = score >= s.Score;
}

void QV_Adven::SborTargetLvl(QV_Tile& tile) { collected.push_back(tile.MyObj ? tile.MyObj->Lvl() : 0); }

void QV_Adven::SborCancel(int i) { collectCancels.push_back(i); }

void QV_Adven::MergeCancel(int i) { mergeCancels.push_back(i); }

bool QV_Adven::LoadTable() {
    auto text = Resources::Text("Adven");
    if (!text) {
        Log::Error("the arcade level table Adven is missing");
        return false;
    }
    auto r = FromJson<CreatAdven>(*text);
    if (!r.ok()) {
        Log::Error("Adven: " + r.error());
        return false;
    }
    ADven = std::move(r.value());
    return true;
}

QV_Adven::Level QV_Adven::WorkingCopy(const Level& entry) {
    Level copy;
    copy.GridType = entry.GridType;
    copy.MaxMove = entry.MaxMove;
    copy.Move = entry.MaxMove;
    for (const TaskAD& t : entry.Tasks) {
        TaskAD goal;
        goal.typeADven = t.typeADven;
        goal.target_ADven = t.target_ADven;
        goal.Target = t.Target;
        copy.Tasks.push_back(goal);
    }
    copy.Type_Tiles = entry.Type_Tiles;
    for (const Star& s : entry.Stars) copy.Stars.push_back({s.Score, false});
    return copy;
}

void QV_Adven::SelectForTest(int level) {
    if (ADven.levels.empty() && !LoadTable()) return;
    if (ADven.levels.empty()) return;
    const int last = static_cast<int>(ADven.levels.size()) - 1;
    LevelNow = WorkingCopy(ADven.levels[static_cast<std::size_t>(std::clamp(level, 0, last))]);
}

}  // namespace fourteen
