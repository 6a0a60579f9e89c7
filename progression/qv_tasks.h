#pragma once
// The daily tasks: the task table "Tasks", the working copies of the three tasks, and their
// counting during an arcade level; the stored records (the player's TaskQuest) change only when a
// level is won, a task is drawn or the day turns.
#include <array>
#include <vector>

#include "core/qv_player.h"
#include "engine/json_record.h"

namespace fourteen {

class QV_Tile;

enum class Type_Task { Star = 0, LvlUpTask = 1, ItemUsed = 2, MergeTask = 3 };

// 0 NotUsed, 1 All, 2 ... 14 Lvl_2 ... Lvl_14, 15 ... 17 Star_1 ... Star_3, 18 Item_Cancel,
// 19 Item_Del, 20 Item_Swap, 21 ... 24 Two ... Five (pieces merged at once).
enum class Target_Task {
    NotUsed = 0,
    All = 1,
    Lvl_2,
    Lvl_3,
    Lvl_4,
    Lvl_5,
    Lvl_6,
    Lvl_7,
    Lvl_8,
    Lvl_9,
    Lvl_10,
    Lvl_11,
    Lvl_12,
    Lvl_13,
    Lvl_14,
    Star_1 = 15,
    Star_2,
    Star_3,
    Item_Cancel = 18,
    Item_Del = 19,
    Item_Swap = 20,
    Two = 21,
    Three,
    Four,
    Five
};

class QV_Tasks : public QV_Player {
  public:
    struct Tasks {
        Target_Task TargetTask = Target_Task::NotUsed;
        int Max = 0;
    };
    struct KeyTask {
        std::vector<Tasks> StarTask, LvlUpTask, ItemUsedTask, MergeTask;
    };
    struct Create {
        KeyTask OneKey, TwoKey, ThreeKey;
    };
    // The working copy of one task.
    struct Task {
        Target_Task TargetTask = Target_Task::NotUsed;
        Type_Task TypeTask = Type_Task::Star;
        int Max = 0;
        bool Completed = false;
        int progress = 0;
        Task() = default;
        Task(const Tasks& entry, Type_Task type, int progressNow, bool completed)
            : TargetTask(entry.TargetTask),
              TypeTask(type),
              Max(entry.Max),
              Completed(completed),
              progress(progressNow) {}
        int Progress() const { return progress; }
        // Stores the value; at Max (when Max is not 0) the task is completed.
        void Progress(int value);
    };

    Create TasksGame;
    std::array<Task, 3> tasks;

    void Register() override;
    // Its own creation hook (the task table is loaded here), so no first-start check.
    void Awake() override;
    bool LoadTable();

    // Rebuilds the working tasks from the stored records.
    void LoadTask();
    // A merge was made into cell i (its piece already at the new level).
    void NumPro(QV_Tile& i);
    // An item was used (Item_Cancel, Item_Del or Item_Swap).
    void ItemUsed(Target_Task i);
    // An arcade level was won with i stars; then its progress is committed, or dropped on leaving.
    void StarLevel(int i);
    void WinProgress();
    void NoWinProgress();
    // The daily refresh: completed tasks are replaced, every replacement button shown again.
    void NewTaskEveryDat();
    // Replaces the task of slot q (0 to 2) by one of the type no slot holds.
    void NewTask(int q);
    // The replacement button of slot index q: one replacement a slot a day (the stored NewTask
    // flag, cleared by the daily refresh), and none for a completed task.
    void ReplaceTask(int q);
    // One event of this type and target, counted only in Arcade while the chest is not full.
    void Progressing(Type_Task typetask, Target_Task targetTask);

    // The pool of slot i, and the list of type i in a pool (empty for other values).
    const KeyTask& Whykey(int i) const;
    static const std::vector<Tasks>& WhyTT(int i, const KeyTask& keyTask);

  private:
    // The table entry of slot i's stored task; a blank one when the record points past its list.
    Tasks TaskJ(int i) const;
    static Target_Task Num(int i) { return static_cast<Target_Task>(i); }
    static Target_Task Star(int i) { return static_cast<Target_Task>(14 + i); }
    static Target_Task MergeKol(int i) { return static_cast<Target_Task>(i + 20); }
    // "NewTask" n "_Bttn": the replacement button of slot number n.
    void ShowNewTaskButton(int n, bool shown);
    void Changed();
};

FOURTEEN_RECORD(QV_Tasks::Tasks, TargetTask, Max)
FOURTEEN_RECORD(QV_Tasks::KeyTask, StarTask, LvlUpTask, ItemUsedTask, MergeTask)
FOURTEEN_RECORD(QV_Tasks::Create, OneKey, TwoKey, ThreeKey)

}  // namespace fourteen
