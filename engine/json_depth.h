#pragma once
// How deep JSON read from files may nest. Writing JSON back, walking a scene tree and freeing a value
// all recurse once a level, so a text nested tens of thousands deep would overflow the stack long
// after it parsed; every reader of a file bounds the nesting instead. The game's own texts nest
// about thirty levels at most.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fourteen {

inline constexpr int kMaxJsonDepth = 128;

// The byte offset of the first '[' or '{' (outside strings) that opens a level deeper than
// `maxDepth`, or npos when the text stays within it. The text need not be valid JSON.
std::size_t JsonTooDeepAt(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses `text` as Json::parse(text, nullptr, false) does, but a value that nests deeper than
// `maxDepth` is left out: a whole entry of the top-level object, else the object or array that
// opens too deep. `cut` (when given) says whether anything was. `keepEntry` (when given) is asked
// for each key of the top-level object in turn: an entry it refuses is left out without being
// built, so that a huge object costs no more than the entries kept.
template <class Json>
Json ParseWithinDepth(std::string_view text, bool* cut = nullptr, int maxDepth = kMaxJsonDepth,
                      const std::function<bool(const std::string&)>& keepEntry = nullptr) {
    using Event = typename Json::parse_event_t;
    std::vector<std::string> cutKeys;
    std::string key;  // the top-level key being read
    bool any = false, refused = false;
    Json j = Json::parse(
        text,
        [&](int depth, Event event, Json& parsed) {
            if (event == Event::key && depth == 1) {
                key = parsed.template get<std::string>();
                refused = keepEntry && !keepEntry(key);
                if (refused) return false;
            }
            const bool opens = event == Event::object_start || event == Event::array_start;
            if (!opens || depth < maxDepth) return true;
            if (refused) return false;  // left out already
            if (!any || cutKeys.empty() || cutKeys.back() != key) cutKeys.push_back(key);
            any = true;
            return false;
        },
        false);
    if (any && j.is_object())
        for (const std::string& k : cutKeys) j.erase(k);
    if (cut) *cut = any;
    return j;
}

}  // namespace fourteen
