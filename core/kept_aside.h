#pragma once
// What the game keeps of a stored text it could not take as it stands (an unreadable record, skin
// list, board or flag): one copy under one key, the newest in place of the one before, so that a
// fallback destroys nothing the player could want and the store never grows for good. A text
// larger than any saved game is not the game's own: only its beginning is kept, as a sample.
#include <cstddef>
#include <string>

#include "core/player_limits.h"

namespace fourteen {

// Kept whole up to the largest saved text (what a cloud commit may hold).
inline constexpr std::size_t kMostKeptWhole = kMaxSavedText;
// Of a larger text, the beginning kept.
inline constexpr std::size_t kKeptSample = 64 * 1024;

// Keeps `text` under `key` in place of what the key held; the numbered copies earlier versions
// kept ("<key>.2", "<key>.3", ...) go. Logs a warning: what is kept where, how much of it, and why.
void KeepAside(const std::string& key, const std::string& text, const std::string& what,
               const std::string& why);

// Brings what earlier versions kept under `key` within the same bounds, with a log line when it
// changes anything.
void TidyKeptAside(const std::string& key);

}  // namespace fourteen
