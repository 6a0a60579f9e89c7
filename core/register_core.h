#pragma once
namespace fourteen {

// Registers the behaviours of the player record and of the subsystems' classes built beside it
// (texts, menu, timer, tasks, arcade, adverts, online service) by the type names scene files use.
void RegisterCoreComponents();

}  // namespace fourteen
