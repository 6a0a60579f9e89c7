#pragma once
// The cloud copy goes up as the game closes (its window closed, a quit signal), as it does on the
// way out of a game, so a second device does not start a session behind. The close waits for it
// a short while: frames of the shortest step run, undrawn, so that the service's answers arrive
// while game time all but stands still. An upload not written by then goes up at the next start,
// whose comparison finds the local copy at least as far on as the cloud's.
namespace fourteen {

class Engine;

// Real seconds a close waits for its upload.
inline constexpr double kCloseUploadSeconds = 2.0;

// True when the cloud copy was written before `seconds` of real time were over. Nothing is uploaded
// without a signed-in user and a finished start-up comparison, or after a failed upload.
bool UploadAsTheGameCloses(Engine& engine, double seconds = kCloseUploadSeconds);

}  // namespace fourteen
