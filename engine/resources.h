#pragma once
// Built-in resources from the data folder: text files, sprites (SVG or PNG), animation
// controllers, audio clips, object templates, scenes, and the font.
//
// Names are paths under the data folder without extension ("Skins/3/Lvl5", "LevelGridCreat").
// A resource is read once and kept for the rest of the run; pointers to it stay valid.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace fourteen {

// One hundred pixels of a sprite's own size make one world unit.
inline constexpr float kPixelsPerUnit = 100.f;

struct Sprite {
    explicit Sprite(std::string n = {}, std::filesystem::path f = {}, bool isSvg = false)
        : name(std::move(n)), file(std::move(f)), svg(isSvg) {}
    // A picture whose size is known without reading it.
    Sprite(std::string n, std::filesystem::path f, bool isSvg, Vec2 size)
        : name(std::move(n)), file(std::move(f)), svg(isSvg), pixelSize_(size) {}

    std::string name;
    std::filesystem::path file;
    bool svg = false;
    // The file's own size (100 × 100 when it cannot be read), read the first time it is asked for:
    // every skin's pictures are listed at start, and each is read once it shows.
    Vec2 PixelSize() const;
    Vec2 WorldSize() const { return PixelSize() / kPixelsPerUnit; }

  private:
    mutable std::optional<Vec2> pixelSize_;
};

// Our controller format: {"states": {"Name": {"sprite": "a/b"} | {"frames": [...], "fps": 8, "loop": true}},
// "triggers": {"Trigger": "State"}, "default": "State"}. A trigger without an entry plays the state of
// the same name.
struct AnimState {
    std::vector<const Sprite*> frames;
    float fps = 8;
    bool loop = true;
};
struct AnimController {
    std::string name;
    std::map<std::string, AnimState, std::less<>> states;
    std::map<std::string, std::string, std::less<>> triggers;
    std::string defaultState;
    const AnimState* Find(std::string_view state) const;
    // Every sprite a state of it shows, each once, in state order: what an animator may switch to.
    const std::vector<const Sprite*>& Sprites() const;

  private:
    mutable std::vector<const Sprite*> sprites_;
    mutable bool listed_ = false;
};

struct AudioClip {
    std::string name;
    std::filesystem::path file;
    float seconds = 0;   // length, read from the WAV header (0 for a module)
    bool music = false;  // a tracker module (.xm): streamed as the one music voice
};

// An object tree as data, built by the scene loader (see scene_loader.h).
struct Template {
    std::string name;
    nlohmann::ordered_json root;
};

namespace Resources {
void SetDataDir(const std::filesystem::path& dir);
const std::filesystem::path& DataDir();
// The text of data/<name>.json (or data/<name> when the name has an extension); none if missing.
std::optional<std::string> Text(std::string_view name);
// Missing resources give null and one warning each.
const Sprite* GetSprite(std::string_view name);
// The size an SVG text declares: its width and height, else its viewBox, else 100 × 100.
Vec2 SvgSize(std::string_view svg);
const AnimController* GetController(std::string_view name);
const AudioClip* GetClip(std::string_view name);
const Template* GetTemplate(std::string_view name);
// The names of the files in a data subfolder (without extension), sorted.
std::vector<std::string> List(std::string_view folder, std::string_view extension);
// The font: FOURTEEN_FONT if set and readable, else the first of a fallback list that exists.
std::optional<std::filesystem::path> FontFile();
// Forget everything read (tests that switch data folders).
void Clear();
}  // namespace Resources

}  // namespace fourteen
