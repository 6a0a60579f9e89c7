// Every behaviour of the game, by the type name that scene files use.
#include "engine/scene_loader.h"

namespace fourteen {

void RegisterGameComponents() {}

}  // namespace fourteen
