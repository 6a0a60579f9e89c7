#pragma once
// The server's log: one JSON object per line on stderr ({"time": ..., "level": ..., "event": ...,
// more fields}), whole lines even when several requests finish at once. Tokens and link codes are
// never among the fields.
#include <nlohmann/json.hpp>
#include <string_view>

namespace fourteen::server {

void LogLine(std::string_view level, std::string_view event,
             nlohmann::json fields = nlohmann::json::object());

}  // namespace fourteen::server
