#pragma once
// The command line of the fourteen executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fourteen {

struct Options {
    std::filesystem::path saveDir;  // empty: the default save folder
    std::filesystem::path dataDir;  // empty: the built-in data folder
    std::optional<std::uint64_t> seed;
    std::string lang;  // "", "en" or "ru"
    int windowW = 0, windowH = 0;
    bool headless = false;
    float fixedDt = 1.f / 60.f;
    std::optional<long> frames;
    std::filesystem::path script;
    std::filesystem::path record;  // write every input of the run here, as a script
    std::filesystem::path screenshot;
    bool demo = false;
    bool bot = false;                  // the bot plays (tools/bot)
    bool explore = false;              // the explorer plays the interface (tools/explore)
    int seeds = 20;                    // --explore: how many seeds, from --seed on (default 1)
    double exploreSeconds = 180;       // --explore: game time a seed plays
    long botMoves = 0;                 // and stops after this many settled moves (0: never)
    bool botErrands = false;           // and goes on errands off the board now and then
    std::string botErrand;             // developer option: errands of this kind only, more often
    bool realTime = false;             // developer option: headless frames keep to the wall clock
    int arcadeLevel = 0;               // developer option: open this test arcade level instead of Infinity
    std::filesystem::path frameTimes;  // developer option: write each frame's time here at the end
    double cloudSaveEvery = 0;         // developer option: upload the cloud copy this often (seconds)
    std::string adverts = "local";     // the advert service: local, off, fail or skip
    // The online service: "" for its default database, "off", the database file to use, or the
    // address of the game's server (https://HOST:PORT).
    std::string service;
    std::filesystem::path serviceCa;  // certificates to trust for the server
    std::string linkCode;             // joins that account on this device's first sign-in
    std::string account;              // the account signed in; empty: the login name
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace fourteen
