#pragma once
// What the online service offers the game, as its console defines it: the leaderboards and the
// achievements with their titles in each language, and how many top scores a listing holds. Read
// from the built-in data file "OnlineService".
#include <string>
#include <vector>

#include "engine/json_record.h"

namespace fourteen {

struct ServiceText {
    std::string en;
    std::string ru;
    // The text in the device's language (English when that is missing).
    const std::string& Shown() const;
};
FOURTEEN_RECORD(ServiceText, en, ru)

struct ServiceLeaderboard {
    std::string id;
    ServiceText title;
};
FOURTEEN_RECORD(ServiceLeaderboard, id, title)

struct ServiceAchievement {
    std::string id;
    ServiceText title;
    ServiceText description;
};
FOURTEEN_RECORD(ServiceAchievement, id, title, description)

struct ServiceDefinitions {
    int topScores = 25;
    std::vector<ServiceLeaderboard> leaderboards;
    std::vector<ServiceAchievement> achievements;

    const ServiceLeaderboard* Leaderboard(const std::string& id) const;
    const ServiceAchievement* Achievement(const std::string& id) const;
    // The built-in definitions; none (with an error logged) when the file is missing or broken.
    static ServiceDefinitions Load();
};
FOURTEEN_RECORD(ServiceDefinitions, topScores, leaderboards, achievements)

}  // namespace fourteen
