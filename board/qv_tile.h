#pragma once
// One cell of the board: the piece it holds, its kind and entry side, its stage flags, its undo
// records, and everything a cell does: the merge search and the merge, the pull and the glide,
// the pointer handlers with the press preview, and the small animations of pieces and badges.
#include <array>
#include <string>
#include <vector>

#include "board/board_types.h"
#include "board/cell_board.h"
#include "board/qv_grid.h"
#include "board/qv_obj.h"
#include "engine/routine.h"
#include "progression/adven_types.h"

namespace fourteen {

class QV_Tile : public QV_Grid::Tile {
  public:
    // How a board's cells play and look where boards differ. The game's cells keep the defaults;
    // the tutorial's board sets its own.
    struct CellRules {
        Vec3 previewScale{1.8f, 1.8f, 1};   // the pressed piece ("UpS")
        float settleWait = 0;               // seconds TScale waits once its scale is reached
        const char* mergeShrink = "SDown";  // the merged piece shrinks back with this
        bool newPieceFromZero = true;       // a new piece starts at scale 0, else at the template's
        bool previewFaces = true;           // the preview's neighbours and its taking back set faces
        bool armedFace = true;              // Heartsore while the delete item is armed
        bool undoFaces = true;              // pieces taken back look sad; a spawned one shrinks away
        bool itemWaitsForOverlay = true;    // the delete and swap end only with the overlay at 0.9
        bool itemCountsMove = true;         // the delete and swap count as a move
        bool hideDestroys = true;           // a cell that shrinks out is destroyed
    };

    struct Box {
        int column = 0;
        int row = 0;
        Box() = default;
        Box(int c, int r) : column(c), row(r) {}
    };

    struct HistoryTile {
        enum class Histor { Spawn = 0, Drop = 1, Merge = 2, Del = 3, NewLvl = 4, NewType = 5, Swipe = 6 };
        int Historynum = 0;
        Histor TypeHistory = Histor::Spawn;
        int Lvl = 0;
        Type_Tile MyType = Type_Tile::Standart;
        std::vector<Ref<QV_Tile>> TargetTile;
        HistoryTile(int historynum, Histor type, std::vector<Ref<QV_Tile>> targets)
            : Historynum(historynum), TypeHistory(type), TargetTile(std::move(targets)) {}
        HistoryTile(int historynum, Histor type, int lvl, Type_Tile tileType)
            : Historynum(historynum), TypeHistory(type), Lvl(lvl), MyType(tileType) {}
        HistoryTile(int historynum, Histor type, int lvl)
            : Historynum(historynum), TypeHistory(type), Lvl(lvl) {}
        HistoryTile(int historynum, Histor type, Type_Tile tileType)
            : Historynum(historynum), TypeHistory(type), MyType(tileType) {}
    };

    // Fields, in declared order.
    std::vector<HistoryTile> MyHistory;
    Direction_Tile Mydir = Direction_Tile::Up;
    Type_Tile MyType = Type_Tile::Standart;
    bool MyMerge = false;
    bool comboCancel = false;
    const Template* NumPrefab = nullptr;
    bool it = false;
    bool Mylock = false;
    bool next = false;
    bool portMy = false;
    bool small = false;
    std::array<bool, 5> Etaps{};
    Ref<QV_Obj> MyObj;

  private:
    Ref<QV_Obj> Upobj;
    Ref<QV_Tile> Port;

  public:
    int sbor = 0;
    int kolvo = 0;
    int kolvonow = 0;
    std::vector<Ref<QV_Obj>> Objs;
    int prevnum = 0;
    int ProfitNum = 0;

  private:
    int delnum = 0;

  public:
    Box Mybox;

  private:
    Ref<QV_Tile> mergeBox_Up, mergeBox_Down, mergeBox_Left, mergeBox_Right;
    Ref<QV_Tile> RezervBox_Up, RezervBox_Down, RezervBox_Left, RezervBox_Right;

  public:
    // Shared by all cells.
    static bool Anim;
    static bool merge;

  private:
    static int combo;

  public:
    static Ref<QV_Obj> ComboTile;
    static Ref<QV_Tile> SwipeBox;
    static Ref<QV_Tile> dragbox;
    static Ref<QV_Tile> MouseDown;
    static void ResetStatics();
    static int Combo() { return combo; }
    // The combo count as the badge and the combo label write it: "x" followed by the count.
    static std::string BadgeText(int count);

    void Load(const SceneFields& f) override;
    void Start() override;

    // Merging.
    void WhatMerge();
    void MyMarge();
    // Continue: whether a neighbour holds level t (also written into MyMerge).
    bool JK(int t);

    // Falling and refill.
    void Ada();
    Routine MoveDownNum(Obj child);
    Routine NoAnimation();
    void LoadSaveNum(int lvl, Direction_Tile direction, const Type_Tiles& tile);
    static int Num(const std::string& j);
    void LoadNum(int lvl, bool mylock);
    Routine SerizTile();
    Routine HideTile();

    // Input.
    bool OnPointerDown(const PointerEvent&) override;
    bool OnPointerEnter(const PointerEvent&) override;
    bool OnPointerExit(const PointerEvent&) override;
    bool OnPointerUp(const PointerEvent&) override;
    bool OnPointerClick(const PointerEvent&) override;

    // Piece animations used across the board.
    Routine SerMyObj(Obj obj);
    Routine HideMyObj(Obj obj);
    // The first piece chosen for a swap stands still, grown a little over the rocking ones, so the
    // player sees which one waits for its partner.
    Routine MarkMyObj(Obj obj);
    void LVLnm(QV_Obj::Status status);
    void Sort(Obj tr, const std::string& id);

    // Access for the board, undo and tests.
    Ref<QV_Tile> MergeBox(Direction_Tile side) const;
    void SetPort(Ref<QV_Tile> p) { Port = p; }
    Ref<QV_Tile> GetPort() const { return Port; }
    int Delnum() const { return delnum; }
    void SetDelnum(int v) { delnum = v; }
    // The piece object (first child) if any.
    Obj FirstChild() const;
    // Makes a piece of the given level in this cell, at the cell (full size).
    QV_Obj* MakePiece(int level);

    // Undo: remember the level; take back the last record; the steps that play over several frames.
    void RememberNUM();
    // Before the cells of an undo step take back their records: a cell whose piece leaves in this
    // step (a spawn or a drop taken back) lets go of it, so a piece coming back can land here.
    void LetGoForUndo();
    void CCancel();
    Routine SpawnCancel(Obj piece);
    Routine MoveCancel(Ref<QV_Tile> parent, Obj piece);
    Routine MergeCancel(Ref<QV_Tile> parent, Obj child);

    // Special cells: the special-pass action of this cell, and its look (art, target and count).
    void NoSt(Type_Tile tile);
    void ShowKind();

    // Items and boosters.
    Routine ITTrue();
    void ItemTap(GameStatus status);
    void grr();
    void JHY();
    void JUUU();

    // The preview of a press that will not merge goes back (the piece, its neighbours, the flags).
    void CancelPreview();
    // An item or a booster takes the board out of play: a press still held on a cell is let go
    // first, as its cell's later pointer exit would stop every routine of that cell, the item's
    // shrink or the booster's refill among them, and leave the board waiting for ever.
    static void LetGoHeldPress();

  protected:
    // The board this cell belongs to; the game's cells reach the game's grid.
    virtual CellBoard* Board() const;
    virtual const CellRules& Rules() const;
    // The merge's bookkeeping once the neighbours are absorbed: combo, score, the piece's new level,
    // and the game's counters.
    virtual void MergeScore(QV_Obj& p, int newLevel);
    // Where the pressed piece moves so that it stays on the board, by its cell's name.
    virtual Vec3 PreviewOffset(const std::string& cellName) const { return TargetSPOs(cellName); }
    // Undo steps that boards take back differently.
    virtual void CancelDel(int i);
    virtual void CancelNewLvl(int i, Type_Tile type_Tile);

    // Merging.
    Ref<QV_Tile> Sosednext(int column, int row);
    int Profit() const;
    void Io();
    void GH(const std::string& i);
    void BBBBB();
    void CombTile(int i);
    Routine FGF();
    Routine Move(Obj child);

    // Falling.
    QV_Tile* Sosedn(int column, int row) const;
    void Mer();
    void Dddddd();
    void NewObj();
    Vec3 Tarfpos() const;
    Ref<QV_Tile>& SideBox(Direction_Tile side);
    bool OnEntryEdge() const;
    Box SourceOf(int steps) const;
    void TakeFrom(QV_Tile& source);

    // Preview and animations.
    void MYAnim();
    void MYAnimNormal();
    Routine Drag(Obj child, std::string I);
    Routine TScale(Obj child, std::string I);
    static Vec3 TargetPOs(const std::string& I);
    static Vec3 TargetRot(const std::string& I);
    static Vec3 TargetScale(const std::string& I);
    static Vec3 TargetSPOs(const std::string& I);
    Routine SerizComb(Obj tr);
    Routine HideComb(Obj tr);
    void Black();
    bool ShadowSettled() const;

    // Undo steps.
    void CancelSwap(QV_Tile& other);
    void UndoStepDone();
    // The k-th piece (from 1) that an undone Del record put back into this cell beside its own.
    Obj RestoredPiece(int k) const;
    int undoPending = 0;  // routines of the current undo step still running here
    Obj leavingPiece;     // the piece this cell let go of for the current undo step

    // Special-cell actions.
    int HistoryNow() const;
    void RandomLvl();
    void UpLvl();
    void DownLvl();
    void Deleted();
    void Sborchik();
    void Lock();
    void TakeAway();
    int TeleportPair() const;

    // Items and boosters.
    void DelNUm();
    void Swaping();
    void ItemStep();
    void FinishSwap(QV_Tile& first);
    Routine STTR();
    QV_Tile* SosedNNN(Box position, int num);
    QV_Tile* SosedNNN(Box position);
    std::array<Box, 4> Around() const;
};

}  // namespace fourteen
