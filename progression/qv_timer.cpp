#include "progression/qv_timer.h"

#include <algorithm>
#include <cstdlib>

#include "board/qv_game_manager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "progression/data_table.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace {
// The clocks run in this scene only: the tutorial scene runs none.
constexpr const char* kGameScene = "Game";
constexpr int kMaxHearts = 5;

LocalDateTime Local(const Date& d) { return {d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second}; }
}  // namespace

void QV_Timer::Register() { Timer_script = Ref<QV_Timer>(this); }

void QV_Timer::Awake() {
    Register();
    LoadTable();
}

void QV_Timer::Start() { SchetActiv = true; }

bool QV_Timer::LoadTable() { return LoadDataTable("RewardEveryday", rewardDays); }

Date QV_Timer::SaveDate() {
    const LocalDateTime now = DeviceClock().Now();
    return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

std::int64_t QV_Timer::Span(const Date& i) {
    return CivilSeconds(DeviceClock().Now()) - CivilSeconds(Local(i));
}

void QV_Timer::Update() {
    if (!Engine::HasCurrent() || Engine::Current().ActiveSceneName() != kGameScene) return;
    if (SchetActiv) Schet();
    SchetTask();
    if (GameManager_script && GameManager_script->Hearts <= kMaxHearts - 1) SchetHeart();
}

bool QV_Timer::Tick(const Date& start, int& lastSeen, std::int64_t& elapsed) const {
    elapsed = Span(start);
    const int seconds = static_cast<int>(elapsed % 60);  // the seconds component, sign and all
    if (seconds == lastSeen) return false;
    lastSeen = seconds;
    return true;
}

void QV_Timer::Countdown(int period, std::int64_t elapsed, const std::string& label) {
    const std::int64_t r = period - elapsed;
    if (QV_TextGame* text = TextGame_script.get())
        text->Time(static_cast<int>(r / 3600), static_cast<int>(r % 3600 / 60),
                   static_cast<int>(r % 3600 % 60), label);
}

void QV_Timer::Schet() {
    std::int64_t e = 0;
    if (!Tick(Player.Date_Everyday, ss, e)) return;
    const std::int64_t n = DaysSinceClaim();
    if (n == 0) {
        Countdown(DaySecond, e, "TimeNextReward");
        ShowButton(std::string(UiNames::RewardEverydayBttn), false);
        return;
    }
    if (n >= 2) Player.DayReward = 0;  // the streak is broken
    ShowButton(std::string(UiNames::RewardEverydayBttn), true);
    SchetActiv = false;
}

std::int64_t QV_Timer::DaysSinceClaim() const { return std::llabs(Span(Player.Date_Everyday) / DaySecond); }

int QV_Timer::TodaysDay() const { return DaysSinceClaim() == 0 ? Player.DayReward - 1 : Player.DayReward; }

void QV_Timer::SchetTask() {
    std::int64_t e = 0;
    if (!Tick(Player.Date_Task, tt, e)) return;
    const std::int64_t n = std::llabs(e / DaySecond);
    if (n == 0) {
        Countdown(DaySecond, e, "TimeNextTask");
    } else {
        if (QV_Tasks* tasks = Task_script.get()) tasks->NewTaskEveryDat();
        // After a long absence the date goes to yesterday: if today's time has passed too, the
        // next check refreshes once more, which only replaces completed tasks.
        SaveDateTask(n == 1 ? "Now" : "-1");
    }
    if (e < 0) SaveDateTask("-1");
}

void QV_Timer::SchetHeart() {
    std::int64_t e = 0;
    if (!Tick(Player.Date_Heart, hh, e)) return;
    const std::int64_t n = std::llabs(e / HeartSecond);
    if (n == 0) {
        Countdown(HeartSecond, e, "TimeHeart");
        HeartsFill(static_cast<float>(e) / static_cast<float>(HeartSecond));
        return;
    }
    if (GameManager_script)
        GameManager_script->HeartPlus(static_cast<int>(std::min<std::int64_t>(n, kMaxHearts)));
    Player.Date_Heart = SaveDate();
    hh = -1;  // the new period shows its full countdown at once
    SaveProgress();
}

void QV_Timer::SaveDateTask(const std::string& GH) {
    const LocalDateTime now = DeviceClock().Now();
    const LocalDateTime day = GH == "Now" ? now : AddSeconds(now, -DaySecond);
    Player.Date_Task.Year = day.year;
    Player.Date_Task.Month = day.month;
    Player.Date_Task.Day = day.day;
}

void QV_Timer::Grant(const RewardDay& day, Cause cause) {
    if (day.Typereward == "Coin")
        CoinPlus(day.KolvoReward, cause);
    else
        ItemPlus(day.Typereward, day.KolvoReward, cause);
}

void QV_Timer::Tip() {
    const int days = static_cast<int>(rewardDays.RewardDays.size());
    if (days == 0) {
        Log::Error("the daily reward table holds no day; nothing is granted");
        return;
    }
    // The panel starts the streak again past its last day; a claim without it does the same.
    if (Player.DayReward < 0 || Player.DayReward >= days) Player.DayReward = 0;
    Grant(rewardDays.RewardDays[static_cast<std::size_t>(Player.DayReward)], Cause::DayReward);
    Player.DayReward += 1;
}

void QV_Timer::RewardEveryDay() {
    if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->SoundPlay();
    Tip();
    Player.Date_Everyday = SaveDate();  // first, so the days drawn mark this one as today's
    if (QV_MenuInGame* menu = MenuInGame_script.get()) {
        menu->JJJ();
        // The day's reward once more, for a video.
        menu->BttnSerialize(std::string(UiNames::VideoRewardEverydayBttn));
    }
    SaveProgress();
    SchetActiv = true;
    // At once, not at the clock's next tick up to a second later: a second press would pay again.
    ShowButton(std::string(UiNames::RewardEverydayBttn), false);
}

void QV_Timer::TipVideo() {
    const int day = Player.DayReward - 1;
    if (day < 0 || day >= static_cast<int>(rewardDays.RewardDays.size())) {
        Log::Warning("no daily reward was claimed to grant again");
        return;
    }
    Grant(rewardDays.RewardDays[static_cast<std::size_t>(day)], Cause::Video);
    SaveProgress();
}

void QV_Timer::NewheartTimer() {
    QV_GameManager* gm = GameManager_script.get();
    // The refill of the heart spent on the level starts now.
    if (gm && gm->Hearts == kMaxHearts) Player.Date_Heart = SaveDate();
    // A won level gave back its heart when its goals were met.
    if (gm) gm->Hearts = std::min(Player.Hearts, kMaxHearts);
}

// The hearts, with the next one filled to f.
void QV_Timer::HeartsFill(float f) {
    heartFill = f;
    QV_MenuInGame* menu = MenuInGame_script.get();
    const QV_GameManager* gm = GameManager_script.get();
    if (!menu || !gm) return;
    menu->HeartBuy(gm->Hearts <= 0 && gm->Game_Mode == GameMode::Arcade);
    menu->Heartss(gm->Hearts);
    for (Obj panel : menu->HeartPanels) {
        Obj heart = panel ? panel->Child(gm->Hearts) : Obj{};
        Obj fill = heart ? heart->Child(0) : Obj{};
        if (auto* img = fill ? fill->GetComponent<Image>() : nullptr) img->fillAmount = f;
    }
}

void QV_Timer::ShowButton(const std::string& name, bool shown) {
    // Through the menu, which shows the claim's countdown and the main menu's mark with it.
    if (QV_MenuInGame* menu = MenuInGame_script.get())
        shown ? menu->BttnSerialize(name) : menu->BttnHide(name);
}

}  // namespace fourteen
