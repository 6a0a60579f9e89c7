/*
 * Changes the counted holdings, stars and best scores of a player record and notes the changes in
 * an in-memory history and the log. The granting, spending and raising functions alter the record
 * first and then pass the resulting difference to Note. Replaced alters nothing: it compares two
 * records and notes where they differ. The history and the last stored holdings sit in one State,
 * shared by the whole process until Reset.
 */
#include "core/ledger.h"

#include <algorithm>
#include <optional>

#include "core/player_limits.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/world.h"

namespace fourteen {
namespace {

constexpr int kMaxGrantedHearts = 5;
constexpr std::size_t kKeptEntries = 100000;

struct State {
    std::vector<LedgerEntry> history;
    // Empty until the first Stored call, so that call logs its holdings whatever they are.
    std::optional<Holdings> lastStored;
};

State& Shared() {
    static State state;
    return state;
}

// The field of a counted holding; null for stars, skins and the best score.
int* Field(Player_Save& p, Goods g) {
    // The pointer leads into `p` itself, so writing through it changes the record.
    switch (g) {
        case Goods::Coin:
            return &p.Coin;
        case Goods::Hearts:
            return &p.Hearts;
        case Goods::Item_Del:
            return &p.Item_Del;
        case Goods::Item_Swap:
            return &p.Item_Swap;
        case Goods::Item_UP:
            return &p.Item_UP;
        case Goods::Item_Cancel:
            return &p.Item_Cancel;
        case Goods::Keys:
            return &p.TaskQuest.ProgresQuest;
        default:
            return nullptr;
    }
}

void Note(Goods g, Cause c, int change, int after, int detail) {
    State& s = Shared();
    // At 100000 entries the oldest 10000 go in one step. Erasing at the front moves all the
    // remaining entries, so it is done rarely rather than for each new entry.
    if (s.history.size() >= kKeptEntries)
        s.history.erase(s.history.begin(), s.history.begin() + kKeptEntries / 10);
    // Filled by position: the last three are plain ints, so a swap of them would still compile.
    // The frame is 0 when no engine is current.
    s.history.push_back({Engine::HasCurrent() ? Time::Frame() : 0, g, c, change, after, detail});
    std::string line = "ledger: " + std::string(GoodsName(g));
    // For these two the number follows the name, as in "ledger: Stars 7 +2 level won -> 3" for
    // level 7.
    if (g == Goods::Stars || g == Goods::Skin) line += " " + std::to_string(detail);
    line += " " + std::string(change < 0 ? "" : "+") + std::to_string(change) + " " +
            std::string(CauseName(c)) + " -> " + std::to_string(after);
    Log::Message(line);
}

// Gives 0 both for a level without an entry and for one finished with no stars.
int StarsOf(const Player_Save& p, int level) {
    for (const Levelstar& e : p.LevelsStars)
        if (e.Level == level) return e.Star;
    return 0;
}

int GrantStars(Player_Save& p, int star, Cause c, int level) {
    const int before = StarsOf(p, level);
    bool found = false;
    for (Levelstar& entry : p.LevelsStars) {
        if (entry.Level != level) continue;
        found = true;
        // A worse result never lowers the best one.
        entry.Star = std::max(entry.Star, star);
    }
    // A first result of 0 stars also gets its entry.
    if (!found) p.LevelsStars.emplace_back(level, star);
    const int after = StarsOf(p, level);
    // Noted even when nothing rose: a result of 1 against a best of 2 gives a change of 0.
    Note(Goods::Stars, c, after - before, after, level);
    return after;
}

}  // namespace

// QV_Player::ItemGoods matches item names against these strings, so a changed spelling here also
// changes which items it finds.
std::string_view GoodsName(Goods g) {
    switch (g) {
        case Goods::Coin:
            return "Coin";
        case Goods::Hearts:
            return "Hearts";
        case Goods::Item_Del:
            return "Item_Del";
        case Goods::Item_Swap:
            return "Item_Swap";
        case Goods::Item_UP:
            return "Item_UP";
        case Goods::Item_Cancel:
            return "Item_Cancel";
        case Goods::Keys:
            return "Keys";
        case Goods::Stars:
            return "Stars";
        case Goods::Skin:
            return "Skin";
        case Goods::HighScore:
            return "HighScore";
    }
    return "?";
}

std::string_view CauseName(Cause c) {
    switch (c) {
        case Cause::Purchase:
            return "purchase";
        case Cause::Video:
            return "video";
        case Cause::Advert:
            return "advert";
        case Cause::LevelStart:
            return "level start";
        case Cause::LevelWon:
            return "level won";
        case Cause::Task:
            return "task";
        case Cause::Chest:
            return "chest";
        case Cause::DayReward:
            return "day reward";
        case Cause::HeartClock:
            return "heart clock";
        case Cause::ItemUse:
            return "item use";
        case Cause::ItemBack:
            return "item back";
        case Cause::GameOver:
            return "game over";
        case Cause::OnlineScore:
            return "online score";
        case Cause::CloudTakeOver:
            return "cloud take-over";
        case Cause::BackupRestored:
            return "backup restored";
    }
    return "?";
}

// The initializer follows the field order of Holdings, and all the fields are ints, so the two
// must be reordered together.
Holdings HoldingsOf(const Player_Save& p) {
    Holdings h{
        p.Coin,      p.Hearts, p.Item_Del, p.Item_Swap, p.Item_UP, p.Item_Cancel, p.TaskQuest.ProgresQuest,
        p.HighScore, 0};
    for (const Levelstar& e : p.LevelsStars) h.StarsTotal += e.Star;
    return h;
}

namespace Ledger {

int Grant(Player_Save& p, Goods g, int amount, Cause c, int detail) {
    // A negative amount counts as 0, so a grant cannot take anything away.
    amount = std::max(amount, 0);
    if (g == Goods::Stars) return GrantStars(p, amount, c, detail);
    // Nothing in `p` changes here; only the note is made.
    if (g == Goods::Skin) {
        Note(g, c, 1, 1, detail);
        return 1;
    }
    // RaiseBest makes the note itself, and makes none when the amount is 0.
    if (g == Goods::HighScore) {
        RaiseBest(p, p.HighScore + amount, c);
        return p.HighScore;
    }
    // Stars, skins and the best score have returned above, so Field is not null here. A new kind
    // of goods needs a case there or a branch above.
    int* field = Field(p, g);
    const int before = *field;
    // Hearts 4 plus 3 give 7, cut to 5, and the note says +1. With 7 already held, plus 1 is cut
    // to 5, but the outer max keeps 7 and the note says +0.
    if (g == Goods::Hearts)
        *field = std::max(before, std::min(kMaxGrantedHearts, AddCapped(before, amount)));
    else
        *field = AddCapped(before, amount);
    Note(g, c, *field - before, *field, detail);
    return *field;
}

bool Spend(Player_Save& p, Goods g, int amount, Cause c, int detail) {
    int* field = Field(p, g);
    // Goods without a counted field cannot be spent. A negative amount is refused because
    // subtracting it would add; an amount equal to the holding is accepted and leaves 0.
    if (!field || amount < 0 || *field < amount) return false;
    *field -= amount;
    Note(g, c, -amount, *field, detail);
    return true;
}

bool RaiseBest(Player_Save& p, int score, Cause c) {
    if (score <= p.HighScore) return false;
    const int before = p.HighScore;
    p.HighScore = std::min(score, kMaxCount);
    Note(Goods::HighScore, c, p.HighScore - before, p.HighScore, 0);
    return true;
}

// Goes through the whole list, so each entry of this level with a lower best is raised and noted
// separately.
bool RaiseLevelBest(Player_Save& p, int level, int score, Cause c) {
    bool raised = false;
    for (LevelHighScore& e : p.LevelHighScore) {
        if (e.Level != level || score <= e.HighScore) continue;
        const int before = e.HighScore;
        e.HighScore = std::min(score, kMaxCount);
        Note(Goods::HighScore, c, e.HighScore - before, e.HighScore, level);
        raised = true;
    }
    return raised;
}

void Replaced(const Player_Save& before, const Player_Save& after, Cause c) {
    // Copies, because Field takes a record it may write to; the caller's records stay as they are.
    Player_Save was = before, now = after;
    // Just the goods for which Field has a pointer, since the result is dereferenced unchecked.
    for (Goods g : {Goods::Coin, Goods::Hearts, Goods::Item_Del, Goods::Item_Swap, Goods::Item_UP,
                    Goods::Item_Cancel, Goods::Keys}) {
        const int a = *Field(was, g), b = *Field(now, g);
        if (a != b) Note(g, c, b - a, b, 0);
    }
    if (was.HighScore != now.HighScore)
        Note(Goods::HighScore, c, now.HighScore - was.HighScore, now.HighScore, 0);
    // A level new to the record counts from 0, so 2 stars there are noted as +2.
    for (const Levelstar& e : now.LevelsStars)
        if (const int old = StarsOf(was, e.Level); old != e.Star)
            Note(Goods::Stars, c, e.Star - old, e.Star, e.Level);
}

void Stored(const Player_Save& p) {
    State& s = Shared();
    const Holdings h = HoldingsOf(p);
    // Compares the holdings only: a store that changed other parts of the record logs nothing.
    if (s.lastStored && *s.lastStored == h) return;
    s.lastStored = h;
    // With its frame: the store reaches the disk as the frame's last write left it.
    Log::Message("ledger stored (frame " + std::to_string(Engine::HasCurrent() ? Time::Frame() : 0) +
                 "): " + ToJson(h));
}

// Refers to the live list, which later notes may grow or trim, so iterators into it must not be
// held across a change.
const std::vector<LedgerEntry>& History() { return Shared().history; }

std::vector<LedgerEntry> Since(std::size_t from, Cause c) {
    std::vector<LedgerEntry> out;
    const auto& h = History();
    // A `from` at or beyond the end gives an empty result.
    for (std::size_t i = from; i < h.size(); ++i)
        if (h[i].cause == c) out.push_back(h[i]);
    return out;
}

void Reset() { Shared() = State{}; }

}  // namespace Ledger
}  // namespace fourteen
