#pragma once
// A level button of the level lists: the level it stands for, and its press, which opens the
// arcade level's information panel or starts a record game on that difficulty at once.
#include "engine/object.h"

namespace fourteen {

class BttnLvl : public Component {
  public:
    int Lvl = 0;

    void KlickLvl();
    void KlickRcrd();
};

}  // namespace fourteen
