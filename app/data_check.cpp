/*
 * Checks the built-in data files and reports the first fault found. CheckBuiltInData makes sure
 * the folder and the listed tables exist, then hands each .json file to CheckJsonFile and each
 * .wav file to CheckWav. JSON is parsed first, then read as a table record or walked as a scene or
 * template according to its path. The helpers return an empty string for a good file and otherwise
 * the fault, to which the caller adds the file's name.
 */
#include "app/data_check.h"

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "board/grid_records.h"
#include "engine/file_io.h"
#include "engine/scene_loader.h"
#include "online/gpgs_ids.h"
#include "progression/qv_adven.h"
#include "services/service_definitions.h"
#include "ui/qv_text_game.h"
#include "ui/shop_data.h"

namespace fourteen {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using Known = std::function<bool(const std::string&)>;  // whether a component type exists

constexpr std::size_t kMaxDataFileBytes = 16 * 1024 * 1024;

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
    // Keys are paths relative to the data folder. A new entry both requires the file to exist and
    // has it read as its record.
    static const std::map<std::string, std::function<std::string(const std::string&)>> tables = {
        {"LevelGridCreat.json", ReadsAs<CreatGrid>},
        {"Adven.json", ReadsAs<QV_Adven::CreatAdven>},
        {"En-en.json", ReadsAs<QV_TextGame::Create>},
        {"Ru-ru.json", ReadsAs<QV_TextGame::Create>},
        {"GPGSIds.json", ReadsAs<GPGSIds>},
        {"OnlineService.json", ReadsAs<ServiceDefinitions>},
        {"Price.json", ReadsAs<SkinList>},
    };
    return tables;
}

// Walks an object tree of a scene or template; returns the first fault with its place in the tree.
std::string CheckObject(const Json& o, const std::string& at, const fs::path& dataDir, const Known& known) {
    if (!o.is_object()) return at + ": an object must be a JSON object";
    if (auto t = o.find("template"); t != o.end()) {
        if (!t->is_string()) return at + ".template: must be a name";
        // Only the file's existence is tested; its content is checked when the file loop reaches
        // it. So templates that name each other cannot send this walk round in circles.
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
        }
    }
    if (auto kids = o.find("children"); kids != o.end()) {
        if (!kids->is_array()) return at + ".children: must be a list";
        // Goes depth first and stops at the first fault; the path grows on the way down, as in
        // objects[2].children[0].components[1].
        for (std::size_t i = 0; i < kids->size(); ++i)
            if (std::string f =
                    CheckObject((*kids)[i], at + ".children[" + std::to_string(i) + "]", dataDir, known);
                !f.empty())
                return f;
    }
    return {};
}

std::string CheckTree(const Json& j, bool scene, const fs::path& dataDir, const Known& known) {
    if (!j.is_object()) return "must be a JSON object";
    // A template file is itself one object, called root in messages; a scene holds a list of them.
    if (!scene) return CheckObject(j, "root", dataDir, known);
    const auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array()) return "a scene needs an \"objects\" list";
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
    Json j;
    try {
        j = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Drops the library's prefix, which carries its own position, since Position supplies one.
        // A text without such a prefix stays whole.
        if (const auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos)
            what = what.substr(colon + 2);
        // The library counts bytes from 1 and Position from 0; a 0 is passed on as it is so that
        // the subtraction cannot wrap.
        return Position(*text, e.byte == 0 ? 0 : e.byte - 1) + ": " + what;
    }
    // The generic form uses forward slashes on every platform, which the folder prefixes below
    // rely on.
    const std::string rel = fs::relative(file, dataDir).generic_string();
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

}  // namespace

bool CheckBuiltInData(const fs::path& dataDir, std::string* error,
                      const std::set<std::string, std::less<>>* types) {
    // The lambda keeps only the pointer, so the caller's set must stay alive and unchanged during
    // the call.
    const Known known = [types](const std::string& type) {
        return types ? types->contains(type) : IsComponentRegistered(type);
    };
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec)) {
        *error = "the data folder " + dataDir.string() + " is missing";
        return false;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dataDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    // Directory order is unspecified; sorting makes the same fault come first on every run.
    std::sort(files.begin(), files.end());
    // The file loop below sees only what exists, so a table that is absent has to be looked for by
    // name.
    for (const auto& [table, read] : Tables())
        if (!fs::is_regular_file(dataDir / table)) {
            *error = "data file " + (dataDir / table).string() + " is missing";
            return false;
        }
    for (const fs::path& file : files) {
        std::string fault;
        if (file.extension() == ".json")
            fault = CheckJsonFile(file, dataDir, known);
        else if (file.extension() == ".wav")
            fault = CheckWav(file);
        if (!fault.empty()) {
            *error = "data file " + file.string() + ": " + fault;
            return false;
        }
    }
    return true;
}

}  // namespace fourteen
