#pragma once
// A coin object: it takes the name the coin animations look for when the scene starts.
#include "engine/object.h"

namespace fourteen {

class QV_Coin : public Component {
  public:
    void Start() override;
};

}  // namespace fourteen
