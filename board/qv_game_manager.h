#pragma once
// The game manager: the board status machine that runs a move from the tap to the next idle
// state, the boards of each mode, and the running score, hearts and move counters.
#include <string>
#include <vector>

#include "board/board_types.h"
#include "board/qv_obj.h"
#include "core/qv_player.h"
#include "engine/resources.h"
#include "engine/routine.h"

namespace fourteen {

class QV_GameManager : public QV_Player {
  public:
    // Fields, in declared order.
    int LevelNow = 0;
    int move = 0;
    GameMode Game_Mode = GameMode::Infinity;
    GameStatus Game_status = GameStatus::Menu;
    std::vector<const AnimController*> Contollers;
    const Template* Box_prefab = nullptr;
    int PrevScore = 0;
    int Move = 0;
    bool et1 = false;
    bool et2 = false;
    bool lockOpen = false;
    bool BoosterActiv = false;
    int Hearts = 0;
    int Score = 0;
    int HighScore = 0;
    // The cell pointer state, copied every frame for display only.
    Obj staticCol;

    void Register() override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void Load(const SceneFields& f) override;

    void StatusProv();
    void StatusPass();  // the status machine's one step of a frame
    void State(int i) { Game_status = static_cast<GameStatus>(i); }
    Routine Play(float zaderzhka);

    // Snapshot and score.
    void PrevNumSave();
    void PrevScreSave();
    void DelSaveBoxNum();

    // Boards.
    void Newbox();
    void NewLvlbox();

    // Hint and faces.
    void WhatMerge();
    void Lvlop(QV_Obj::Status status);

    // Modes and progression.
    void LevelUp();
    void LevelInfinty();
    void GG();
    Routine Chance();
    Routine Win();
    RoutineRef countOut_;  // the count-out of a won level's moves, while it runs
    void HeartPlus(int i);
    // One heart for kHeartPrice coins; the heart panel shows the price.
    static constexpr int kHeartPrice = 5;
    void BuyHeart();
    void Continue();
    void ContinueMove();
    void Restarted();
    void NewRestartLvl();
    void BackNotSave();
    void BackSave();
    void BackIdslvl();
    void BackWin();
    void Skins();
    // The animation set of every skin folder, in name order.
    static std::vector<const AnimController*> LoadSkins();
    void NewSkinInGame();
    const AnimController* ActiveController() const;
    // The entry side that the difficulty rule gives every cell.
    static Direction_Tile DifficultySide(int level, int moveCount);

    // Items and undo: the buttons of the screen "Game", and the booster of the arcade level panel.
    // Without the item (or outside Play) they open the shop.
    void Cancellation();
    void DelNum();
    void SwipeNum();
    void UPNum();
    void ITFalse();
    void Boost();
    // Developer option: the arcade level from data/Adven.json on a fresh board.
    void ArcadeTestLevel(int level);

  private:
    void ShowHearts();
    void GrantHearts(int i, Cause cause);
    void DecideWin();
    bool winDecided_ = false;  // this attempt's win is stored; a new board clears it
    // Ends the count-out of a won level that is left or restarted, so its panel never follows.
    void StopWin();
    bool PayOrShop(int coins);
    void RestartArcade();
    void ForgetInfinityGame();
    void LvlBox();
    void EtapProverkiDrop();
    void EtapProverkDrop();
    void EtapNostan();
    void EtapSave();
    void EtapProverkiMerg();
    void EtapProverkiMove();
    void EtapProverkiDel();
    void EtapCancel();
    Routine Booster();
};

}  // namespace fourteen
