// The three clocks against a device clock that the tests move: the daily reward with its streak,
// heart refill, the daily task refresh, a clock set back, and no clock outside the game scene.
#include "board/qv_game_manager.h"
#include "player_fixture.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "ui/qv_text_game.h"

namespace fourteen::testing_player {
namespace {

// Puts the reward, heart and task countdowns through jumps of a device clock and single frames,
// then reads the saved dates, the counts and the label texts they leave behind. Enter loads a
// scene, adds the components and resets the player; SetUp does this for the Game scene before each
// test. The player record is a shared static, so a value changed in one loop case carries into the
// next unless it is set again. A jump reaches the timer in one frame, so long absences are covered
// as well as single seconds.
class Clocks : public PlayerTest {
  protected:
    QV_GameManager* gm = nullptr;
    QV_Timer* timer = nullptr;
    QV_TextGame* text = nullptr;
    QV_Tasks* tasks = nullptr;
    Player_Save& p = QV_Player::Player;

    void Enter(const std::string& scene) {
        LoadScene(scene);
        gm = Add<QV_GameManager>("GameManager");
        timer = Add<QV_Timer>("Timer");
        text = Add<QV_TextGame>("TextGame");
        tasks = Add<QV_Tasks>("Tasks");
        Add<QV_Adven>("Adven");
        // Shown finds a label by its object name, so these names must match the ones the tests ask
        // for.
        for (const char* name : {"TimeNextReward_Text", "TimeNextTask_Text", "TimeHeart_Text"})
            text->AllTextGame.emplace_back(world().CreateObject(name, {}, true)->AddComponent<Text>());
        // The reference p stays bound to the static record, so this resets it in place. The dates
        // and quests must be filled in before LoadTask runs on them.
        p = Player_Save{};
        p.Date_Everyday = p.Date_Task = p.Date_Heart = kNowDate;
        p.Hearts = 5;
        p.TaskQuest.QuestP = {Quest{.Type_Task = 0}, Quest{.Type_Task = 1}, Quest{.Type_Task = 2}};
        tasks->LoadTask();
        // The game manager keeps its own heart count beside the saved one, so both must start
        // equal.
        gm->Hearts = p.Hearts;
    }
    void SetUp() override {
        PlayerTest::SetUp();
        Enter("Game");
    }
    // Moves the device clock and runs one frame.
    void After(std::int64_t seconds) {
        clock.advance(seconds);
        Step(1);
    }
    std::string Shown(const std::string& label) {
        for (const Ref<Text>& t : text->AllTextGame)
            if (t && t->gameObject().name == label) {
                const std::string& s = t->text;
                // A time such as "00 : 00 : 01" is 12 characters long, so the tail drops any
                // caption before it.
                return s.size() >= 12 ? s.substr(s.size() - 12) : s;
            }
        return {};
    }
    static Date At(LocalDateTime t) { return {t.year, t.month, t.day, t.hour, t.minute, t.second}; }
};

constexpr std::int64_t kHour = 3600;

TEST_F(Clocks, TheRewardCountsDownADayAndThenWaitsForItsClaim) {
    After(24 * kHour - 1);
    EXPECT_EQ(Shown("TimeNextReward_Text"), "00 : 00 : 01");
    EXPECT_TRUE(timer->SchetActiv);
    After(1);
    EXPECT_FALSE(timer->SchetActiv) << "claimable: the clock stops";
    EXPECT_EQ(p.DayReward, 0);
    After(30 * kHour);
    EXPECT_EQ(Shown("TimeNextReward_Text"), "00 : 00 : 01") << "the countdown stopped with the clock";
}

TEST_F(Clocks, TheStreakHoldsForAClaimWithinTwoDaysAndBreaksAfter) {
    struct Case {
        std::int64_t hours;
        int dayAfterClaim;
    };
    // Starting from day 2, claims after 30 and 47 hours move on to day 3. Exactly 48 hours already
    // breaks the streak, and the claim pays day 1.
    for (const Case k : {Case{30, 3}, Case{47, 3}, Case{48, 1}, Case{100, 1}}) {
        SCOPED_TRACE(k.hours);
        // The clock keeps running from case to case, so each one counts its hours from the present
        // moment.
        p.Date_Everyday = At(clock.Now());
        p.DayReward = 2;
        timer->SchetActiv = true;
        timer->ss = -1;
        After(k.hours * kHour);
        ASSERT_FALSE(timer->SchetActiv);
        const int coins = p.Coin, undos = p.Item_Cancel;
        timer->RewardEveryDay();
        EXPECT_EQ(p.DayReward, k.dayAfterClaim);
        const QV_Timer::RewardDay& day =
            timer->rewardDays.RewardDays[static_cast<std::size_t>(k.dayAfterClaim - 1)];
        // Rewards pile up over the cases, so the gain is measured against the balance taken just
        // before the claim.
        const int got = day.Typereward == "Coin" ? p.Coin - coins : p.Item_Cancel - undos;
        EXPECT_EQ(got, day.KolvoReward) << day.Typereward;
        EXPECT_EQ(p.Date_Everyday, At(clock.Now()));
        EXPECT_TRUE(timer->SchetActiv);
    }
}

TEST_F(Clocks, TheLastRewardDayEndsTheWeekAndAVideoGrantsTheDayAgain) {
    const int days = static_cast<int>(timer->rewardDays.RewardDays.size());
    ASSERT_EQ(days, 7);
    // The week grows toward day 7: coins and items each rise from one of their days to the next.
    int coins = 0, items = 0;
    for (const QV_Timer::RewardDay& d : timer->rewardDays.RewardDays) {
        // The reference picks the running maximum of the day's own kind, so coins are compared
        // with coins and items with items. After the loop, coins holds the largest coin reward.
        int& before = d.Typereward == "Coin" ? coins : items;
        EXPECT_GT(d.KolvoReward, before) << d.Typereward;
        before = d.KolvoReward;
    }
    const auto& last = timer->rewardDays.RewardDays.back();
    ASSERT_EQ(last.Typereward, "Coin");
    EXPECT_EQ(last.KolvoReward, coins) << "the last day pays the most";
    p.DayReward = days - 1;
    coins = p.Coin;
    timer->RewardEveryDay();
    EXPECT_EQ(p.DayReward, days);
    timer->TipVideo();
    // The claim and the video each pay day 7 once, hence twice the reward over the balance from
    // before the claim.
    EXPECT_EQ(p.Coin, coins + 2 * last.KolvoReward);
    EXPECT_EQ(p.DayReward, days);
    timer->RewardEveryDay();  // past the end the week starts again
    EXPECT_EQ(p.DayReward, 1);
}

TEST_F(Clocks, HeartsRefillOnePerQuarterHour) {
    struct Case {
        int hearts;
        std::int64_t elapsed;
        int after;
    };
    // With 900 seconds a heart, 20 minutes give one, 45 give three, and 40 would give two but stop
    // at five. In the last case the stored time lies 20 minutes ahead of the clock, and one heart
    // is still granted.
    for (const Case k :
         {Case{3, 20 * 60, 4}, Case{1, 45 * 60, 4}, Case{4, 40 * 60, 5}, Case{3, -20 * 60, 4}}) {
        SCOPED_TRACE(std::to_string(k.hearts) + " hearts, " + std::to_string(k.elapsed) + " s");
        p.Hearts = gm->Hearts = k.hearts;
        p.Date_Heart = At(AddSeconds(clock.Now(), -k.elapsed));
        timer->hh = -1;
        Step(1);
        EXPECT_EQ(p.Hearts, k.after);
        EXPECT_EQ(gm->Hearts, k.after);
        // The five minutes left over from a 20-minute wait are not carried into the next period.
        EXPECT_EQ(p.Date_Heart, At(clock.Now())) << "a new period starts at the grant";
        if (k.after < 5) {
            Step(1);
            EXPECT_EQ(Shown("TimeHeart_Text"), "00 : 15 : 00");
            After(5 * 60 + 1);
            EXPECT_FLOAT_EQ(timer->heartFill, 301.f / 900.f);
        } else {
            After(20 * 60);
            EXPECT_EQ(p.Hearts, 5) << "the clock stops at five";
            // With full hearts the stored time stays at the last grant, now 20 minutes back.
            EXPECT_EQ(p.Date_Heart, At(AddSeconds(clock.Now(), -20 * 60)));
        }
    }
}

TEST_F(Clocks, ARewardClaimedAndTheClockSetBackShowsMoreThanADay) {
    timer->RewardEveryDay();
    After(-20 * 60);
    // The claim now lies 20 minutes in the future, which adds to the full day still to wait.
    EXPECT_EQ(Shown("TimeNextReward_Text"), "24 : 20 : 00");
    EXPECT_TRUE(timer->SchetActiv);
}

TEST_F(Clocks, TasksRefreshAtTheTimeOfDayOfTheFirstStart) {
    // First started at 20:00; opened at 10:00, 38 hours after the last refresh.
    clock.set({2025, 3, 14, 10, 0, 0});
    p.Date_Task = {2025, 3, 12, 20, 0, 0};
    p.TaskQuest.QuestP[1].Completed = true;
    tasks->LoadTask();
    Step(1);
    EXPECT_FALSE(p.TaskQuest.QuestP[1].Completed) << "the completed task is replaced at once";
    // The list held types 0, 1 and 2, so the replacement is of a type not already there.
    EXPECT_EQ(p.TaskQuest.QuestP[1].Type_Task, 3);
    // The refresh stores today's date with the old 20:00, a moment still ahead at 10:00; the next
    // frame moves it back a day.
    EXPECT_EQ(p.Date_Task, Date(2025, 3, 14, 20, 0, 0));
    After(1);
    EXPECT_EQ(p.Date_Task, Date(2025, 3, 13, 20, 0, 0)) << "today's 20:00 lies ahead: back to yesterday";
    After(1);
    // Two one-second steps have passed since 10:00:00, leaving two seconds less than ten hours
    // until 20:00.
    EXPECT_EQ(Shown("TimeNextTask_Text"), "09 : 59 : 58");
    const std::string tasksNow = ToJson(p.TaskQuest);
    After(10 * kHour - 3);
    EXPECT_EQ(Shown("TimeNextTask_Text"), "00 : 00 : 01");
    After(1);
    EXPECT_EQ(p.Date_Task, Date(2025, 3, 14, 20, 0, 0)) << "refreshed at 20:00";
    EXPECT_EQ(ToJson(p.TaskQuest), tasksNow) << "with nothing completed, nothing is replaced";
}

TEST_F(Clocks, YesterdayCrossesMonthsAndYears) {
    // The year 2000 date lends only its 20:00; the day comes from the clock. The cases step back
    // over a plain February, a leap February and a new year.
    for (const auto& [now, day] :
         {std::pair{LocalDateTime{2025, 3, 1, 8, 0, 0}, Date(2025, 2, 28, 20, 0, 0)},
          std::pair{LocalDateTime{2024, 3, 1, 8, 0, 0}, Date(2024, 2, 29, 20, 0, 0)},
          std::pair{LocalDateTime{2025, 1, 1, 8, 0, 0}, Date(2024, 12, 31, 20, 0, 0)}}) {
        clock.set(now);
        p.Date_Task = {2000, 1, 1, 20, 0, 0};
        timer->SaveDateTask("-1");
        EXPECT_EQ(p.Date_Task, day);
        timer->SaveDateTask("Now");
        EXPECT_EQ(p.Date_Task, Date(now.year, now.month, now.day, 20, 0, 0));
    }
}

TEST_F(Clocks, LeavingALevelShowsTheStoredHeartsAndFullHeartsRestartTheClock) {
    QV_Adven* adven = QV_Player::Adven_script.get();
    p.Date_Heart = {2020, 1, 1, 0, 0, 0};
    p.Hearts = 5;
    gm->Hearts = 5;
    adven->TaskComplet = true;
    timer->NewheartTimer();
    EXPECT_EQ(p.Date_Heart, At(clock.Now()));
    EXPECT_EQ(p.Hearts, 5) << "never above five";
    // A won level gave its heart back when its goals were met, never again here.
    p.Hearts = 3;
    timer->NewheartTimer();
    EXPECT_EQ(p.Hearts, 3);
    // The manager still held 5 from before, so the saved count is copied over it.
    EXPECT_EQ(gm->Hearts, 3);
}

TEST_F(Clocks, NoClockRunsOutsideTheGameScene) {
    Enter("Tutorial");
    p.Hearts = gm->Hearts = 2;
    p.DayReward = 3;
    // In the Game scene this jump would refill hearts, break the streak and refresh the tasks.
    After(100 * kHour);
    Step(2);
    EXPECT_EQ(p.Hearts, 2);
    EXPECT_EQ(p.DayReward, 3);
    EXPECT_TRUE(timer->SchetActiv);
    EXPECT_EQ(p.Date_Task, kNowDate);
}

}  // namespace
}  // namespace fourteen::testing_player
