// Daily tasks: what each kind counts, only in Arcade, committed by a win and dropped on leaving,
// the keys and the chest, new tasks and the daily refresh, and the task table itself.
#include <set>

#include "items_fixture.h"

namespace fourteen::testing_board {
namespace {

using TT = Target_Task;
using Ty = Type_Task;

// A task lives in two places: `tasks->tasks` holds the running progress of the attempt, and
// `record.QuestP` holds what is stored. LoadTask copies the stored state into the running one, and
// WinProgress commits the other way. The tests change one side and check when the other follows.
class DailyTasks : public ItemsBoard {
  protected:
    QV_Tasks* tasks = nullptr;
    // A reference to the player's own record, so assigning to `record` replaces the state that the
    // game code reads.
    Task_Quest& record = QV_Player::Player.TaskQuest;

    void SetUp() override {
        // The base has to set up first, since the next line takes the task script from the
        // player's state.
        ItemsBoard::SetUp();
        tasks = QV_Player::Task_script.get();
        ASSERT_FALSE(tasks->TasksGame.OneKey.StarTask.empty()) << "the task table is loaded";
        Build(GameMode::Arcade);
    }
    // The three slots hold these tasks, none started, all stored as not completed.
    void Slots(std::array<QV_Tasks::Task, 3> t) {
        // Clearing the whole record also resets the keys and the chest, so no test depends on what
        // came before.
        record = {};
        for (int i = 0; i < 3; ++i)
            record.QuestP.push_back(
                Quest{.Type_Task = static_cast<int>(t[static_cast<std::size_t>(i)].TypeTask)});
        // Sets the running tasks directly instead of through LoadTask, which lets a test choose
        // targets and limits that the table need not contain.
        tasks->tasks = t;
    }
    // The task starts with progress 0 and not completed.
    static QV_Tasks::Task T(Ty type, TT target, int max) {
        return QV_Tasks::Task({target, max}, type, 0, false);
    }
    int P(int slot) const { return tasks->tasks[static_cast<std::size_t>(slot)].Progress(); }
    // A merge of k pieces into a cell that now holds `level`, as the merge reports it.
    void Merge(int level, int k) {
        // Here k counts the pieces that join the cell, without the cell's own, so k = 1 stands for
        // a merge of two. The level is loaded first because it must be the result of the merge,
        // not the level of its pieces.
        QV_Tile* cell = Cell(4, 4);
        cell->LoadNum(level, false);
        // The list holds the cell's own object k times, as the tests vary just its length.
        cell->Objs.assign(static_cast<std::size_t>(k), cell->MyObj);
        tasks->NumPro(*cell);
    }
};

// The three tasks match the same merge by any level, by the resulting level 2 and by the size of
// two, so a single call has to advance each of them in Arcade and none in the other modes.
TEST_F(DailyTasks, MergesCountByResultLevelAndSizeOnlyInArcade) {
    for (GameMode mode : {GameMode::Arcade, GameMode::Infinity, GameMode::Record}) {
        SCOPED_TRACE(static_cast<int>(mode));
        gm->Game_Mode = mode;
        Slots({T(Ty::LvlUpTask, TT::All, 9), T(Ty::LvlUpTask, TT::Lvl_2, 9), T(Ty::MergeTask, TT::Two, 9)});
        Merge(2, 1);  // two level-1 pieces
        const int n = mode == GameMode::Arcade ? 1 : 0;
        EXPECT_EQ(P(0), n);
        EXPECT_EQ(P(1), n);
        EXPECT_EQ(P(2), n);
    }
}

TEST_F(DailyTasks, EachMergeSizeCountsForItsOwnTaskFromTwoToFivePieces) {
    const TT sizes[] = {TT::Two, TT::Three, TT::Four, TT::Five};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(std::to_string(k + 1) + " pieces");
        // `sizes` begins with Two, so k joining pieces belong to index k - 1. The other task gets
        // the following size, and k % 4 wraps from Five back to Two.
        const TT own = sizes[k - 1], other = sizes[k % 4];
        Slots({T(Ty::MergeTask, own, 1), T(Ty::MergeTask, other, 1), T(Ty::LvlUpTask, TT::All, 9)});
        Merge(3, k);
        EXPECT_TRUE(tasks->tasks[0].Completed);
        EXPECT_EQ(P(1), 0) << "another size";
        EXPECT_EQ(P(2), 1);
    }
}

TEST_F(DailyTasks, ALevelFourTaskCountsMergesThatMakeALevelFour) {
    Slots({T(Ty::LvlUpTask, TT::Lvl_4, 5), T(Ty::MergeTask, TT::Three, 5), T(Ty::Star, TT::Star_1, 5)});
    Merge(4, 1);  // a 3 with one equal neighbour
    Merge(4, 2);  // a 2 with two
    Merge(5, 1);  // a 4 with one: its result is 5
    // The first two merges result in level 4 and count, and the third results in 5 and does not.
    EXPECT_EQ(P(0), 2);
    EXPECT_EQ(P(1), 1) << "three pieces at once, once";

    // The same through the board: a level-3 pair tapped.
    Ready({{4, 4, 3}, {4, 5, 3}, {3, 4, 12}, {5, 4, 13}, {4, 3, 12}, {3, 5, 13}, {5, 5, 12}, {4, 6, 12}},
          GameMode::Arcade);
    // Setting the slots again clears the counts of the direct calls above, so each 1 below comes
    // from the tap.
    Slots({T(Ty::LvlUpTask, TT::Lvl_4, 5), T(Ty::MergeTask, TT::Two, 5), T(Ty::LvlUpTask, TT::All, 5)});
    // The pair of level 3 is surrounded by levels 12 and 13, which match neither the pair nor the
    // resulting 4, so exactly one merge takes place.
    TapAndSettle(4, 4);
    ASSERT_EQ(Level(4, 4), 4) << "merged";
    EXPECT_EQ(P(0), 1);
    EXPECT_EQ(P(1), 1);
    EXPECT_EQ(P(2), 1);
}

// Three stars do not count towards the tasks for one or two, and a result of 0 stars counts for no
// task.
TEST_F(DailyTasks, StarTasksCountWinsWithExactlyTheirStars) {
    Slots({T(Ty::Star, TT::Star_1, 3), T(Ty::Star, TT::Star_2, 3), T(Ty::Star, TT::Star_3, 3)});
    tasks->StarLevel(3);
    tasks->StarLevel(0);
    EXPECT_EQ(P(0), 0);
    EXPECT_EQ(P(1), 0);
    EXPECT_EQ(P(2), 1);
}

// The use counts when the button's method runs: no piece is picked after DelNum or SwipeNum, yet
// both tasks advance.
TEST_F(DailyTasks, ItemsCountTheirUseFromTheButtons) {
    Ready({}, GameMode::Arcade);
    Slots({T(Ty::ItemUsed, TT::Item_Cancel, 3), T(Ty::ItemUsed, TT::Item_Del, 3),
           T(Ty::ItemUsed, TT::Item_Swap, 3)});
    // Undo needs a move that it can take back.
    TapAndSettle(1, 1);
    Undo();
    gm->DelNum();
    // Puts the game back into play after the delete button, so that the swap starts from a normal
    // state.
    gm->Game_status = GameStatus::Play;
    gm->ITFalse();
    gm->SwipeNum();
    EXPECT_EQ(P(0), 1);
    EXPECT_EQ(P(1), 1);
    EXPECT_EQ(P(2), 1);
}

// Slot 1 pays 2 keys and slot 2 pays 3. Starting from 3 keys the win reaches 3 + 2 + 3 = 8, which
// is above 7 and completes the chest.
TEST_F(DailyTasks, AWinPaysEachSlotsKeysAndFillsTheChestAboveSeven) {
    Slots({T(Ty::Star, TT::Star_1, 9), T(Ty::MergeTask, TT::Two, 1), T(Ty::LvlUpTask, TT::All, 1)});
    record.ProgresQuest = 3;
    Merge(2, 1);
    EXPECT_TRUE(tasks->tasks[1].Completed && tasks->tasks[2].Completed);
    EXPECT_FALSE(record.QuestP[1].Completed) << "stored only when the level is won";
    tasks->WinProgress();
    EXPECT_TRUE(record.QuestP[1].Completed && record.QuestP[2].Completed);
    EXPECT_EQ(record.QuestP[2].Progress, 1);
    EXPECT_EQ(record.ProgresQuest, 8) << "2 + 3 keys";
    EXPECT_TRUE(record.QuestComplete);

    // A full chest: nothing advances, not even in a won level.
    Merge(2, 1);
    // This star would advance slot 0 if the chest were not full.
    tasks->StarLevel(1);
    tasks->WinProgress();
    EXPECT_EQ(P(0), 0);
    EXPECT_EQ(record.ProgresQuest, 8) << "completed slots are not paid twice";
}

// Leaving a level returns the running progress to the stored one, while a restart keeps it for a
// later win.
TEST_F(DailyTasks, ProgressIsDroppedOnLeavingAndKeptOverARestart) {
    Slots({T(Ty::LvlUpTask, TT::All, 5), T(Ty::MergeTask, TT::Two, 9), T(Ty::Star, TT::Star_1, 9)});
    record.QuestP[0].Progress = 1;
    // Copies the stored 1 into the running task. The two merges raise it to 3, and leaving has to
    // bring it back to 1, not to 0.
    tasks->LoadTask();
    Merge(2, 1);
    Merge(2, 1);
    gm->BackIdslvl();  // a lost attempt, left
    EXPECT_EQ(P(0), 1) << "back to the stored progress";
    EXPECT_EQ(P(1), 0);

    Merge(2, 1);
    gm->NewRestartLvl();  // restarted, not left
    Merge(2, 1);
    tasks->WinProgress();
    // The stored 1 plus one merge before the restart and one after it gives 3.
    EXPECT_EQ(record.QuestP[0].Progress, 3) << "both attempts count with the win";
}

// With a limit of 0 any progress has reached the limit, so completion needs its own check for such
// a task. The count still runs on: 5 and three merges make 8.
TEST_F(DailyTasks, ATaskOfNoEventsNeverCompletes) {
    QV_Tasks::Task t = T(Ty::LvlUpTask, TT::All, 0);
    t.Progress(5);
    EXPECT_FALSE(t.Completed);
    Slots({t, T(Ty::Star, TT::Star_1, 1), T(Ty::Star, TT::Star_2, 1)});
    for (int i = 0; i < 3; ++i) Merge(3, 1);
    EXPECT_FALSE(tasks->tasks[0].Completed);
    EXPECT_EQ(P(0), 8);
}

// The slots hold types 0, 3 and 1, which leaves 2 as the only free type. The task within that type
// is random, so 40 seeds are tried and its index is checked against the list.
TEST_F(DailyTasks, ANewTaskTakesTheTypeNoSlotHoldsForEverySeed) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Random::Seed(seed);
        record = {};
        record.QuestP = {Quest{.Type_Task = 0, .Progress = 4, .Completed = true}, Quest{.Type_Task = 3},
                         Quest{.Type_Task = 1}};
        tasks->LoadTask();
        tasks->NewTask(0);
        const Quest& q = record.QuestP[0];
        ASSERT_EQ(q.Type_Task, 2) << "seed " << seed;
        // The list depends on both the type and the slot's key, so the stored index has a meaning
        // only together with the two.
        const auto& list = QV_Tasks::WhyTT(2, tasks->Whykey(0));
        ASSERT_GE(q.Task, 0);
        ASSERT_LT(q.Task, static_cast<int>(list.size()));
        EXPECT_EQ(q.Progress, 0);
        EXPECT_FALSE(q.Completed);
        EXPECT_TRUE(q.NewTask);
        EXPECT_EQ(tasks->tasks[0].TypeTask, Ty::ItemUsed);
        EXPECT_EQ(tasks->tasks[0].TargetTask, list[static_cast<std::size_t>(q.Task)].TargetTask);
    }
}

// The NewTask flag marks a slot whose replacement has been used. It must survive storing and
// loading, and only the daily refresh clears it.
TEST_F(DailyTasks, ATaskIsReplacedOnceADayAcrossRestarts) {
    record = {};
    record.QuestP = {Quest{.Type_Task = 0, .Progress = 3}, Quest{.Type_Task = 1, .Completed = true},
                     Quest{.Type_Task = 3}};
    tasks->LoadTask();
    tasks->ReplaceTask(0);
    const Quest once = record.QuestP[0];
    EXPECT_TRUE(once.NewTask);
    EXPECT_EQ(once.Progress, 0);
    // Running and stored progress are raised together, so a further replacement would show as a
    // lost 1 in either place.
    tasks->tasks[0].Progress(1);
    record.QuestP[0].Progress = 1;
    for (int tap = 0; tap < 3; ++tap) tasks->ReplaceTask(0);
    // The expected fields are type, task, progress 1, not completed, and replaced.
    EXPECT_EQ(ToJson(record.QuestP[0]), ToJson(Quest{once.Type_Task, once.Task, 1, false, true}))
        << "further taps change nothing, progress and all";
    tasks->ReplaceTask(1);
    EXPECT_EQ(record.QuestP[1].Type_Task, 1) << "a completed task is not replaced";

    // The next start: the flag is stored, so the slot's button stays hidden and the tap does nothing.
    const std::string stored = ToJson(record);
    // Writing and reading the record stands for a restart, and LoadTask then rebuilds the running
    // tasks from it.
    record = FromJson<Task_Quest>(stored).value();
    tasks->LoadTask();
    tasks->ReplaceTask(0);
    EXPECT_EQ(ToJson(record), stored);
    // The daily refresh gives each slot its replacement again.
    tasks->NewTaskEveryDat();
    tasks->ReplaceTask(0);
    EXPECT_EQ(record.QuestP[0].Progress, 0);
    EXPECT_TRUE(record.QuestP[0].NewTask);
}

// The slots hold types 0, 1 and 2, so the completed slot can only receive type 3.
TEST_F(DailyTasks, TheDailyRefreshReplacesOnlyCompletedTasks) {
    record = {};
    record.QuestP = {Quest{.Type_Task = 0, .Progress = 2, .NewTask = true},
                     Quest{.Type_Task = 1, .Completed = true}, Quest{.Type_Task = 2, .Progress = 1}};
    tasks->LoadTask();
    tasks->tasks[1].Completed = true;
    tasks->NewTaskEveryDat();
    EXPECT_EQ(record.QuestP[0].Progress, 2) << "unfinished tasks keep their progress";
    EXPECT_EQ(record.QuestP[2].Progress, 1);
    EXPECT_EQ(record.QuestP[1].Type_Task, 3) << "the completed one is replaced by the missing type";
    EXPECT_FALSE(record.QuestP[1].Completed);
    // The flag is cleared in each slot, including the one the refresh has just filled, so every
    // slot may be replaced once again.
    for (const Quest& q : record.QuestP) EXPECT_FALSE(q.NewTask);
    const std::string once = ToJson(record);
    tasks->NewTaskEveryDat();
    EXPECT_EQ(ToJson(record), once) << "a second refresh changes nothing more";
}

// ANewTask and the refresh draw from these lists, so an empty one would leave nothing to choose.
// The target must also suit the type: 1 to 14 are levels, 15 to 17 stars, 18 to 20 items and 21 to
// 24 merge sizes.
TEST_F(DailyTasks, TheTableHasTasksOfEveryTypeForEverySlot) {
    for (int slot = 0; slot < 3; ++slot)
        for (int type = 0; type < 4; ++type) {
            SCOPED_TRACE("slot " + std::to_string(slot) + " type " + std::to_string(type));
            const auto& list = QV_Tasks::WhyTT(type, tasks->Whykey(slot));
            ASSERT_FALSE(list.empty());
            for (const QV_Tasks::Tasks& t : list) {
                const int target = static_cast<int>(t.TargetTask);
                // A limit of 0 would make a task that cannot be completed.
                EXPECT_GE(t.Max, 1);
                switch (static_cast<Ty>(type)) {
                    case Ty::Star:
                        EXPECT_TRUE(target >= 15 && target <= 17) << target;
                        break;
                    case Ty::LvlUpTask:
                        EXPECT_TRUE(target >= 1 && target <= 14) << target;
                        break;
                    case Ty::ItemUsed:
                        EXPECT_TRUE(target >= 18 && target <= 20) << target;
                        break;
                    case Ty::MergeTask:
                        EXPECT_TRUE(target >= 21 && target <= 24) << target;
                        break;
                }
            }
        }
}

// The progress of 2 out of 5 has to reach the count label, and the task label has to describe slot
// 0.
TEST_F(DailyTasks, TheLabelsShowTheTasks) {
    Slots({T(Ty::LvlUpTask, TT::Lvl_7, 5), T(Ty::MergeTask, TT::Two, 9), T(Ty::Star, TT::Star_1, 9)});
    tasks->tasks[0].Progress(2);
    QV_TextGame* text = QV_Player::TextGame_script.get();
    Obj label = engine->world().CreateObject("TaskText0", {}, true);
    Obj count = engine->world().CreateObject("Progress0", {}, true);
    // Replaces the list of labels with these two, so the updates write to no other object.
    text->AllTextGame = {Ref<Text>(label->AddComponent<Text>()), Ref<Text>(count->AddComponent<Text>())};
    text->TextUpdate("TaskText");
    text->TextUpdate("Progress");
    // Compared with TaskLine's own result, so the wording may change while the choice of type and
    // target stays checked.
    EXPECT_EQ(label->GetComponent<Text>()->text, text->TaskLine(1, 7, false));
    EXPECT_EQ(count->GetComponent<Text>()->text, "2 / 5");
}

}  // namespace
}  // namespace fourteen::testing_board
