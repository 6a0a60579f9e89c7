/*
 * Counts arcade events into three working tasks and moves them to or from the player's stored
 * quest records. LoadTask builds the working copies; during a level NumPro, ItemUsed and StarLevel
 * turn what happened into pairs of type and target, and Progressing adds one to the tasks that
 * match. WinProgress then stores the counts and pays keys, while NoWinProgress puts the stored
 * values back. StarLevel has to run before WinProgress, or the win's stars miss the commit.
 * NewTask writes the record and the working copy together, so the two stay in step.
 */
#include "progression/qv_tasks.h"

#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "engine/log.h"
#include "engine/random.h"
#include "progression/data_table.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen {
namespace {
constexpr int kChestKeys = 8;  // the chest is full above 7 keys
}  // namespace

// Can raise Completed but not clear it, so a caller that wants the flag down sets it first. With
// Max 3, a value of 5 is stored as 3 and completes the task; with Max 0 the value is kept as given
// and completes nothing.
void QV_Tasks::Task::Progress(int value) {
    progress = value;
    if (progress >= Max && Max != 0) {
        progress = Max;
        Completed = true;
    }
}

void QV_Tasks::Register() { Task_script = Ref<QV_Tasks>(this); }

void QV_Tasks::Awake() {
    Register();
    LoadTable();
}

bool QV_Tasks::LoadTable() { return LoadDataTable("Tasks", TasksGame); }

const QV_Tasks::KeyTask& QV_Tasks::Whykey(int i) const {
    // Static because a reference to it is returned. Its lists are empty, which TaskJ and NewTask
    // handle as nothing to pick.
    static const KeyTask none;
    switch (i) {
        case 0:
            return TasksGame.OneKey;
        case 1:
            return TasksGame.TwoKey;
        case 2:
            return TasksGame.ThreeKey;
        default:
            return none;
    }
}

const std::vector<QV_Tasks::Tasks>& QV_Tasks::WhyTT(int i, const KeyTask& keyTask) {
    static const std::vector<Tasks> none;
    switch (i) {
        case 0:
            return keyTask.StarTask;
        case 1:
            return keyTask.LvlUpTask;
        case 2:
            return keyTask.ItemUsedTask;
        case 3:
            return keyTask.MergeTask;
        default:
            return none;
    }
}

QV_Tasks::Tasks QV_Tasks::TaskJ(int i) const {
    const auto& quests = Player.TaskQuest.QuestP;
    if (i < 0 || i >= static_cast<int>(quests.size())) return {};
    const Quest& q = quests[static_cast<std::size_t>(i)];
    const auto& list = WhyTT(q.Type_Task, Whykey(i));
    // The stored index may not fit the loaded table. The blank entry has Max 0, so such a task
    // cannot complete.
    if (q.Task < 0 || q.Task >= static_cast<int>(list.size())) {
        Log::Warning("task slot " + std::to_string(i + 1) + " points past its list; it counts nothing");
        return {};
    }
    return list[static_cast<std::size_t>(q.Task)];
}

void QV_Tasks::ShowNewTaskButton(int n, bool shown) {
    QV_MenuInGame* menu = MenuInGame_script.get();
    if (!menu) return;
    if (Obj b = menu->FindUI("NewTask" + std::to_string(n) + "_Bttn")) b->SetActive(shown);
}

// The task labels and the task panel follow a change of the tasks.
void QV_Tasks::Changed() {
    if (QV_TextGame* text = TextGame_script.get()) {
        text->TextUpdate("TaskText");
        text->TextUpdate("Progress");
    }
    if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->TaskProgressFillS();
}

void QV_Tasks::LoadTask() {
    auto& quests = Player.TaskQuest.QuestP;
    for (int i = 0; i < 3; ++i) {
        // A missing record is added before TaskJ reads it, with the slot index as its type: star,
        // level-up and item tasks in slots 0, 1 and 2. Taking q after the push keeps the reference
        // valid if the vector reallocates.
        if (i >= static_cast<int>(quests.size())) quests.push_back(Quest{.Type_Task = i});
        const Quest& q = quests[static_cast<std::size_t>(i)];
        tasks[static_cast<std::size_t>(i)] =
            Task(TaskJ(i), static_cast<Type_Task>(q.Type_Task), q.Progress, q.Completed);
        ShowNewTaskButton(i + 1, !q.NewTask && !q.Completed);
    }
}

void QV_Tasks::Progressing(Type_Task typetask, Target_Task targetTask) {
    const QV_GameManager* gm = GameManager_script.get();
    if (!gm || gm->Game_Mode != GameMode::Arcade || Player.TaskQuest.QuestComplete) return;
    for (Task& t : tasks) {
        // Targets must match exactly: All is a target of its own, not a wildcard, so NumPro sends
        // a separate event for it.
        if (t.Completed || t.TypeTask != typetask || t.TargetTask != targetTask) continue;
        t.progress += 1;
        if (t.progress >= t.Max && t.Max != 0) {
            t.progress = t.Max;
            t.Completed = true;
        }
    }
}

// A merge raises up to three events. With the piece now at level 5 and two entries in Objs they
// are LvlUpTask with All, LvlUpTask with Lvl_5, and MergeTask with Three (2 + 20 = 22). Objs must
// still hold its entries when this runs, or the merge event is lost.
void QV_Tasks::NumPro(QV_Tile& i) {
    const int n = i.MyObj ? i.MyObj->Lvl() : 0;
    const int k = static_cast<int>(i.Objs.size());
    Progressing(Type_Task::LvlUpTask, Target_Task::All);
    if (n >= 2 && n <= 14) Progressing(Type_Task::LvlUpTask, Num(n));
    if (k >= 1 && k <= 4) Progressing(Type_Task::MergeTask, MergeKol(k));
}

void QV_Tasks::ItemUsed(Target_Task i) { Progressing(Type_Task::ItemUsed, i); }

void QV_Tasks::StarLevel(int i) {
    // A win with no star counts for no star task.
    if (i >= 1 && i <= 3) Progressing(Type_Task::Star, Star(i));
}

void QV_Tasks::WinProgress() {
    Task_Quest& record = Player.TaskQuest;
    for (int a = 1; a <= 3 && a <= static_cast<int>(record.QuestP.size()); ++a) {
        Quest& q = record.QuestP[static_cast<std::size_t>(a - 1)];
        // A slot completed in the record has already been paid; skipping it keeps a later win from
        // granting its keys again.
        if (q.Completed) continue;
        const Task& t = tasks[static_cast<std::size_t>(a - 1)];
        q.Completed = t.Completed;
        q.Progress = t.progress;
        if (q.Completed) {
            Ledger::Grant(Player, Goods::Keys, a, Cause::Task);  // slot a pays a keys
            ShowNewTaskButton(a, false);
        }
    }
    // Once this flag is set, Progressing counts nothing more.
    if (record.ProgresQuest >= kChestKeys) record.QuestComplete = true;
    Changed();
    SaveProgress();
}

void QV_Tasks::NoWinProgress() {
    const auto& quests = Player.TaskQuest.QuestP;
    for (std::size_t i = 0; i < tasks.size() && i < quests.size(); ++i) {
        // The flag is restored first because Progress can only raise it.
        tasks[i].Completed = quests[i].Completed;
        tasks[i].Progress(quests[i].Progress);
    }
    Changed();
    SaveProgress();
}

void QV_Tasks::NewTask(int q) {
    auto& quests = Player.TaskQuest.QuestP;
    if (q < 0 || q > 2 || quests.size() < 3) return;
    // With three different types in the slots, the one type no slot holds.
    int type = Random::Range(0, 3);
    // Slot q's own type counts as used too, so the new task differs in type from the old one. With
    // types 0, 1 and 2 in the slots, draws repeat until 3 comes up; after 64 tries the last draw
    // stands.
    for (int tries = 0; tries < 64; ++tries) {
        bool used = false;
        for (const Quest& s : quests) used = used || s.Type_Task == type;
        if (!used) break;
        type = Random::Range(0, 3);
    }
    const auto& list = WhyTT(type, Whykey(q));
    // Returning before the record is touched leaves the old task whole.
    if (list.empty()) {
        Log::Error("the task table has no task of type " + std::to_string(type) + " for slot " +
                   std::to_string(q + 1));
        return;
    }
    Quest& s = quests[static_cast<std::size_t>(q)];
    s.Type_Task = type;
    s.Task = Random::Range(0, static_cast<int>(list.size()) - 1);
    s.Progress = 0;
    s.Completed = false;
    s.NewTask = true;
    tasks[static_cast<std::size_t>(q)] =
        Task(list[static_cast<std::size_t>(s.Task)], static_cast<Type_Task>(type), 0, false);
    SaveProgress();
    Changed();
}

void QV_Tasks::ReplaceTask(int q) {
    const auto& quests = Player.TaskQuest.QuestP;
    if (q < 0 || q >= static_cast<int>(quests.size())) return;
    const Quest& s = quests[static_cast<std::size_t>(q)];
    if (s.NewTask || s.Completed) {
        ShowNewTaskButton(q + 1, false);
        return;
    }
    NewTask(q);
    ShowNewTaskButton(q + 1, false);
}

void QV_Tasks::NewTaskEveryDat() {
    for (int a = 0; a < 3; ++a) {
        if (tasks[static_cast<std::size_t>(a)].Completed) NewTask(a);
        // NewTask has just marked the slot as replaced. Clearing the flag after the draw keeps the
        // daily refresh from using up the player's own replacement.
        if (a < static_cast<int>(Player.TaskQuest.QuestP.size()))
            Player.TaskQuest.QuestP[static_cast<std::size_t>(a)].NewTask = false;
        ShowNewTaskButton(a + 1, true);
    }
}

}  // namespace fourteen
