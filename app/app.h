#pragma once
// Start-up of the game: the command line to a running engine.
#include <string>

#include "app/options.h"

namespace fourteen {

class Engine;

// Registers every component type the scene files may name (engine, game, demo).
void RegisterAllComponents();
// Locks the save folder, opens the log and the store in it, seeds the generator, sets the language,
// checks the built-in data; false with `error` when another copy holds the folder or a data file
// is damaged.
bool PrepareRun(Engine& engine, const Options& o, std::string* error);
// Begins PrepareRun's check of the built-in data on a thread of its own (it only reads files), so
// that it runs while the window opens; PrepareRun then takes its answer.
void StartDataCheck(const Options& o);
// Waits for a check StartDataCheck began that nothing took the answer of, and drops it: every way
// out of a run calls it, so the check's thread never outlives the tables it reads.
void EndDataCheck();
// The whole program after the command line is parsed; returns the exit code.
int RunApp(const Options& o);

}  // namespace fourteen
