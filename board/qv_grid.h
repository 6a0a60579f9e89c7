#pragma once
// The board: its cells in processing order, the layout table, the stored snapshot, the stage
// drivers the status machine calls, and the building and removal of whole boards.
#include <string>
#include <vector>

#include "board/board_types.h"
#include "board/grid_records.h"
#include "core/qv_player.h"

namespace fourteen {

class QV_Tile;

class QV_Grid : public QV_Player {
public:
    // The base of every cell: the cells' own registry.
    class Tile : public Component {
    public:
        static Ref<QV_Grid> Grid_script;
        static Ref<QV_GameManager> GameManager_script;
        static Ref<QV_Adven> Adven_script;
        static Ref<QV_Tasks> Task_script;
    };

    std::vector<Ref<QV_Tile>> Tiles;
    CreatSave Save;
    CreatGrid LevelGridCreat;
    int History = 0;
    int size = 8;

    void Register() override;
    void Awake() override;
    void Start() override;
    void Load(const SceneFields& f) override;

    // Layout and snapshot.
    Ref<QV_Tile> Whytile(const std::string& nametile) const;
    void FirstSave();
    void DelSaveBoxNum();
    void PrevNumSave();
    void LoadPrevNum();
    void NotLock();
    // A cell by coordinates (linear search, as the rules ask), or none.
    QV_Tile* At(int column, int row) const;

    // Stage drivers.
    void ProverkaDrop();
    void Drop();
    bool VV(int etap) const;
    void NewMove();
    void noStandart();
    void SavePrevNUm();
    void ProveraMerge();
    bool MoveZero() const;
    void NoAnim();
    // Undo history: a new move starts.
    void NewHistory();

    // The board change of a continue: the weakest pieces rise to a level one of them can merge with.
    void ContinueNoMove();

    // Undo: one frame of it.
    void Cancel();
    // Items: arm every piece, the level-up item, and the boosters.
    void ItemActiv();
    Routine UpNum();
    void Booster(int i);
    void BOster();
    void BOOster();
    void BOOOster();
    void BOOOOster();
    // A delete or swap has been chosen and is being carried out; further item taps wait.
    bool ItemChosen() const { return it; }
    void SetItemChosen(bool v) { it = v; }

    // Whole boards.
    void Newbox();
    void SerTile();
    void HideTile();

    // Exposed for tests and tools.
    Direction_Tile Kl(const std::string& nameTile) const;
    std::vector<Ref<QV_Tile>> Sorting() const;
    static Type_Tile poryadok(int i);
    CreatSave Svea() const;
    void JsLoader();

private:
    bool cancel = false;
    bool it = false;
    int CurrentGridType() const;
    void CancelDone();
    int UpTarget(const std::vector<Ref<QV_Tile>>& ones) const;
    int RandomInt(const std::vector<int>& list) const;
    QV_Tile* TileAt(int index) const;
};

}  // namespace fourteen
