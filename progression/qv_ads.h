#pragma once
// The game's side of the advert service: the video between games that the menu asks for every few
// boards (every tenth one watched to the end earns a coin), and the reward buttons, each playing a
// video of its own placement and handing a finished one to the menu's payout. A reward button is
// clickable exactly while its placement has a video ready, checked every frame.
//
// It keeps the base creation hook, so it carries the first-start check in the main scene.
#include <string>
#include <vector>

#include "core/qv_player.h"
#include "services/advert_service.h"

namespace fourteen {

class QV_ADS : public QV_Player {
  public:
    // The placement of the coin videos, which the automatic repeat presses again.
    static constexpr std::string_view kCoinPlacement = "video";

    struct BttnReward {
        Obj adButton;
        std::string placementId;

        // Plays a reward video of this placement; bound to the button's click at scene start.
        void ShowAd() const;
        void HandleShowResult(ShowResult result) const;
        bool Ready() const;  // a video of its placement is ready in this very frame
    };

    // Set in the scene: "adButtons" and "placementIds", entry by entry.
    std::vector<BttnReward> bttnRewards;
    std::string gameId;    // the advert service's identifier of this game
    std::string video_ad;  // the placement of the video between games

    void Register() override;
    void Load(const SceneFields& f) override;
    void Start() override;
    // After the frame's updates and routines, so a video that ended in this frame counts.
    void LateUpdate() override;

    // The video between games; the menu has recorded where to go on in its `Next`.
    void ShowADS();
    void HandleShowResultation(ShowResult result);

    // The first reward button of this placement, or null.
    const BttnReward* RewardButton(std::string_view placementId) const;

  private:
    // What a local card shows: a skin's pieces growing level by level, its name and a tip.
    AdvertCardContent Card();
    int cards_ = 0;             // cards shown in this scene; picks the skin and the tip
    std::vector<Obj> buttons_;  // "adButtons", until the scene start pairs them with placements
};

}  // namespace fourteen
