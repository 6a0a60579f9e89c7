#pragma once
// The board: its cells in processing order, the layout table, the stored snapshot, the stage
// drivers the status machine calls, and the building and removal of whole boards.
#include <string>
#include <vector>

#include "board/board_types.h"
#include "board/cell_board.h"
#include "board/grid_records.h"
#include "core/qv_player.h"

namespace fourteen {

class QV_Tile;

class QV_Grid : public QV_Player, public CellBoard {
  public:
    // The base of every cell: the cells' own registry.
    class Tile : public Component {
      public:
        static Ref<QV_Grid> Grid_script;
        static Ref<QV_GameManager> GameManager_script;
        static Ref<QV_Adven> Adven_script;
        static Ref<QV_Tasks> Task_script;
    };

    // Tiles, History and size are the board's (CellBoard).
    CreatSave Save;
    CreatGrid LevelGridCreat;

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

    // The special cells' pass (the other stage drivers are the board's).
    void noStandart();
    // Undo history: a new move starts.
    void NewHistory() override;

    // The board change of a continue: the weakest pieces rise to a level one of them can merge with.
    void ContinueNoMove();

    // Undo: one frame of it.
    void Cancel();
    // The boosters.
    void Booster(int i);
    void BOster();
    void BOOster();
    void BOOOster();
    void BOOOOster();
    // Whole boards.
    void Newbox();
    void HideTile();

    // What the cells ask of the game around the board.
    GameStatus Status() const override;
    void SetStatus(GameStatus s) override;
    void CountMove() override;
    void StoreBoard() override;
    void ItemsOff() override;
    float OverlayAlpha() const override;
    void PlayTap() override;

    // Exposed for tests and tools.
    Direction_Tile Kl(const std::string& nameTile) const;
    std::vector<Ref<QV_Tile>> Sorting() const;
    static Type_Tile poryadok(int i);
    CreatSave Svea() const;
    void JsLoader();

  protected:
    Component& Owner() override { return *this; }
    void UndoStepStarted() override;
    void UpNumDone(bool raised) override;

  private:
    int CurrentGridType() const;
    // The stored "SaveGrid", read leniently; a text that is not taken as it stands is kept aside.
    CreatSave StoredSnapshot() const;
    // Every cell named, each empty: the snapshot of a board still to be filled.
    CreatSave FreshSnapshot() const;
    static void KeepSnapshotAside(const std::string& text, const std::string& why);
    void CancelDone();
    int RandomInt(const std::vector<int>& list) const;
    QV_Tile* TileAt(int index) const;
};

}  // namespace fourteen
