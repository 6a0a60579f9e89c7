/*
 * Plays seeded arcade games frame by frame with the bot and condenses them into win rates, star
 * rates and winning scores. ReachBoard has to succeed first, because Play uses the global game
 * scripts without checking them. Each game seeds the random generator, lets a new bot act before
 * every engine frame and reads its end from the game's status.
 */
#include "tools/levels/level_runner.h"

#include <algorithm>

#include "board/qv_game_manager.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "progression/qv_adven.h"

namespace fourteen {

// Every win passes a bar of 0 stars, so this is the plain share of games won.
double LevelResult::WinRate() const { return StarRate(0); }

double LevelResult::StarRate(int stars) const {
    const auto n = std::count_if(games.begin(), games.end(),
                                 [&](const LevelGame& g) { return g.won && g.stars >= stars; });
    return games.empty() ? 0 : static_cast<double>(n) / static_cast<double>(games.size());
}

std::vector<int> LevelResult::WinScores() const {
    std::vector<int> s;
    for (const LevelGame& g : games)
        if (g.won) s.push_back(g.score);
    std::sort(s.begin(), s.end());
    return s;
}

int Percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double last = static_cast<double>(v.size() - 1);
    // Adding 0.5 before the cut rounds the index: 10 values at p = 0.5 give 4.5 + 0.5, index 5.
    // The clamp keeps p = 1 on the last entry.
    return v[static_cast<std::size_t>(std::clamp(p * last + 0.5, 0.0, last))];
}

bool ReachBoard(Engine& engine) {
    // The bot's own way in: through the title's button, into the first board.
    Bot bot(engine, BotConfig{});
    for (int f = 0; f < 3000; ++f) {
        const QV_GameManager* gm = QV_Player::GameManager_script.get();
        if (gm && QV_Player::Adven_script && QV_Player::Grid_script && gm->Game_status == GameStatus::Play)
            return true;
        bot.BeforeFrame();
        engine.Frame(1.f / 60.f, false);
    }
    return false;
}

LevelGame LevelRunner::Play(int level, std::uint64_t seed, BotProfile profile) {
    QV_GameManager& gm = *QV_Player::GameManager_script;
    QV_Adven& adven = *QV_Player::Adven_script;
    QV_Player::Player.Hearts = 5;
    Random::Seed(seed);
    BotConfig c;
    c.seed = seed;
    c.mode = GameMode::Arcade;
    c.level = level;
    c.profile = profile;
    c.itemChance = 0;
    c.boosterChance = 0;
    c.continues = false;
    gm.Game_status = GameStatus::Play;  // the bot starts its level from a board in play
    Bot bot(engine_, c);
    LevelGame g;
    // A level of 20 moves gets 3000 + 8000 frames; a game still running after that is reported as
    // a fault instead of looping forever.
    const long limit = 3000 + 400L * adven.ADven.levels[static_cast<std::size_t>(level)].MaxMove;
    for (long f = 0; f < limit; ++f) {
        bot.BeforeFrame();
        engine_.Frame(1.f / 60.f, false);
        if (!bot.Faults().empty()) {
            g.fault = bot.Faults().front();
            break;
        }
        if (f < 5) continue;  // the level is being set up
        if (gm.Game_status == GameStatus::Win) {
            g.won = true;
            g.movesUsed = adven.LevelNow.MaxMove - adven.LevelNow.Move;
            // A win at 1500 points with 3 moves left counts as 1800, and the stars are judged on
            // that sum.
            g.score = gm.Score + 100 * adven.LevelNow.Move;  // the count-out of the moves left
            for (const QV_Adven::Star& s : adven.LevelNow.Stars) g.stars += g.score >= s.Score;
            break;
        }
        if (gm.Game_status == GameStatus::Gameover) {
            g.movesUsed = adven.LevelNow.MaxMove - adven.LevelNow.Move;
            g.score = gm.Score;
            break;
        }
    }
    if (!g.won && g.fault.empty() && gm.Game_status != GameStatus::Gameover)
        g.fault = "the level did not end";
    // The next game runs on the same engine, so routines of this one must not live on into it.
    gm.StopAllRoutines();
    return g;
}

LevelResult LevelRunner::PlayAll(int level, std::uint64_t first, int count, BotProfile profile) {
    LevelResult r;
    r.level = level;
    for (int s = 0; s < count; ++s)
        r.games.push_back(Play(level, first + static_cast<std::uint64_t>(s), profile));
    return r;
}

}  // namespace fourteen
