// The arcade level's goals, shown in three places: the level information panel (the piece aimed at
// and how many), the board's top bar and the board's panels (the piece and the progress toward it,
// in labels "LevelTask" + the goal's position that the goal counting refreshes).
#include "engine/scene_loader.h"
#include "engine/world.h"
#include "progression/qv_adven.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
constexpr int kPieceLevels = 14;

// The entry's first widget of that kind, itself first, then depth first (shown or not).
template <class T>
T* First(Obj o) {
    if (!o) return nullptr;
    const std::vector<T*> all = o->GetComponentsInChildren<T>(true);
    return all.empty() ? nullptr : all.front();
}
}  // namespace

void QV_MenuInGame::Tas() {
    ClearGoals(LvlTaskPanel);
    ClearGoals(TaskNowLvl);
    for (Obj p : LvlTaskInGamePanel) ClearGoals(p);
    const QV_Adven* adven = Adven_script.get();
    const int size = static_cast<int>(ColumnSize().x / 20);
    const auto& goals = adven ? adven->LevelNow.Tasks : std::vector<QV_Adven::TaskAD>{};
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const QV_Adven::TaskAD& g = goals[i];
        const int piece = static_cast<int>(g.target_ADven);
        if (LvlTaskPanel && TaskLvlPrefab) {
            Obj entry = Instantiate(*TaskLvlPrefab, {}, {}, LvlTaskPanel);
            if (Text* t = First<Text>(entry)) {
                t->text = std::to_string(g.Target);
                t->maxSize = size;
                LegibleText(t->gameObject().self());
            }
            if (Image* img = First<Image>(entry)) img->sprite = SPP(piece);
        }
        InGame(TaskNowLvl, static_cast<int>(i), piece);
        for (Obj p : LvlTaskInGamePanel) InGame(p, static_cast<int>(i), piece);
    }
    if (QV_TextGame* t = TextGame_script.get())
        for (const char* key : {"LevelNow", "LevelMove", "LevelTask", "Move", "GoalWords"})
            t->TextUpdate(key);
}

void QV_MenuInGame::InGame(Obj parent, int i, int im) {
    if (!parent || !TargetTaskLvPrefab) return;
    Obj entry = Instantiate(*TargetTaskLvPrefab, {}, {}, parent);
    if (Text* t = First<Text>(entry)) {
        t->maxSize = static_cast<int>(ColumnSize().x / 20);
        t->gameObject().name = std::string(N::LevelTaskText) + std::to_string(i);
        if (QV_TextGame* text = TextGame_script.get()) text->AllTextGame.emplace_back(t);
        LegibleText(t->gameObject().self());
    }
    if (Image* img = First<Image>(entry)) img->sprite = SPP(im);
}

void QV_MenuInGame::CloseTas() {
    ClearGoals(LvlTaskPanel);
    ClearGoals(TaskNowLvl);
    for (Obj p : LvlTaskInGamePanel) ClearGoals(p);
}

// Every entry goes, and its label leaves the refresh list first.
void QV_MenuInGame::ClearGoals(Obj parent) {
    if (!parent) return;
    QV_TextGame* text = TextGame_script.get();
    for (Obj entry : parent->Children()) {
        if (Text* t = First<Text>(entry); t && text) std::erase(text->AllTextGame, Ref<Text>(t));
        Destroy(entry);
        entry->SetActive(false);  // out of the grid at once; gone at the end of the frame
    }
}

const Sprite* QV_MenuInGame::SPP(int n) const {
    if (Contollers.empty()) return nullptr;
    // "1o" is also in "11o": the lowest index that matches is the piece's own picture. A goal on
    // any level (0) names no piece: "0o" would find "10o".
    const Sprite* found = nullptr;
    if (n >= 1 && n <= kPieceLevels) {
        const std::string key = std::to_string(n) + "o";
        for (std::size_t k = 1; k < Contollers.size() && !found; ++k)
            if (Contollers[k] && Contollers[k]->name.find(key) != std::string::npos) found = Contollers[k];
    }
    return found ? found : Contollers.front();
}

}  // namespace fourteen
