#include "tutorial/qv_tutorial.h"

#include "engine/engine.h"

namespace fourteen {

void QV_Tutorial::Start() { StartRoutine(GoToGame()); }

Routine QV_Tutorial::GoToGame() {
    co_await NextFrame();  // let the online service behaviour start first
    Engine::Current().LoadScene(1);
}

}  // namespace fourteen
