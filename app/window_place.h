#pragma once
// Where the game's window was: its position and size, kept in the save folder between runs
// (window.json), so that the next run opens it there again.
#include <filesystem>
#include <optional>
#include <string>

namespace fourteen {

struct WindowPlace {
    int x = 0, y = 0;           // the window's upper left corner on the desktop
    int width = 0, height = 0;  // its inner size in pixels
    bool operator==(const WindowPlace&) const = default;
};

// The place kept in `folder`, or none when there is none or it cannot be read or is out of range.
std::optional<WindowPlace> LoadWindowPlace(const std::filesystem::path& folder);
// Keeps the place in `folder` (written whole, then renamed over the old one); false on failure.
bool SaveWindowPlace(const std::filesystem::path& folder, const WindowPlace& place, std::string* error);

}  // namespace fourteen
