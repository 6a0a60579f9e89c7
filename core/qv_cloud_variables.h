#pragma once
// A stored best score that stands beside the player record; nothing else uses it.
#include "engine/object.h"

namespace fourteen {

class QV_CloudVariables : public Component {
  public:
    static int Highscore();
    static void SetHighscore(int value);
};

}  // namespace fourteen
