#include "engine/draw_match.h"

namespace fourteen {

std::vector<int> SameItems(const std::vector<DrawItem>& last, const std::vector<DrawItem>& next) {
    std::vector<int> same(next.size(), -1);
    const std::size_t m = last.size(), n = next.size();
    // How far ahead in `in` from `from` the item stands (0: not within reach).
    const auto ahead = [](const std::vector<DrawItem>& in, std::size_t from, const DrawItem& d) {
        for (std::size_t k = 1; k <= kSameItemsReach && from + k < in.size(); ++k)
            if (in[from + k] == d) return k;
        return std::size_t{0};
    };
    for (std::size_t i = 0, j = 0; i < n || j < m;) {
        if (i < n && j < m && next[i] == last[j]) {
            same[i++] = static_cast<int>(j++);
            continue;
        }
        // Items of the last list taken out (the next item is found further on in it), or items put
        // in (the last list's item is found further on in the next one): the nearer wins.
        const std::size_t out = i < n && j < m ? ahead(last, j, next[i]) : 0;
        const std::size_t in = i < n && j < m ? ahead(next, i, last[j]) : 0;
        if (out && (!in || out <= in)) {
            j += out;
        } else if (in) {
            i += in;
        } else {
            i += i < n;
            j += j < m;
        }
    }
    return same;
}

}  // namespace fourteen
