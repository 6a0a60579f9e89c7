// Which items of a frame the last frame drew unchanged: paired in order past items taken out or put
// in, so that only what really changed is drawn again.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/draw_match.h"

namespace fourteen {
namespace {

// Items told apart by where they stand: "a".."z" at x = 0, 10, 20 ...; a capital is an item at
// the lower-case one's place that looks otherwise (a new picture).
std::vector<DrawItem> Items(const std::string& names) {
    std::vector<DrawItem> out;
    for (char c : names) {
        DrawItem d;
        d.center = {static_cast<float>(10 * (std::tolower(c) - 'a')), 0};
        d.color = std::isupper(c) ? Color{1, 0, 0, 1} : Color::White();
        out.push_back(d);
    }
    return out;
}

TEST(SameItems, PairsTheItemsThatStayPastThoseTakenOutOrPutIn) {
    struct Case {
        std::string last, next;
        std::vector<int> same;
    };
    const std::vector<Case> cases = {
        {"abcd", "abcd", {0, 1, 2, 3}},
        {"", "ab", {-1, -1}},
        {"ab", "", {}},
        {"abcdef", "abdef", {0, 1, 3, 4, 5}},           // one taken out of the middle
        {"abcdef", "abxcdef", {0, 1, -1, 2, 3, 4, 5}},  // one put in
        {"abcdef", "abCdef", {0, 1, -1, 3, 4, 5}},      // one changed in its place
        {"abcdef", "bacdef", {1, -1, 2, 3, 4, 5}},      // two swapped: one of them is drawn again
        {"abcdef", "af", {0, 5}},                       // several taken out
        {"abcdefghijklmn", "amn", {0, -1, -1}},         // more taken out than it looks past: drawn again
        {"abc", "ABC", {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last + " -> " + c.next);
        EXPECT_EQ(SameItems(Items(c.last), Items(c.next)), c.same);
    }
}

}  // namespace
}  // namespace fourteen
