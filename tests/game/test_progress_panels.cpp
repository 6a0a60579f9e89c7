// The tasks panel and the daily reward panel in the real main scene: done marks, bars, keys and
// labels after a win, the task window's pages, and the reward days after a claim.
#include "core/ledger.h"
#include "engine/clock.h"
#include "menu_fixture.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "ui/qv_text_game.h"

namespace fourteen::testing_menu {
namespace {
namespace N = UiNames;

class ProgressPanels : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        Load();
    }
    static bool Second(Obj twoStates) {
        return twoStates->Child(1)->ActiveSelf() && !twoStates->Child(0)->ActiveSelf();
    }
    Text* Label(std::string_view name) { return menu->FindObj(name)->GetComponent<Text>(); }
    float Fill(int n) {
        for (const Ref<Image>& img : menu->TaskProgressFill)
            if (img && img->gameObject().name == std::string(N::TaskProgressFill) + std::to_string(n))
                return img->fillAmount;
        ADD_FAILURE() << "no bar " << n;
        return -1;
    }
};

TEST_F(ProgressPanels, AWinThatCompletesTwoTasksMarksThemAndEarnsTheirKeys) {
    QV_Tasks* tasks = QV_Player::Task_script.get();
    auto& quests = QV_Player::Player.TaskQuest;
    quests.ProgresQuest = 0;
    quests.QuestComplete = false;
    // Slots 1 and 2 one win away; slot 3 far from done.
    const QV_Tasks::Tasks star{Target_Task::Star_1, 1};
    const QV_Tasks::Tasks far{Target_Task::All, 30};
    tasks->tasks = {QV_Tasks::Task(star, Type_Task::Star, 0, false),
                    QV_Tasks::Task(star, Type_Task::Star, 0, false),
                    QV_Tasks::Task(far, Type_Task::LvlUpTask, 5, false)};
    for (Quest& q : quests.QuestP) q.Completed = false;
    gm->Game_Mode = GameMode::Arcade;
    tasks->StarLevel(1);
    tasks->WinProgress();
    ASSERT_EQ(quests.ProgresQuest, 3) << "slot 1 pays one key, slot 2 two";
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Second(menu->Tasks_Panel->Child(k)->Child(0)), k < 2) << k;
    EXPECT_FLOAT_EQ(Fill(0), 1);
    EXPECT_FLOAT_EQ(Fill(1), 1);
    EXPECT_FLOAT_EQ(Fill(2), 5.f / 30);
    for (int k = 0; k < menu->Lock_Panel->ChildCount(); ++k)
        EXPECT_EQ(Second(menu->Lock_Panel->Child(k)), k < 3) << k;
    EXPECT_TRUE(menu->Lock_Panel->ActiveSelf());
    EXPECT_FALSE(menu->FindBttn(N::VideoRewardTaskBttn)->ActiveSelf());
    const std::string done = QV_Player::TextGame_script->Laya.TasksText.Completed;
    EXPECT_EQ(Label("TaskText0")->text, done);
    EXPECT_EQ(Label("TaskText1")->text, done);
    EXPECT_NE(Label("TaskText2")->text, done);
    EXPECT_EQ(Label("Progress2")->text, "5 / 30");
    EXPECT_FALSE(menu->FindObj("NewTask1_Bttn")->ActiveSelf()) << "a completed task is not replaced";
    EXPECT_FALSE(menu->FindObj("NewTask2_Bttn")->ActiveSelf());

    // Five more keys fill the chest: the keys give way to its button and notice.
    quests.ProgresQuest = 8;
    quests.QuestComplete = true;
    menu->TaskProgressFillS();
    EXPECT_FALSE(menu->Lock_Panel->ActiveSelf());
    EXPECT_TRUE(menu->FindBttn(N::VideoRewardTaskBttn)->ActiveSelf());
    EXPECT_TRUE(menu->FindObj(N::ExclamationTasks)->ActiveSelf());
}

TEST_F(ProgressPanels, TheTaskWindowShowsOneTaskAndPagesToTheOthers) {
    ToMainMenu();
    Tap("Open=Tasks");
    Wait(1.2);
    ASSERT_TRUE(menu->PanelShown("Tasks"));
    EXPECT_FALSE(FindShown(*engine, "PrevTask"));
    EXPECT_TRUE(FindShown(*engine, "TaskText0"));
    EXPECT_FALSE(FindShown(*engine, "TaskText1"));
    Tap("NexTask");
    Wait(0.5);
    Tap("NexTask");
    Wait(0.5);
    EXPECT_FLOAT_EQ(menu->TaskPage(), 2);
    EXPECT_TRUE(FindShown(*engine, "TaskText2"));
    EXPECT_FALSE(FindShown(*engine, "TaskText0"));
    EXPECT_FALSE(FindShown(*engine, "NexTask"));
    const float W = menu->ColumnSize().x;
    EXPECT_FLOAT_EQ(menu->TasksWin_Panel->Child(0)->Rect().offsetMax.x, 0) << "two steps of 0.7 W from 1.4 W";
    EXPECT_FLOAT_EQ(menu->TasksWin_Panel->Child(0)->Rect().offsetMin.x, -1.4f * W);
    Tap("PrevTask");
    Wait(0.5);
    EXPECT_FLOAT_EQ(menu->TaskPage(), 1);
    EXPECT_TRUE(FindShown(*engine, "NexTask"));
    EXPECT_TRUE(FindShown(*engine, "PrevTask"));
}

TEST_F(ProgressPanels, ClaimingMarksTheDaysTakenAndThePanelStartsAgainAfterTheLast) {
    const int days = static_cast<int>(QV_Player::Timer_script->rewardDays.RewardDays.size());
    ASSERT_GE(days, 3);
    for (int before : {2, days - 1}) {
        SCOPED_TRACE(before);
        QV_Player::Player.DayReward = before;
        const int coins = QV_Player::Player.Coin;
        ASSERT_TRUE(UiAction::Run("RewardEveryDay"));  // the claim button's action
        ASSERT_EQ(QV_Player::Player.DayReward, before + 1);
        for (int k = 0; k < days; ++k) {
            Obj day = menu->RewardEveryday_Panel->Child(k);
            EXPECT_EQ(Second(day->Child(1)), k <= before) << k;
            // The day just claimed is today's: it wears the ring, and the days taken are faded.
            EXPECT_EQ(FindUnder(day, N::TodayMark)->ActiveSelf(), k == before) << k;
            EXPECT_EQ(day->GetComponent<Image>()->color.a < 0.5f, k <= before) << k;
        }
        EXPECT_TRUE(menu->FindBttn(N::VideoRewardEverydayBttn)->ActiveSelf()) << "the day's reward once more";
        if (QV_Player::Timer_script->rewardDays.RewardDays[static_cast<std::size_t>(before)].Typereward ==
            "Coin") {
            EXPECT_GT(QV_Player::Player.Coin, coins);
        }
    }
    // The pictures and colours follow the table.
    const auto& table = QV_Player::Timer_script->rewardDays.RewardDays;
    Obj reward = menu->RewardEveryday_Panel->Child(1)->Child(2);
    EXPECT_EQ(reward->Child(0)->GetComponent<Image>()->sprite, menu->NJ(table[1].Typereward).sprite);
    EXPECT_EQ(reward->GetComponent<Image>()->color, menu->NJ(table[1].Typereward).color);
    EXPECT_EQ(Label("RewardDay1")->text, "+" + std::to_string(table[1].KolvoReward));
    // After the last day the panel opens on a new streak, nothing taken.
    Wait(8);  // the reward pop-ups of the two claims have gone
    ToMainMenu();
    Tap("Open=Everyday");
    Step(2);
    EXPECT_EQ(QV_Player::Player.DayReward, 0);
    for (int k = 0; k < days; ++k) EXPECT_FALSE(Second(menu->RewardEveryday_Panel->Child(k)->Child(1))) << k;
}

// Until a day has passed the panel counts down to the next claim; then the claim button and the
// main menu's mark take the countdown's place.
class RewardClock : public ProgressPanels {
  protected:
    TestClock clock{{2026, 12, 23, 9, 0, 0}};
    void SetUp() override {
        SetDeviceClock(&clock);
        ProgressPanels::SetUp();
    }
    void TearDown() override {
        ProgressPanels::TearDown();
        SetDeviceClock(nullptr);
    }
    bool Active(std::string_view name) {
        Obj o = FindUnder(menu->object(), name);
        return o && o->ActiveSelf();
    }
};

TEST_F(RewardClock, TheCountdownShowsUntilTheRewardCanBeClaimed) {
    clock.advance(61);  // the clocks look again when the seconds change
    Wait(0.5);
    EXPECT_FALSE(Active(N::RewardEverydayBttn));
    EXPECT_FALSE(Active(N::ExclamationEveryday));
    ASSERT_TRUE(Active(N::TimeNextRewardText));
    EXPECT_NE(Label(N::TimeNextRewardText)->text.find("23 : 58 : 59"), std::string::npos)
        << Label(N::TimeNextRewardText)->text;
    clock.advance(24 * 3600 + 1);
    Wait(0.5);
    EXPECT_TRUE(Active(N::RewardEverydayBttn));
    EXPECT_TRUE(Active(N::ExclamationEveryday));
    EXPECT_FALSE(Active(N::TimeNextRewardText));
    // The reward waiting is today's: its day wears the ring.
    menu->JJJ();
    for (int k = 0; k < menu->RewardEveryday_Panel->ChildCount(); ++k)
        EXPECT_EQ(FindUnder(menu->RewardEveryday_Panel->Child(k), N::TodayMark)->ActiveSelf(),
                  k == QV_Player::Player.DayReward)
            << k;
}

TEST_F(RewardClock, AClaimHidesItsButtonAtOnceSoAPressAgainPaysNothing) {
    // The clock looks again when the seconds of the time since the last claim change: its look that
    // shows the button sees them at 0, as just after the claim, so its next look is a second away.
    clock.advance(1);
    Wait(0.5);
    clock.advance(24 * 3600 + 59);
    Wait(0.5);
    ToMainMenu();
    Tap("Open=Everyday");
    Settle();
    ASSERT_TRUE(Active(N::RewardEverydayBttn));
    engine->Layout();
    const auto at = engine->ScreenCenter(FindUnder(menu->object(), N::RewardEverydayBttn));
    ASSERT_TRUE(at);
    const std::size_t before = Ledger::History().size();
    // Twice within that second.
    for (int press = 0; press < 2; ++press) {
        engine->PointerEvent(RawPointer::Kind::Move, *at);
        engine->PointerEvent(RawPointer::Kind::Press, *at);
        Step(1);
        engine->PointerEvent(RawPointer::Kind::Release, *at);
        Wait(0.2);  // the device clock stands still meanwhile
        Settle();
    }
    EXPECT_EQ(Ledger::Since(before, Cause::DayReward).size(), 1u) << "one claim a day";
    EXPECT_FALSE(Active(N::RewardEverydayBttn));
}

}  // namespace
}  // namespace fourteen::testing_menu
