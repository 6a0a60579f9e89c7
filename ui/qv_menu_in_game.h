#pragma once
// The menu on the main canvas: panel and screen navigation, the in-game display and the reward
// pop-ups. For now it remembers what it was asked to show; the panels come with the menus.
#include <string>

#include "core/qv_player.h"

namespace fourteen {

class QV_MenuInGame : public QV_Player {
  public:
    // The last reward pop-up asked for.
    struct RewardPopup {
        std::string i;
        int kol = 0;
        bool activ = false;
        int count = 0;  // pop-ups asked for so far
    };
    RewardPopup lastReward;
    // The last heart count shown; -1 before any.
    int shownHearts = -1;
    // Whether the combo display is shown.
    bool comboActiv = false;
    // Whether the board's buttons are enabled.
    bool boardButtons = false;

    void Register() override;

    void Open(const std::string& i);
    void Close(const std::string& i);

    // Pops up "+kol" for reward i.
    void BlackRewardOpen(const std::string& i, int kol, bool activ);
    // Shows `hearts` full hearts in every heart display.
    void Heartss(int hearts);
    // Shows or hides the combo display.
    void Combo();
    void SetComboText(const std::string& text);
    // Enables or disables the board's buttons.
    void BNN(bool i);
    // The difficulty progress bar, 0 to 1.
    void SetFilled(float fill);
};

}  // namespace fourteen
