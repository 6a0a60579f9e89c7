#pragma once
// The tutorial's 3 × 3 board, beside the manager on "TutorialController": its cells fill from
// above only, and it has no layouts, special cells, entry sides or snapshot. Its stage drivers,
// undo and level-up item are every board's (CellBoard); what it answers its cells ties them to the
// tutorial's manager and lessons.
#include "board/cell_board.h"
#include "engine/resources.h"
#include "tutorial/qv_tutorial.h"

namespace fourteen {

class QV_TutorialGrid : public QV_Tutorial, public CellBoard {
  public:
    // The cells' registry, filled when the board's scene starts.
    class Tile {
      public:
        static Ref<QV_TutorialGrid> TutorialGrid_script;
        static Ref<QV_Tutorial> tutorial_script;
    };

    const Template* Box_prefab = nullptr;
    // The combo of the combo lessons.
    int combo = 0;

    // Its own hooks replace the manager's: only the manager runs the status machine.
    void Awake() override;
    void Start() override;
    void LateUpdate() override {}
    void Load(const SceneFields& f) override;

    void Newbox();
    std::vector<Ref<QV_Tile>> Sorting() const { return Tiles; }
    // Destroys every cell.
    void Delboxs();
    // Undo: one frame of it.
    void Cancel();
    // The cells shrink out and stay (they grow in again for the next lesson).
    void HideTile();

    // What the cells ask of the tutorial.
    GameStatus Status() const override { return Game_status; }
    void SetStatus(GameStatus s) override { Game_status = s; }
    void NewHistory() override;
    void CountMove() override;
    void ItemsOff() override;
    float OverlayAlpha() const override;
    void PlayTap() override;
    void Deleting() override;
    void Swapped() override;

  protected:
    Component& Owner() override { return *this; }
    void UpNumDone(bool raised) override;
};

}  // namespace fourteen
