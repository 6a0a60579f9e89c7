// The errands' buttons, pressed through the engine's pointer path as the bot's taps are.
#include "tools/bot/errands.h"

#include <algorithm>
#include <iterator>

#include "board/qv_game_manager.h"
#include "core/qv_player.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/screen_dump.h"
#include "engine/ui.h"
#include "services/advert_service.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {

namespace {
// Frames a button may take to come: a panel's opening and a screen change take well under these.
constexpr int kWaitFrames = 600;
constexpr int kOptionalFrames = 120;
constexpr int kPressAgainFrames = 45;
constexpr int kHeartPanelFrames = 240;  // the restart's own wait and the panel's opening

constexpr const char* kPacks[] = {"Item_Del1",  "Item_Del2",    "Item_Del3",    "Item_Swap1",
                                  "Item_Swap2", "Item_Swap3",   "Item_UP1",     "Item_UP2",
                                  "Item_UP3",   "Item_Cancel1", "Item_Cancel2", "Item_Cancel3"};
}  // namespace

const char* Errands::Name(Errand e) {
    switch (e) {
        case Errand::Purchase:
            return "purchase";
        case Errand::ShopVideo:
            return "shop coin video";
        case Errand::BoardVideo:
            return "board coin video";
        case Errand::Restart:
            return "restart";
        case Errand::MenuRewards:
            return "menu rewards";
    }
    return "?";
}

std::optional<Errand> Errands::Named(const std::string& name) {
    for (Errand e : kErrands) {
        std::string dashed = Name(e);
        std::replace(dashed.begin(), dashed.end(), ' ', '-');
        if (name == dashed) return e;
    }
    return std::nullopt;
}

void Errands::Begin(Errand errand, int pick, bool arcade) {
    errand_ = errand;
    next_ = 0;
    waited_ = pressed_ = 0;
    const std::string pack = kPacks[static_cast<std::size_t>(pick) % std::size(kPacks)];
    // The board's own coin button comes after ten coin videos on one board: ten in the shop first.
    const bool earn = errand == Errand::BoardVideo && !ReadyButton(engine_, "GameCoinVideo");
    switch (errand) {
        case Errand::Purchase:
            steps_ = {{"Open=Shop", false, "+Shop"}, {pack}, {"Close=Shop", false, "-Shop"}};
            break;
        case Errand::ShopVideo:
        case Errand::BoardVideo: {
            if (errand == Errand::BoardVideo && !earn) {
                steps_ = {{"GameCoinVideo", true}};
                break;
            }
            steps_ = {{"Open=Shop", false, "+Shop"}, {"Coins_Bttn"}};
            const QV_MenuInGame* menu = QV_Player::MenuInGame_script.get();
            for (int k = 0; k < (earn && menu ? menu->RewardCoin : 1); ++k)
                steps_.push_back({"Coin_Video_Bttn", true});
            steps_.push_back({"Close=Shop", false, "-Shop"});
            break;
        }
        case Errand::Restart:
            steps_ = {{"Open=Pause", false, "+Pause"},
                      {"Restart", false, "+Restart"},
                      {"Close=Restart", false, "-Restart"}};
            // An arcade level's restart spends a heart and plays on; without one it opens the heart
            // panel a couple of seconds later, and the heart bought there opens the start panel.
            if (arcade) {
                steps_.push_back({"BuyHeart", true, "", kHeartPanelFrames, true});
                steps_.push_back({"HeartPlay", true, "-Heart", 0, true});
                steps_.push_back({"Play_Close=LvlInfoGame", true, "-LvlInfoGame", 0, true});
            }
            break;
        case Errand::MenuRewards:
            steps_ = {{"Open=Pause", false, "+Pause"},       {"Close=PauseBackToMenu", false, "@MainMenu"},
                      {"Open=Everyday", false, "+Everyday"}, {"RewardEveryday_Bttn", true},
                      {"VideoRewardEveryday_Bttn", true},    {"Close=Everyday", false, "-Everyday"},
                      {"Open=Tasks", false, "+Tasks"},       {"VideoRewardTask_Bttn", true},
                      {"Close=Tasks", false, "-Tasks"},      {"Open=RecordGame", false, "@Game"}};
            break;
    }
    Log::Message(std::string("bot: errand ") + Name(errand) + " begins");
}

bool Errands::Reached(const std::string& until) const {
    const QV_MenuInGame* menu = QV_Player::MenuInGame_script.get();
    if (until.empty() || !menu) return true;
    const std::string name = until.substr(1);
    switch (until[0]) {
        case '+':
            return menu->PanelShown(name);
        case '-':
            return !menu->PanelShown(name);
        default:
            return menu->ShownScreen() == name;
    }
}

void Errands::Finish(const std::string& how) {
    Log::Message(std::string("bot: errand ") + Name(errand_) + " " + how);
    next_ = steps_.size();
}

void Errands::BeforeFrame() {
    if (release_) {
        engine_.PointerEvent(RawPointer::Kind::Release, *release_);
        release_.reset();
        return;
    }
    // A video takes the whole screen until its end, and a reward's pop-up the panel under it;
    // panels take presses once they stand.
    if (next_ >= steps_.size() || Adverts().Showing() || engine_.transitions().UnderWay()) return;
    if (const QV_MenuInGame* menu = QV_Player::MenuInGame_script.get();
        menu && menu->BlackReward && menu->BlackReward->ActiveSelf())
        return;
    const Step& step = steps_[next_];
    if (pressed_ > 0) {
        // Pressed: on once it led where it leads, else pressed again a little later.
        if (Reached(step.until)) return Next();
        if (++pressed_ < kPressAgainFrames) return;
        pressed_ = 0;
    }
    if (const QV_GameManager* gm = QV_Player::GameManager_script.get();
        step.unlessPlaying && gm && gm->Game_status == GameStatus::Play)
        return Next();
    Obj button = ReadyButton(engine_, step.button);
    if (button) engine_.Layout();  // a button's centre comes from the layout pass
    const auto at = button ? engine_.ScreenCenter(button) : std::nullopt;
    if (!at) {
        const int wait = step.waitFrames ? step.waitFrames : step.optional ? kOptionalFrames : kWaitFrames;
        if (++waited_ < wait) return;
        if (!step.optional) return Finish("gave up: no \"" + step.button + "\" to press");
        return Next();
    }
    Log::Message(std::string("bot: errand ") + Name(errand_) + " presses " + step.button);
    engine_.PointerEvent(RawPointer::Kind::Move, *at);
    engine_.PointerEvent(RawPointer::Kind::Press, *at);
    release_ = *at;
    pressed_ = 1;
}

void Errands::Next() {
    waited_ = pressed_ = 0;
    if (++next_ >= steps_.size()) Finish("done");
}

}  // namespace fourteen
