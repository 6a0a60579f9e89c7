/*
 * Reads the leaderboard and achievement definitions from JSON and finds them by id. The lookups
 * return pointers into the vectors, or null for an unknown id, so a pointer holds only while those
 * vectors are unchanged.
 */
#include "services/service_definitions.h"

#include "engine/device.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace fourteen {

const std::string& ServiceText::Shown() const { return Language() == "ru" && !ru.empty() ? ru : en; }

const ServiceLeaderboard* ServiceDefinitions::Leaderboard(const std::string& id) const {
    for (const auto& b : leaderboards)
        if (b.id == id) return &b;
    return nullptr;
}

const ServiceAchievement* ServiceDefinitions::Achievement(const std::string& id) const {
    for (const auto& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}

ServiceDefinitions ServiceDefinitions::Load() {
    const auto text = Resources::Text("OnlineService");
    if (!text) {
        Log::Error("online service: the data file OnlineService is missing; no leaderboards or achievements");
        return {};
    }
    Result<ServiceDefinitions> read = FromJson<ServiceDefinitions>(*text);
    if (!read.ok()) Log::Error("online service: OnlineService cannot be read: " + read.error());
    // A failed read gives the same result as a missing file: empty lists and the default
    // topScores.
    return read.ok() ? read.value() : ServiceDefinitions{};
}

}  // namespace fourteen
