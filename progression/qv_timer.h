#pragma once
// The three clocks of the game against the device clock: the daily reward (once every 24 hours, a
// streak that breaks after 48), heart refill (one every 15 minutes up to 5) and the daily task
// refresh (at the time of day of the first start). Each clock is a date of the player record that
// marks when its period began; they run only in the scene "Game".
#include <cstdint>
#include <string>
#include <vector>

#include "core/qv_player.h"
#include "engine/json_record.h"

namespace fourteen {

class QV_Timer : public QV_Player {
  public:
    struct RewardDay {
        std::string Typereward;  // "Coin", or an item: "Item_Del", "Item_Cancel", "Item_Swap", "Item_UP"
        int KolvoReward = 0;
    };
    struct Create {
        std::vector<RewardDay> RewardDays;
    };

    const int DaySecond = 86400;
    const int HeartSecond = 900;

    Create rewardDays;
    // The seconds component of the last elapsed time each clock saw; it acts when this changes.
    int ss = -1, tt = -1, hh = -1;
    // The reward clock runs; cleared while a reward waits to be claimed.
    bool SchetActiv = false;
    // The fill of the next heart, 0 to 1, as last shown.
    float heartFill = 0;

    void Register() override;
    // Its own creation hook (the reward table is loaded here), so no first-start check.
    void Awake() override;
    void Start() override;
    void Update() override;
    bool LoadTable();

    // Now, from the device clock. Static because the first start needs it from a creation hook,
    // when the timer may not have registered yet.
    static Date SaveDate();
    // Claims the daily reward; and grants the reward just claimed once more (after a video).
    void RewardEveryDay();
    void TipVideo();
    // Today's daily reward, by its place in the table: the one to claim while it waits, else the
    // one claimed today.
    int TodaysDay() const;
    // Settles hearts after an arcade game ends or restarts.
    void NewheartTimer();
    // Moves the date of the task clock to today ("Now") or to yesterday (any other value).
    void SaveDateTask(const std::string& GH);

    // The three clocks, as one frame runs them.
    void Schet();
    void SchetTask();
    void SchetHeart();
    // Seconds from i to now (negative when i lies in the future).
    static std::int64_t Span(const Date& i);
    // Whole days since the last claim (a clock set back counts like one gone forward): none means
    // the day's reward has been claimed.
    std::int64_t DaysSinceClaim() const;

  private:
    // Grants a reward day: coins or items, shown and stored.
    void Grant(const RewardDay& day, Cause cause);
    void Tip();
    // The common first steps of a clock: false when its seconds have not changed since it last ran.
    bool Tick(const Date& start, int& lastSeen, std::int64_t& elapsed) const;
    static void Countdown(int period, std::int64_t elapsed, const std::string& label);
    void HeartsFill(float f);
    static void ShowButton(const std::string& name, bool shown);
};

FOURTEEN_RECORD(QV_Timer::RewardDay, Typereward, KolvoReward)
FOURTEEN_RECORD(QV_Timer::Create, RewardDays)

}  // namespace fourteen
