/*
 * Reads and writes the window's place as a small JSON object. Loading accepts the file only when
 * all four fields are whole numbers within range; otherwise it reports no place at all rather than
 * filling gaps. Saving goes through a temporary file in the same folder.
 */
#include "app/window_place.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace fourteen {
namespace {
constexpr const char* kFile = "window.json";
constexpr int kMinSide = 100, kMaxSide = 16384, kMaxOffset = 65536;

bool InRange(const WindowPlace& p) {
    auto side = [](int v) { return v >= kMinSide && v <= kMaxSide; };
    auto offset = [](int v) { return v >= -kMaxOffset && v <= kMaxOffset; };
    return side(p.width) && side(p.height) && offset(p.x) && offset(p.y);
}
}  // namespace

std::optional<WindowPlace> LoadWindowPlace(const std::filesystem::path& folder) {
    std::ifstream in(folder / kFile);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // The false turns parse exceptions off: broken or empty text gives a discarded value, which
    // the object check below rejects.
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    WindowPlace p;
    for (auto [key, field] :
         {std::pair{"x", &p.x}, {"y", &p.y}, {"width", &p.width}, {"height", &p.height}}) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        const auto v = it->get<long long>();
        // Checked before the cast, since a value such as 5000000000 does not fit in an int. This
        // is the wide bound for all four; InRange then holds the sides to 100 to 16384.
        if (v < -kMaxOffset || v > kMaxOffset) return std::nullopt;
        *field = static_cast<int>(v);
    }
    if (!InRange(p)) return std::nullopt;
    return p;
}

bool SaveWindowPlace(const std::filesystem::path& folder, const WindowPlace& p, std::string* error) {
    const nlohmann::json j = {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}};
    const auto file = folder / kFile, temp = folder / (std::string(kFile) + ".tmp");
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump() << "\n";
        // Flushing brings out a write error before the rename, so a failed write leaves the old
        // file in place.
        if (!out.flush()) {
            if (error) *error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec && error) *error = "cannot keep the window's place in " + file.string() + ": " + ec.message();
    return !ec;
}

}  // namespace fourteen
