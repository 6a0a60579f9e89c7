// The endurance run: the bot plays thousands of moves in the real game scene, over every mode,
// with items, undo, boosters and the special cells of the arcade test levels, and after every
// frame the board and the engine must still be sound:
//  - every piece a cell names is its first child, and no piece belongs to two cells; a piece that
//    belongs to no cell (absorbed, deleted, flying back in an undo) is gone or owned again soon;
//  - piece levels stay within 1 to 14 (a booster may pass 14);
//  - every move returns to Play or ends the game within a bounded number of frames;
//  - no routine outlives its object, and routines and objects do not pile up;
//  - the stored "Player" and "SaveGrid" always parse, in the store and at the end on disk;
//  - the heap in use does not grow with the number of frames.
// Each mode is played at the usual frame time and again at longer ones, up to the longest the engine
// runs.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // the allocator of AddressSanitizer
#endif

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/app.h"
#include "board/grid_records.h"
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/player_save.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "progression/qv_adven.h"
#include "tools/bot/bot.h"

namespace fourteen {
namespace {

constexpr int kSettleFrames = 900;  // 15 s of game time for one move, a continue or a new board
constexpr int kFlightFrames = 600;  // a piece that no cell holds is gone or held again by then
constexpr int kMaxRoutines = 600;   // a whole board's glides and faces at once stay far below
constexpr int kMaxObjects = 4350;   // 3000, and the level lists' 150 buttons of 9 objects each
constexpr std::size_t kFaultsKept = 8;

// The checks of one frame; the first faults are kept with the frame they were seen in.
class Invariants {
  public:
    explicit Invariants(Engine& engine) : engine_(engine) {}

    void Check(const Bot& bot) {
        ++frame_;
        const QV_Grid* grid = QV_Player::Grid_script.get();
        const QV_GameManager* gm = QV_Player::GameManager_script.get();
        if (grid && gm) Pieces(*grid, *gm, bot.BoosterOnBoard());
        Routines();
        Store();
        if (bot.FramesInMove() > kSettleFrames)
            Fail("a move has run " + std::to_string(bot.FramesInMove()) + " frames");
    }
    const std::vector<std::string>& Faults() const { return faults_; }
    int Frames() const { return frame_; }

  private:
    void Fail(const std::string& what) {
        if (faults_.size() < kFaultsKept) faults_.push_back("frame " + std::to_string(frame_) + ": " + what);
    }

    void Pieces(const QV_Grid& grid, const QV_GameManager& gm, bool booster) {
        std::set<const GameObject*> held;
        std::set<std::pair<std::uint32_t, std::uint32_t>> flying;
        for (const Ref<QV_Tile>& ref : grid.Tiles) {
            const QV_Tile* t = ref.get();
            if (!t) {
                if (gm.Game_status == GameStatus::Play) Fail("the board in play lists a cell that is gone");
                continue;
            }
            const std::string& name = t->gameObject().name;
            const QV_Obj* p = t->MyObj.get();
            if (!p && t->MyObj.Raw()) Fail(name + " names a piece that is gone");
            if (p) {
                const GameObject& piece = p->gameObject();
                if (!(piece.Parent() == t->object()))
                    Fail("the piece of " + name + " is not its child");
                else if (!(t->FirstChild() == p->object()))
                    Fail("the piece of " + name + " is not its first child");
                if (!held.insert(&piece).second) Fail("two cells hold the piece of " + name);
                const int l = p->Lvl();
                if (l < 1 || (l > 14 && !booster))
                    Fail(name + " holds a piece of level " + std::to_string(l));
            }
            for (Obj c : t->gameObject().Children()) {
                if (!c || (p && c == p->object()) || !c->GetComponent<QV_Obj>()) continue;
                const auto key = std::make_pair(c.Index(), c.Generation());
                flying.insert(key);
                const int since = seenFlying_.emplace(key, frame_).first->second;
                if (frame_ - since == kFlightFrames)
                    Fail("a piece in " + name + " has belonged to no cell for " +
                         std::to_string(kFlightFrames) + " frames");
            }
        }
        std::erase_if(seenFlying_, [&](const auto& e) { return !flying.count(e.first); });
    }

    void Routines() {
        World& w = engine_.world();
        for (const World::RoutineOwner& r : w.RoutineOwners()) {
            const GameObject* o = r.object.get();
            if (!o) {
                Fail("a routine outlives its object");
                continue;
            }
            if (!o->ActiveInHierarchy()) Fail("a routine runs on the inactive object " + o->name);
            bool owns = false;
            for (const auto& c : o->Components()) owns = owns || c.get() == r.component;
            if (!owns) Fail("a routine of " + o->name + " belongs to none of its behaviours");
        }
        if (w.RoutineCount() > kMaxRoutines) Fail(std::to_string(w.RoutineCount()) + " routines at once");
        if (w.ObjectCount() > kMaxObjects) Fail(std::to_string(w.ObjectCount()) + " objects at once");
    }

    void Store() {
        const Prefs& prefs = engine_.prefs();
        Parses<Player_Save>(prefs.GetString(PrefKeys::Player), lastPlayer_, "Player");
        Parses<CreatSave>(prefs.GetString(PrefKeys::SaveGrid), lastGrid_, "SaveGrid");
    }
    template <class T>
    void Parses(const std::string& text, std::string& last, const char* key) {
        if (text == last) return;  // parsed already
        last = text;
        if (text.empty()) return;  // not stored yet
        if (auto r = FromJson<T>(text); !r.ok())
            Fail(std::string("the stored \"") + key + "\" does not parse: " + r.error());
    }

    Engine& engine_;
    int frame_ = 0;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> seenFlying_;  // piece -> first frame seen flying
    std::string lastPlayer_, lastGrid_;
    std::vector<std::string> faults_;
};

struct Leg {
    const char* name;
    std::uint64_t seed;
    GameMode mode;
    long moves;
    BotConfig bot;
    float dt = 1.f / 60;
};

// Bytes the program holds on the heap now.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The heap measured each time the board is back in play, from a third of the run on (once the
// first boards, texts and textures are all made): what it holds then must stay flat.
class HeapWatch {
  public:
    static constexpr std::size_t kMaxGrowth = 512 * 1024;
    void Sample(long moves, long warmUp, long frame) {
        if (moves < warmUp || moves == lastMoves_) return;
        lastMoves_ = moves;
        const std::size_t now = HeapInUse();
        if (!first_) {
            first_ = now;
            firstFrame_ = frame;
        }
        last_ = now;
        lastFrame_ = frame;
        peak_ = std::max(peak_, now);
    }
    long Growth() const { return static_cast<long>(peak_) - static_cast<long>(first_); }
    std::string Summary() const {
        return "heap " + std::to_string(first_ / 1024) + " KB at frame " + std::to_string(firstFrame_) +
               ", peak " + std::to_string(peak_ / 1024) + " KB, " + std::to_string(last_ / 1024) +
               " KB at frame " + std::to_string(lastFrame_);
    }
    bool Measured() const { return first_ && lastFrame_ > firstFrame_; }

  private:
    long lastMoves_ = -1;
    std::size_t first_ = 0, last_ = 0, peak_ = 0;
    long firstFrame_ = 0, lastFrame_ = 0;
};

BotConfig Tuned(GameMode mode, double items, double wander, int arcadeMoves = 0) {
    BotConfig c;
    c.mode = mode;
    c.itemChance = items;
    c.wanderChance = wander;
    c.arcadeMoves = arcadeMoves;
    c.settleFrames = kSettleFrames;
    return c;
}

void PrintTo(const Leg& l, std::ostream* out) { *out << l.name << " seed " << l.seed; }

class Endurance : public ::testing::TestWithParam<Leg> {
  protected:
    std::filesystem::path dir;

    void SetUp() override {
        Log::SetQuiet(true);
        dir = std::filesystem::temp_directory_path() /
              ("fourteen-endurance-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }
    void TearDown() override {
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
        std::filesystem::remove_all(dir);
    }
};

// The shop's stand-in: items come back before they run out, so the bot keeps using them.
void Restock() {
    Player_Save& p = QV_Player::Player;
    for (int* n : {&p.Item_Del, &p.Item_Swap, &p.Item_UP, &p.Item_Cancel})
        if (*n < 1) *n = 3;
    if (p.Coin < 5) p.Coin = 10;  // an arcade continue costs 5 coins
}

// The goals of the arcade level in play: progress within 0 and its target, moves never below 0.
void CheckGoals(std::vector<std::string>& faults, int& undone) {
    const QV_GameManager* gm = QV_Player::GameManager_script.get();
    const QV_Adven* adven = QV_Player::Adven_script.get();
    if (!gm || !adven || gm->Game_Mode != GameMode::Arcade || gm->LevelNow < 1) return;
    static int lastTotal = 0;
    int total = 0;
    for (const QV_Adven::TaskAD& g : adven->LevelNow.Tasks) {
        total += g.Progress;
        if (g.Progress < 0 || g.Progress > g.Target)
            faults.push_back("a goal stands at " + std::to_string(g.Progress) + " of " +
                             std::to_string(g.Target));
    }
    if (gm->Game_status == GameStatus::Cancel && total < lastTotal) ++undone;
    lastTotal = total;
    if (adven->LevelNow.Move < 0)
        faults.push_back("the level has " + std::to_string(adven->LevelNow.Move) + " moves");
}

TEST_P(Endurance, BoardAndEngineStaySound) {
    const Leg& leg = GetParam();
    SCOPED_TRACE("seed " + std::to_string(leg.seed));
    RecordProperty("seed", std::to_string(leg.seed));
    HeadlessBackend backend(1080, 1920);
    {
        Engine engine(backend);
        Options o;
        o.seed = leg.seed;
        o.saveDir = dir;
        std::string error;
        ASSERT_TRUE(PrepareRun(engine, o, &error)) << error;
        engine.LoadScene(0);
        BotConfig config = leg.bot;
        config.seed = leg.seed;
        Bot bot(engine, config);
        Invariants check(engine);
        HeapWatch heap;
        std::vector<std::string> goalFaults;
        int goalsUndone = 0;
        const long frameLimit = 4000 + leg.moves * 200;
        while (bot.Stats().moves < leg.moves && check.Frames() < frameLimit) {
            bot.BeforeFrame();
            engine.Frame(leg.dt, false);
            check.Check(bot);
            if (!bot.Faults().empty() || !check.Faults().empty()) break;
            if (QV_Player::GameManager_script &&
                QV_Player::GameManager_script->Game_status == GameStatus::Play) {
                Restock();
                heap.Sample(bot.Stats().moves, leg.moves / 3, check.Frames());
            }
            CheckGoals(goalFaults, goalsUndone);
            if (!goalFaults.empty()) break;
        }
        for (const std::string& f : goalFaults) ADD_FAILURE() << f;
        const BotStats& s = bot.Stats();
        SCOPED_TRACE(bot.Summary());
        for (const std::string& f : bot.Faults()) ADD_FAILURE() << "bot: " << f;
        for (const std::string& f : check.Faults()) ADD_FAILURE() << f;
        ASSERT_GE(s.moves, leg.moves) << "the run stopped after " << check.Frames() << " frames";
        ASSERT_TRUE(heap.Measured());
        EXPECT_LE(heap.Growth(), static_cast<long>(HeapWatch::kMaxGrowth)) << heap.Summary();
        RecordProperty("heap", heap.Summary());
        // What the leg is there to exercise did happen.
        switch (leg.mode) {
            case GameMode::Infinity:
                EXPECT_GT(s.undos, 0);
                EXPECT_GT(s.deletes, 0);
                EXPECT_GT(s.swaps, 0);
                EXPECT_GT(s.levelUps, 0);
                break;
            case GameMode::Record:
                EXPECT_GT(s.continues, 0);
                EXPECT_GT(s.restarts, 0);
                break;
            case GameMode::Arcade:
                EXPECT_GE(s.games, 5) << "levels were won or lost and the next ones had their turn";
                EXPECT_GT(s.wins, 0);
                EXPECT_GT(s.losses, 0);
                EXPECT_GT(s.continues, 0);
                EXPECT_GT(goalsUndone, 0) << "an undo took goal progress back";
                EXPECT_GT(s.boosters, 0);
                break;
        }
    }
    // What reached the disk reads back, too.
    Prefs disk;
    ASSERT_TRUE(disk.Open(dir));
    EXPECT_TRUE(FromJson<Player_Save>(disk.GetString(PrefKeys::Player)).ok());
    EXPECT_TRUE(FromJson<CreatSave>(disk.GetString(PrefKeys::SaveGrid)).ok());
}

INSTANTIATE_TEST_SUITE_P(
    Legs, Endurance,
    ::testing::Values(
        Leg{"InfinityWithItems", 101, GameMode::Infinity, 1200, Tuned(GameMode::Infinity, 0.15, 0.15)},
        Leg{"RecordToTheEnd", 202, GameMode::Record, 1000, Tuned(GameMode::Record, 0.02, 1.0)},
        Leg{"ArcadeLevels", 303, GameMode::Arcade, 1100, Tuned(GameMode::Arcade, 0.12, 0.3)},
        // Longer frames: 1/20 s, and the longest the engine runs.
        Leg{"InfinityAt20Fps", 104, GameMode::Infinity, 500, Tuned(GameMode::Infinity, 0.2, 0.15), 0.05f},
        Leg{"InfinityAtLongestFrame", 105, GameMode::Infinity, 500, Tuned(GameMode::Infinity, 0.2, 0.15),
            kMaxFrameTime},
        Leg{"RecordAtLongestFrame", 205, GameMode::Record, 800, Tuned(GameMode::Record, 0.05, 1.0),
            kMaxFrameTime},
        Leg{"ArcadeAtLongestFrame", 305, GameMode::Arcade, 500, Tuned(GameMode::Arcade, 0.12, 0.3),
            kMaxFrameTime}),
    [](const ::testing::TestParamInfo<Leg>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace fourteen
