// The script parser: any text parses to commands or to an error naming its line; every command it
// accepts has a time and a point within the documented bounds.
#include <cmath>

#include "app/script.h"
#include "tests/fuzz/fuzz_common.h"

using namespace fourteen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ParsedScript s = ParseScript(fuzz::Text(data, size));
    if (!s.error.empty()) {
        if (s.error.rfind("line ", 0) != 0) fuzz::Fault("an error that names no line: " + s.error);
        return 0;
    }
    std::int64_t shifted = 0;
    for (const ScriptCommand& c : s.commands) {
        if (!std::isfinite(c.at) || c.at < 0 || c.at > kMaxScriptSeconds) fuzz::Fault("a time out of bounds");
        if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y)) fuzz::Fault("a point that is no number");
        shifted += c.seconds;
        if (std::llabs(shifted) > kMaxClockShift) fuzz::Fault("a clock shift out of bounds");
    }
    return 0;
}
