#pragma once
// The tutorial's manager, on the board object "TutorialController": the tutorial's own status
// machine (the game's settling chain without special cells, snapshot or record), the score of the
// final free game, the lesson reactions at the end of every settled move, and the item buttons.
//
// The tutorial scene never writes the player record or "Tutorial" and runs no clock.
#include <vector>

#include "board/board_types.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "tutorial/qv_tutorial_obj.h"

namespace fourteen {

class QV_TutorialGrid;
class QV_TutorialMenu;

class QV_Tutorial : public Component {
  public:
    // The tutorial's registry and shared state.
    static GameStatus Game_status;
    static bool et1;
    static bool et2;
    static Ref<QV_TutorialGrid> TutorialGrid_script;
    static Ref<QV_Tutorial> tutorial_script;
    static Ref<QV_TutorialMenu> TutorialMenu_script;
    static void ResetStatics();

    int PrevScore = 0;
    int Move = 0;
    int Score = 0;
    // The skins' animation sets; the tutorial's pieces always use entry 3.
    std::vector<const AnimController*> Contollers;

    void Awake() override;
    // The status machine runs after the frame's routines, as the game's does.
    void LateUpdate() override;
    void StatusProv();

    // Builds the board; bound to the control that starts the lesson.
    void NewBox();
    // After `zaderzhka` seconds the settling chain resumes at the merge check.
    Routine Play(float zaderzhka);
    void PrevScreSave() { PrevScore = Score; }
    // The tutorial keeps no snapshot.
    void PrevNumSave() {}
    void Lvlop(QV_TutorialObj::StatusTut status);

    // Item buttons.
    void Cancellation();
    void DelNum();
    void SwipeNum();
    void UPNum();
    void ItFalse();
    void SoundPlay();
    // The level-up lesson's test: is any level-1 piece on the board.
    static bool UPNumTUT();

  private:
    bool activ = false;
    bool start = false;
    void Lessons();
    Routine Chance();
};

}  // namespace fourteen
