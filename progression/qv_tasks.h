#pragma once
// The daily tasks. For now it only counts the requests it gets; the tasks come with the daily
// task table.
#include "core/qv_player.h"

namespace fourteen {

class QV_Tile;

class QV_Tasks : public QV_Player {
  public:
    // How often each request arrived, for tests.
    int loadTaskCalls = 0;
    int numProCalls = 0;

    void Register() override;
    // Its own creation hook (the task table is loaded here), so no first-start check.
    void Awake() override;

    // Rebuilds the working tasks from the record's TaskQuest.
    void LoadTask();
    // A merge was made into cell i.
    void NumPro(QV_Tile& i);
    // Progress of the tasks after an arcade level: stars won, a win, a loss.
    void StarLevel(int stars);
    void WinProgress();
    void NoWinProgress();
    int starLevelCalls = 0, winCalls = 0, noWinCalls = 0;
};

}  // namespace fourteen
