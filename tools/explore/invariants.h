#pragma once
// What must hold after every frame of the game, whatever the player pressed: the explorer asks
// after each frame and stops at the first answer that is not empty.
#include <cstddef>
#include <map>
#include <string>

#include "core/ledger.h"

namespace fourteen {

class Engine;

class InterfaceInvariants {
  public:
    // A new engine (a start or a restart on the store): what was seen before is forgotten.
    void Restarted();
    // Empty while everything holds; else what broke, in words.
    std::string Check(Engine& engine);

  private:
    std::string CheckMenu(Engine& engine);
    std::string CheckBoard();
    std::string CheckHoldings();
    std::string CheckDeadEnd(Engine& engine);
    std::string CheckObjects(Engine& engine);

    bool started_ = false;
    int score_ = 0, moves_ = 0;
    bool arcadeShown_ = false;
    std::string storedBoard_;
    int boardMode_ = -1;  // the mode the board was entered in; -1 while it is not shown
    Holdings holdings_;
    std::size_t ledgerSeen_ = 0;
    int levelStarts_ = 0, levelWins_ = 0;
    double lastLeadOn_ = 0;  // game time when some input or transition could last lead on
    int baseObjects_ = -1;
    std::map<std::string, int> baseNames_;
    double sceneSince_ = 0;
    int scene_ = -1;
};

}  // namespace fourteen
