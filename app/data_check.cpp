#include "app/data_check.h"

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "board/cell_board.h"
#include "board/grid_records.h"
#include "engine/file_io.h"
#include "engine/json_depth.h"
#include "engine/scene_loader.h"
#include "online/gpgs_ids.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "services/service_definitions.h"
#include "ui/qv_text_game.h"
#include "ui/shop_data.h"

namespace fourteen {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using Known = std::function<bool(const std::string&)>;  // whether a component type exists

constexpr std::size_t kMaxDataFileBytes = 16 * 1024 * 1024;
// A scene far larger than the game's (its main scene has under 2,000 objects) would play at a few
// frames a second: it is refused at start.
constexpr std::size_t kMaxSceneObjects = 20000;

// "line L, column C" of a byte offset (1-based, as editors count).
std::string Position(const std::string& text, std::size_t byte) {
    byte = std::min(byte, text.size());
    const std::size_t newline = byte == 0 ? std::string::npos : text.rfind('\n', byte - 1);
    const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n');
    const std::size_t column = newline == std::string::npos ? byte + 1 : byte - newline;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The tables, by file name under the data folder, read as the records the game reads them into.
template <class T>
std::string ReadsAs(const std::string& text) {
    T record{};
    std::string error;
    return FromJsonOverwrite(text, record, &error) ? std::string() : error;
}
const std::map<std::string, std::function<std::string(const std::string&)>>& Tables() {
    static const std::map<std::string, std::function<std::string(const std::string&)>> tables = {
        {"LevelGridCreat.json", ReadsAs<CreatGrid>},
        {"Adven.json", ReadsAs<QV_Adven::CreatAdven>},
        {"En-en.json", ReadsAs<QV_TextGame::Create>},
        {"Ru-ru.json", ReadsAs<QV_TextGame::Create>},
        {"GPGSIds.json", ReadsAs<GPGSIds>},
        {"OnlineService.json", ReadsAs<ServiceDefinitions>},
        {"Price.json", ReadsAs<SkinList>},
        {"Tasks.json", ReadsAs<QV_Tasks::Create>},
        {"RewardEveryday.json", ReadsAs<QV_Timer::Create>},
    };
    return tables;
}

// Numbers of a component that the game builds from, with their bounds: a board's size beyond them
// would be a board of billions of cells, or of none.
struct FieldRange {
    std::string_view type, field;
    int min, max;
};
constexpr FieldRange kFieldRanges[] = {{"QV_Grid", "size", CellBoard::kMinSize, CellBoard::kMaxSize}};

std::string CheckFieldRanges(const Json& c, const std::string& type) {
    for (const FieldRange& r : kFieldRanges) {
        const auto v = r.type == type ? c.find(std::string(r.field)) : c.end();
        if (v == c.end()) continue;
        if (!v->is_number_integer() || *v < r.min || *v > r.max)
            return "." + std::string(r.field) + ": " + v->dump() + " is not a whole number from " +
                   std::to_string(r.min) + " to " + std::to_string(r.max);
    }
    return {};
}

// Walks an object tree of a scene or template; returns the first fault with its place in the tree.
std::string CheckObject(const Json& o, const std::string& at, const fs::path& dataDir, const Known& known) {
    if (!o.is_object()) return at + ": an object must be a JSON object";
    if (auto t = o.find("template"); t != o.end()) {
        if (!t->is_string()) return at + ".template: must be a name";
        if (!fs::is_regular_file(dataDir / "templates" / (t->get<std::string>() + ".json")))
            return at + ".template: no template named '" + t->get<std::string>() + "'";
    }
    if (auto cs = o.find("components"); cs != o.end()) {
        if (!cs->is_array()) return at + ".components: must be a list";
        for (std::size_t i = 0; i < cs->size(); ++i) {
            const Json& c = (*cs)[i];
            const std::string here = at + ".components[" + std::to_string(i) + "]";
            const auto type = c.is_object() ? c.find("type") : c.end();
            if (type == c.end() || !type->is_string()) return here + ": needs a \"type\" name";
            if (!known(type->get<std::string>()))
                return here + ": unknown component type '" + type->get<std::string>() + "'";
            if (std::string f = CheckFieldRanges(c, type->get<std::string>()); !f.empty()) return here + f;
        }
    }
    if (auto kids = o.find("children"); kids != o.end()) {
        if (!kids->is_array()) return at + ".children: must be a list";
        for (std::size_t i = 0; i < kids->size(); ++i)
            if (std::string f =
                    CheckObject((*kids)[i], at + ".children[" + std::to_string(i) + "]", dataDir, known);
                !f.empty())
                return f;
    }
    return {};
}

// The objects of a list with all their children (the nesting is bounded before this runs).
std::size_t CountObjects(const Json& list) {
    std::size_t n = 0;
    for (const Json& o : list) {
        ++n;
        if (const auto kids = o.is_object() ? o.find("children") : o.end();
            kids != o.end() && kids->is_array())
            n += CountObjects(*kids);
    }
    return n;
}

std::string CheckTree(const Json& j, bool scene, const fs::path& dataDir, const Known& known) {
    if (!j.is_object()) return "must be a JSON object";
    if (!scene) return CheckObject(j, "root", dataDir, known);
    const auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array()) return "a scene needs an \"objects\" list";
    if (objects->empty()) return "a scene needs objects: its \"objects\" list is empty";
    if (const std::size_t n = CountObjects(*objects); n > kMaxSceneObjects)
        return "a scene of " + std::to_string(n) + " objects; at most " + std::to_string(kMaxSceneObjects) +
               " are taken";
    for (std::size_t i = 0; i < objects->size(); ++i)
        if (std::string f = CheckObject((*objects)[i], "objects[" + std::to_string(i) + "]", dataDir, known);
            !f.empty())
            return f;
    return {};
}

std::string CheckJsonFile(const fs::path& file, const fs::path& dataDir, const Known& known) {
    std::string why;
    const std::optional<std::string> text = ReadFileLimited(file, kMaxDataFileBytes, &why);
    if (!text) return why;
    if (const std::size_t deep = JsonTooDeepAt(*text); deep != std::string_view::npos)
        return Position(*text, deep) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    Json j;
    try {
        j = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        if (const auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos)
            what = what.substr(colon + 2);
        return Position(*text, e.byte == 0 ? 0 : e.byte - 1) + ": " + what;
    } catch (const Json::exception& e) {
        // A number past a double's range (1e999, a string of digits without end) and the like.
        return record_detail::ParseProblem(e.what());
    }
    // The file was found under the folder, so its path starts with the folder's.
    const std::string rel = file.lexically_relative(dataDir).generic_string();
    if (auto table = Tables().find(rel); table != Tables().end()) return table->second(*text);
    if (rel.starts_with("scenes/")) return CheckTree(j, true, dataDir, known);
    if (rel.starts_with("templates/")) return CheckTree(j, false, dataDir, known);
    return {};
}

// A RIFF/WAVE file with its format and data chunks.
std::string CheckWav(const fs::path& file) {
    std::string why;
    const std::optional<std::string> bytes = ReadFileLimited(file, kMaxDataFileBytes, &why);
    if (!bytes) return why;
    const std::string& b = *bytes;
    // The length test comes first because compare throws when its offset lies past the end.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return "byte 0: not a RIFF/WAVE sound";
    if (b.find("fmt ", 12) == std::string::npos) return "byte 12: no \"fmt \" chunk";
    if (b.find("data", 12) == std::string::npos) return "byte 12: no \"data\" chunk";
    return {};
}

// A picture the painter can open: an SVG text or a PNG.
std::string CheckPicture(const fs::path& file) {
    std::string why;
    const std::optional<std::string> bytes = ReadFileLimited(file, kMaxDataFileBytes, &why);
    if (!bytes) return why;
    if (file.extension() == ".png")
        return bytes->starts_with("\x89PNG\r\n\x1a\n") ? std::string() : "byte 0: not a PNG picture";
    return bytes->find("<svg") != std::string::npos ? std::string() : "not an SVG picture (no <svg> element)";
}

// The kinds of file the game reads from its data folder.
bool IsDataFile(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".json" || ext == ".wav" || ext == ".svg" || ext == ".png" || ext == ".xm";
}

std::string CheckFile(const fs::path& file, const fs::path& dataDir, const Known& known) {
    // Whatever is in a data file's place is read only once it is known to be a file that ends.
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec) return "cannot be read: " + ec.message();
    if (fs::is_directory(st)) return "is a folder, not a file";
    if (!fs::is_regular_file(st)) return "is not a regular file (a pipe or device)";
    const std::string ext = file.extension().string();
    if (ext == ".json") return CheckJsonFile(file, dataDir, known);
    if (ext == ".wav") return CheckWav(file);
    if (ext == ".svg" || ext == ".png") return CheckPicture(file);
    std::string why;
    return ReadFileLimited(file, kMaxDataFileBytes, &why) ? std::string() : why;
}

// Files the game cannot start without: the tables and its two scenes.
std::vector<std::string> RequiredFiles() {
    std::vector<std::string> files = {"scenes/0.json", "scenes/1.json"};
    for (const auto& [table, read] : Tables()) files.push_back(table);
    return files;
}

// Whether a part of the check reads `file`: the other scenes are the scene files but the first.
bool InPart(const fs::path& file, const fs::path& dataDir, const DataScope& scope) {
    if (scope.part == DataPart::All) return true;
    const fs::path rel = file.lexically_relative(dataDir);
    const bool otherScene = rel.parent_path() == "scenes" && rel.filename() != scope.firstScene + ".json";
    return otherScene == (scope.part == DataPart::OtherScenes);
}

}  // namespace

std::optional<DataFault> FindDataFault(const fs::path& dataDir, const DataScope& scope,
                                       const std::set<std::string, std::less<>>* types) {
    const Known known = [types](const std::string& type) {
        return types ? types->contains(type) : IsComponentRegistered(type);
    };
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec))
        return DataFault{{}, "the data folder " + dataDir.string() + " is missing"};
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dataDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_directory(ec) || IsDataFile(it->path())) files.push_back(it->path());
    if (ec) return DataFault{{}, "the data folder " + dataDir.string() + " cannot be read: " + ec.message()};
    std::sort(files.begin(), files.end());
    for (const std::string& required : RequiredFiles())
        if (std::error_code missing; !fs::exists(fs::symlink_status(dataDir / required, missing)))
            return DataFault{{}, "data file " + (dataDir / required).string() + " is missing"};
    int n = 0;
    for (const fs::path& file : files) {
        if (!IsDataFile(file) || !InPart(file, dataDir, scope) || n++ % scope.shares != scope.share) continue;
        if (const std::string fault = CheckFile(file, dataDir, known); !fault.empty())
            return DataFault{file, "data file " + file.string() + ": " + fault};
    }
    return std::nullopt;
}

bool CheckBuiltInData(const fs::path& dataDir, std::string* error) {
    const std::optional<DataFault> fault = FindDataFault(dataDir, {});
    if (fault) *error = fault->message;
    return !fault;
}

}  // namespace fourteen
