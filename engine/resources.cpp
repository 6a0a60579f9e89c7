/*
 * Turns resource names into sprites, animation controllers, audio clips and templates from the
 * data folder, and hands them out as raw pointers. The four getters share one pattern: look in a
 * map, try to build the object when the name is not there, store the result even when it is null,
 * and return what the map owns. Loading a controller goes through Text for its JSON and GetSprite
 * for its frames, so controllers point into the sprite map. Picture sizes wait until PixelSize is
 * first called. SetDataDir and Clear empty the maps, which ends the life of pointers given out
 * before.
 */
#include "engine/resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "engine/file_io.h"
#include "engine/json_depth.h"
#include "engine/log.h"

namespace fourteen {
namespace fs = std::filesystem;

const AnimState* AnimController::Find(std::string_view state) const {
    auto it = states.find(state);
    return it == states.end() ? nullptr : &it->second;
}

// The list is built on the first call and not refreshed, so a state added afterwards does not show
// up in it. A state's frames can hold null for a sprite that was not found; those are skipped.
const std::vector<const Sprite*>& AnimController::Sprites() const {
    if (!listed_) {
        listed_ = true;
        for (const auto& [name, state] : states)
            for (const Sprite* s : state.frames)
                if (s && std::find(sprites_.begin(), sprites_.end(), s) == sprites_.end())
                    sprites_.push_back(s);
    }
    return sprites_;
}

namespace Resources {
namespace {
fs::path dataDir = FOURTEEN_DATA_DIR;
// In these maps a null value means the name was tried and could not be loaded, while an absent
// name has not been tried yet. The less<> comparison lets a string_view be looked up without
// building a string first.
std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
std::map<std::string, std::unique_ptr<AnimController>, std::less<>> controllers;
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
std::set<std::string, std::less<>> warned;

// The key joins kind and name, as in "sprite:a/b", so one name missing both as a sprite and as a
// template is warned about once for each.
void WarnOnce(std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + ":" + std::string(name);
    if (warned.insert(key).second)
        Log::Warning("missing " + std::string(kind) + " '" + std::string(name) + "'");
}

// The number after `name="` in an SVG's opening tag (plain digits and dots, as drawing tools write
// sizes), or nothing. The name must follow white space, so "stroke-width" is not "width".
std::optional<std::vector<float>> SvgAttributeNumbers(std::string_view tag, std::string_view name) {
    // A hit inside another word, or one with no quoted value after it, is passed over and the
    // search resumes one character further on.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t i = at + name.size();
        auto skipSpace = [&] {
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        };
        skipSpace();
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        skipSpace();
        if (i >= tag.size() || tag[i] != '"') continue;
        const std::size_t end = tag.find('"', ++i);
        if (end == std::string_view::npos) return std::nullopt;
        std::vector<float> numbers;
        std::string value(tag.substr(i, end - i));
        // SVG number lists may use commas as well as spaces: "0 0 48,24" is read as 0, 0, 48 and
        // 24.
        for (char& c : value)
            if (c == ',') c = ' ';
        std::istringstream in(value);
        // A new stream takes the program's global locale, and one with a decimal comma would not
        // read "1.5" as one and a half.
        in.imbue(std::locale::classic());
        // Reading stops at the first thing that is no number, so the result can be empty although
        // the attribute is there; callers check the count before using it.
        for (float v; in >> v;) numbers.push_back(v);
        return numbers;
    }
    return std::nullopt;
}
}  // namespace

// The size an SVG declares (width/height, else its viewBox).
Vec2 SvgSize(std::string_view text) {
    const std::size_t open = text.find("<svg");
    // Without "<svg" this is npos too, so the one test below covers both a missing and an unclosed
    // tag.
    const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close == std::string_view::npos) return {100, 100};
    const std::string_view tag = text.substr(open, close - open + 1);
    auto positive = [](const std::optional<std::vector<float>>& v, std::size_t n) {
        return v && v->size() >= n && (*v)[n - 1] >= 0;
    };
    const auto w = SvgAttributeNumbers(tag, "width"), h = SvgAttributeNumbers(tag, "height");
    // Width and height count only as a pair; with just one of them usable, the viewBox decides.
    if (positive(w, 1) && positive(h, 1)) return {w->front(), h->front()};
    const auto box = SvgAttributeNumbers(tag, "viewBox");
    // A viewBox holds min x, min y, width and height, so "0 0 48 24" gives 48 × 24.
    if (positive(box, 4)) return {(*box)[2], (*box)[3]};
    return {100, 100};
}

namespace {

// A PNG has an 8-byte signature, then the header chunk's length and type (4 bytes each), which
// puts the big-endian width at byte 16 and the height at byte 20. Bytes 0, 0, 1, 0 make 256. A
// file shorter than 24 bytes gives 0 × 0.
Vec2 PngSize(const std::string& bytes) {
    if (bytes.size() < 24) return {0, 0};
    auto be32 = [&](std::size_t o) {
        return (static_cast<unsigned char>(bytes[o]) << 24) |
               (static_cast<unsigned char>(bytes[o + 1]) << 16) |
               (static_cast<unsigned char>(bytes[o + 2]) << 8) | static_cast<unsigned char>(bytes[o + 3]);
    };
    return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

float WavSeconds(const std::string& b) {
    // RIFF: find "fmt " for the byte rate and "data" for the length.
    auto le32 = [&](std::size_t o) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[o])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 1])) << 8) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 2])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 3])) << 24);
    };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return 0;
    std::uint32_t byteRate = 0, dataLen = 0;
    for (std::size_t o = 12; o + 8 <= b.size();) {
        std::uint32_t len = le32(o + 4);
        if (b.compare(o, 4, "fmt ") == 0 && o + 16 <= b.size()) byteRate = le32(o + 16);
        if (b.compare(o, 4, "data") == 0) dataLen = len;
        // Chunk bodies are padded to an even length, and the pad byte is not counted in len: a
        // body of 5 bytes moves on by 8 + 5 + 1 = 14.
        o += 8 + len + (len & 1);
    }
    // With 176400 data bytes at 88200 bytes a second this is 2 seconds. A zero rate, as when no
    // format chunk was found, gives 0 rather than a division by zero.
    return byteRate ? static_cast<float>(dataLen) / static_cast<float>(byteRate) : 0.f;
}
}  // namespace

void SetDataDir(const fs::path& dir) {
    dataDir = dir;
    // Entries were resolved against the old folder, remembered misses included, so none may
    // outlive the change.
    Clear();
}
const fs::path& DataDir() { return dataDir; }

std::optional<std::string> Text(std::string_view name) {
    fs::path p = dataDir / std::string(name);
    // Anything after the last dot counts as an extension: "v1.2" is looked for under just that
    // name, without ".json".
    if (!p.has_extension()) p += ".json";
    return ReadFile(p);
}

}  // namespace Resources

// The fallback size for an unreadable file is remembered like a real one, so the file is not tried
// again. A sprite constructed with a size never reads its file here.
Vec2 Sprite::PixelSize() const {
    if (!pixelSize_) {
        const std::optional<std::string> bytes = ReadFile(file);
        pixelSize_ = !bytes ? Vec2{100, 100} : svg ? Resources::SvgSize(*bytes) : Resources::PngSize(*bytes);
    }
    return *pixelSize_;
}

namespace Resources {

const Sprite* GetSprite(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = sprites.find(name); it != sprites.end()) return it->second.get();
    auto s = std::make_unique<Sprite>();
    s->name = std::string(name);
    fs::path svg = dataDir / (s->name + ".svg"), png = dataDir / (s->name + ".png");
    std::error_code ec;
    // The SVG wins when both files exist. With the error code given, a failed check counts as "not
    // there" instead of throwing.
    if (fs::is_regular_file(svg, ec)) {
        s->file = svg;
        s->svg = true;
    } else if (fs::is_regular_file(png, ec)) {
        s->file = png;
    } else {
        WarnOnce("sprite", name);
        // Remembering the miss spares later calls the two file checks.
        sprites.emplace(std::string(name), nullptr);
        return nullptr;
    }
    return sprites.emplace(std::string(name), std::move(s)).first->second.get();
}

const AnimController* GetController(std::string_view name) {
    if (auto it = controllers.find(name); it != controllers.end()) return it->second.get();
    std::unique_ptr<AnimController> c;
    if (auto text = Text(name)) {
        // Parsing without exceptions turns bad JSON into a discarded value, which is no object and
        // so ends in the error branch below.
        auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains("states") && j["states"].is_object()) {
            c = std::make_unique<AnimController>();
            c->name = std::string(name);
            for (auto& [state, def] : j["states"].items()) {
                AnimState st;
                // A missing sprite is still pushed, as null, so the later frames keep their
                // places. A definition that is no object contains nothing and makes a state
                // without frames, at the default speed.
                if (def.contains("sprite") && def["sprite"].is_string())
                    st.frames.push_back(GetSprite(def["sprite"].get<std::string>()));
                if (def.contains("frames") && def["frames"].is_array())
                    for (auto& f : def["frames"])
                        if (f.is_string()) st.frames.push_back(GetSprite(f.get<std::string>()));
                if (def.contains("fps") && def["fps"].is_number()) st.fps = def["fps"].get<float>();
                if (def.contains("loop") && def["loop"].is_boolean()) st.loop = def["loop"].get<bool>();
                c->states.emplace(state, std::move(st));
            }
            if (j.contains("triggers") && j["triggers"].is_object())
                for (auto& [t, s] : j["triggers"].items())
                    if (s.is_string()) c->triggers.emplace(t, s.get<std::string>());
            if (j.contains("default") && j["default"].is_string())
                c->defaultState = j["default"].get<std::string>();
        } else {
            Log::Error("animation controller '" + std::string(name) + "' is not valid");
        }
    } else {
        WarnOnce("animation controller", name);
    }
    // A missing or invalid controller is stored as null, so its message is logged on the first
    // request and not on later ones.
    return controllers.emplace(std::string(name), std::move(c)).first->second.get();
}

const AudioClip* GetClip(std::string_view name) {
    if (auto it = clips.find(name); it != clips.end()) return it->second.get();
    std::unique_ptr<AudioClip> c;
    fs::path p = dataDir / (std::string(name) + ".wav");
    fs::path module = dataDir / (std::string(name) + ".xm");
    // A WAV wins over a module of the same name. It is read whole just to find its length, and the
    // bytes are then dropped; a module is only checked for existence.
    if (auto bytes = ReadFile(p)) {
        c = std::make_unique<AudioClip>();
        c->name = std::string(name);
        c->file = p;
        c->seconds = WavSeconds(*bytes);
    } else if (std::error_code ec; fs::is_regular_file(module, ec)) {
        c = std::make_unique<AudioClip>();
        c->name = std::string(name);
        c->file = module;
        c->music = true;
    } else {
        WarnOnce("audio clip", name);
    }
    return clips.emplace(std::string(name), std::move(c)).first->second.get();
}

const Template* GetTemplate(std::string_view name) {
    if (auto it = templates.find(name); it != templates.end()) return it->second.get();
    std::unique_ptr<Template> t;
    if (auto text = Text("templates/" + std::string(name))) {
        // The depth is checked before parsing, so the parser is not run on a text that nests too
        // deep. Such a text becomes a JSON null and is reported below with the same message as bad
        // JSON.
        auto j = JsonTooDeepAt(*text) == std::string_view::npos
                     ? nlohmann::ordered_json::parse(*text, nullptr, false)
                     : nlohmann::ordered_json();
        if (j.is_object()) {
            t = std::make_unique<Template>();
            t->name = std::string(name);
            t->root = std::move(j);
        } else {
            Log::Error("template '" + std::string(name) + "' is not valid JSON");
        }
    } else {
        WarnOnce("template", name);
    }
    return templates.emplace(std::string(name), std::move(t)).first->second.get();
}

std::vector<std::string> List(std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    std::error_code ec;
    // The extension is compared with its dot, as in ".json". A folder that cannot be opened gives
    // an empty list.
    for (auto& e : fs::directory_iterator(dataDir / std::string(folder), ec))
        if (e.path().extension() == extension) out.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting is what makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<fs::path> FontFile() {
    std::vector<fs::path> candidates;
    // An empty variable counts as unset, and one that names no regular file falls through to the
    // list below.
    if (const char* env = std::getenv("FOURTEEN_FONT"); env && *env) candidates.emplace_back(env);
    for (const char* f :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
          "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"})
        candidates.emplace_back(f);
    for (auto& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c, ec)) return c;
    }
    return std::nullopt;
}

// Sprites and controllers must go together, since controller frames point at sprites owned by the
// other map. Emptying the warned set lets a name that is still missing be reported again.
void Clear() {
    sprites.clear();
    controllers.clear();
    clips.clear();
    templates.clear();
    warned.clear();
}
}  // namespace Resources
}  // namespace fourteen
