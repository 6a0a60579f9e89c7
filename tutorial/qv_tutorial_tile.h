#pragma once
// A cell of the tutorial's board: the game's cell with the tutorial's rules. It fills from above
// only, new pieces keep the template's size, the pressed piece grows to 1.7 and keeps inside the
// three columns, faces change less, the combo counts only in the combo lessons and the final game,
// and only the final game scores. The lessons hear of presses, deletions and swaps.
#include "board/qv_tile.h"
#include "tutorial/qv_tutorial_grid.h"
#include "tutorial/qv_tutorial_obj.h"

namespace fourteen {

class QV_TutorialTile : public QV_Tile, public QV_TutorialGrid::Tile {
  public:
    // The piece of the last counted merge.
    static Ref<QV_Obj> ComboTile;
    static void ResetStatics() { ComboTile = {}; }

    // The board's cells start with a piece (level lvl, or 1 or 2 at random for 0).
    void LoadSaveNum(int lvl);
    // The cell keeps the template's colour.
    void Start() override {}
    bool OnPointerDown(const PointerEvent& e) override;
    void CCanccel() { CCancel(); }
    Routine ItTrue() { return ITTrue(); }

    // The preview's offset by column: left column left and up, right column right and up.
    static Vec3 TargetSPOs(const std::string& I);

  protected:
    CellBoard* Board() const override { return TutorialGrid_script.get(); }
    const CellRules& Rules() const override;
    void MergeScore(QV_Obj& p, int newLevel) override;
    Vec3 PreviewOffset(const std::string& cellName) const override;
    void CancelDel(int i) override;
    void CancelNewLvl(int i, Type_Tile type_Tile) override;

  private:
    static bool Shown(const char* lesson);
    void ShowComboCount(int combo);
};

}  // namespace fourteen
