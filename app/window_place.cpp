/*
 * Keeps a window's rectangle as a JSON object of four integers and reads it back. Loading is all
 * or nothing: one missing, non-integer or out-of-range field gives no place at all.
 */
#include "app/window_place.h"

#include <nlohmann/json.hpp>

#include "engine/file_io.h"

namespace fourteen {
namespace {
constexpr const char* kFile = "window.json";
constexpr int kMinSide = 100, kMaxSide = 16384, kMaxOffset = 65536;
constexpr std::size_t kMaxFileBytes = 4096;  // the file holds four small numbers

bool InRange(const WindowPlace& p) {
    auto side = [](int v) { return v >= kMinSide && v <= kMaxSide; };
    auto offset = [](int v) { return v >= -kMaxOffset && v <= kMaxOffset; };
    return side(p.width) && side(p.height) && offset(p.x) && offset(p.y);
}
}  // namespace

std::optional<WindowPlace> LoadWindowPlace(const std::filesystem::path& folder) {
    // Only a small regular file is read: a pipe or a link to a device in its place cannot hold the start.
    const std::optional<std::string> text = ReadFileLimited(folder / kFile, kMaxFileBytes, nullptr);
    if (!text) return std::nullopt;
    // The false turns exceptions off: malformed text gives a discarded value, which is no object
    // and fails the next test.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    WindowPlace p;
    for (auto [key, field] :
         {std::pair{"x", &p.x}, {"y", &p.y}, {"width", &p.width}, {"height", &p.height}}) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return std::nullopt;
        const auto v = it->get<long long>();
        // Checked before the narrowing to int, where 4294967396 would typically become 100 and
        // pass as a width.
        if (v < -kMaxOffset || v > kMaxOffset) return std::nullopt;
        *field = static_cast<int>(v);
    }
    // The loop's bound is the offsets' one; sides have tighter limits, so a width of 50 or 20000
    // gets through it and is refused here.
    if (!InRange(p)) return std::nullopt;
    return p;
}

bool SaveWindowPlace(const std::filesystem::path& folder, const WindowPlace& p, std::string* error) {
    const nlohmann::json j = {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}};
    std::string why;
    if (WriteFileAtomic(folder / kFile, j.dump() + "\n", &why)) return true;
    if (error) *error = "cannot keep the window's place: " + why;
    return false;
}

}  // namespace fourteen
