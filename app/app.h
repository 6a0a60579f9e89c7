#pragma once
// Start-up of the game: the command line to a running engine.
#include <string>

#include "app/data_check.h"
#include "app/options.h"

namespace fourteen {

class Engine;

// Registers every component type the scene files may name (engine, game, demo).
void RegisterAllComponents();
// Locks the save folder, opens the log and the store in it, seeds the generator, sets the language,
// checks the built-in data (unless StartDataCheck began its check); false with `error` when another
// copy holds the folder or a data file is damaged.
bool PrepareRun(Engine& engine, const Options& o, std::string* error);
// Begins the check of the built-in data on threads of their own (it only reads files), so that it
// runs while the window opens and the first scene loads: what the first screen shows, and apart
// from it the other scenes. PrepareRun then leaves the answers to TakeDataCheck.
void StartDataCheck(const Options& o);
// The answer of StartDataCheck's check for one part, waited for; true when it found no fault or
// there is none. A run takes the first screen's before its first frame, and the other scenes'
// after it, before any of them can load.
bool TakeDataCheck(DataPart part, std::string* error);
// The scene file a run of these options starts on.
std::string FirstScene(const Options& o);
// Waits for a check StartDataCheck began that nothing took the answer of, and drops it: every way
// out of a run calls it, so the check's thread never outlives the tables it reads.
void EndDataCheck();
// The whole program after the command line is parsed; returns the exit code.
int RunApp(const Options& o);

}  // namespace fourteen
