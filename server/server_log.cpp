/*
 * Builds one JSON log entry with a UTC timestamp and writes it to stderr, flushed at once.
 */
#include "server/server_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace fourteen::server {

void LogLine(std::string_view level, std::string_view event, nlohmann::json fields) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[64];
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    nlohmann::json line = {{"time", stamp}, {"level", level}, {"event", event}};
    // Caller fields are merged last, so one named time, level or event replaces the value set
    // above.
    line.update(fields);
    // Invalid UTF-8 in a field becomes the replacement character; the default handler would throw
    // instead.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace fourteen::server
