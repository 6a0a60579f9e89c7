// What a rewarded video watched to the end pays, by the kind its button selected: a coin, the day's
// reward once more, a continue of the lost board, or the task chest; and the automatic repeat of
// coin videos that the sound button's fourth press switches on.
#include "board/qv_game_manager.h"
#include "engine/log.h"
#include "progression/qv_ads.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

void QV_MenuInGame::RRRR(int i) {
    if (i < static_cast<int>(TypeVideoReward::Coin) || i > static_cast<int>(TypeVideoReward::Task)) {
        Log::Error("menu: no video reward of kind " + std::to_string(i));
        return;
    }
    typeVideoReward = static_cast<TypeVideoReward>(i);
}

void QV_MenuInGame::Reward() {
    switch (typeVideoReward) {
        case TypeVideoReward::Coin:
            // The board's own coin video button comes out after ten on one board.
            if (CounterVideo < RewardCoin - 1)
                ++CounterVideo;
            else if (bttnGameCoinVideo)
                bttnGameCoinVideo->SetActive(true);
            // One coin a video; the count of videos between games toward theirs stays as it is.
            CoinPlus(1, Cause::Video);
            if (QV_TextGame* text = Registered(TextGame_script, "TextGame_script"))
                text->TextUpdate("VideoCoin");
            SaveProgress();
            if (videoAuto) StartRoutine(ShowAuto());
            break;
        case TypeVideoReward::Everyday:
            if (QV_Timer* timer = Registered(Timer_script, "Timer_script")) timer->TipVideo();
            // Once a claim: the button comes back with the next claim.
            BttnHide(std::string(N::VideoRewardEverydayBttn));
            break;
        case TypeVideoReward::Move:
            if (QV_GameManager* gm = Registered(GameManager_script, "GameManager_script")) {
                gm->Continue();
                gm->Game_status = GameStatus::Pausa;
            }
            Close("Chance");
            break;
        case TypeVideoReward::Task:
            // The chest is paid once per full key row, however many videos end.
            if (!Player.TaskQuest.QuestComplete) {
                Log::Warning("menu: a task video ended without a full key row");
                break;
            }
            StartRoutine(TaskRewarD());
            break;
    }
}

// Presses the coin video button again once its next video is ready; gives up after four checks a
// second apart that find none.
Routine QV_MenuInGame::ShowAuto() {
    QV_ADS* ads = ADS_script.get();
    const QV_ADS::BttnReward* found = ads ? ads->RewardButton(QV_ADS::kCoinPlacement) : nullptr;
    if (!found) co_return;
    const QV_ADS::BttnReward button = *found;
    int tries = 1;
    co_await Seconds(1);
    while (tries < 5) {
        if (!button.Ready()) {
            ++tries;
            co_await Seconds(1);
            continue;
        }
        co_await Seconds(2);
        button.ShowAd();
        co_return;
    }
}

}  // namespace fourteen
