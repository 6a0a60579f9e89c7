#pragma once
// The menu on the main canvas: it gathers the interface objects of the scene, shows and hides
// panels, and runs the in-game display: hearts, the level bar, the combo display, the board's
// buttons and hints, the end of a game, and the reward pop-ups.
#include <map>
#include <string>
#include <vector>

#include "core/qv_player.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace fourteen {

class QV_MenuInGame : public QV_Player {
public:
    // The last reward pop-up asked for (the pop-up itself comes with the reward screens).
    struct RewardPopup {
        std::string i;
        int kol = 0;
        bool activ = false;
        int count = 0;  // pop-ups asked for so far
    };
    RewardPopup lastReward;
    // The last heart count shown; -1 before any.
    int shownHearts = -1;
    bool comboActiv = false;
    // Whether the board's buttons are enabled.
    bool boardButtons = false;

    // Set in the scene.
    std::vector<Obj> HeartPanels;
    Ref<Image> Filled;
    Obj StarProgress;
    Obj StarsInGame;
    Obj Combos;
    Obj Shadow;
    // Until the title screen exists, the game scene goes straight onto the board.
    bool enterBoard = false;
    // Developer option: the first board is this arcade level of the table instead (0: Infinity).
    static int startArcadeLevel;

    void Register() override;
    void Awake() override;
    void Start() override;
    void Load(const SceneFields& f) override;

    // Panels by name, shown and hidden at once.
    void Open(const std::string& i);
    void OpenTwo(const std::string& i);
    void Close(const std::string& i);
    // An interface object of the canvas by its exact name (inactive ones included).
    Obj FindUI(const std::string& name) const;

    void BlackRewardOpen(const std::string& i, int kol, bool activ);
    void Heartss(int hearts);
    void HeartBuy(bool i);
    void Combo();
    void SetComboText(const std::string& text);
    void BNN(bool i);
    void SetFilled(float fill);
    void ShowStar(int k, bool shown);
    void SetStarProgress(float fill);
    void HighScore(int score);
    bool lastNewRecord = false;

    // The board's hint buttons.
    void WhatMerge();
    void WhatLvl();

    void SoundPlay();
    void SaveDataCloud();
    void UnlockLvl();

    // Enters the board as the first start does: an Infinity game, grown in and settled.
    void EnterBoard();

    // The board shadow of the delete and swap items: fades in to 0.9 with the shop button "Open=Shop"
    // off, or out to 0 with it on again. A new fade replaces one still running.
    void Shadows(bool OnOff);
    Routine Shadowing(int OnOff);
    // The overlay's alpha; without an overlay in the scene, where its fade would be.
    float ShadowAlpha() const;
    RoutineRef shadowFade;
    float shadowAlpha = 0;

private:
    void Collect(Obj o);
    void WireButtons();
    void DefineActions();
    Routine Bttnactivity(float i);
    Routine FirstBoard();
    bool InGameScreen(Obj button) const;
    std::map<std::string, Obj> named_;
    std::vector<Obj> buttons_;
};

}  // namespace fourteen
