#pragma once
// The first scene: until the guided first game exists it goes straight on to the game scene.
#include "engine/object.h"
#include "engine/routine.h"

namespace fourteen {

class QV_Tutorial : public Component {
public:
    void Start() override;

private:
    Routine GoToGame();
};

}  // namespace fourteen
