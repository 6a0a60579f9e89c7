// The video between games, the reward buttons bound to their placements, and what a local card
// shows.
#include "progression/qv_ads.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen {

void QV_ADS::Register() { ADS_script = Ref<QV_ADS>(this); }

void QV_ADS::Load(const SceneFields& f) {
    f.Get("gameId", gameId);
    f.Get("video_ad", video_ad);
    // Two lists of one length: the buttons (resolved after the scene is built) and their placements.
    std::vector<std::string> placements;
    f.Get("placementIds", placements);
    bttnRewards.assign(placements.size(), {});
    for (std::size_t k = 0; k < placements.size(); ++k) bttnRewards[k].placementId = placements[k];
    f.Get("adButtons", buttons_);
}

// Scene start: every reward button plays its placement's video; the service starts once per run.
void QV_ADS::Start() {
    if (buttons_.size() != bttnRewards.size())
        Log::Error("adverts: " + std::to_string(buttons_.size()) + " reward buttons for " +
                   std::to_string(bttnRewards.size()) + " placements");
    bttnRewards.resize(std::min(buttons_.size(), bttnRewards.size()));
    for (std::size_t k = 0; k < bttnRewards.size(); ++k) {
        bttnRewards[k].adButton = buttons_[k];
        auto* button = buttons_[k] ? buttons_[k]->GetComponent<Button>() : nullptr;
        if (!button) continue;
        button->AddListener([self = Ref<QV_ADS>(this), k] {
            if (self && k < self->bttnRewards.size()) self->bttnRewards[k].ShowAd();
        });
    }
    Adverts().SetCardSource(
        [self = Ref<QV_ADS>(this)](const std::string&) { return self ? self->Card() : AdvertCardContent{}; });
    if (Adverts().IsSupported()) Adverts().Initialize(gameId, false);
}

// A reward button takes clicks exactly while its placement has a video ready.
void QV_ADS::LateUpdate() {
    for (const BttnReward& b : bttnRewards)
        if (auto* button = b.adButton ? b.adButton->GetComponent<Button>() : nullptr)
            button->interactable = Adverts().IsReady(b.placementId);
}

const QV_ADS::BttnReward* QV_ADS::RewardButton(std::string_view placementId) const {
    for (const BttnReward& b : bttnRewards)
        if (b.adButton && b.placementId == placementId) return &b;
    return nullptr;
}

// ---- the video between games -------------------------------------------------------------------

void QV_ADS::ShowADS() {
    std::optional<VideoContent> video = Adverts().GetContent(video_ad);
    if (!video) {
        Log::Message("NoADS");
        if (QV_MenuInGame* menu = Registered(MenuInGame_script, "MenuInGame_script")) menu->MenCont();
        return;
    }
    // A video that cannot be shown reports failed at once, which goes on the same way.
    Adverts().Show(*video, [self = Ref<QV_ADS>(this)](ShowResult r) {
        if (self) self->HandleShowResultation(r);
    });
}

void QV_ADS::HandleShowResultation(ShowResult result) {
    QV_MenuInGame* menu = Registered(MenuInGame_script, "MenuInGame_script");
    if (result == ShowResult::Failed) {
        // The counter stays: the menu asks again at the next board.
        if (menu) menu->MenCont();
        Log::Error("Video failed to show");
        return;
    }
    if (menu) menu->Counter = 0;
    if (result == ShowResult::Skipped) {
        Log::Message("Skip");
        if (menu) menu->MenCont();
        Log::Warning("The player skipped the video - DO NOT REWARD!");
        return;
    }
    Log::Message("reward");
    if (menu) menu->MenCont();
    Player.CoinReward += 1;
    if (Player.CoinReward >= RewardCoin) {
        CoinPlus(1, Cause::Advert);
        Player.CoinReward = 0;
    }
    if (QV_TextGame* text = Registered(TextGame_script, "TextGame_script")) text->TextUpdate("VideoCoin");
    SaveProgress();
}

// ---- reward buttons ----------------------------------------------------------------------------

// Asks the service itself: the button's flag follows it only in LateUpdate, after the routines, so
// a routine checking in the frame a video becomes ready would read the frame before.
bool QV_ADS::BttnReward::Ready() const {
    return adButton && adButton->GetComponent<Button>() && Adverts().IsReady(placementId);
}

void QV_ADS::BttnReward::ShowAd() const {
    if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->SoundPlay();
    std::optional<VideoContent> video = Adverts().GetContent(placementId);
    if (!video) return HandleShowResult(ShowResult::Failed);
    // The kind of reward is read when the video ends, so the scene's kind selection on the same
    // click may run before or after this.
    Adverts().Show(*video, [entry = *this](ShowResult r) { entry.HandleShowResult(r); });
}

void QV_ADS::BttnReward::HandleShowResult(ShowResult result) const {
    switch (result) {
        case ShowResult::Failed:
            Log::Error("Video failed to show");
            break;
        case ShowResult::Skipped:
            Log::Warning("The player skipped the video - DO NOT REWARD!");
            break;
        case ShowResult::Finished:
            if (QV_MenuInGame* menu = Registered(MenuInGame_script, "MenuInGame_script")) menu->Reward();
            break;
    }
}

// ---- the local card ----------------------------------------------------------------------------

AdvertCardContent QV_ADS::Card() {
    AdvertCardContent c;
    const QV_TextGame* text = TextGame_script.get();
    const std::vector<std::string>& names = text ? text->Laya.ShopText.SkinName : std::vector<std::string>{};
    const int shown = cards_++;
    // A skin of the shop, its pieces growing from level 1 to 14 over the run.
    constexpr int kSkins = 8, kLevels = 14;
    const int skin = shown % kSkins;
    for (int level = 1; level <= kLevels; ++level)
        if (const Sprite* s =
                Resources::GetSprite("Skins/" + std::to_string(skin) + "/Lvl" + std::to_string(level)))
            c.frames.push_back(s);
    if (skin < static_cast<int>(names.size())) c.title = names[static_cast<std::size_t>(skin)];
    if (text) {
        const QV_TextGame::AdvertText& a = text->Laya.AdvertText;
        c.heading = a.Heading;
        c.skipLabel = a.Skip;
        if (!a.Tips.empty()) c.text = a.Tips[static_cast<std::size_t>(shown) % a.Tips.size()];
    }
    return c;
}

}  // namespace fourteen
