/*
 * Scans text once, counting open brackets outside strings, without recursion or building any
 * values.
 */
#include "engine/json_depth.h"

namespace fourteen {

std::size_t JsonTooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 1, "[[" gives 1, the offset of the second bracket.
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closers at depth 0 are ignored, so they cannot offset later openers.
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace fourteen
