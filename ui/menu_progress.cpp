// The tasks panel and the reward days: each task's done mark and bar, the task window that shows one
// task at a time, the row of keys toward the chest (or the chest's button once it is full), and the
// daily reward panel's days, taken or to come, with their rewards' pictures.
#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
constexpr float kTaskStep = 0.7f;  // of the column's width: one task
constexpr float kTaskSpeed = 2;    // column widths a second
constexpr int kTaskPages = 3;

void SetShown(Obj o, bool shown) {
    if (o) o->SetActive(shown);
}

// Child 1 of a two-state object shown when `second`, child 0 otherwise.
void TwoStates(Obj o, bool second) {
    if (!o) return;
    SetShown(o->Child(0), !second);
    SetShown(o->Child(1), second);
}
}  // namespace

// ---- tasks ------------------------------------------------------------------------------------

void QV_MenuInGame::TaskProgressFillS() {
    const auto& quests = Player.TaskQuest.QuestP;
    if (Tasks_Panel)
        for (int k = 0; k < Tasks_Panel->ChildCount(); ++k)
            KeyOpen(Tasks_Panel->Child(k),
                    k < static_cast<int>(quests.size()) && quests[static_cast<std::size_t>(k)].Completed);
    const QV_Tasks* tasks = Task_script.get();
    for (const Ref<Image>& bar : TaskProgressFill) {
        Image* img = bar.get();
        if (!img || !tasks) continue;
        const int n = QV_TextGame::Num(img->gameObject().name);
        if (n >= static_cast<int>(tasks->tasks.size())) continue;
        const QV_Tasks::Task& t = tasks->tasks[static_cast<std::size_t>(n)];
        img->fillAmount = t.Max > 0 ? std::clamp(static_cast<float>(t.Progress()) / t.Max, 0.f, 1.f) : 0.f;
    }
    LockQuest();
}

void QV_MenuInGame::KeyOpen(Obj task, bool activ) { TwoStates(task ? task->Child(0) : Obj{}, activ); }

void QV_MenuInGame::LockQuestOp(Obj lockKey, bool activ) { TwoStates(lockKey, activ); }

void QV_MenuInGame::LockQuest() {
    const Task_Quest& q = Player.TaskQuest;
    if (Lock_Panel)
        for (int k = 0; k < Lock_Panel->ChildCount(); ++k)
            LockQuestOp(Lock_Panel->Child(k), k < q.ProgresQuest);
    SetShown(Lock_Panel, !q.QuestComplete);
    SetShown(FindBttn(N::VideoRewardTaskBttn), q.QuestComplete);
    SetShown(FindObj(N::ExclamationTasks), q.QuestComplete);
}

// ---- the task window --------------------------------------------------------------------------

// The strip of task entries under the window, moved one task to the left a page; only the tasks in
// view are shown (nothing clips the others).
void QV_MenuInGame::PlaceTaskWindow() {
    Obj strip = TasksWin_Panel ? TasksWin_Panel->Child(0) : Obj{};
    if (!strip || !strip->IsUI()) return;
    const float W = ColumnSize().x;
    RectTransform& r = strip->Rect();
    r.offsetMin.x = -kTaskStep * W * taskPage_;
    r.offsetMax.x = 2 * kTaskStep * W - kTaskStep * W * taskPage_;
    for (int k = 0; k < strip->ChildCount(); ++k)
        SetShown(strip->Child(k), k >= std::floor(taskPage_) && k <= std::ceil(taskPage_));
    SetShown(FindBttn(N::PrevTask), taskPage_ > 0);
    SetShown(FindBttn(N::NexTask), taskPage_ < kTaskPages - 1);
}

void QV_MenuInGame::PreviousTask() {
    SoundPlay();
    if (taskPage_ > 0) StartRoutine(Nnntask(1));
}

void QV_MenuInGame::NextTask() {
    SoundPlay();
    if (taskPage_ < kTaskPages - 1) StartRoutine(Nnntask(-1));
}

// i = 1: the task before; i = -1: the task after.
Routine QV_MenuInGame::Nnntask(int i) {
    ActivBttn(false);
    const float target = std::round(taskPage_) - static_cast<float>(i);
    for (;;) {
        taskPage_ = MoveTowards(taskPage_, target, kTaskSpeed / kTaskStep * Time::Delta());
        PlaceTaskWindow();
        SetShown(FindBttn(N::PrevTask), target > 0);
        SetShown(FindBttn(N::NexTask), target < kTaskPages - 1);
        if (taskPage_ == target) break;
        co_await NextFrame();
    }
    ActivBttn(true);
}

// ---- reward days ------------------------------------------------------------------------------

void QV_MenuInGame::JJJ() {
    if (!RewardEveryday_Panel) return;
    const int today = Timer_script ? Timer_script->TodaysDay() : -1;
    for (int k = 0; k < RewardEveryday_Panel->ChildCount(); ++k) {
        Obj day = RewardEveryday_Panel->Child(k);
        const bool taken = k < Player.DayReward;
        TwoStates(day ? day->Child(1) : Obj{}, taken);
        JJJJ(day ? day->Child(2) : Obj{}, k);
        // A day taken fades under its check; today's wears the ring.
        if (auto* slab = day ? day->GetComponent<Image>() : nullptr) slab->color.a = taken ? 0.2f : 0.55f;
        SetShown(FindUnder(day, N::TodayMark), k == today);
    }
}

void QV_MenuInGame::JJJJ(Obj entry, int i) {
    const QV_Timer* timer = Timer_script.get();
    if (!entry || !timer || i >= static_cast<int>(timer->rewardDays.RewardDays.size())) return;
    const BoxReward r = NJ(timer->rewardDays.RewardDays[static_cast<std::size_t>(i)].Typereward);
    if (auto* img = entry->GetComponent<Image>()) img->color = r.color;
    if (auto* pic = entry->Child(0) ? entry->Child(0)->GetComponent<Image>() : nullptr)
        pic->sprite = r.sprite;
}

}  // namespace fourteen
